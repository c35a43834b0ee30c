// CProgressDlg over QProgressDialog, which already waits its minimum
// duration before it shows and counts the time from its construction.

#include "platform/ProgressDlg.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "platform/Wnd.h"
#include "platform/qt/SocketWatch.h"
#include "platform/qt/WindowGlue.h"

namespace {

constexpr int kShowAfterMs = 500;

QString ToQString(const CString& s) {
    return QString::fromUtf8(s.GetString(), s.GetLength());
}

}  // namespace

struct CProgressDlg::Impl {
    std::unique_ptr<QProgressDialog> dialog;
};

CProgressDlg::CProgressDlg(const CString& text, const CString& cancelText, int total, CWnd* pParent)
    : m_impl(std::make_unique<Impl>()) {
    QWidget* parent = pParent ? platform_qt::WidgetOf(pParent->GetSafeHwnd()) : nullptr;
    m_impl->dialog = std::make_unique<QProgressDialog>(ToQString(text), ToQString(cancelText), 0,
                                                       total > 0 ? total : 1, parent);
    QProgressDialog& d = *m_impl->dialog;
    // The window whose work it shows names it, rather than the program file.
    if (parent) {
        d.setWindowTitle(parent->window()->windowTitle());
    }
    // No other window may take input while the task runs: it works on
    // their data.
    d.setWindowModality(Qt::ApplicationModal);
    d.setMinimumDuration(kShowAfterMs);
    d.setAutoClose(false);
    d.setAutoReset(false);
    d.setValue(0);
    platform_qt::HoldSockets();
}

CProgressDlg::~CProgressDlg() {
    m_impl->dialog.reset();
    platform_qt::ReleaseSockets();
}

bool CProgressDlg::SetProgress(int done) {
    QProgressDialog& d = *m_impl->dialog;
    if (done < d.maximum()) {
        d.setValue(done);
    }
    QCoreApplication::processEvents();
    return !d.wasCanceled();
}

bool CProgressDlg::IsCancelled() const {
    return m_impl->dialog->wasCanceled();
}
