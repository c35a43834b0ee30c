// The progress dialog of a long task: cancelling it, and the messages of
// other programs waiting while it is up.

#include "platform/ProgressDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>

#include "platform/qt/SocketWatch.h"
#include "tests/support/Harness.h"

namespace {

QProgressDialog* ShownProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            return dialog;
    return nullptr;
}

TEST(ProgressDlg, GoesOnUntilTheUserCancels) {
    CProgressDlg progress("書き出しています", "キャンセル", 4, nullptr);
    EXPECT_TRUE(progress.SetProgress(1));
    EXPECT_FALSE(progress.IsCancelled());
    QProgressDialog* dialog = ShownProgressDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->cancel();
    EXPECT_FALSE(progress.SetProgress(2));
    EXPECT_TRUE(progress.IsCancelled());
}

// A pipe stands for another program's connection: what it writes is heard
// only once the dialog is gone, sockets watched meanwhile included.
TEST(ProgressDlg, HoldsOtherProgramsMessagesWhileUp) {
    int early[2], late[2];
    ASSERT_EQ(pipe(early), 0);
    ASSERT_EQ(pipe(late), 0);
    int heard = 0;
    auto drain = [&heard](int fd) {
        return [fd, &heard] {
            char byte = 0;
            if (read(fd, &byte, 1) == 1)
                ++heard;
        };
    };
    platform_qt::WatchSocket(early[0], drain(early[0]));
    {
        CProgressDlg progress("書き出しています", "キャンセル", 2, nullptr);
        platform_qt::WatchSocket(late[0], drain(late[0]));
        ASSERT_EQ(write(early[1], "x", 1), 1);
        ASSERT_EQ(write(late[1], "y", 1), 1);
        for (int step = 0; step < 2; ++step) {
            progress.SetProgress(step);
            harness::ProcessEvents();
        }
        EXPECT_EQ(heard, 0);
    }
    EXPECT_TRUE(harness::WaitUntil([&] { return heard == 2; }));
    for (int* fds : {early, late}) {
        platform_qt::UnwatchSocket(fds[0]);
        close(fds[0]);
        close(fds[1]);
    }
}

}  // namespace
