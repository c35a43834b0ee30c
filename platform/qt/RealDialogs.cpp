// The real message box and file dialogs behind their seams, for the
// windowed program.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "platform/qt/FileDialogFilters.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/WindowGlue.h"

namespace {

// Null when no window is active, which leaves the dialog without a parent.
QWidget* ActiveFrame() {
    HWND active = platform_qt::ActiveWindow();
    return active ? platform_qt::FrameOf(active) : nullptr;
}

// The mask keeps only the icon bits: with the Win32 values, MB_YESNO | MB_ICONQUESTION is 0x24,
// and 0x24 & 0xF0 leaves 0x20, the question icon.
QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A modal box ends what the active window was doing with the mouse.
void CancelModes() {
    if (HWND active = platform_qt::ActiveWindow())
        SendMessage(active, WM_CANCELMODE, 0, 0);
}

int ShowMessageBox(const MessageBoxRequest& request) {
    // Comes before ActiveFrame, so the parent is whichever window is active once WM_CANCELMODE has
    // been handled.
    CancelModes();
    QMessageBox box(IconOf(request.type), QString::fromUtf8(request.caption.GetString()),
                    QString::fromUtf8(request.text.GetString()), QMessageBox::NoButton,
                    ActiveFrame());
    // Order matters: the first button added becomes the default and the last one answers Esc, so a
    // Cancel button has to be added last.
    std::vector<std::pair<QPushButton*, int>> buttons;
    auto add = [&](const char* text, QMessageBox::ButtonRole role, int result) {
        buttons.emplace_back(box.addButton(QString::fromUtf8(text), role), result);
    };
    switch (request.type & MB_TYPEMASK) {
        case MB_YESNO:
            add("はい", QMessageBox::YesRole, IDYES);
            add("いいえ", QMessageBox::NoRole, IDNO);
            break;
        case MB_YESNOCANCEL:
            add("はい", QMessageBox::YesRole, IDYES);
            add("いいえ", QMessageBox::NoRole, IDNO);
            add("キャンセル", QMessageBox::RejectRole, IDCANCEL);
            break;
        case MB_OKCANCEL:
            add("OK", QMessageBox::AcceptRole, IDOK);
            add("キャンセル", QMessageBox::RejectRole, IDCANCEL);
            break;
        // MB_OK and any type not listed above get a single OK button, which is then both the
        // default and the Esc answer.
        default:
            add("OK", QMessageBox::AcceptRole, IDOK);
            break;
    }
    // Every case above adds at least one button, so front and back are valid.
    box.setDefaultButton(buttons.front().first);
    // Esc answers Cancel where there is one; a Yes/No box cannot be escaped.
    if ((request.type & MB_TYPEMASK) != MB_YESNO)
        box.setEscapeButton(buttons.back().first);
    box.exec();
    // The answer is found by comparing button pointers, because exec returns no standard button
    // code for buttons added with custom text.
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    // Reached only when the box closed without one of its own buttons being clicked.
    return (request.type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) {
    CancelModes();
    QFileDialog dialog(ActiveFrame(), QString::fromUtf8(request.title.GetString()));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet, for opening as well as saving.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The platform's own rules (existence, overwrite) run on the answer.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(platform_qt::NameFilters(request.filter));
    // An empty folder or file name leaves Qt's own starting choice in place.
    if (!request.initialFolder.IsEmpty())
        dialog.setDirectory(QString::fromUtf8(request.initialFolder.GetString()));
    if (!request.fileName.IsEmpty())
        dialog.selectFile(QString::fromUtf8(request.fileName.GetString()));
    FileDialogAnswer answer;
    // Cancelling, or accepting with nothing selected, returns the answer as constructed, with ok
    // and path not set here.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.ok = true;
    // Only the first selected file is passed on, as UTF-8 bytes.
    answer.path = dialog.selectedFiles().front().toStdString();
    return answer;
}

}  // namespace

// Routes message box and file dialog requests to the two functions above.
void AfxInstallInteractiveSeams() {
    SetMessageBoxHandler(ShowMessageBox);
    SetFileDialogHandler(ShowFileDialog);
}
