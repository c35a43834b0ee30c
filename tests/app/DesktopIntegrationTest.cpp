#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MensoraConfig.h"
#include "app/DesktopRegistration.h"
#include "platform/DesktopIntegration.h"
#include "platform/ExternalCommand.h"
#include "platform/FileSystem.h"
#include "tests/app/UserFolders.h"

namespace {

// Relative to the user's data folder; Data() turns such a path into a full one.
const std::string kEntry = "applications/mensora-viewer.desktop";
const std::string kMimePackage = "mime/packages/mensora-viewer.xml";
const std::string kType = MENSORA_PROJECT_MIME_TYPE;

// The entry, the MIME package, the scalable icon and eight sizes, 11 paths in all. A newly
// installed file must be added here, because the count is compared with that of the registration.
std::vector<std::string> InstalledPaths() {
    std::vector<std::string> paths = {kEntry, kMimePackage,
                                      "icons/hicolor/scalable/apps/mensora-viewer.svg"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        paths.push_back("icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/mensora-viewer.png");
    return paths;
}

// The width and height of a PNG's header chunk; 0 when it is no PNG.
std::pair<int, int> PngSize(const std::string& bytes) {
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG numbers have their highest byte first: 00 00 01 00 gives 256. Without the cast, a byte
    // from 0x80 up could be sign-extended and would set all the higher bits.
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

std::string ExecValue(const std::string& entry) {
    // The line break in the pattern ties the key to the start of a line, so "TryExec=" does not
    // match. The 6 below is the length of this pattern.
    const size_t at = entry.find("\nExec=");
    if (at == std::string::npos)
        return std::string();
    return entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
}

// The Exec value as a launcher reads it, after the Desktop Entry rules
// written out afresh: the string escapes first, then the quoting of
// arguments; "%%" is a "%", a field code stays as it is.
std::vector<std::string> ExecArguments(const std::string& value) {
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        // After any other letter just the backslash is dropped, so a doubled one becomes a single
        // one. This has to finish before the quoting is read, as that gives the remaining
        // backslashes a meaning of their own.
        const char c = value[++i];
        unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    std::vector<std::string> args;
    std::string arg;
    // any records that an argument has begun, which an empty arg cannot show: a pair of quotes
    // with nothing between them is an empty argument, while a second space in a row is none.
    bool quoted = false, any = false;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        // Tested before the quote, so that an escaped quote becomes part of the argument and does
        // not end it. Outside quotes a backslash is an ordinary character.
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            arg += unescaped[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && c == ' ') {
            if (any)
                args.push_back(arg);
            arg.clear();
            any = false;
        } else if (c == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
            // Both signs are consumed at once, so "%%f" gives the literal "%f", while a lone "%F"
            // passes through the last branch unchanged.
            arg += '%';
            ++i;
            any = true;
        } else {
            arg += c;
            any = true;
        }
    }
    // The last argument has no space after it to close it.
    if (any)
        args.push_back(arg);
    return args;
}

class DesktopRegistration : public testing::Test {
protected:
    DesktopRegistration() { m_home.UseRecordingCommands({"update-mime-database"}); }
    CUserFolders m_home;
};

TEST_F(DesktopRegistration, InstallsEveryFileWhereTheDesktopLooksAndRemovesThem) {
    const CDesktopRegistration registration("/opt/mensora/bin/mensora-viewer");
    std::filesystem::create_directories(m_home.Data("applications"));
    // Another program's entry in the same folder, to show that unregistering removes files by name
    // and does not clear the folder.
    WriteBytes(m_home.Data("applications/keep-me.desktop"), "x");
    ASSERT_TRUE(registration.Register());
    for (const std::string& path : InstalledPaths())
        EXPECT_TRUE(IsRegularFile(m_home.Data(path).c_str())) << path;
    // Catches a file that is installed but absent from the list above, which the loop would not
    // notice.
    EXPECT_EQ(registration.Files().files.size(), InstalledPaths().size());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        // Reads the real dimensions, so an icon stored in the folder of another size is found out.
        EXPECT_EQ(PngSize(ReadBytes(m_home.Data("icons/hicolor/" + name + "/apps/mensora-viewer.png"))),
                  std::make_pair(size, size))
            << name;
    }
    const std::string entry = ReadBytes(m_home.Data(kEntry));
    // The line breaks on both sides make this compare the whole line, so an additional type would
    // fail it too.
    EXPECT_NE(entry.find("\nMimeType=" + kType + ";image/tiff;image/bmp;image/jpeg;\n"),
              std::string::npos)
        << entry;
    // "%F" must arrive as an argument of its own, for the launcher to replace with the chosen
    // files.
    EXPECT_EQ(ExecArguments(ExecValue(entry)),
              (std::vector<std::string>{"/opt/mensora/bin/mensora-viewer", "--open", "%F"}));
    EXPECT_NE(entry.find("\nIcon=mensora-viewer\n"), std::string::npos) << entry;
    EXPECT_NE(ReadBytes(m_home.Data(kMimePackage)).find("<glob pattern=\"*.cld\"/>"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(m_home.MimeAppsList()),
              "[Default Applications]\n" + kType + "=mensora-viewer.desktop;\n");

    ASSERT_TRUE(registration.Unregister());
    for (const std::string& path : InstalledPaths())
        EXPECT_FALSE(std::filesystem::exists(m_home.Data(path))) << path;
    EXPECT_EQ(ReadBytes(m_home.Data("applications/keep-me.desktop")), "x");
    // The entry goes, but the group's heading and the file stay.
    EXPECT_EQ(ReadBytes(m_home.MimeAppsList()), "[Default Applications]\n");
}

TEST_F(DesktopRegistration, RefreshesTheMimeDatabaseOfTheUsersDataFolder) {
    m_home.UseRecordingCommands({"update-mime-database", "update-desktop-database"});
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
    // The log has the command's name and then its arguments, a line each. The comparison also
    // fixes the order: the MIME database first, then the desktop entries.
    EXPECT_EQ(ReadBytes(m_home.CommandLog()),
              "update-mime-database\n" + m_home.Data("mime") + "\nupdate-desktop-database\n-q\n" +
                  m_home.Data("applications") + "\n");
}

TEST_F(DesktopRegistration, RenewsAnIconCacheOnlyWhereOneExists) {
    m_home.UseRecordingCommands({"gtk-update-icon-cache"});
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
    // Icons have been installed by now, yet without a cache file there is nothing to renew.
    EXPECT_EQ(ReadBytes(m_home.CommandLog()), "");
    // An empty file is enough, as its existence is what counts. The log was empty until here, so
    // the one call found below comes from Unregister.
    WriteBytes(m_home.Data("icons/hicolor/icon-theme.cache"), "");
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Unregister());
    EXPECT_EQ(ReadBytes(m_home.CommandLog()),
              "gtk-update-icon-cache\n-q\n-t\n-f\n" + m_home.Data("icons/hicolor") + "\n");
}

TEST_F(DesktopRegistration, WorksWithoutAnyRefreshCommand) {
    m_home.UseRecordingCommands({});
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
    EXPECT_TRUE(IsRegularFile(m_home.Data(kEntry).c_str()));
}

TEST_F(DesktopRegistration, AFailingRefreshCommandChangesNothingOfTheResult) {
    m_home.UseRecordingCommands({});
    // Written by hand because this command has to fail with a status of 3; it needs the execute
    // permission set below to be run at all.
    WriteBytes(m_home.Dir() / "bin/update-mime-database", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(m_home.Dir() / "bin/update-mime-database",
                                 std::filesystem::perms::owner_all);
    EXPECT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
}

// One state of mimeapps.list, taken through Register and then Unregister. In the texts, a T before
// the equals sign stands for the project's MIME type.
struct MimeAppsCase {
    const char* name;
    const char* before;      // nullptr: no file
    const char* registered;  // the file after registering
    const char* unregistered;
};

TEST_F(DesktopRegistration, KeepsTheOtherEntriesOfMimeAppsList) {
    // Registering puts the viewer first and keeps the other programs behind it: "T=other.desktop;"
    // becomes "T=mensora-viewer.desktop;other.desktop;" and afterwards returns to what it was.
    // Comments, blank lines and other groups stay in place, even a group that names the same type.
    // A missing group is added at the end and outlives unregistering. A touched line is rewritten
    // without spaces around the equals sign and with a closing semicolon.
    const MimeAppsCase cases[] = {
        {"others", "# mine\n[Default Applications]\ntext/plain=gedit.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n",
         "# mine\n[Default Applications]\ntext/plain=gedit.desktop\nT=mensora-viewer.desktop;\n\n[Added Associations]\nimage/png=eog.desktop;\n",
         "# mine\n[Default Applications]\ntext/plain=gedit.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n"},
        {"type taken by another program", "[Default Applications]\nT=other.desktop;\n",
         "[Default Applications]\nT=mensora-viewer.desktop;other.desktop;\n",
         "[Default Applications]\nT=other.desktop;\n"},
        {"no default group", "[Added Associations]\nT=other.desktop;",
         "[Added Associations]\nT=other.desktop;\n[Default Applications]\nT=mensora-viewer.desktop;\n",
         "[Added Associations]\nT=other.desktop;\n[Default Applications]\n"},
        {"last line without line break", "[Default Applications]\ntext/plain=a.desktop",
         "[Default Applications]\ntext/plain=a.desktop\nT=mensora-viewer.desktop;\n",
         "[Default Applications]\ntext/plain=a.desktop\n"},
        {"already registered", "[Default Applications]\nT = mensora-viewer.desktop;x.desktop\n",
         "[Default Applications]\nT=mensora-viewer.desktop;x.desktop;\n",
         "[Default Applications]\nT=x.desktop;\n"},
    };
    for (const MimeAppsCase& c : cases) {
        // New folders for each case, so that no case starts from the list another one left.
        CUserFolders home;
        home.UseRecordingCommands({});
        auto expand = [](std::string text) {
            // Replaces the T alone, so the equals sign and a space before it survive, and repeats
            // until none is left. This ends only because the type does not itself end in a T.
            for (size_t at; (at = text.find("T=")) != std::string::npos ||
                            (at = text.find("T =")) != std::string::npos;)
                text.replace(at, 1, kType);
            return text;
        };
        std::filesystem::create_directories(home.ConfigHome());
        if (c.before)
            WriteBytes(home.MimeAppsList(), expand(c.before));
        const CDesktopRegistration registration("/usr/bin/mensora-viewer");
        ASSERT_TRUE(registration.Register()) << c.name;
        EXPECT_EQ(ReadBytes(home.MimeAppsList()), expand(c.registered)) << c.name;
        ASSERT_TRUE(registration.Unregister()) << c.name;
        EXPECT_EQ(ReadBytes(home.MimeAppsList()), expand(c.unregistered)) << c.name;
    }
}

TEST_F(DesktopRegistration, WritesMimeAppsListThroughASymbolicLink) {
    const std::string target = m_home.Dir() / "dotfiles/mimeapps.list";
    WriteBytes(m_home.Dir() / "placeholder", "");
    std::filesystem::create_directories(m_home.Dir() / "dotfiles");
    std::filesystem::create_directories(m_home.ConfigHome());
    WriteBytes(target, "[Default Applications]\n");
    // The list is a link into another folder, as with settings kept in one place.
    std::filesystem::create_symlink(target, m_home.MimeAppsList());
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
    // Writing a new file and renaming it over the link would leave an ordinary file here and the
    // target unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(m_home.MimeAppsList()));
    EXPECT_NE(ReadBytes(target).find("mensora-viewer.desktop"), std::string::npos);
}

TEST_F(DesktopRegistration, ANameThatIsNotUtf8IsRefusedBeforeAnythingIsWritten) {
    // The bytes 0xFF and 0xFE occur in no UTF-8 text.
    const COutcome outcome = CDesktopRegistration("/opt/\xff\xfe/mensora-viewer").Register();
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.Reason().Find("UTF-8"), -1) << outcome.Reason().GetString();
    // Not even the data folder exists, so the name was checked before the first step that writes.
    EXPECT_FALSE(std::filesystem::exists(m_home.DataHome()));
    EXPECT_FALSE(std::filesystem::exists(m_home.MimeAppsList()));
}

TEST_F(DesktopRegistration, RegistersWithTheRealMimeDatabaseTool) {
    m_home.Set("PATH", "/usr/bin:/bin");
    if (FindInstalledCommand("update-mime-database").IsEmpty())
        GTEST_FAIL() << "update-mime-database is missing: scripts/setup installs shared-mime-info";
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Register());
    // A line of globs2 has the form weight:type:pattern; starting at the colon leaves the weight
    // open.
    EXPECT_NE(ReadBytes(m_home.Data("mime/globs2")).find(":" + kType + ":*.cld"), std::string::npos)
        << ReadBytes(m_home.Data("mime/globs2"));
    ASSERT_TRUE(CDesktopRegistration("/usr/bin/mensora-viewer").Unregister());
    // The tool generated this file, so the type disappears only if Unregister runs the tool again
    // after removing the package.
    EXPECT_EQ(ReadBytes(m_home.Data("mime/globs2")).find(kType), std::string::npos);
}

class ExecQuoting : public testing::TestWithParam<const char*> {};

// Takes the entry's text straight from Files(), so nothing is installed. Were the entry not found,
// the text would stay empty and the comparison of arguments would fail.
TEST_P(ExecQuoting, AnyProgramPathIsOneLiteralArgument) {
    const std::string path = GetParam();
    CDesktopRegistration registration(path.c_str());
    std::string entry;
    for (const DesktopDataFile& file : registration.Files().files)
        if (file.path == kEntry.c_str())
            entry = std::string(file.bytes);
    const std::string value = ExecValue(entry);
    EXPECT_EQ(value.find('\n'), std::string::npos);
    // A raw line break in the path would cut the value short and show up here as a different first
    // argument.
    EXPECT_EQ(ExecArguments(value), (std::vector<std::string>{path, "--open", "%F"})) << value;
}

// Paths with spaces, quotes, shell characters, backslashes, percent signs, control characters and
// Japanese letters. "%f %u" looks like field codes but is part of a folder's name, so it has to
// come back literally.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecQuoting,
    testing::Values("/usr/bin/mensora-viewer", "/opt/Mensora Viewer/bin/mensora-viewer",
                    "/home/o'brien/\"quoted\" dir/mensora-viewer", "/tmp/$HOME/`id`/$(id)/v",
                    "/a\\b\\\\c/v", "/100%/%f %u/v", "/a;b&c|d>e<f~g*h?i#j(k)l/v",
                    "/tab\there/line\nbreak/cr\rv", "/日本語/ビューア"));

TEST(ExecQuotingValidator, TheDesktopEntryWithAStrangePathValidates) {
    CUserFolders home;
    home.UseRecordingCommands({});
    const std::string path = "/opt/it's a \"test\" $dir/100%/mensora-viewer";
    ASSERT_TRUE(CDesktopRegistration(path.c_str()).Register());
    // Changed only after registering, so that step ran without refresh commands while the real
    // validator can be found now.
    home.Set("PATH", "/usr/bin:/bin");
    if (FindInstalledCommand("desktop-file-validate").IsEmpty())
        GTEST_FAIL() << "desktop-file-validate is missing: scripts/setup installs desktop-file-utils";
    // Both output streams go into the log, which is printed if the validator returns anything but
    // 0.
    const std::string command = "desktop-file-validate '" + home.Data(kEntry) + "' > '" +
                                (home.Dir() / "validate.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(home.Dir() / "validate.log");
}

}  // namespace
