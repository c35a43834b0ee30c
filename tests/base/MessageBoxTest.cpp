/*
 * Installs a handler that answers a message box without a user, then restores the previous one,
 * which answers a yes-no question with IDYES and writes its text to stderr.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBoxSeam, HandlerAnswersAndIsRestored) {
    CString seen;
    auto previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        seen = r.text;
        return (r.type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    });
    EXPECT_EQ(AfxMessageBox("保存しますか？", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(seen, "保存しますか？");
    SetMessageBoxHandler(previous);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO), IDYES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "x\n");
}
