// Windows of two processes: the test and a peer program it starts itself
// (PeerProgram.cpp), both in the test program's own runtime folder (the
// harness gives it a fresh one). Finding by caption, WM_COMMAND and
// WM_COPYDATA both ways, sends that cross, a peer that never answers, a peer
// that dies.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CopyData.h"
#include "platform/CrossProcessEndpoint.h"
#include "platform/CrossProcessWindows.h"
#include "platform/Mutex.h"
#include "platform/Process.h"
#include "platform/WireFormat.h"
#include "platform/Wnd.h"
#include "tests/platform/PeerCommands.h"
#include "tests/support/Harness.h"

namespace {

// A top-level window of the test that the peer sends to.
class CTestWnd : public CWnd {
public:
    HWND peer = nullptr;
    std::vector<LPARAM> copyArrived;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COMMAND)
            return CWnd::WindowProc(message, wParam, lParam);
        if (LOWORD(wParam) == peer::kCopyArrived)
            copyArrived.push_back(lParam);
        if (LOWORD(wParam) != peer::kCalledBack)
            return 0;
        // The peer waits for this answer while this process waits for the
        // peer's: the peer must serve this ping meanwhile.
        return ::SendMessage(peer, WM_COMMAND, peer::kPing, 5) + lParam;
    }
};

class CrossProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_test.CreateEx(0, "cross-process test", WS_POPUP, 0, 0, 50, 50, nullptr));
    }

    void TearDown() override {
        for (DWORD pid : m_peers)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        for (HANDLE h : m_handles)
            CloseHandle(h);
    }

    // Starts the peer with a window of that caption, waits until it is idle
    // and finds its window.
    HWND StartPeer(const char* caption, const char* mutex = nullptr) {
        setenv(peer::kCaptionVariable, caption, 1);
        if (mutex)
            setenv(peer::kMutexVariable, mutex, 1);
        STARTUPINFO startup;
        startup.cb = 68;
        PROCESS_INFORMATION info;
        const BOOL started = CreateProcess(MENSORA_PEER_PROGRAM, nullptr, nullptr, nullptr, TRUE,
                                           NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info);
        unsetenv(peer::kCaptionVariable);
        unsetenv(peer::kMutexVariable);
        if (!started)
            return nullptr;
        m_peers.push_back(info.dwProcessId);
        m_handles.push_back(info.hProcess);
        if (WaitForInputIdle(info.hProcess, INFINITE) != 0)
            return nullptr;
        return FindWindow(nullptr, caption);
    }

    LRESULT Command(HWND hwnd, UINT command, LPARAM lParam = 0) {
        return ::SendMessage(hwnd, WM_COMMAND, command, lParam);
    }

    void KillPeers() {
        for (DWORD pid : m_peers)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    CTestWnd m_test;
    std::vector<DWORD> m_peers;
    std::vector<HANDLE> m_handles;
};

TEST_F(CrossProcessTest, FindsAnotherProcesssWindowByItsWholeCaption) {
    HWND peerWnd = StartPeer("ツールバー");
    ASSERT_NE(peerWnd, nullptr);
    EXPECT_TRUE(IsWindow(peerWnd));
    EXPECT_NE(CWnd::FromHandle(peerWnd), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "ツールバー"), peerWnd) << "one window, one handle";
    EXPECT_EQ(FindWindow(nullptr, "ツール"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "ツールバー "), nullptr);
}

TEST_F(CrossProcessTest, PrefersThisProcesssOwnWindow) {
    HWND peerWnd = StartPeer("shared caption");
    ASSERT_NE(peerWnd, nullptr);
    CWnd local;
    ASSERT_TRUE(local.CreateEx(0, "shared caption", WS_POPUP, 0, 0, 20, 20, nullptr));
    EXPECT_EQ(FindWindow(nullptr, "shared caption"), local.GetSafeHwnd());
    local.DestroyWindow();
    EXPECT_EQ(FindWindow(nullptr, "shared caption"), peerWnd);
}

TEST_F(CrossProcessTest, CommandsCarryTheirIntegersAndResults) {
    HWND peerWnd = StartPeer("integers");
    ASSERT_NE(peerWnd, nullptr);
    const LPARAM values[] = {0, 1, 41, -1, 0x7FFFFFFF};
    for (LPARAM value : values)
        EXPECT_EQ(Command(peerWnd, peer::kPing, value), peer::kPingAnswer + value) << value;
    // Through the proxy object, as the panel sends.
    EXPECT_EQ(CWnd::FromHandle(peerWnd)->SendMessage(WM_COMMAND, peer::kPing, 2), peer::kPingAnswer + 2);
}

// The peer sends to the test window while the test waits for it, and the
// test's handler sends to the peer while the peer waits in turn.
TEST_F(CrossProcessTest, BothSendingToEachOtherAtOnceEndsWithEveryAnswer) {
    HWND peerWnd = StartPeer("crossing");
    ASSERT_NE(peerWnd, nullptr);
    m_test.peer = peerWnd;
    const LRESULT answer = Command(peerWnd, peer::kCallBack, reinterpret_cast<LPARAM>(m_test.GetSafeHwnd()));
    EXPECT_EQ(answer, peer::kPingAnswer + 5 + peer::kCallBackValue + 1);
}

TEST_F(CrossProcessTest, CopyDataCarriesTheTextsBytesAndTheSendersHandle) {
    HWND peerWnd = StartPeer("copy data");
    ASSERT_NE(peerWnd, nullptr);
    const std::string text = "1/" + std::string(299, 'p');  // a path of 300 bytes
    COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(text.size());
    data.lpData = text.data();
    const LRESULT answer = ::SendMessage(peerWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(m_test.GetSafeHwnd()),
                                         reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(answer, peer::CopyDataAnswer(0, reinterpret_cast<const unsigned char*>(text.data()), 301));
    EXPECT_EQ(m_test.copyArrived, std::vector<LPARAM>{301}) << "the peer answers to wParam's handle";
}

TEST_F(CrossProcessTest, CopyDataOverItsBoundNeverLeaves) {
    HWND peerWnd = StartPeer("too much");
    ASSERT_NE(peerWnd, nullptr);
    const LRESULT before = Command(peerWnd, peer::kCount);
    const std::string bytes(64 * 1024 + 1, 'x');
    COPYDATASTRUCT data;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    EXPECT_EQ(::SendMessage(peerWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
    EXPECT_EQ(Command(peerWnd, peer::kCount), before + 1) << "only the count itself arrived";
}

TEST_F(CrossProcessTest, OnlyCommandsAndCopyDataCross) {
    HWND peerWnd = StartPeer("other messages");
    ASSERT_NE(peerWnd, nullptr);
    const LRESULT before = Command(peerWnd, peer::kCount);
    EXPECT_EQ(::SendMessage(peerWnd, WM_CLOSE), 0);
    EXPECT_EQ(::SendMessage(peerWnd, WM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(Command(peerWnd, peer::kCount), before + 1);
    EXPECT_TRUE(IsWindow(peerWnd));
}

TEST_F(CrossProcessTest, TheProxyTellsWhereTheWindowIs) {
    HWND peerWnd = StartPeer("where");
    ASSERT_NE(peerWnd, nullptr);
    RECT rect;
    CWnd::FromHandle(peerWnd)->GetWindowRect(rect);
    EXPECT_EQ(rect.left, Command(peerWnd, peer::kWindowLeft));
    EXPECT_EQ(rect.top, Command(peerWnd, peer::kWindowTop));
}

TEST_F(CrossProcessTest, APeerThatNeverAnswersGivesZeroAfterTheTimeLimit) {
    HWND peerWnd = StartPeer("hangs");
    ASSERT_NE(peerWnd, nullptr);
    const auto previous = cross_process::SetTimeLimits({std::chrono::milliseconds(300), std::chrono::milliseconds(300)});
    EXPECT_EQ(Command(peerWnd, peer::kHang), 0);
    EXPECT_EQ(Command(peerWnd, peer::kPing), 0) << "still hanging";
    EXPECT_FALSE(IsWindow(peerWnd)) << "a window that does not answer is no window to use";
    cross_process::SetTimeLimits(previous);
}

TEST_F(CrossProcessTest, ADeadPeersHandleIsNoWindowAnyMore) {
    HWND peerWnd = StartPeer("dies");
    ASSERT_NE(peerWnd, nullptr);
    ASSERT_TRUE(IsWindow(peerWnd));
    KillPeers();
    // Its process ends with the lock that marks it live.
    EXPECT_TRUE(harness::WaitUntil([&] { return CWnd::FromHandle(peerWnd) == nullptr; }));
    EXPECT_FALSE(IsWindow(peerWnd));
    EXPECT_EQ(Command(peerWnd, peer::kPing), 0);
    EXPECT_EQ(FindWindow(nullptr, "dies"), nullptr);
}

TEST_F(CrossProcessTest, APeerThatEndsTakesItsWindowAlong) {
    HWND peerWnd = StartPeer("ends");
    ASSERT_NE(peerWnd, nullptr);
    EXPECT_EQ(Command(peerWnd, peer::kQuit), 1);
    EXPECT_TRUE(harness::WaitUntil([&] { return CWnd::FromHandle(peerWnd) == nullptr; }));
    EXPECT_FALSE(IsWindow(peerWnd));
}

TEST_F(CrossProcessTest, SocketsAndTheirFolderAreTheUsersAlone) {
    ASSERT_NE(StartPeer("modes"), nullptr);
    const std::string folder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/mensora/endpoints";
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    int sockets = 0;
    DIR* dir = ::opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".sock") != 0)
            continue;
        ASSERT_EQ(::stat((folder + "/" + name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode)) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        ++sockets;
    }
    ::closedir(dir);
    EXPECT_GE(sockets, 2) << "the test's and the peer's";
}

// The peer's socket, reached without the platform, as a hostile program of
// this user could.
int ConnectRaw(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string OtherSocket() {
    const std::string folder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/mensora/endpoints/";
    const std::string own = CCrossProcessEndpoint::Instance().Name() + ".sock";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != own && entry.path().extension() == ".sock")
            return entry.path().string();
    }
    return std::string();
}

// Closed without a reply: recv sees the end at once.
bool ClosedWithoutReply(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, 0) == 0;
}

TEST_F(CrossProcessTest, AHostileClientNeitherStopsNorBlocksThePeer) {
    HWND peerWnd = StartPeer("hostile clients");
    ASSERT_NE(peerWnd, nullptr);
    const std::string socket = OtherSocket();
    ASSERT_FALSE(socket.empty());

    const int wrongMagic = ConnectRaw(socket);
    ASSERT_GE(wrongMagic, 0);
    ASSERT_EQ(::send(wrongMagic, "GET / HTTP/1.0\r\n", 16, MSG_NOSIGNAL), 16);
    EXPECT_TRUE(ClosedWithoutReply(wrongMagic));
    ::close(wrongMagic);

    wire::Request find;
    find.caption = "hostile clients";
    std::string oversized = wire::EncodeRequest(find);
    const std::uint32_t tooLong = static_cast<std::uint32_t>(wire::kMaxBody + 1);
    std::memcpy(&oversized[8], &tooLong, sizeof tooLong);
    const int overLimit = ConnectRaw(socket);
    ASSERT_GE(overLimit, 0);
    ASSERT_EQ(::send(overLimit, oversized.data(), wire::kHeaderSize, MSG_NOSIGNAL),
              static_cast<ssize_t>(wire::kHeaderSize));
    EXPECT_TRUE(ClosedWithoutReply(overLimit));
    ::close(overLimit);

    // Half a request, and then nothing: the peer serves others meanwhile.
    const std::string whole = wire::EncodeRequest(find);
    const int stalled = ConnectRaw(socket);
    ASSERT_GE(stalled, 0);
    ASSERT_EQ(::send(stalled, whole.data(), whole.size() - 3, MSG_NOSIGNAL),
              static_cast<ssize_t>(whole.size() - 3));
    EXPECT_EQ(Command(peerWnd, peer::kPing, 3), peer::kPingAnswer + 3);
    ::close(stalled);
}

// ---- the named mutex between processes --------------------------------------------

TEST_F(CrossProcessTest, ASecondProcessFindsTheMutexExisting) {
    HANDLE mine = CreateMutex(nullptr, FALSE, "Mensora Viewer");
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    HWND peerWnd = StartPeer("second instance", "Mensora Viewer");
    ASSERT_NE(peerWnd, nullptr);
    EXPECT_EQ(Command(peerWnd, peer::kMutexError), static_cast<LRESULT>(ERROR_ALREADY_EXISTS));
    CloseHandle(mine);
}

TEST_F(CrossProcessTest, TheMutexOfAKilledProcessIsGone) {
    HWND peerWnd = StartPeer("first instance", "killed holder");
    ASSERT_NE(peerWnd, nullptr);
    ASSERT_EQ(Command(peerWnd, peer::kMutexError), static_cast<LRESULT>(ERROR_SUCCESS));
    HANDLE second = CreateMutex(nullptr, FALSE, "killed holder");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);

    KillPeers();
    HANDLE after = nullptr;
    EXPECT_TRUE(harness::WaitUntil([&] {
        after = CreateMutex(nullptr, FALSE, "killed holder");
        if (GetLastError() == ERROR_SUCCESS)
            return true;
        CloseHandle(after);
        return false;
    }));
    CloseHandle(after);
}

}  // namespace
