#pragma once
// The headless harness: input as a user makes it (through Qt's event
// delivery, so that it is translated, pre-translated and dispatched like real
// input), waiting on conditions, pixels of frames and windows, status texts,
// and scripted answers for message boxes, file dialogs and popup menus.

#include <deque>
#include <functional>
#include <vector>

#include "platform/FileDialog.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Wnd.h"

class CDC;

namespace harness {

// Starts the platform once (the harness's main does it before any test).
void StartPlatform();

// Handles queued events until cond holds or timeoutMs has passed; returns cond().
bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 5000);
// Handles the events queued now (posted messages, timers that are due, paints).
void ProcessEvents();

// Modifier keys held during an input event.
enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// A key press or release delivered to target (the window with the focus
// when target is null), as the keyboard would deliver it.
void PressKey(HWND target, UINT vk, unsigned modifiers = kNone, bool autoRepeat = false);
void ReleaseKey(HWND target, UINT vk, unsigned modifiers = kNone);
void TypeKey(HWND target, UINT vk, unsigned modifiers = kNone);
// A key typed where the desktop's keyboard delivers it: to the focus widget
// of the window Qt holds active, whatever the platform's own focus says.
// Fails the test when no window has the keyboard.
void TypeKeyAtKeyboardFocus(UINT vk, unsigned modifiers = kNone);
// The window whose widget has Qt's keyboard focus; null when none has.
HWND KeyboardFocusWindow();

enum class Button { kLeft, kRight, kMiddle };
// Mouse input at a point in target's client pixels; the cursor moves there.
void MouseDown(HWND target, CPoint client, Button button = Button::kLeft,
               unsigned modifiers = kNone);
void MouseUp(HWND target, CPoint client, Button button = Button::kLeft, unsigned modifiers = kNone);
void MouseMove(HWND target, CPoint client, unsigned modifiers = kNone, bool leftHeld = false);
void Click(HWND target, CPoint client, Button button = Button::kLeft, unsigned modifiers = kNone);
void DoubleClick(HWND target, CPoint client, unsigned modifiers = kNone);
// One wheel step of delta (WHEEL_DELTA per notch, positive away from the user).
void Wheel(HWND target, CPoint client, int delta, unsigned modifiers = kNone);

// The physical key state that GetAsyncKeyState reports, until reset.
void SetAsyncKeysDown(const std::vector<int>& virtualKeys);
void ResetAsyncKeys();

// The pixel of a memory device context's frame.
COLORREF FramePixel(CDC& dc, int x, int y);
// The pixel of a window's client area as it paints itself now.
COLORREF WindowPixel(HWND hwnd, int x, int y);
// The text of a pane of the window's status bar (child AFX_IDW_STATUS_BAR).
CString StatusText(HWND window, int pane);

// Answers message boxes, file dialogs and popup menus from queues of
// expectations while it lives; an unexpected request, or one that differs
// from the next expectation, fails the test, and so does an expectation
// left over at the end.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // The next message box must show exactly text; it is answered with answer.
    void ExpectMessageBox(const CString& text, int answer = IDOK);
    // The next file dialog must be an open (or save) dialog; it is answered
    // with path as typed by the user, or cancelled with an empty path.
    void ExpectFileDialog(bool open, const CString& path);
    // The next tracked popup menu chooses command id (0: nothing).
    void ExpectPopupMenu(UINT id);

    const std::vector<MessageBoxRequest>& MessageBoxes() const { return m_boxes; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_files; }
    // What the popup menus showed: the command ids with MF_CHECKED, per menu.
    const std::vector<std::vector<UINT>>& CheckedItems() const { return m_checked; }
    bool Done() const;

private:
    struct Box {
        CString text;
        int answer;
    };
    struct File {
        bool open;
        CString path;
    };
    std::deque<Box> m_expectedBoxes;
    std::deque<File> m_expectedFiles;
    std::deque<UINT> m_expectedMenus;
    std::vector<MessageBoxRequest> m_boxes;
    std::vector<FileDialogRequest> m_files;
    std::vector<std::vector<UINT>> m_checked;
    MessageBoxHandler m_previousBox;
    FileDialogHandler m_previousFile;
    PopupMenuHandler m_previousMenu;
};

}  // namespace harness
