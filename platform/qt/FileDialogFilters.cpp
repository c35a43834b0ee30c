/*
 * Splits a filter string at "|" into pairs of description and patterns and builds one Qt name
 * filter from each: "TIF(*.tif)|*.tif;*.tiff||" gives "TIF (*.tif *.tiff)".
 */
#include "platform/qt/FileDialogFilters.h"

#include <QRegularExpression>

namespace platform_qt {

namespace {

// "TIF(*.tif)" and "TIF (*.tif)" are the description "TIF".
QString BareDescription(const QString& description) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString bare = description;
    bare.remove(trailingPatterns);
    return bare.trimmed();
}

}  // namespace

QStringList NameFilters(const CString& filter) {
    const QStringList parts = QString::fromUtf8(filter.GetString()).split('|');
    QStringList filters;
    // Stops at the first empty description, which the closing "||" produces; a description without
    // a patterns part after it is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        const QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        const QString name = BareDescription(parts[i]);
        filters << (name.isEmpty() ? QString() : name + " ") + "(" + patterns.join(' ').trimmed() +
                       ")";
    }
    return filters;
}

}  // namespace platform_qt
