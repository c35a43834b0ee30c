// The status bar: a widget that paints its panes; the panes' ids, styles,
// widths and texts live in CStatusBar::Impl, shared with that widget.

#include "platform/StatusBar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/System.h"
#include "platform/qt/WindowGlue.h"
#include "res/StringTable.h"

namespace {

constexpr int kPanePadding = 3;  // pixels each side of a pane's text
constexpr int kPaneGap = 2;      // pixels between panes and at the top

struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;  // of the text area, pixels
    QString text;
};

}  // namespace

struct CStatusBar::Impl {
    std::vector<Pane> panes;
    COLORREF background = GetSysColor(COLOR_BTNFACE);
    QPointer<QWidget> widget;

    bool IsValid(int i) const { return i >= 0 && i < static_cast<int>(panes.size()); }

    // Pane rectangles in the bar's client pixels: every pane at its width,
    // and the width left over shared out among the stretching panes.
    std::vector<QRect> Layout(int barWidth, int barHeight) const {
        int extra = barWidth, stretching = 0;
        for (const Pane& p : panes) {
            extra -= p.width + 2 * kPanePadding + kPaneGap;
            stretching += (p.style & SBPS_STRETCH) ? 1 : 0;
        }
        std::vector<QRect> rects;
        int x = 0;
        for (const Pane& p : panes) {
            int w = p.width + 2 * kPanePadding;
            if ((p.style & SBPS_STRETCH) && extra > 0) {
                int share = extra / stretching;
                w += share;
                extra -= share;
            }
            stretching -= (p.style & SBPS_STRETCH) ? 1 : 0;
            rects.emplace_back(x, kPaneGap, w, barHeight - kPaneGap);
            x += w + kPaneGap;
        }
        return rects;
    }
};

namespace {

class StatusBarWidget : public QWidget {
public:
    StatusBarWidget(QWidget* parent, CStatusBar::Impl* impl) : QWidget(parent), m_pImpl(impl) {}
    CStatusBar::Impl* m_pImpl;

    QSize sizeHint() const override { return QSize(100, BarHeight(fontMetrics())); }
    static int BarHeight(const QFontMetrics& fm) { return fm.height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), platform_qt::ToQColor(m_pImpl->background));
        const QColor shadow = platform_qt::ToQColor(GetSysColor(COLOR_BTNSHADOW));
        const QColor light = platform_qt::ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        std::vector<QRect> rects = m_pImpl->Layout(width(), height());
        for (size_t i = 0; i < rects.size(); ++i) {
            const QRect& r = rects[i];
            const Pane& pane = m_pImpl->panes[i];
            if (!(pane.style & SBPS_NOBORDERS)) {
                p.setPen(shadow);
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(light);
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            p.setPen(Qt::black);
            p.drawText(r.adjusted(kPanePadding, 0, -kPanePadding, 0),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pane.text);
        }
    }
};

QString ToQ(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

}  // namespace

CStatusBar::CStatusBar() : m_pImpl(std::make_unique<Impl>()) {}

CStatusBar::~CStatusBar() {
    DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    QWidget* parent = pParentWnd ? platform_qt::WidgetOf(pParentWnd->GetSafeHwnd()) : nullptr;
    if (!parent || GetSafeHwnd()) {
        return FALSE;
    }
    auto* widget = new StatusBarWidget(parent, m_pImpl.get());
    widget->setFont(pParentWnd->GetSafeHwnd()->font);
    int h = StatusBarWidget::BarHeight(widget->fontMetrics());
    widget->setGeometry(0, parent->height() - h, parent->width(), h);
    m_pImpl->widget = widget;
    Impl* impl = m_pImpl.get();
    NativeProc proc = [impl](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != SB_SETBKCOLOR) {
            return false;
        }
        result = static_cast<LRESULT>(impl->background);
        impl->background = static_cast<COLORREF>(lParam);
        if (impl->widget) {
            impl->widget->update();
        }
        return true;
    };
    HWND hwnd =
        platform_qt::CreateControlWindow(widget, pParentWnd, nID, dwStyle | WS_CHILD, 0, proc);
    if (!hwnd || !Attach(hwnd)) {
        return FALSE;
    }
    widget->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) {
        return FALSE;
    }
    QFontMetrics fm = m_pImpl->widget ? m_pImpl->widget->fontMetrics() : QFontMetrics(QFont());
    m_pImpl->panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        pane.text = ToQ(res::LoadString(pane.id));
        pane.width = fm.horizontalAdvance(pane.text);
        m_pImpl->panes.push_back(pane);
    }
    if (m_pImpl->widget) {
        m_pImpl->widget->update();
    }
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_pImpl->panes.size(); ++i) {
        if (m_pImpl->panes[i].id == nIDFind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (!m_pImpl->IsValid(nIndex) || cxWidth < 0) {
        return;
    }
    Pane& pane = m_pImpl->panes[static_cast<size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = cxWidth;
    if (m_pImpl->widget) {
        m_pImpl->widget->update();
    }
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (!m_pImpl->IsValid(nIndex)) {
        return;
    }
    const Pane& pane = m_pImpl->panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate) {
    if (!m_pImpl->IsValid(nIndex)) {
        return FALSE;
    }
    QString text = ToQ(lpszNewText);
    QString& pane = m_pImpl->panes[static_cast<size_t>(nIndex)].text;
    // The image window sets its panes on every pointer move; a text that
    // stays the same needs no repaint.
    if (text == pane) {
        return TRUE;
    }
    pane = std::move(text);
    if (bUpdate && m_pImpl->widget) {
        m_pImpl->widget->update();
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (!m_pImpl->IsValid(nIndex)) {
        return CString();
    }
    return CString(m_pImpl->panes[static_cast<size_t>(nIndex)].text.toUtf8().toStdString());
}

void CStatusBar::GetItemRect(int nIndex, RECT& rect) const {
    QWidget* w = m_pImpl->widget;
    if (!m_pImpl->IsValid(nIndex) || !w) {
        rect = RECT{};
        return;
    }
    QRect r = m_pImpl->Layout(w->width(), w->height())[static_cast<size_t>(nIndex)];
    rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
