// A large image's window shows a preview first and its full image once a
// worker thread has decoded it. The rest of the window runs on the
// user-interface thread only; the full image reaches it as a posted event of
// the imaging library's background load, delivered by the event loop like
// any other message, and takes the preview's place in one step there.

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "imaging/BackgroundLoad.h"
#include "view/ImageWnd.h"

namespace {

constexpr int kCoordinatePane = 0;
constexpr const char* kMeasuringWaits =
    "画像を読み込んでいます。読み込みが終わるまで計測はできません。";
constexpr const char* kFullImageFailed = "画像の全体を読み込めなかったため、計測できません：";
constexpr const char* kReportVariable = "MENSORA_REPORT_FRAMES";

}  // namespace

// The loupe (no status bar) comes only over a full image, whose pixels its own
// load shares: it never takes a preview or a second decode.
bool CImageWnd::LoadPreviewFirst(const CString& path) {
    if (m_bNoStatusBar || !CImage::HasPreview(path))
        return false;
    // The full decode starts first, on a CPU of its own, while this thread
    // decodes the preview; it is delivered no sooner than this handler returns.
    m_pFullLoad = std::make_unique<CBackgroundLoad>(
        path, [this](std::unique_ptr<CImage> full) { OnFullImageLoaded(std::move(full)); });
    if (!m_pImage->LoadPreview(path)) {
        m_pFullLoad.reset();  // the window's own load then says why
        return false;
    }
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(kCoordinatePane, kMeasuringWaits);
    return true;
}

void CImageWnd::OnFullImageLoaded(std::unique_ptr<CImage> full) {
    // A file rewritten since the preview is no longer the image the record describes.
    const bool same = full->m_bHasImage && full->m_nWidth == m_pImage->m_nWidth &&
                      full->m_nHeight == m_pImage->m_nHeight;
    if (!same) {
        // The preview stays for looking at; measuring stays locked.
        if (m_wndStatusBar.GetSafeHwnd())
            m_wndStatusBar.SetPaneText(kCoordinatePane,
                                       CString(kFullImageFailed) + full->GetLastErrorText());
        return;
    }
    m_pImage = std::move(full);
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(kCoordinatePane, "座標：");
    ShowAssumedResolutionNote();
    Render();
}

// For the first-frame benchmark: seconds since the epoch, so that a script
// that noted the time before starting the viewer can take the difference.
void CImageWnd::ReportPaintedFrame() {
    const int frame = m_pImage && m_pImage->IsPreview() ? 1 : 2;
    if ((m_nReportedFrames & frame) || !m_pImage || !m_pImage->m_bHasImage ||
        !std::getenv(kReportVariable))
        return;
    m_nReportedFrames |= frame;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double seconds = now.tv_sec + now.tv_nsec * 1e-9;
    std::fprintf(stderr, "%s %.6f\n", frame == 1 ? "preview-frame" : "full-frame", seconds);
    std::fflush(stderr);
}
