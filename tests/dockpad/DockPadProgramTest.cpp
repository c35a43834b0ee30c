// The tool-bar program as the panel meets it: the file beside the viewer,
// started without a command line, idle, found by its caption in another
// process, told by WM_COMMAND and WM_COPYDATA, and ended by 40006.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "panel/ToolBarLink.h"
#include "platform/CopyData.h"
#include "platform/Process.h"
#include "platform/Wnd.h"
#include "tests/support/Harness.h"

namespace {

// Runs the real program as a child process while m_panel, a window of the test, plays the panel.
// Start fills m_info, and TearDown uses it to end the process and release its handle.
class DockPadProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_panel.CreateEx(0, "panel", WS_POPUP, 0, 0, 100, 100, nullptr));
    }
    void TearDown() override {
        // The kill also covers a test that stopped before sending kClose. Otherwise a leftover
        // tool bar could be found by its caption in a later test.
        if (m_info.hProcess) {
            ::kill(static_cast<pid_t>(m_info.dwProcessId), SIGKILL);
            CloseHandle(m_info.hProcess);
        }
    }

    // Starts the program and returns its window, or null when the start, the wait or the search
    // fails. The wait for idle has to come before FindWindow, which could otherwise look before
    // the program has made its window.
    HWND Start() {
        STARTUPINFO startup;
        startup.cb = 68;
        if (!CreateProcess(MENSORA_DOCKPAD_PROGRAM, nullptr, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                           nullptr, nullptr, &startup, &m_info) ||
            WaitForInputIdle(m_info.hProcess, INFINITE) != 0) {
            return nullptr;
        }
        return FindWindow(nullptr, toolbar::kCaption);
    }

    // Sends an image text and returns the program's answer. data points into the local string,
    // which is enough because SendMessage returns only after the message has been handled.
    LRESULT Text(HWND toolBar, const CString& text) {
        std::string bytes;
        EXPECT_TRUE(toolbar::EncodeText(text, bytes));
        COPYDATASTRUCT data;
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = bytes.data();
        return ::SendMessage(toolBar, WM_COPYDATA, reinterpret_cast<WPARAM>(m_panel.GetSafeHwnd()),
                             reinterpret_cast<LPARAM>(&data));
    }

    CWnd m_panel;
    PROCESS_INFORMATION m_info;
};

TEST(DockPadFile, LiesInTheViewersFolder) {
    const std::string file = std::string(MENSORA_VIEWER_FOLDER) + "/dockpad";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR));
    EXPECT_EQ(file, MENSORA_DOCKPAD_PROGRAM);
}

TEST_F(DockPadProgramTest, StartsIdleTakesThePanelsMessagesAndEndsWhenTold) {
    HWND toolBar = Start();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(IsWindow(toolBar));
    CWnd* wnd = CWnd::FromHandle(toolBar);
    ASSERT_NE(wnd, nullptr);
    wnd->SendMessage(WM_COMMAND, toolbar::kConnect, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd()));
    EXPECT_EQ(Text(toolBar, "1/x/a.tif"), TRUE);
    EXPECT_EQ(Text(toolBar, "2/x/a.tif"), TRUE);
    EXPECT_EQ(Text(toolBar, CString("1/") + std::string(299, 'p').c_str()), TRUE) << "301 bytes";
    EXPECT_EQ(Text(toolBar, "not a text"), FALSE);
    wnd->SendMessage(WM_COMMAND, toolbar::kMeasureMode, 1);
    wnd->SendMessage(WM_COMMAND, toolbar::kPanelMoved, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd()));
    // The window must have outlived the rejected text as well as the accepted messages.
    EXPECT_TRUE(IsWindow(toolBar));

    wnd->SendMessage(WM_COMMAND, toolbar::kClose, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd()));
    // The program ends in its own process and in its own time, so the test polls until the handle
    // no longer leads to a window before it checks the rest.
    EXPECT_TRUE(harness::WaitUntil([&] { return CWnd::FromHandle(toolBar) == nullptr; }));
    EXPECT_FALSE(IsWindow(toolBar));
    EXPECT_EQ(FindWindow(nullptr, toolbar::kCaption), nullptr);
}

}  // namespace
