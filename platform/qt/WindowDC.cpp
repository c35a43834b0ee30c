// Device contexts of windows: the paint DC over the paint event's painter,
// the client DC without a surface, and CWnd::GetDC / ReleaseDC.

#include "platform/ClientDC.h"
#include "platform/PaintDC.h"
#include "platform/Wnd.h"
#include "platform/qt/DcPainting.h"
#include "platform/qt/WindowGlue.h"

namespace {

// The device pixel ratio of the screen the window is on, so that frames made
// compatible with its DC have that screen's pixels.
double ScreenRatioOf(CWnd* pWnd) {
    const QWidget* widget = pWnd ? platform_qt::WidgetOf(pWnd->GetSafeHwnd()) : nullptr;
    return widget ? widget->devicePixelRatioF() : 1.0;
}

}  // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd) {
    QPainter* painter = pWnd ? platform_qt::CurrentPainter(pWnd->GetSafeHwnd()) : nullptr;
    AttachOwned(painter ? CreatePaintDCHandle(painter) : CreateWindowDCHandle(ScreenRatioOf(pWnd)));
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) : m_pWnd(pWnd) {
    AttachOwned(CreateWindowDCHandle(ScreenRatioOf(pWnd)));
}

CClientDC::~CClientDC() = default;

CDC* CWnd::GetDC() {
    if (!GetSafeHwnd()) {
        return nullptr;
    }
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC) {
    if (!pDC) {
        return 0;
    }
    delete pDC;
    return 1;
}
