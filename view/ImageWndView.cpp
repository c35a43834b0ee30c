// The image window's view transform, fitting and zooming, rendering of the
// off-screen frame, painting and the status texts.

#include <algorithm>

#include "model/Truncation.h"
#include "model/Units.h"
#include "platform/ClientDC.h"
#include "platform/MessageBox.h"
#include "platform/PaintDC.h"
#include "view/ImageWnd.h"

namespace {

constexpr double kZoomStep = 1.1;
constexpr double kZoomMax = 256.0;
constexpr double kZoomMin = 0.01;
constexpr COLORREF kGridColor = RGB(100, 100, 100);
constexpr const char* kNoBitmap = "ビットマップの作成に失敗しました";
constexpr int kScalePane = 1;
constexpr int kSizePane = 2;
constexpr int kUnitPane = 3;

}  // namespace

// ---- transform ------------------------------------------------------------

void CImageWnd::UpdateOrigin() {
    // The origin is where the image's centre falls in view pixels. Offsets are in image pixels and
    // are scaled here, so a zoom leaves the same image point in the middle of the view. With a
    // view 800 wide, zoom 2 and offset 10, the origin is 400 + 20 = 420.
    m_dOriginX = m_rcView.Width() * 0.5 + m_dOffsetX * m_dZoom;
    m_dOriginY = m_rcView.Height() * 0.5 + m_dOffsetY * m_dZoom;
}

// Clips the zoomed image to the view (dst, view pixels) and maps the clipped edges back to image
// pixels (src). A 1000 × 500 image at zoom 2, centred in an 800 × 600 view, gives dst (0, 0, 800,
// 600) and src (300, 100, 700, 400). On false neither rectangle has been written. Even a failing
// call refreshes the origin if there is a record.
bool CImageWnd::ComputeDrawRects(CRect& dst, CRect& src) {
    if (!m_pRecord)
        return false;
    UpdateOrigin();
    const double W = m_pRecord->GetWidth();
    const double H = m_pRecord->GetHeight();
    const double z = m_dZoom;
    const double ox = m_dOriginX;
    const double oy = m_dOriginY;
    const int vw = m_rcView.Width();
    const int vh = m_rcView.Height();
    const int sw = TruncateToInt(W * z);
    const int sh = TruncateToInt(H * z);

    // The image hangs half its zoomed size to either side of the origin. A negative edge is cut to
    // 0, the view's own edge.
    const double left = std::max(ox - sw * 0.5, 0.0);
    if (left >= vw)
        return false;
    const double top = std::max(oy - sh * 0.5, 0.0);
    if (top >= vh)
        return false;
    const double right = std::min(ox + sw * 0.5, static_cast<double>(vw));
    if (ox + sw * 0.5 < 0)
        return false;
    const double bottom = std::min(oy + sh * 0.5, static_cast<double>(vh));
    if (oy + sh * 0.5 < 0)
        return false;
    // Must come before the divisions below: at zoom 0 the image shrinks to a point, which can pass
    // all the edge tests above.
    if (z == 0.0)
        return false;
    dst =
        CRect(TruncateToInt(left), TruncateToInt(top), TruncateToInt(right), TruncateToInt(bottom));
    src = CRect(TruncateToInt((left - ox) / z + W * 0.5), TruncateToInt((top - oy) / z + H * 0.5),
                TruncateToInt((right - ox) / z + W * 0.5),
                TruncateToInt((bottom - oy) / z + H * 0.5));
    return true;
}

// Takes the scale from the two whole-pixel rectangles rather than from m_dZoom, so the result
// agrees with what Draw stretches from src to dst. With dst (0, 0, 800, 600) and src (300, 100,
// 700, 400), client point (200, 150) becomes 200 / 2 + 300 = 400 and 150 / 2 + 100 = 175. Points
// outside the visible image return false and leave ix and iy as they were.
bool CImageWnd::ClientToImage(double x, double y, double& ix, double& iy) {
    CRect dst;
    CRect src;
    if (m_dZoom == 0.0 || !ComputeDrawRects(dst, src))
        return false;
    const CPoint p(TruncateToInt(x), TruncateToInt(y));
    // PtInRect leaves out the right and bottom edges, so with dst.right 800 the last column
    // accepted is 799.
    if (!dst.PtInRect(p))
        return false;
    // Truncation can leave src without width or height when less than one image pixel is visible;
    // the scale would then divide by zero.
    if (src.Width() <= 0 || src.Height() <= 0)
        return false;
    const double kx = static_cast<double>(dst.Width()) / src.Width();
    const double ky = static_cast<double>(dst.Height()) / src.Height();
    if (kx == 0.0 || ky == 0.0)
        return false;
    ix = (p.x - dst.left) / kx + src.left;
    iy = (p.y - dst.top) / ky + src.top;
    return true;
}

bool CImageWnd::ClientPointToCoordinate(CPoint point, C2DCoordinate& coordinate) {
    return ClientToImage(point.x, point.y, coordinate.x, coordinate.y);
}

// The inverse of ClientToImage: image point (400, 175) goes back to client (200, 150) in the same
// example. The point itself is not tested, so one outside the visible part yields a position
// outside dst, and true.
bool CImageWnd::ImageToClient(const C2DVector& image, CPoint& client) {
    CRect dst;
    CRect src;
    if (m_dZoom == 0.0 || !ComputeDrawRects(dst, src))
        return false;
    if (src.Width() <= 0 || src.Height() <= 0)
        return false;
    client.x = TruncateToInt(static_cast<double>(dst.Width()) / src.Width() * (image.x - src.left) +
                             dst.left);
    client.y = TruncateToInt(
        static_cast<double>(dst.Height()) / src.Height() * (image.y - src.top) + dst.top);
    return true;
}

// ---- fitting and zooming ----------------------------------------------------

void CImageWnd::FitToWindow() {
    // Measures the window anew, because m_rcView still holds the size of the last rendering.
    CRect client;
    GetClientRect(client);
    const int w = client.Width();
    const int h = client.Height() - m_nStatusBarHeight;
    // A view without area, or an image without pixels, has no zoom that fits.
    if (w <= 0 || h <= 0 || !m_pRecord || m_pRecord->GetWidth() <= 0 || m_pRecord->GetHeight() <= 0)
        return;
    const double kx = static_cast<double>(w) / m_pRecord->GetWidth();
    const double ky = static_cast<double>(h) / m_pRecord->GetHeight();
    // The smaller ratio lets both sides fit: a 1000 × 500 image in 800 × 580 has ratios 0.8 and
    // 1.16 and gets 0.8. The limits of ZoomIn and ZoomOut are not applied here.
    m_dZoom = kx < ky ? kx : ky;
    m_dOffsetX = 0.0;
    m_dOffsetY = 0.0;
    Render();
}

void CImageWnd::SetView(double zoom, double offsetX, double offsetY) {
    // Values are taken as given, without the zoom limits; a zoom of 0 makes the rendering leave
    // the frame black.
    m_dZoom = zoom;
    m_dOffsetX = offsetX;
    m_dOffsetY = offsetY;
    Render();
}

void CImageWnd::ZoomIn() {
    m_dZoom *= kZoomStep;
    if (m_dZoom > kZoomMax)
        m_dZoom = kZoomMax;
    Render();
}

void CImageWnd::ZoomOut() {
    m_dZoom /= kZoomStep;
    if (m_dZoom < kZoomMin)
        m_dZoom = kZoomMin;
    Render();
}

BOOL CImageWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // Toward the user zooms in; one step per message whatever the delta.
    if (zDelta < 0)
        ZoomIn();
    else
        ZoomOut();
    return CDialog::OnMouseWheel(nFlags, zDelta, pt);
}

// ---- rendering --------------------------------------------------------------

void CImageWnd::Render() {
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return;
    CRect view;
    GetClientRect(view);
    // A status bar taller than the client area gives a view of height 0, never a negative one.
    view.bottom = std::max(view.top, view.bottom - m_nStatusBarHeight);
    // Must be set before PrepareFrame, which sizes the frame by it, and before drawing, which
    // clips to it.
    m_rcView = view;
    if (!PrepareFrame(&dc))
        return;
    DrawImageAndLines();
    UpdateStatusPanes();
    // Drawn after the image, so that the overlays lie on top of it in the frame.
    DrawOverlays(&m_memDC, true);
    Invalidate(FALSE);
    FollowEdits();
}

// Draws over the frame as it stands; the image beneath is not drawn again. Use Render where the
// view or the image has changed.
void CImageWnd::RedrawLines() {
    if (m_memDC.GetSafeHdc())
        DrawDistanceLines(&m_memDC);
    Invalidate(FALSE);
}

bool CImageWnd::PrepareFrame(CDC* pWindowDC) {
    if (!m_memDC.GetSafeHdc())
        return false;
    const int w = m_rcView.Width();
    const int h = m_rcView.Height();
    BITMAP bm;
    // Every pointer move renders a frame: a frame of the same size is reused
    // (and cleared where the image does not cover it) instead of reallocated.
    // A window moved to a screen of another pixel density gets a new one.
    if (m_pFrame && m_pFrame->GetBitmap(bm) && bm.bmWidth == std::max(w, 1) &&
        bm.bmHeight == std::max(h, 1) && m_pFrame->GetDeviceRatio() == pWindowDC->GetDeviceRatio())
        return true;
    auto frame = std::make_unique<CBitmap>();
    // On failure the old frame stays selected in m_memDC and the caller stops before drawing, so
    // painting can still show the previous picture.
    if (!frame->CreateCompatibleBitmap(pWindowDC, w, h)) {
        AfxMessageBox(kNoBitmap, MB_OK);
        return false;
    }
    m_memDC.SelectObject(frame.get());
    m_pFrame = std::move(frame);  // the previous frame is deleted after its deselection
    return true;
}

void CImageWnd::ClearFrameOutside(const CRect& dst) {
    const int w = m_rcView.Width();
    const int h = m_rcView.Height();
    // The upper and lower bands span the full width, the side bands only the height of dst, so
    // none overlap. For dst (100, 50, 700, 550) in 800 × 600, the left band is (0, 50, 100, 550).
    // If dst is all zeros, the second band is the whole view.
    const CRect bands[] = {CRect(0, 0, w, dst.top), CRect(0, dst.bottom, w, h),
                           CRect(0, dst.top, dst.left, dst.bottom),
                           CRect(dst.right, dst.top, w, dst.bottom)};
    for (const CRect& band : bands)
        if (!band.IsRectEmpty())
            m_memDC.FillSolidRect(band, RGB(0, 0, 0));
}

void CImageWnd::DrawImageAndLines() {
    const CRect nothing;
    if (m_rcView.Width() <= 0 || m_rcView.Height() <= 0 || m_dZoom == 0.0) {
        ClearFrameOutside(nothing);
        return;
    }
    UpdateOrigin();
    // The grid origin counts in image pixels from the image's centre: with the centre at 400, zoom
    // 2 and a grid origin of 30, it lies at 460. It is computed before the image test, so the grid
    // overlay has it even when no image is visible.
    m_ptGridOriginScreen = CPoint(TruncateToInt(m_dOriginX + m_dZoom * m_ptGridOrigin.x),
                                  TruncateToInt(m_dOriginY + m_dZoom * m_ptGridOrigin.y));
    CRect dst;
    CRect src;
    if (!m_pImage || !ComputeDrawRects(dst, src)) {
        ClearFrameOutside(nothing);
        return;
    }
    ClearFrameOutside(dst);
    m_pImage->Draw(m_memDC.GetSafeHdc(), &dst, &src);
    DrawDistanceLines(&m_memDC);
}

void CImageWnd::DrawOverlays(CDC* pDC, bool withRulerAtPointer) {
    // Later overlays cover earlier ones, so the ruler being placed comes last; callers pass false
    // to leave it out.
    if (m_bShowRulers)
        DrawRulers(pDC);
    if (m_bShowGrid)
        DrawGrid(pDC, m_dGridSpacing, m_nGridUnit, kGridColor, m_nGridStyle);
    if (m_bShowComment)
        DrawComment(pDC);
    if (withRulerAtPointer && m_bAddingRuler)
        DrawRulerAtPointer(pDC, m_dRulerLength, m_dRulerTick, m_nRulerUnit, m_bRulerVertical);
}

// ---- status texts -------------------------------------------------------------

CString CImageWnd::FormatImageSize() const {
    // The record must exist; UpdateStatusPanes tests it before calling. Decimals outside 0 to 6
    // give an empty text; with 2 decimals, 12.3456 reads 12.35.
    const int decimals = m_pRecord->GetDecimals();
    if (decimals < 0 || decimals > 6)
        return CString();
    const int unit = m_pRecord->GetUnit();
    const double w = m_pRecord->ConvertPixels(m_pRecord->GetWidth(), unit);
    const double h = m_pRecord->ConvertPixels(m_pRecord->GetHeight(), unit);
    return CString::Formatted("横：%.*f　縦：%.*f", decimals, w, decimals, h);
}

void CImageWnd::UpdateStatusPanes() {
    if (m_bNoStatusBar || !m_wndStatusBar.GetSafeHwnd())
        return;
    // This runs on every pointer move; the status bar repaints only the texts that change.
    m_wndStatusBar.SetPaneText(
        kScalePane, CString::Formatted("スケール：%d%%", TruncateToInt(m_dZoom * 100.0)));
    if (!m_pRecord)
        return;
    m_wndStatusBar.SetPaneText(kUnitPane, m_pRecord->UnitPaneText());
    m_wndStatusBar.SetPaneText(kSizePane, FormatImageSize());
}

// ---- painting and sizing --------------------------------------------------------

void CImageWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_memDC.GetSafeHdc())
        dc.BitBlt(0, 0, m_rcView.Width(), m_rcView.Height(), &m_memDC, 0, 0, SRCCOPY);
    // Drawn on the window over the copied frame, not into the frame, so the next paint starts
    // again from a clean copy.
    DrawMeasurementInProgress(&dc);
    ReportPaintedFrame();
}

void CImageWnd::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // Sizes can arrive before the status bar exists. The bars are moved first, then the frame is
    // rendered for the new size.
    if (m_wndStatusBar.GetSafeHwnd())
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    Render();
}
