// The other process of the cross-process tests: a top-level window whose
// caption the test chooses, answering the commands of PeerCommands.h.
#include <unistd.h>

#include <cstdlib>

#include "platform/CopyData.h"
#include "platform/Mutex.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "tests/platform/PeerCommands.h"

namespace {

// Runs a window that another process drives by messages. main enters AfxWinMain, which has thePeer
// create the optional mutex and the window. WM_COMMAND then goes through WindowProc to Answer, and
// WM_COPYDATA through the message map to OnCopyData; both add to the same count. kQuit ends the
// message loop, after which ExitInstance cleans up.
class CPeerWnd : public CWnd {
public:
    explicit CPeerWnd(DWORD mutexError) : m_dwMutexError(mutexError) {
        MapMessage(WM_COPYDATA, [this](WPARAM wParam, LPARAM lParam) { return OnCopyData(wParam, lParam); });
    }

    // The command's answer is the message's result, which OnCommand cannot give.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COMMAND)
            return CWnd::WindowProc(message, wParam, lParam);
        const LRESULT result = Answer(LOWORD(wParam), lParam);
        // Counted after answering, so kCount reports only earlier messages: sent first, it returns
        // 0.
        ++m_nHandled;
        return result;
    }

private:
    LRESULT Answer(UINT command, LPARAM lParam) {
        switch (command) {
            case peer::kPing:
                return peer::kPingAnswer + lParam;
            case peer::kCallBack:
                // SendMessage waits for the other window's result, so that window has to handle
                // kCalledBack while its own call to the peer is still open.
                return ::SendMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, peer::kCalledBack,
                                     peer::kCallBackValue) + 1;
            case peer::kHang:
                // pause returns after a handled signal, so the loop is what keeps the sender
                // waiting.
                for (;;)
                    ::pause();
            case peer::kMutexError:
                return static_cast<LRESULT>(m_dwMutexError);
            case peer::kCount:
                return m_nHandled;
            case peer::kWindowLeft:
            case peer::kWindowTop: {
                RECT rect;
                GetWindowRect(rect);
                return command == peer::kWindowLeft ? rect.left : rect.top;
            }
            case peer::kQuit:
                // This only queues the end of the loop, so the 1 still reaches the sender.
                PostQuitMessage(0);
                return 1;
            default:
                return 0;
        }
    }

    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam) {
        ++m_nHandled;
        // The structure and its bytes are valid only while this message is handled, so they are
        // used at once.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        ::SendMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, peer::kCopyArrived,
                      static_cast<LPARAM>(data->cbData));
        return peer::CopyDataAnswer(data->dwData, static_cast<const unsigned char*>(data->lpData),
                                    data->cbData);
    }

    DWORD m_dwMutexError;
    LRESULT m_nHandled = 0;
};

class CPeerApp : public CWinApp {
public:
    BOOL InitInstance() override {
        DWORD mutexError = ERROR_SUCCESS;
        if (const char* name = std::getenv(peer::kMutexVariable)) {
            m_hMutex = CreateMutex(nullptr, FALSE, name);
            // Read straight after CreateMutex, before another call can change it. An existing
            // mutex still yields a handle, and only this value tells the difference.
            mutexError = GetLastError();
        }
        const char* caption = std::getenv(peer::kCaptionVariable);
        m_pWnd = new CPeerWnd(mutexError);
        m_pWnd->CreateEx(0, caption ? caption : "peer", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 50, 200,
                         100, nullptr);
        m_pMainWnd = m_pWnd;
        return TRUE;
    }
    int ExitInstance() override {
        delete m_pWnd;
        CloseHandle(m_hMutex);
        return 0;
    }

private:
    CPeerWnd* m_pWnd = nullptr;
    HANDLE m_hMutex = nullptr;
};

// Global, because the application object must exist before main calls AfxWinMain.
CPeerApp thePeer;

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value that is already set. Qt reads the variable when its application
    // object is created, so it is set first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return AfxWinMain(argc, argv);
}
