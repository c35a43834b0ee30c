/*
 * Loads and saves settings with two folders to choose from, the program's and the user's, and
 * checks which file is used, how its lines are read and what remains after a failure. Places
 * supplies both folders below a temporary one, and a CImageRecord carries the settings in and out.
 * Where permissions matter, the calls run inside CUnprivileged::Run, whose result number tells
 * which step failed. One test changes environment variables of the process and puts them back at
 * its end.
 */
#include "persist/SettingsFile.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "model/Units.h"
#include "persist/Messages.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/TempFolder.h"
#include "tests/persist/Unprivileged.h"

namespace {

// A heading and its value take a line each, and nothing follows "[END]", not even a line feed; the
// comparison is by byte.
const char kDefaultsFile[] =
    "[unit]\npixel\n[decimal]\n4\n[scale]\n1\n[IsShowUnit]\nfalse\n"
    "[DrawLineColor]\n255,0,0\n[SelectedLineColor]\n0,0,255\n[END]";

// Folders for one test: the executable's (writable) and the user's.
struct Places {
    CTempFolder dir;
    CString program = (dir / "bin") + "/";
    CString user = (dir / "config/Mensora Viewer") + "/";
    Places() { std::filesystem::create_directory(dir / "bin"); }
    CSettingsFile File() const { return CSettingsFile(program, user); }
    std::string ProgramIni() const { return program.str() + "Mensora Viewer.ini"; }
    std::string UserIni() const { return user.str() + "Mensora Viewer.ini"; }
};

// A template that has been changed in every setting, so that loading must set
// each of them.
CImageRecord ChangedTemplate() {
    CImageRecord r;
    r.SetUnit(UNIT_FEET);
    r.SetDecimals(6);
    r.SetScale(77);
    r.SetShowUnit(true);
    r.SetLineColors(RGB(1, 1, 1), RGB(2, 2, 2));
    return r;
}

struct Settings {
    int unit, decimals, scale;
    bool showUnit;
    COLORREF line, selected;
};

Settings SettingsOf(const CImageRecord& r) {
    return {r.GetUnit(),     r.GetDecimals(),  r.GetScale(),
            r.GetShowUnit(), r.GetLineColor(), r.GetSelectedLineColor()};
}

void ExpectSettings(const CImageRecord& r, const Settings& e, const char* name) {
    Settings s = SettingsOf(r);
    EXPECT_EQ(s.unit, e.unit) << name;
    EXPECT_EQ(s.decimals, e.decimals) << name;
    EXPECT_EQ(s.scale, e.scale) << name;
    EXPECT_EQ(s.showUnit, e.showUnit) << name;
    EXPECT_EQ(s.line, e.line) << name;
    EXPECT_EQ(s.selected, e.selected) << name;
    // Both copies: the measurement set labels with the same settings.
    const CMeasurementSet& set = r.GetMeasurementSet();
    EXPECT_EQ(set.GetDecimals(), e.decimals) << name;
    EXPECT_EQ(set.GetScale(), e.scale) << name;
    EXPECT_EQ(set.IsUnitPixel(), e.unit == UNIT_PIXEL) << name;
    EXPECT_EQ(set.GetUnitLabel(), UnitName(e.unit)) << name;
    EXPECT_EQ(set.GetLineColor(), e.line) << name;
}

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Gives true only if a folder was really created; a second call for the same places would give
// false.
bool MakeFolders(const Places& places) {
    std::error_code error;
    return std::filesystem::create_directories(places.user.str(), error);
}

// Everything of the test's folder, for CUnprivileged::Own.
std::vector<std::string> OwnedPaths(const Places& places) {
    std::vector<std::string> paths{places.dir.Path().string()};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(places.dir.Path()))
        paths.push_back(entry.path().string());
    return paths;
}

}  // namespace

TEST(SettingsFile, FirstRunGivesTheDefaultsAndWritesThem) {
    Places places;
    // Starting from changed values shows that Load sets the defaults itself when there is no file,
    // instead of leaving the record alone.
    CImageRecord settings = ChangedTemplate();
    places.File().Load(settings);
    ExpectSettings(settings, {UNIT_PIXEL, 4, 1, false, kRed, kBlue}, "first run");
    ASSERT_TRUE(places.File().Save(settings));
    EXPECT_EQ(ReadBytes(places.ProgramIni()), kDefaultsFile);
}

TEST(SettingsFile, ReadsWhatTheLayoutGives) {
    // A value that cannot be used gives the default: "km" becomes pixel, an empty number 4 or 1,
    // and "True" counts as false because only "true" is true. Numbers are read up to the first
    // other character, so " 9 digits" is 9. Colour parts keep their low 8 bits, making 300 into 44
    // and -1 into 255. A short colour replaces only the parts it has: "7" over the default 0,0,255
    // gives 7,0,255.
    struct Case {
        const char* name;
        std::string bytes;
        Settings expected;
    } cases[] = {
        {"all set",
         "[unit]\nmm\n[decimal]\n2\n[scale]\n50\n[IsShowUnit]\ntrue\n"
         "[DrawLineColor]\n1,2,3\n[SelectedLineColor]\n4,5,6\n[END]",
         {UNIT_MM, 2, 50, true, RGB(1, 2, 3), RGB(4, 5, 6)}},
        {"unknown unit, True",
         "[unit]\nkm\n[decimal]\n2\n[scale]\n3\n[IsShowUnit]\nTrue\n[END]",
         {UNIT_PIXEL, 2, 3, false, kRed, kBlue}},
        {"empty numbers",
         "[unit]\ncm\n[decimal]\n\n[scale]\n\n[IsShowUnit]\ntrue\n[END]\n",
         {UNIT_CM, 4, 1, true, kRed, kBlue}},
        {"numbers as they are",
         "[unit]\nm\n[decimal]\n 9 digits\n[scale]\n-5\n[IsShowUnit]\nfalse\n[END]",
         {UNIT_M, 9, 1, false, kRed, kBlue}},  // a scale below 1 is refused
        {"low 8 bits, short colour",
         "[unit]\ninch\n[decimal]\n4\n[scale]\n1\n[IsShowUnit]\nfalse\n"
         "[DrawLineColor]\n300,0,-1\n[SelectedLineColor]\n7\n[END]",
         {UNIT_INCH, 4, 1, false, RGB(44, 0, 255), RGB(7, 0, 255)}},
        {"selected colour in the line colour's place",
         "[unit]\nfeet\n[decimal]\n4\n[scale]\n1\n[IsShowUnit]\nfalse\n"
         "[SelectedLineColor]\n9,9,9\n[END]",
         {UNIT_FEET, 4, 1, false, kRed, RGB(9, 9, 9)}},
        {"end of file before [END]",
         "[unit]\nmm\n[decimal]\n2\n[scale]",
         {UNIT_MM, 2, 1, false, kRed, kBlue}},
        {"heading out of place is a value",
         "[decimal]\n[unit]\nmm\n[scale]\n5\n",
         {UNIT_PIXEL, 4, 1, false, kRed, kBlue}},
        {"CRLF headings do not match",
         "[unit]\r\nmm\r\n[decimal]\r\n2\r\n[scale]\r\n3\r\n[IsShowUnit]\r\ntrue\r\n[END]\r\n",
         {UNIT_PIXEL, 4, 1, false, kRed, kBlue}},
    };
    for (const Case& c : cases) {
        Places places;
        WriteBytes(places.ProgramIni(), c.bytes);
        CImageRecord settings = ChangedTemplate();
        places.File().Load(settings);
        ExpectSettings(settings, c.expected, c.name);
    }
}

TEST(SettingsFile, RoundTrip) {
    Places places;
    CImageRecord saved;
    saved.SetUnit(UNIT_M);
    // 0 decimals is a valid setting and must not be taken for a missing one, which would come back
    // as 4.
    saved.SetDecimals(0);
    saved.SetScale(100000000);
    saved.SetShowUnit(true);
    saved.SetLineColors(RGB(10, 20, 30), RGB(255, 255, 255));
    ASSERT_TRUE(places.File().Save(saved));
    CImageRecord read = ChangedTemplate();
    places.File().Load(read);
    ExpectSettings(read, SettingsOf(saved), "round trip");
    // Pins the number behind UNIT_M, not just its name.
    EXPECT_EQ(read.GetUnit(), 1);
}

TEST(SettingsFile, FallsBackToTheUserFolder) {
    Places places;
    // A program folder that does not exist cannot be written to, so the save has to move on to the
    // user's folder.
    places.program = (places.dir / "not-there") + "/";
    CImageRecord saved;
    saved.SetUnit(UNIT_MM);
    ASSERT_TRUE(places.File().Save(saved));
    EXPECT_EQ(places.File().GetSavePath(), places.UserIni().c_str());
    EXPECT_TRUE(std::filesystem::exists(places.UserIni()));
    CImageRecord read;
    places.File().Load(read);
    EXPECT_EQ(read.GetUnit(), UNIT_MM);

    // A file beside the executable comes first, for reading and writing.
    places.program = (places.dir / "bin") + "/";
    // The user's file from above still says mm, so reading cm shows which of the two was taken.
    // The order is the other way round when the program folder is read-only.
    WriteBytes(places.ProgramIni(), "[unit]\ncm\n[END]");
    places.File().Load(read);
    EXPECT_EQ(read.GetUnit(), UNIT_CM);
    EXPECT_EQ(places.File().GetSavePath(), places.ProgramIni().c_str());
}

TEST(SettingsFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    Places places;
    // With a plain file in the way the user's folder cannot be made, and the program folder is
    // missing, so both places fail. One message is expected for the whole save, not one for each
    // place.
    WriteBytes(places.dir / "config", "a file where the folder should be");
    places.program = (places.dir / "not-there") + "/";
    CMessageLog log;
    EXPECT_FALSE(places.File().Save(CImageRecord()));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kSettingsWriteFailed});
    EXPECT_EQ(log.Types(), std::vector<UINT>{MB_OK});
    EXPECT_EQ(ReadBytes(places.dir / "config"), "a file where the folder should be");
}

TEST(SettingsFile, UserFolderFollowsXdgConfigHomeAndIgnoresRelativeFolders) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the loop, since setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the two pointers only tell whether the variable was set at all.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    const passwd* user = getpwuid(getuid());
    ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/');
    const std::string fromPasswd = std::string(user->pw_dir) + "/.config/Mensora Viewer/";
    // An absolute XDG_CONFIG_HOME wins, whatever HOME says. Next comes an absolute HOME with
    // "/.config" added, and last the home folder from the password database. Empty and relative
    // values count as unset.
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/Mensora Viewer/"},
        {nullptr, "/home/u", "/home/u/.config/Mensora Viewer/"},
        {"", "/home/u", "/home/u/.config/Mensora Viewer/"},
        {"relative", "/home/u", "/home/u/.config/Mensora Viewer/"},
        {nullptr, "relative/home", fromPasswd},
        {"relative", "", fromPasswd},
        {nullptr, nullptr, fromPasswd},
        {"/cfg", "relative", "/cfg/Mensora Viewer/"},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // EXPECT and not ASSERT, so that a failing case still reaches the lines that restore the
        // environment.
        EXPECT_EQ(CSettingsFile::DefaultUserFolder(), c.expected.c_str())
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    oldXdg ? setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(SettingsFile, WithoutAUserFolderOnlyTheProgramFolderServes) {
    Places places;
    places.user = "";
    EXPECT_EQ(places.File().GetUserFilePath(), "");
    places.program = (places.dir / "not-there") + "/";
    CMessageLog log;
    EXPECT_FALSE(places.File().Save(CImageRecord()));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kSettingsWriteFailed});
    EXPECT_EQ(places.dir.EntryCount(), 1u);  // bin only: nothing written anywhere else
}

// Root may write into any folder and read any file, so these run as an
// ordinary user.
TEST(SettingsFile, AReadOnlyProgramFolderSendsTheSettingsToTheUserFolder) {
    Places places;
    WriteBytes(places.ProgramIni(), "[unit]\ncm\n[END]");
    ASSERT_EQ(::chmod((places.dir / "bin").c_str(), 0555), 0);
    // The outer folder is handed over too, because the user's folder does not exist yet and has to
    // be created inside it by the ordinary user.
    for (const std::string& path :
         {places.dir.Path().string(), places.dir / "bin", places.ProgramIni()}) {
        ASSERT_TRUE(CUnprivileged::Own(path));
    }
    // The numbers 1, 2 and 3 stand for the first load, the save and the second load, so a failure
    // shows where it happened.
    int result = CUnprivileged::Run([&] {
        CSettingsFile file = places.File();
        CImageRecord settings;
        file.Load(settings);  // the user has none yet: the one beside the program
        // The file beside the program is read although the folder is not writable, but that alone
        // does not make the settings portable.
        if (file.IsPortable() || settings.GetUnit() != UNIT_CM)
            return 1;
        settings.SetUnit(UNIT_MM);
        if (!file.Save(settings) || file.GetSavePath() != file.GetUserFilePath())
            return 2;
        CImageRecord again;
        file.Load(again);  // the user's own comes first now
        return again.GetUnit() == UNIT_MM ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(places.ProgramIni()), "[unit]\ncm\n[END]");
    EXPECT_TRUE(std::filesystem::exists(places.UserIni()));
}

TEST(SettingsFile, AFileThatCannotBeReadIsNotOverwritten) {
    // A file that exists but cannot be read may hold settings worth keeping, so Save goes around
    // it or gives up. With a writable program folder the user's folder is still free and no
    // message appears. In the second case the program folder is read-only as well, so nothing is
    // left to write to and one message is expected.
    struct Case {
        const char* name;
        bool programWritable;
        bool saved;  // elsewhere
    } cases[] = {
        {"beside a writable program: saved in the user's folder", true, true},
        {"in the user's folder: not saved", false, false},
    };
    for (const Case& c : cases) {
        Places places;
        ASSERT_TRUE(MakeFolders(places));
        const std::string unreadable = c.programWritable ? places.ProgramIni() : places.UserIni();
        WriteBytes(unreadable, "[unit]\ncm\n[END]");
        ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
        if (!c.programWritable) {
            ASSERT_EQ(::chmod((places.dir / "bin").c_str(), 0555), 0);
        }
        // The owner changes only after all files and modes are set. Mode 0 keeps out the owner
        // too, so owning the file does not make it readable.
        for (const std::string& path : OwnedPaths(places)) {
            ASSERT_TRUE(CUnprivileged::Own(path));
        }
        int result = CUnprivileged::Run([&] {
            CMessageLog log;
            CImageRecord settings;
            places.File().Load(settings);
            // An unreadable file loads as the defaults, pixel here, and not as the cm it holds.
            if (settings.GetUnit() != UNIT_PIXEL)
                return 1;
            bool saved = places.File().Save(settings);
            if (saved != c.saved || log.Texts().size() != (c.saved ? 0u : 1u))
                return 2;
            return 0;
        });
        EXPECT_EQ(result, 0) << c.name;
        ::chmod(unreadable.c_str(), 0600);
        EXPECT_EQ(ReadBytes(unreadable), "[unit]\ncm\n[END]") << c.name;
    }
}

TEST(SettingsFile, ProgramFolderIsTheExecutablesWithASlash) {
    // The link names the running test program itself; cutting after the last slash keeps the
    // slash, which the file name is later appended to.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(GetProgramFolder(), exe.substr(0, exe.rfind('/') + 1).c_str());
}
