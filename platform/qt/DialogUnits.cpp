// Dialog units measured with the template's font, and the fonts that stand
// for the template fonts on this system.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <cstring>

#include "platform/DialogTemplate.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

QFont DialogFont(const char* name, int pointSize) {
    // The proportional Japanese dialog font is rendered with its metric twin.
    const char* family = name ? name : "";
    if (std::strcmp(family, kDefaultDialogFont) == 0 || std::strcmp(family, "MS PGothic") == 0) {
        family = "IPAPGothic";
    } else if (std::strcmp(family, "ＭＳ ゴシック") == 0 || std::strcmp(family, "MS Gothic") == 0) {
        family = "IPAGothic";
    }
    QFont font(QString::fromUtf8(family));
    // Points at 96 pixels per inch, rounded as the template's font height is.
    font.setPixelSize((pointSize > 0 ? pointSize : 9) * 96 / 72);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace platform_qt

DialogBaseUnits GetDialogBaseUnits(const DialogTemplate& dialogTemplate) {
    const QFontMetrics metrics(
        platform_qt::DialogFont(dialogTemplate.fontName, dialogTemplate.pointSize));
    // The average width of the Latin letters, rounded, as the platform takes it.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits units;
    units.baseX = (letters / 26 + 1) / 2;
    units.baseY = metrics.height();
    return units;
}
