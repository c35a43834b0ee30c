/*
 * Runs the application's COM start and stop with different command lines, then checks the count of
 * COM initialisations, the registry file and the desktop entry. InitComServer returns true when
 * the program should go on with COM running, and false when it should end, whether a switch was
 * carried out or failed; the exit code tells those two apart. The count outlives a single
 * application object, so each test has to bring it back to 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ViewerApp.h"
#include "platform/Registry.h"
#include "res/RegistryScripts.h"
#include "tests/app/UserFolders.h"

namespace {

const CString kDovrelKey = "HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE";
// The first part is wrapped in a CString because two character arrays cannot be joined with +.
const CString kGuidKey = CString("HKEY_CLASSES_ROOT\\AppID\\") + res::kViewerAppId;

class ComServer : public testing::Test {
protected:
    // The real refresh commands are not needed here; stand-ins keep the
    // tests quick and show what would run.
    ComServer() { m_home.UseRecordingCommands({"update-mime-database"}); }

    // Sets the command line directly and runs the COM step alone, without the rest of the
    // start-up.
    BOOL Start(const char* commandLine) {
        m_app.m_strCmdLine = commandLine;
        return m_app.InitComServer();
    }
    // Loads the file anew on each call, so the tests see what reached the disk and not what an
    // application object remembers.
    CRegistry Registry() const {
        CRegistry registry;
        EXPECT_TRUE(registry.Load(m_home.RegistryFile().c_str()));
        return registry;
    }

    // Declared before the application, so the folders are in place when it is constructed and
    // outlive its destruction.
    CUserFolders m_home;
    CViewerApp m_app;
};

TEST_F(ComServer, WithoutASwitchCOMRunsUntilExitInstance) {
    ASSERT_EQ(CoInitializeCount(), 0);
    EXPECT_TRUE(Start("a.cld"));
    EXPECT_TRUE(m_app.m_bComStarted);
    EXPECT_EQ(CoInitializeCount(), 1);
    EXPECT_TRUE(m_app.GetComModule().IsInitialized());
    EXPECT_EQ(m_app.GetComModule().GetThreadId(), GetCurrentThreadId());
    EXPECT_EQ(m_app.GetComModule().GetModuleInstance(), AfxGetInstanceHandle());
    // An ordinary start must not register anything.
    EXPECT_FALSE(std::filesystem::exists(m_home.RegistryFile()));

    EXPECT_EQ(m_app.ExitInstance(), 0);
    EXPECT_FALSE(m_app.m_bComStarted);
    EXPECT_EQ(CoInitializeCount(), 0);
    EXPECT_FALSE(m_app.GetComModule().IsInitialized());
}

TEST_F(ComServer, ExitInstanceLeavesCOMAloneWhenItWasNotStarted) {
    // The test itself raises the count to 1. An ExitInstance that stopped COM regardless would
    // bring it to 0 and take COM away from its other user.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // someone else's start
    EXPECT_EQ(m_app.ExitInstance(), 0);
    EXPECT_EQ(CoInitializeCount(), 1);
    CoUninitialize();
}

TEST_F(ComServer, RegServerWritesTheAppIdAndEndsWithCOMStopped) {
    // False although the registration succeeds: the program has done its work and should end.
    // Success shows in the exit code of 0 below.
    EXPECT_FALSE(Start("/RegServer"));
    EXPECT_FALSE(m_app.m_bComStarted);
    EXPECT_EQ(CoInitializeCount(), 0);
    EXPECT_FALSE(m_app.GetComModule().IsInitialized());
    CString text;
    // The empty value name asks for the key's default value.
    EXPECT_TRUE(Registry().GetValue(kGuidKey, "", text));
    EXPECT_EQ(text, "Dovrel");
    EXPECT_TRUE(Registry().GetValue(kDovrelKey, "AppID", text));
    EXPECT_EQ(text, res::kViewerAppId);
    EXPECT_TRUE(std::filesystem::exists(m_home.Data("applications/mensora-viewer.desktop")));
    EXPECT_EQ(m_app.ExitInstance(), 0);
    EXPECT_EQ(CoInitializeCount(), 0);
}

// The switches are written here with a dash and in lower and upper case, so neither the prefix nor
// the case may matter. The second object plays a later run of the program, which has to find the
// entries on disk.
TEST_F(ComServer, UnregServerRemovesTheEntriesAndKeepsAppId) {
    ASSERT_FALSE(Start("-regserver"));
    CViewerApp second;
    second.m_strCmdLine = "-UNREGSERVER";
    EXPECT_FALSE(second.InitComServer());
    EXPECT_EQ(CoInitializeCount(), 0);
    EXPECT_FALSE(Registry().KeyExists(kDovrelKey));
    EXPECT_FALSE(Registry().KeyExists(kGuidKey));
    // The script marks AppID as NoRemove, so only the keys below it may go.
    EXPECT_TRUE(Registry().KeyExists("HKEY_CLASSES_ROOT\\AppID"));
    EXPECT_FALSE(std::filesystem::exists(m_home.Data("applications/mensora-viewer.desktop")));
}

// A switch counts only at the end of the line; here "y" follows it.
TEST_F(ComServer, ASwitchFollowedByMoreRegistersNothingAndStartsNormally) {
    EXPECT_TRUE(Start("x /RegServer y"));
    EXPECT_TRUE(m_app.m_bComStarted);
    EXPECT_FALSE(std::filesystem::exists(m_home.RegistryFile()));
    EXPECT_FALSE(std::filesystem::exists(m_home.Data("applications")));
    // Stops COM again, so that the next test finds a count of 0.
    m_app.ExitInstance();
}

TEST_F(ComServer, AFailedRegistrationEndsWithExitCodeOneAndKeepsTheFile) {
    std::filesystem::create_directories(m_home.Dir() / "config/Mensora Viewer");
    // A file that cannot be parsed from its first line on. Registering must report that line and
    // leave the bytes as they are, not replace them with a new registry.
    WriteBytes(m_home.RegistryFile(), "damaged\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Start("/RegServer"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("registration failed"), std::string::npos) << err;
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(m_home.RegistryFile()), "damaged\n");
    EXPECT_EQ(m_app.ExitInstance(), 1);
    EXPECT_EQ(CoInitializeCount(), 0);
}

}  // namespace
