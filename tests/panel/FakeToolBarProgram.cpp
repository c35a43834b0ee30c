// A tool-bar program of the tests: a window captioned as the tool-bar's that
// writes every message from the panel as a line (ToolBarRecord.h) to the
// file that its environment names, and ends on the close command.
// Each line is on disk before the message is answered, so the panel's
// synchronous sends leave a complete file behind.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "panel/ToolBarLink.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "tests/panel/ToolBarRecord.h"

namespace {

class CLoggingToolBar : public CWnd {
public:
    explicit CLoggingToolBar(const char* logPath) : m_strLogPath(logPath ? logPath : "") {
        MapMessage(WM_COPYDATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            Write(toolbartest::TextRecord(wParam, *reinterpret_cast<const COPYDATASTRUCT*>(lParam),
                                          Panel()));
            return TRUE;
        });
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        Write(toolbartest::CommandRecord(wParam, lParam, Panel()));
        if (LOWORD(wParam) == toolbar::kClose) {
            DestroyWindow();
            PostQuitMessage(0);
        }
        return TRUE;
    }

private:
    // The panel is the window with the viewer's caption.
    static HWND Panel() { return FindWindow(nullptr, res::LoadString(res::IDS_PRODUCT_NAME)); }

    void Write(const std::string& line) {
        if (std::FILE* log = std::fopen(m_strLogPath.c_str(), "a")) {
            std::fprintf(log, "%s\n", line.c_str());
            std::fclose(log);
        }
    }

    std::string m_strLogPath;
};

class CFakeToolBarApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_pWnd = new CLoggingToolBar(std::getenv(toolbartest::kLogVariable));
        m_pWnd->CreateEx(0, toolbar::kCaption, WS_POPUP | WS_CAPTION, 0, 0, 100, 40, nullptr);
        m_pMainWnd = m_pWnd;
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        delete m_pWnd;
        return CWinApp::ExitInstance();
    }

private:
    CLoggingToolBar* m_pWnd = nullptr;
};

CFakeToolBarApp theApp;

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return AfxWinMain(argc, argv);
}
