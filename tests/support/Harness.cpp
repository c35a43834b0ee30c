/*
 * Drives the platform layer for tests: it starts Qt in a private runtime folder, turns virtual
 * keys and client points into Qt events, reads back pixels and texts, and answers dialogs from a
 * script. StartPlatform has to run before anything that needs a widget. Input goes through
 * QApplication::sendEvent, so its handlers have run when a helper returns, while posted work needs
 * ProcessEvents or WaitUntil. Held mouse buttons, the cursor position and the physical key state
 * are kept beyond a single call and so affect later input. A Script replaces the message box, file
 * dialog and popup menu handlers for as long as it lives.
 */
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <ftw.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/DC.h"
#include "platform/PixelBuffer.h"
#include "platform/StatusBar.h"
#include "platform/WinApp.h"
#include "platform/WindowStyles.h"
#include "platform/qt/Core.h"

namespace harness {

namespace {

// A writable array, since mkdtemp replaces the X's in place, and static because the exit handler
// still needs the final name.
char runtimeFolder[] = "/tmp/mensora-test-runtime-XXXXXX";

// Works for files and for empty folders alike. A result other than 0 stops the walk.
int RemoveEntry(const char* path, const struct stat*, int, FTW*) {
    return ::remove(path);
}

// FTW_DEPTH visits the contents before their folder, which can only be removed when empty.
// FTW_PHYS does not follow symbolic links, so nothing they point to outside the folder is deleted.
void RemoveRuntimeFolder() {
    ::nftw(runtimeFolder, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// Windows of other test programs, and a viewer or tool-bar of the user's own,
// stay out of reach: each test program, and what it starts, has a runtime
// folder of its own.
void IsolateRuntimeFolder() {
    if (!::mkdtemp(runtimeFolder))
        return;
    // Replaces a value that is already set, and programs started by the test inherit it. The
    // removal is registered only once the folder exists.
    setenv("XDG_RUNTIME_DIR", runtimeFolder, 1);
    std::atexit(RemoveRuntimeFolder);
}

}  // namespace

// May be called by each test that needs it; with an application already running it does nothing.
void StartPlatform() {
    if (QApplication::instance())
        return;
    // The environment has to be ready before Qt starts, because the platform plugin is chosen at
    // that moment. The final 0 in the next line keeps a platform already set from outside.
    IsolateRuntimeFolder();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication holds on to argc and argv for its whole life, so they are static and not locals
    // of this call.
    static int argc = 1;
    static char name[] = "mensora_tests";
    static char* argv[] = {name, nullptr};
    AfxStartPlatform(argc, argv);
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Deferred deletions run only at the outermost loop level otherwise.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The condition is tried before any event runs, so one that already holds returns at once. After
// the timeout it is tried a last time, which counts a success that came with the final round of
// events.
bool WaitUntil(const std::function<bool()>& cond, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        if (clock.elapsed() > timeoutMs)
            return cond();
        // Each round is limited to 10 ms, so the condition and the clock are looked at again soon
        // even when events keep coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// ---- input ----------------------------------------------------------------

namespace {

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers mods;
    if (modifiers & kShift)
        mods |= Qt::ShiftModifier;
    if (modifiers & kCtrl)
        mods |= Qt::ControlModifier;
    if (modifiers & kAlt)
        mods |= Qt::AltModifier;
    return mods;
}

int QtKeyOf(UINT vk) {
    // Both tables number F1 to F12 without gaps, so the distance carries over: VK_F5 lies 4 after
    // VK_F1 and becomes Qt::Key_F1 + 4, which is Qt::Key_F5.
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    // Capital letters and digits have their ASCII codes as numbers in both tables and need no
    // translation.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    switch (vk) {
        case VK_RETURN:
            return Qt::Key_Return;
        case VK_ESCAPE:
            return Qt::Key_Escape;
        case VK_TAB:
            return Qt::Key_Tab;
        case VK_BACK:
            return Qt::Key_Backspace;
        case VK_DELETE:
            return Qt::Key_Delete;
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_SHIFT:
            return Qt::Key_Shift;
        case VK_CONTROL:
            return Qt::Key_Control;
        case VK_MENU:
            return Qt::Key_Alt;
        case VK_PRIOR:
            return Qt::Key_PageUp;
        case VK_NEXT:
            return Qt::Key_PageDown;
        case VK_HOME:
            return Qt::Key_Home;
        case VK_END:
            return Qt::Key_End;
        case VK_LEFT:
            return Qt::Key_Left;
        case VK_UP:
            return Qt::Key_Up;
        case VK_RIGHT:
            return Qt::Key_Right;
        case VK_DOWN:
            return Qt::Key_Down;
        case VK_SPACE:
            return Qt::Key_Space;
        case VK_APPS:
            return Qt::Key_Menu;
        default:
            return 0;
    }
}

QString TextOf(UINT vk, unsigned modifiers) {
    // With Ctrl or Alt held a key is a command and produces no text.
    if (modifiers & (kCtrl | kAlt))
        return QString();
    // The virtual key is always the capital letter: without Shift, 'B' - 'A' + 'a' gives 'b'.
    // Digits below ignore Shift, as their shifted characters depend on the keyboard layout.
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar((modifiers & kShift) ? vk : vk - 'A' + 'a'));
    if (vk >= '0' && vk <= '9')
        return QString(QChar(vk));
    if (vk == VK_SPACE)
        return QStringLiteral(" ");
    if (vk == VK_RETURN)
        return QStringLiteral("\r");
    return QString();
}

// A null target means the window that has the focus. When there is no widget the test is marked as
// failed and null is returned, so the caller has to check.
QWidget* KeyTarget(HWND target) {
    HWND hwnd = target ? target : platform_qt::FocusWindow();
    QWidget* widget = platform_qt::WidgetOf(hwnd);
    EXPECT_NE(widget, nullptr) << "no window to receive the key";
    return widget;
}

void SendKey(HWND target, QEvent::Type type, UINT vk, unsigned modifiers, bool autoRepeat) {
    QWidget* widget = KeyTarget(target);
    if (!widget)
        return;
    QKeyEvent event(type, QtKeyOf(vk), QtModifiers(modifiers), TextOf(vk, modifiers), autoRepeat);
    // sendEvent handles the event before it returns, which is why the event can live on the stack
    // and why a test can check the result in its next line.
    QApplication::sendEvent(widget, &event);
}

Qt::MouseButton QtButton(Button button) {
    switch (button) {
        case Button::kRight:
            return Qt::RightButton;
        case Button::kMiddle:
            return Qt::MiddleButton;
        default:
            return Qt::LeftButton;
    }
}

// Buttons held down across calls, so that a move between press and release carries them. A press
// without its release stays in here for later input too.
Qt::MouseButtons g_held;

// Returns nothing because ASSERT_NE leaves the function with a plain return.
void SendMouse(HWND target, QEvent::Type type, CPoint client, Qt::MouseButton button,
               unsigned modifiers) {
    QWidget* widget = platform_qt::WidgetOf(target);
    ASSERT_NE(widget, nullptr) << "no window to receive the mouse";
    const QPoint local(client.x, client.y);
    const QPoint global = widget->mapToGlobal(local);
    // Code that asks for the cursor position during the event must get the same point the event
    // carries.
    platform_qt::SetCursorOverride(POINT{global.x(), global.y()});
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        g_held |= button;
    // Follows Qt's rule: the set of held buttons contains a button in its own press but no longer
    // in its release. Left down therefore gives Left, and left up gives an empty set.
    if (type == QEvent::MouseButtonRelease)
        g_held &= ~Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(global), button, g_held,
                      QtModifiers(modifiers));
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void PressKey(HWND target, UINT vk, unsigned modifiers, bool autoRepeat) {
    SendKey(target, QEvent::KeyPress, vk, modifiers, autoRepeat);
}

void ReleaseKey(HWND target, UINT vk, unsigned modifiers) {
    SendKey(target, QEvent::KeyRelease, vk, modifiers, false);
}

void TypeKey(HWND target, UINT vk, unsigned modifiers) {
    PressKey(target, vk, modifiers);
    ReleaseKey(target, vk, modifiers);
}

void MouseDown(HWND target, CPoint client, Button button, unsigned modifiers) {
    SendMouse(target, QEvent::MouseButtonPress, client, QtButton(button), modifiers);
}

void MouseUp(HWND target, CPoint client, Button button, unsigned modifiers) {
    SendMouse(target, QEvent::MouseButtonRelease, client, QtButton(button), modifiers);
}

void MouseMove(HWND target, CPoint client, unsigned modifiers, bool leftHeld) {
    // The button stays held after this call, until a left release removes it from g_held.
    if (leftHeld)
        g_held |= Qt::LeftButton;
    SendMouse(target, QEvent::MouseMove, client, Qt::NoButton, modifiers);
}

void Click(HWND target, CPoint client, Button button, unsigned modifiers) {
    MouseDown(target, client, button, modifiers);
    MouseUp(target, client, button, modifiers);
}

// Sends the usual sequence of press, release, double-click press and release; the second press
// does not come as an ordinary one as well.
void DoubleClick(HWND target, CPoint client, unsigned modifiers) {
    Click(target, client, Button::kLeft, modifiers);
    SendMouse(target, QEvent::MouseButtonDblClick, client, Qt::LeftButton, modifiers);
    MouseUp(target, client, Button::kLeft, modifiers);
}

void Wheel(HWND target, CPoint client, int delta, unsigned modifiers) {
    QWidget* widget = platform_qt::WidgetOf(target);
    ASSERT_NE(widget, nullptr);
    const QPoint local(client.x, client.y);
    const QPoint global = widget->mapToGlobal(local);
    platform_qt::SetCursorOverride(POINT{global.x(), global.y()});
    // The turn goes into the vertical angle, where Qt counts 120 to a notch just as WHEEL_DELTA
    // does. The pixel distance stays empty.
    QWheelEvent event(QPointF(local), QPointF(global), QPoint(), QPoint(0, delta), g_held,
                      QtModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void SetAsyncKeysDown(const std::vector<int>& virtualKeys) {
    // The lambda keeps its own copy of the list, so the caller's vector may go away while the
    // override is in force.
    platform_qt::SetPhysicalKeyStateOverride([virtualKeys](int vk) {
        return std::find(virtualKeys.begin(), virtualKeys.end(), vk) != virtualKeys.end();
    });
}

void ResetAsyncKeys() {
    platform_qt::SetPhysicalKeyStateOverride(nullptr);
}

// ---- pixels and texts ------------------------------------------------------------

COLORREF FramePixel(CDC& dc, int x, int y) {
    PixelBuffer pixels;
    // The buffer is fetched first, since its width and height mean something only after that
    // succeeded. The row is read only once the point is known to lie inside.
    if (!GetDCPixelBuffer(dc.GetSafeHdc(), pixels) || x < 0 || y < 0 || x >= pixels.width ||
        y >= pixels.height) {
        ADD_FAILURE() << "no frame pixel at " << x << ", " << y;
        return 0;
    }
    const std::uint32_t argb = pixels.Row(y)[x];
    // The buffer has red above green above blue, while COLORREF has red lowest: 0xFF102030 becomes
    // RGB(0x10, 0x20, 0x30), which is 0x00302010. Alpha is dropped.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    QWidget* widget = platform_qt::WidgetOf(hwnd);
    if (!widget) {
        ADD_FAILURE() << "no window";
        return 0;
    }
    // grab makes the widget paint itself into a pixmap, so the pixel comes from a fresh painting
    // and not from the screen.
    const QImage image = widget->grab().toImage();
    if (!image.valid(x, y)) {
        ADD_FAILURE() << "no window pixel at " << x << ", " << y;
        return 0;
    }
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

CString StatusText(HWND window, int pane) {
    CWnd* wnd = CWnd::FromHandle(window);
    // A window without a bar, and a control of another class under that id, both end as null, so
    // one check covers them along with a missing window.
    auto* bar = wnd ? dynamic_cast<CStatusBar*>(wnd->GetDlgItem(AFX_IDW_STATUS_BAR)) : nullptr;
    if (!bar) {
        ADD_FAILURE() << "the window has no status bar";
        return CString();
    }
    return bar->GetPaneText(pane);
}

// ---- scripted dialogs --------------------------------------------------------------

namespace {

int SafeAnswer(UINT type) {
    // The mask leaves only the choice of buttons and drops the icon and default button flags.
    // Where No or Cancel is offered it is chosen, so an unexpected question is declined and the
    // test can go on to its end.
    switch (type & MB_TYPEMASK) {
        case MB_YESNO:
            return IDNO;
        case MB_YESNOCANCEL:
        case MB_OKCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

std::vector<UINT> CheckedIds(CMenu& menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // Submenus come first because they are searched in turn, and their ids are put in at the
        // place of the submenu. The list therefore follows the menu from top to bottom.
        if (CMenu* sub = menu.GetSubMenu(i)) {
            const std::vector<UINT> inner = CheckedIds(*sub);
            ids.insert(ids.end(), inner.begin(), inner.end());
        } else if (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) {
            ids.push_back(menu.GetMenuItemID(i));
        }
    }
    return ids;
}

}  // namespace

// The handlers capture this object, so it has to stay in place while they are installed. The ones
// they replace are kept and put back by the destructor.
Script::Script() {
    m_previousBox = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
        // Recorded before it is compared, so an unexpected box appears in the list as well.
        m_boxes.push_back(request);
        if (m_expectedBoxes.empty()) {
            ADD_FAILURE() << "unexpected message box: " << request.text.GetString();
            return SafeAnswer(request.type);
        }
        // Copied, because pop_front destroys the element a reference would point to.
        const Box next = m_expectedBoxes.front();
        m_expectedBoxes.pop_front();
        // A different text fails the test but still uses up the expectation and gives its answer,
        // so the script stays in step.
        EXPECT_EQ(request.text.str(), next.text.str()) << "a different message box";
        return next.answer;
    });
    m_previousFile = SetFileDialogHandler([this](const FileDialogRequest& request) {
        m_files.push_back(request);
        if (m_expectedFiles.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.GetString();
            return FileDialogAnswer{};
        }
        const File next = m_expectedFiles.front();
        m_expectedFiles.pop_front();
        EXPECT_EQ(request.open, next.open)
            << "an open dialog where a save dialog was expected, or back";
        // An empty path stands for a cancelled dialog.
        return FileDialogAnswer{!next.path.IsEmpty(), next.path};
    });
    m_previousMenu = SetPopupMenuHandler([this](CMenu& popup, int, int) -> UINT {
        // The marks are noted while the menu is open, as the popup need not outlive the call.
        m_checked.push_back(CheckedIds(popup));
        if (m_expectedMenus.empty()) {
            ADD_FAILURE() << "unexpected popup menu";
            return 0;
        }
        const UINT id = m_expectedMenus.front();
        m_expectedMenus.pop_front();
        return id;
    });
}

// Expectations left over count as failures here, so a dialog that never appeared is noticed
// without a further check. Scripts that overlap must end in reverse order, or an older handler
// would be put back too late.
Script::~Script() {
    for (const Box& box : m_expectedBoxes)
        ADD_FAILURE() << "message box not shown: " << box.text.GetString();
    for (const File& file : m_expectedFiles) {
        ADD_FAILURE() << (file.open ? "open" : "save") << " dialog not shown";
    }
    if (!m_expectedMenus.empty())
        ADD_FAILURE() << m_expectedMenus.size() << " popup menus not shown";
    SetMessageBoxHandler(m_previousBox);
    SetFileDialogHandler(m_previousFile);
    SetPopupMenuHandler(m_previousMenu);
}

// Answers are used in the order they were queued. Each of the three kinds has its own queue, so
// the order between a box and a menu is not checked.
void Script::ExpectMessageBox(const CString& text, int answer) {
    m_expectedBoxes.push_back({text, answer});
}

void Script::ExpectFileDialog(bool open, const CString& path) {
    m_expectedFiles.push_back({open, path});
}

void Script::ExpectPopupMenu(UINT id) {
    m_expectedMenus.push_back(id);
}

// True once every expected dialog has been shown, which also suits it as a condition for
// WaitUntil.
bool Script::Done() const {
    return m_expectedBoxes.empty() && m_expectedFiles.empty() && m_expectedMenus.empty();
}

}  // namespace harness
