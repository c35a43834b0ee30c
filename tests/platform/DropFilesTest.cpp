// Files dropped on a window: which addresses become paths, and the drop
// reaching a window that accepts files as WM_DROPFILES after the drop.

#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "platform/DropFiles.h"
#include "platform/Wnd.h"
#include "platform/qt/DropTarget.h"
#include "platform/qt/WindowGlue.h"
#include "tests/support/Harness.h"

namespace {

// Checks how dropped addresses are split into local paths and refused addresses, and how a drop
// reaches a window. The first two tests call DropFilesOfUrls directly. The others create a
// CDropTarget and send Qt drag events to its frame widget. WM_DROPFILES arrives only after the
// drop event has been handled, so these tests let the event loop run before they look at the
// recorded drops.
TEST(DropFiles, OnlyFilesOfThisMachineBecomePaths) {
    // A file address counts as local when its host is empty or localhost; with another host it is
    // refused like the other schemes. Escapes are decoded, so %23 becomes '#' in the path.
    struct Case {
        const char* url;
        const char* path;  // nullptr: refused
    } cases[] = {
        {"file:///home/u/plan.tif", "/home/u/plan.tif"},
        {"file://localhost/home/u/plan.tif", "/home/u/plan.tif"},
        {"file:///home/u/%E5%B9%B3%E9%9D%A2%E5%9B%B3%201.cld", "/home/u/平面図 1.cld"},
        {"file:///home/u/a%23b.jpg", "/home/u/a#b.jpg"},
        {"file://fileserver/share/plan.tif", nullptr},
        {"https://example.com/plan.tif", nullptr},
        {"sftp://host/home/u/plan.tif", nullptr},
        {"smb://host/share/plan.tif", nullptr},
    };
    for (const Case& c : cases) {
        const DropFiles drop = platform_qt::DropFilesOfUrls({QUrl(QString::fromUtf8(c.url))});
        if (c.path) {
            // ASSERT, not EXPECT, because the next line reads element 0.
            ASSERT_EQ(drop.m_files.size(), 1u) << c.url;
            EXPECT_EQ(drop.m_files[0], c.path) << c.url;
            EXPECT_TRUE(drop.m_refused.empty()) << c.url;
        } else {
            EXPECT_TRUE(drop.m_files.empty()) << c.url;
            ASSERT_EQ(drop.m_refused.size(), 1u) << c.url;
            // A refused address is kept as it was given, not decoded or shortened.
            EXPECT_EQ(drop.m_refused[0], c.url) << c.url;
        }
    }
}

TEST(DropFiles, TheOrderOfTheDropIsKept) {
    const DropFiles drop = platform_qt::DropFilesOfUrls(
        {QUrl("file:///b.tif"), QUrl("https://x/y"), QUrl("file:///a.cld"), QUrl("file:///c")});
    // The names are not in alphabetical order, so sorting would show; the refused address between
    // them leaves no gap.
    EXPECT_EQ(drop.m_files, (std::vector<CString>{"/b.tif", "/a.cld", "/c"}));
    EXPECT_EQ(drop.m_refused, (std::vector<CString>{"https://x/y"}));
}

class CDropTarget : public CWnd {
public:
    // One entry for each WM_DROPFILES, so a test can tell a missing message from an empty drop.
    std::vector<DropFiles> drops;
    BOOL Create() {
        if (!CreateEx(0, "drop", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, nullptr))
            return FALSE;
        // The handler captures this, so the window object must stay in place while messages can
        // still arrive.
        MapMessage(WM_DROPFILES, [this](WPARAM wParam, LPARAM) -> LRESULT {
            drops.push_back(DropFilesOf(wParam));
            return 0;
        });
        return TRUE;
    }
};

// A drop as the window system delivers it to the frame under the pointer.
bool Drop(QWidget* frame, const QList<QUrl>& urls) {
    // Both events only point to this data. sendEvent returns after delivery, so a local object
    // lives long enough.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    // A drop follows only if the enter event was accepted, as in a real drag; refusing it there
    // ends the attempt.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    return drop.isAccepted();
}

TEST(DropFiles, AWindowThatAcceptsFilesGetsThemAfterTheDrop) {
    CDropTarget wnd;
    ASSERT_TRUE(wnd.Create());
    QWidget* frame = platform_qt::FrameOf(wnd.GetSafeHwnd());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->acceptDrops()) << "only after DragAcceptFiles";
    wnd.DragAcceptFiles();
    // Accepting files has to show in both places: the window's extended style and the Qt widget
    // that receives the events.
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_ACCEPTFILES);
    EXPECT_TRUE(frame->acceptDrops());

    ASSERT_TRUE(Drop(frame, {QUrl("file:///tmp/a.tif"), QUrl("https://x/b.tif")}));
    // sendEvent has already returned here, so an entry now would mean the handler ran inside the
    // drop.
    EXPECT_TRUE(wnd.drops.empty()) << "the message follows once the drop has ended";
    ASSERT_TRUE(harness::WaitUntil([&] { return !wnd.drops.empty(); }));
    ASSERT_EQ(wnd.drops.size(), 1u);
    EXPECT_EQ(wnd.drops[0].m_files, (std::vector<CString>{"/tmp/a.tif"}));
    // The refused address travels with the message, so the window can report it.
    EXPECT_EQ(wnd.drops[0].m_refused, (std::vector<CString>{"https://x/b.tif"}));

    wnd.DragAcceptFiles(FALSE);
    EXPECT_FALSE(frame->acceptDrops());
}

TEST(DropFiles, ADropWithoutAddressesIsNotTaken) {
    CDropTarget wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.DragAcceptFiles();
    QWidget* frame = platform_qt::FrameOf(wnd.GetSafeHwnd());
    QMimeData text;
    // The text looks like a file name, but without a list of URLs the drag is not accepted.
    text.setText("plan.tif");
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Gives a late WM_DROPFILES the chance to arrive; without this the check below would prove
    // little.
    harness::ProcessEvents();
    EXPECT_TRUE(wnd.drops.empty());
}

}  // namespace
