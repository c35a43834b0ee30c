#pragma once
// CProgressDlg: the progress of a long task that runs on the user-interface
// thread in steps. The dialog shows itself only once the task has taken
// longer than half a second, blocks input to the other windows while it is
// up, and has a cancel button; each step hands the messages that arrived
// meanwhile to their windows, so the program keeps painting. Messages from
// other programs (the tool-bar's commands) wait until the dialog is gone:
// they could close or change what the task works on.

#include <memory>

#include "platform/String.h"

class CWnd;

class CProgressDlg {
public:
    // total: the number of steps; text: what is being done.
    CProgressDlg(const CString& text, const CString& cancelText, int total, CWnd* pParent);
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // done steps of total; false once the user has cancelled.
    bool SetProgress(int done);
    bool IsCancelled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
