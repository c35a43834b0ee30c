// The desktop's recently-used list: our entry added or brought up to date,
// every other program's entry kept, and a list that cannot be read as one
// left exactly as it is.

#include <gtest/gtest.h>

#include <string>

#include <QXmlStreamReader>

#include "platform/RecentlyUsed.h"
#include "tests/persist/TempFolder.h"

namespace {

// The path has a space and two non-ASCII characters so that the tests cover its conversion to a
// file URL.
const RecentlyUsedFile kProject{"/home/u/案件/plan 1.cld", "application/x-mensora-project"};
const RecentlyUsedApp kApp{"mensora-viewer", "'mensora-viewer --open %f'"};
constexpr std::time_t kJan2 = 1704153600;  // 2024-01-02T00:00:00Z
// The path of kProject as a URL: each UTF-8 byte of 案件 and the space is percent-encoded, while the
// slashes stay. The space in "plan 1.cld" becomes %20.
const char kHref[] = "file:///home/u/%E6%A1%88%E4%BB%B6/plan%201.cld";

// A list as another program writes it, with an entry of its own.
const std::string kOthersList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "  <bookmark href=\"file:///home/u/notes.txt\" added=\"2023-05-01T10:00:00.123456Z\" "
    "modified=\"2023-05-01T10:00:00.123456Z\" visited=\"2023-05-01T10:00:00.123456Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"text/plain\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"Text Editor\" exec=\"&apos;gnome-text-editor %u&apos;\" "
    "modified=\"2023-05-01T10:00:00.123456Z\" count=\"3\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "</xbel>";

// What the list says of one bookmark, read as a desktop reads it.
struct Bookmark {
    // 0 tells that the href was not found, in which case the other fields stay empty.
    int count = 0;  // how many bookmarks have the href
    std::string modified, added;
    std::string mimeType;
    std::string apps;  // "name:count;" of each application
};

// Goes through the list once and collects what belongs to the bookmarks with the given href. If
// there are several, the times are those of the last one and the applications of all of them are
// strung together, so callers check count as well.
Bookmark Find(const std::string& bytes, const std::string& href) {
    Bookmark found;
    QXmlStreamReader reader(QByteArray::fromStdString(bytes));
    const QString ns = "http://www.freedesktop.org/standards/desktop-bookmarks";
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // name() leaves out the prefix, so the empty namespace is what tells a plain bookmark
        // element from one in another vocabulary.
        if (reader.isStartElement() && reader.name() == QLatin1String("bookmark") &&
            reader.namespaceUri().isEmpty()) {
            // Set anew at each bookmark's start, never at its end. That is enough because the
            // details read below lie inside a bookmark.
            inside = reader.attributes().value("href") == QString::fromStdString(href);
            if (inside) {
                ++found.count;
                found.modified = reader.attributes().value("modified").toString().toStdString();
                found.added = reader.attributes().value("added").toString().toStdString();
            }
        } else if (inside && reader.isStartElement() && reader.name() == QLatin1String("mime-type")) {
            found.mimeType = reader.attributes().value("type").toString().toStdString();
        } else if (inside && reader.isStartElement() && reader.namespaceUri() == ns &&
                   reader.name() == QLatin1String("application")) {
            found.apps += reader.attributes().value("name").toString().toStdString() + ":" +
                          reader.attributes().value("count").toString().toStdString() + ";";
        }
    }
    // atEnd() is also true after a parse error, so the loop ends on broken XML as well. This check
    // keeps a half-read list from passing for a whole one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << bytes;
    return found;
}

TEST(RecentlyUsed, AMissingListIsMadeWithOurEntry) {
    CTempFolder dir;
    // The test does not create the data folder itself, so adding the entry has to work without it.
    const std::string list = dir / "data/recently-used.xbel";
    ASSERT_TRUE(AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2));
    const Bookmark ours = Find(ReadBytes(list), kHref);
    EXPECT_EQ(ours.count, 1);
    EXPECT_EQ(ours.added, "2024-01-02T00:00:00Z");
    EXPECT_EQ(ours.mimeType, "application/x-mensora-project");
    EXPECT_EQ(ours.apps, "mensora-viewer:1;");
}

TEST(RecentlyUsed, OtherProgramsEntriesAreKept) {
    CTempFolder dir;
    const std::string list = dir / "recently-used.xbel";
    WriteBytes(list, kOthersList);
    ASSERT_TRUE(AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2));
    const std::string bytes = ReadBytes(list);
    const Bookmark notes = Find(bytes, "file:///home/u/notes.txt");
    EXPECT_EQ(notes.count, 1);
    EXPECT_EQ(notes.modified, "2023-05-01T10:00:00.123456Z");
    EXPECT_EQ(notes.mimeType, "text/plain");
    EXPECT_EQ(notes.apps, "Text Editor:3;");
    // Find does not collect the exec attribute, so the raw bytes are searched. The list was
    // written with &apos; and is expected back with plain apostrophes, which mean the same in XML.
    EXPECT_NE(bytes.find("'gnome-text-editor %u'"), std::string::npos) << bytes;
    EXPECT_EQ(Find(bytes, kHref).apps, "mensora-viewer:1;");
}

// Used again: one entry still, its time and our count up, another
// program's count in the same entry untouched.
TEST(RecentlyUsed, OurEntryIsUpdatedNotRepeated) {
    CTempFolder dir;
    const std::string list = dir / "recently-used.xbel";
    WriteBytes(list, kOthersList);
    ASSERT_TRUE(AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2));
    std::string bytes = ReadBytes(list);
    // Another program opened it too.
    const std::string ours = "<bookmark:application name=\"mensora-viewer\"";
    // The search relies on name being the first attribute of our application element; the
    // assertion after it stops the test if it is not found.
    const size_t at = bytes.find(ours);
    ASSERT_NE(at, std::string::npos) << bytes;
    // Inserted right before our element, the new one lands in the same applications element, where
    // the bookmark prefix is already declared.
    bytes.insert(at, "<bookmark:application name=\"other\" exec=\"'other %u'\" "
                     "modified=\"2024-01-01T00:00:00Z\" count=\"7\"/>");
    WriteBytes(list, bytes);
    // With the first call above, this makes three uses, at 00:00, 01:00 and 02:00.
    ASSERT_TRUE(AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2 + 3600));
    ASSERT_TRUE(AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2 + 7200));
    const Bookmark again = Find(ReadBytes(list), kHref);
    EXPECT_EQ(again.count, 1);
    // The added time stays that of the first use, while modified follows the last: kJan2 + 7200 s
    // is 02:00.
    EXPECT_EQ(again.added, "2024-01-02T00:00:00Z");
    EXPECT_EQ(again.modified, "2024-01-02T02:00:00Z");
    // Our count went from 1 to 3 over the three calls. The other program's 7 stays, and so does
    // its place before ours.
    EXPECT_EQ(again.apps, "other:7;mensora-viewer:3;");
    EXPECT_EQ(Find(ReadBytes(list), "file:///home/u/notes.txt").apps, "Text Editor:3;");
}

// Each case fails for a reason of its own: XML that breaks off, plain text, sound XML with another
// root, a prefix that was never declared, and a list over the size limit.
TEST(RecentlyUsed, AListThatIsNoBookmarkListIsLeftAsItIs) {
    const struct {
        const char* fixture;
        std::string bytes;
    } cases[] = {
        {"cut-short.xbel", kOthersList.substr(0, kOthersList.size() / 2)},
        {"not-xml.xbel", "recently used: notes.txt"},
        {"other-root.xbel", "<?xml version=\"1.0\"?><html><bookmark href=\"x\"/></html>"},
        {"undefined-prefix.xbel", "<xbel><bookmark href=\"x\"><foo:bar/></bookmark></xbel>"},
        {"too-large.xbel", "<xbel>" + std::string(kMaxRecentlyUsedBytes, ' ') + "</xbel>"},
    };
    CTempFolder dir;
    for (const auto& c : cases) {
        const std::string list = dir / c.fixture;
        WriteBytes(list, c.bytes);
        const COutcome outcome = AddToRecentlyUsed(list.c_str(), kProject, kApp, kJan2);
        EXPECT_FALSE(outcome) << c.fixture;
        EXPECT_FALSE(outcome.Reason().IsEmpty()) << c.fixture;
        // Comparing every byte shows that the refused list was neither rewritten nor emptied.
        EXPECT_EQ(ReadBytes(list), c.bytes) << c.fixture;
    }
}

TEST(RecentlyUsed, ARelativePathIsNotAdded) {
    CTempFolder dir;
    const std::string list = dir / "recently-used.xbel";
    // A relative path names no fixed file, so no file URL can be made from it. The folder must
    // still be empty afterwards: the refusal comes before a list is created.
    EXPECT_FALSE(AddToRecentlyUsed(list.c_str(), {"plan.cld", "x/y"}, kApp, kJan2));
    EXPECT_EQ(dir.EntryCount(), 0u);
}

}  // namespace
