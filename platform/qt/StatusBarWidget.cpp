// The widget of a status bar: it paints the panes of its CStatusBar::Impl.
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/System.h"
#include "platform/qt/StatusBarPanes.h"
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

namespace {

// Draws each pane as a sunken box with left-aligned text, working from pane data that the
// CStatusBar::Impl owns and that this widget only points to, so the Impl must outlive the widget.
// Nothing is cached here: each paint asks Layout for the rectangles at the current size.
// CreateStatusBarWindow fixes the bar's height from the parent's font, and StatusTextWidth
// measures in that same widget font.
class StatusBarWidget : public QWidget {
public:
    StatusBarWidget(QWidget* parent, CStatusBar::Impl* impl) : QWidget(parent), m_pImpl(impl) {}

    QSize sizeHint() const override { return QSize(100, BarHeight(fontMetrics())); }
    static int BarHeight(const QFontMetrics& fm) { return fm.height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(m_pImpl->background));
        const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
        const QColor light = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        const std::vector<RECT> rects = m_pImpl->Layout(width(), height());
        // One index serves both the rectangles and the panes, so Layout must keep pane order and
        // return no more rectangles than there are panes.
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT& rc = rects[i];
            // RECT's right and bottom are exclusive, while QRect's are the last pixel inside: left
            // 0 and right 50 give r.right() 49, which keeps the border lines within the pane.
            const QRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
            const CStatusBar::Impl::Pane& pane = m_pImpl->panes[i];
            if (!(pane.style & SBPS_NOBORDERS)) {
                p.setPen(shadow);
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                // Drawn after the shadow lines, so the two shared corners, bottom left and top
                // right, end up light.
                p.setPen(light);
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            p.setPen(Qt::black);
            const int padding = CStatusBar::Impl::kPanePadding;
            p.drawText(r.adjusted(padding, 0, -padding, 0),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromUtf8(pane.text.GetString(), pane.text.GetLength()));
        }
    }

private:
    CStatusBar::Impl* m_pImpl;
};

}  // namespace

HWND CreateStatusBarWindow(CStatusBar::Impl* impl, CWnd* parent, DWORD style, UINT id,
                           NativeProc proc) {
    QWidget* parentWidget = WidgetOf(parent->GetSafeHwnd());
    auto* widget = new StatusBarWidget(parentWidget, impl);
    // The font has to be set before the height is measured: a font 12 pixels high gives a bar of
    // 20.
    widget->setFont(parent->GetSafeHwnd()->qt->font);
    const int h = StatusBarWidget::BarHeight(widget->fontMetrics());
    widget->setGeometry(0, parentWidget->height() - h, parentWidget->width(), h);
    HWND hwnd = CreateControlWindow(widget, parent, id, style, 0, std::move(proc));
    // Qt leaves a child added to an already visible parent hidden until it is shown explicitly.
    widget->setVisible((style & WS_VISIBLE) != 0);
    return hwnd;
}

int StatusTextWidth(HWND bar, const CString& text) {
    QWidget* widget = WidgetOf(bar);
    const QFontMetrics fm = widget ? widget->fontMetrics() : QFontMetrics(QFont());
    return fm.horizontalAdvance(QString::fromUtf8(text.GetString(), text.GetLength()));
}

}  // namespace platform_qt
