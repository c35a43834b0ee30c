// Message flow of the window core: creation order, pre-translation, sent and
// posted delivery, nested modal loops, timers, key state, mouse messages and
// destruction, driven through real input events on the offscreen platform.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QKeyEvent>

#include "platform/Dialog.h"
#include "platform/Keys.h"
#include "platform/System.h"
#include "platform/WinApp.h"
#include "platform/Wnd.h"
#include "platform/qt/Core.h"
#include "res/DialogTemplates.h"
#include "tests/platform/TestResources.h"
#include "tests/support/Harness.h"

namespace {

using harness::kAlt;
using harness::kCtrl;
using harness::kShift;

// A top-level window that records the messages it handles.
class CRecorder : public CWnd {
public:
    // Filled by WindowProc in arrival order, before dispatch, so Count and IndexOf can check both
    // the number and the sequence of messages.
    std::vector<UINT> messages;
    std::vector<UINT> keys;
    // Runs parallel to keys: OnKeyDown pushes to both, so ctrlAtKey[i] is the Ctrl state seen
    // while keys[i] was handled.
    std::vector<SHORT> ctrlAtKey;
    std::vector<CPoint> points;
    // Shared by the mouse handlers and the wheel handler. Its indices match those of points only
    // until the first wheel message, which adds flags but no point.
    std::vector<UINT> flags;
    std::vector<int> wheel;
    std::vector<CPoint> menuPoints;
    std::vector<UINT_PTR> timers;

    // WS_VISIBLE makes creation show the window as well, and showing activates it. Tests that need
    // another window active must say so afterwards.
    BOOL Create(int x = 50, int y = 50, int cx = 200, int cy = 100, CWnd* owner = nullptr) {
        return CreateEx(0, "recorder", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, cx, cy, owner);
    }
    // The message is noted first because the base call runs the handlers, and a handler may delete
    // this object, as CSelfDeleting does below. Nothing of the object may be touched once the base
    // call has returned.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Ctrl is read here, inside the handler, because GetKeyState answers for the message being
    // handled; read after the key press it could give another result.
    void OnKeyDown(UINT nChar, UINT, UINT) override {
        keys.push_back(nChar);
        ctrlAtKey.push_back(GetKeyState(VK_CONTROL));
    }
    void OnMouseMove(UINT nFlags, CPoint point) override { Mouse(nFlags, point); }
    void OnLButtonDown(UINT nFlags, CPoint point) override { Mouse(nFlags, point); }
    void OnLButtonUp(UINT nFlags, CPoint point) override { Mouse(nFlags, point); }
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint) override {
        flags.push_back(nFlags);
        wheel.push_back(zDelta);
        return TRUE;
    }
    // The position arrives in screen pixels, unlike the points of the mouse handlers, which are
    // client pixels.
    void OnContextMenu(CWnd*, CPoint pos) override { menuPoints.push_back(pos); }
    void OnTimer(UINT_PTR id) override { timers.push_back(id); }

    size_t Count(UINT message) const {
        return static_cast<size_t>(std::count(messages.begin(), messages.end(), message));
    }
    // Position of the first message in the record; -1 when absent.
    int IndexOf(UINT message) const {
        // The -1 for an absent message sorts before every real index, so the creation test asserts
        // that WM_CREATE is present before it compares positions with it.
        auto it = std::find(messages.begin(), messages.end(), message);
        return it == messages.end() ? -1 : static_cast<int>(it - messages.begin());
    }

private:
    // Pushes flags and point together so that one index describes one mouse message.
    void Mouse(UINT nFlags, CPoint point) {
        flags.push_back(nFlags);
        points.push_back(point);
    }
};

TEST(WindowMessages, CreationSendsCreateThenSizeAndMoveAndDestructionEndsTheHandle) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create(10, 20, 160, 90));
    ASSERT_GE(wnd.IndexOf(WM_CREATE), 0);
    EXPECT_EQ(wnd.IndexOf(WM_CREATE), 0) << "no message before WM_CREATE";
    EXPECT_GT(wnd.IndexOf(WM_SIZE), wnd.IndexOf(WM_CREATE));
    EXPECT_GT(wnd.IndexOf(WM_MOVE), wnd.IndexOf(WM_CREATE));
    CRect client;
    wnd.GetClientRect(client);
    // The client area has the full size asked for, 160 by 90: the caption takes nothing away from
    // it.
    EXPECT_EQ(client, CRect(0, 0, 160, 90));
    EXPECT_TRUE(wnd.IsWindowVisible());

    // DestroyWindow clears the handle in the object, so the value is kept aside to ask about the
    // dead window afterwards. The record is emptied next, so that the indices below count from the
    // start of the destruction.
    HWND hwnd = wnd.GetSafeHwnd();
    wnd.messages.clear();
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_LT(wnd.IndexOf(WM_DESTROY), wnd.IndexOf(WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0) << "a dead handle answers nothing";
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

// A result of -1 from OnCreate makes creation fail after the window already exists. It is
// therefore torn down with WM_DESTROY, and the object ends up without a handle.
TEST(WindowMessages, CreateFailsWhenOnCreateRefuses) {
    struct CRefuses : CRecorder {
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    } wnd;
    EXPECT_FALSE(wnd.Create());
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_GT(wnd.Count(WM_DESTROY), 0u);
}

TEST(WindowMessages, SentMessagesRunAtOnceAndPostedOnesInOrderFromTheLoop) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    std::vector<std::string> order;
    wnd.MapMessage(WM_USER + 1, [&](WPARAM w, LPARAM) -> LRESULT {
        order.push_back("post" + std::to_string(w));
        return 0;
    });
    wnd.MapMessage(WM_USER + 2, [&](WPARAM w, LPARAM l) -> LRESULT {
        order.push_back("send");
        return static_cast<LRESULT>(w + l);
    });
    // One message is posted through the member and one through the free function, to show that
    // both use the same queue and keep their order.
    EXPECT_TRUE(wnd.PostMessage(WM_USER + 1, 1));
    EXPECT_TRUE(PostMessage(wnd.GetSafeHwnd(), WM_USER + 1, 2, 0));
    // The result 40 + 2 = 42 comes back to the sender, so the handler has run inside the call,
    // ahead of the two messages posted earlier.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 2, 40, 2), 42);
    EXPECT_EQ(order, (std::vector<std::string>{"send"})) << "posted messages wait for the loop";
    ASSERT_TRUE(harness::WaitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"send", "post1", "post2"}));
}

// A window whose PreTranslateMessage routes keys the way the image window does.
class CRouter : public CRecorder {
public:
    std::vector<UINT> preTranslated;
    // TRUE ends the message here. FALSE lets it go on with whatever was changed in pMsg, so a
    // handler can receive another key than the one pressed.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        preTranslated.push_back(pMsg->message);
        if (pMsg->message != WM_KEYDOWN)
            return FALSE;
        switch (pMsg->wParam) {
            case VK_ESCAPE:
                pMsg->wParam = 0;
                return FALSE;  // rewritten, goes on
            case VK_F1:
                return TRUE;  // swallowed
            case VK_F5:       // sent to itself at once
                // A sent message goes to WindowProc without another pre-translation, so this
                // cannot come back into the same case and loop.
                SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
                return TRUE;
            default:
                return FALSE;
        }
    }
};

TEST(WindowMessages, PreTranslateMessageCanSwallowRewriteOrReroute) {
    CRouter wnd;
    ASSERT_TRUE(wnd.Create());
    HWND hwnd = wnd.GetSafeHwnd();
    harness::PressKey(hwnd, VK_ESCAPE);
    harness::PressKey(hwnd, VK_F1);
    harness::PressKey(hwnd, VK_F5);
    harness::PressKey(hwnd, 'A');
    // Escape arrives rewritten to 0, F1 is missing, F5 arrives through its own SendMessage and A
    // passes unchanged. Pre-translation counts four and not five because the sent F5 is not
    // queued.
    EXPECT_EQ(wnd.keys, (std::vector<UINT>{0, VK_F5, 'A'}));
    EXPECT_EQ(wnd.preTranslated.size(), 4u) << "every queued key is pre-translated once";

    // Sent and directly dispatched messages are not pre-translated.
    wnd.preTranslated.clear();
    // The router swallows F1 whenever it pre-translates it, so its arrival in keys proves that the
    // sent message took the direct way.
    wnd.SendMessage(WM_KEYDOWN, VK_F1, 0);
    EXPECT_TRUE(wnd.preTranslated.empty());
    EXPECT_EQ(wnd.keys.back(), VK_F1);

    // Posted messages are, like input.
    wnd.PostMessage(WM_KEYDOWN, VK_F1, 0);
    ASSERT_TRUE(harness::WaitUntil([&] { return !wnd.preTranslated.empty(); }));
    EXPECT_EQ(wnd.keys.back(), VK_F1) << "the posted F1 was swallowed";
}

TEST(WindowMessages, ApplicationPreTranslatesBeforeTheWindowsAndOwnersAfterTheirWindows) {
    // Constructing this object is enough for the platform to consult it; the test registers it
    // nowhere. It must live as long as the keys are pressed.
    struct CSwallowingApp : CWinApp {
        std::vector<HWND> seen;
        BOOL PreTranslateMessage(MSG* pMsg) override {
            // Noted before the decision, so the swallowed Q counts as well and three presses give
            // three entries.
            seen.push_back(pMsg->hwnd);
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q')
                return TRUE;
            return CWinApp::PreTranslateMessage(pMsg);
        }
    } app;
    CRouter owner;
    ASSERT_TRUE(owner.Create());
    CRecorder owned;
    // The owned window has no pre-translation of its own. Its keys are routed by the owner, which
    // is the CRouter.
    ASSERT_TRUE(owned.Create(300, 50, 100, 100, &owner));
    harness::PressKey(owned.GetSafeHwnd(), 'Q');
    harness::PressKey(owned.GetSafeHwnd(), VK_F1);
    harness::PressKey(owned.GetSafeHwnd(), 'B');
    EXPECT_EQ(app.seen.size(), 3u);
    // Q went no further than the application; F1 was swallowed by the owner.
    EXPECT_EQ(owned.keys, (std::vector<UINT>{'B'}));
    // The owner saw F1 and B. Q had been stopped one step earlier, by the application.
    EXPECT_EQ(owner.preTranslated.size(), 2u);
}

TEST(WindowMessages, KeyStateIsTheStateOfTheMessageAndAsyncStateThePhysicalOne) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    // The same key is pressed with and without Ctrl, so that the second press shows the state
    // being taken anew from each event and not left over from the first.
    harness::PressKey(wnd.GetSafeHwnd(), VK_F2, kCtrl);
    harness::PressKey(wnd.GetSafeHwnd(), VK_F2);
    ASSERT_EQ(wnd.ctrlAtKey.size(), 2u);
    // A held key sets the top bit of the SHORT, which makes the value negative. The sign test and
    // the mask 0x8000 are the two usual ways to read that bit, and both have to work.
    EXPECT_LT(wnd.ctrlAtKey[0], 0) << "Ctrl was held with the first key";
    EXPECT_EQ(wnd.ctrlAtKey[1], 0);
    EXPECT_NE(wnd.ctrlAtKey[0] & 0x8000, 0);

    // Replaces only the physical key state, with no key event sent. The override belongs to the
    // platform and not to the window, so it has to be reset before the test ends or it would carry
    // over into later tests.
    harness::SetAsyncKeysDown({VK_CONTROL});
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0) << "the message state does not follow the keyboard";
    harness::ResetAsyncKeys();
}

// Alt alone turns the press into WM_SYSKEYDOWN, which does not reach OnKeyDown. With Ctrl added it
// is an ordinary WM_KEYDOWN, so keys holds F2 once after two presses.
TEST(WindowMessages, AltMakesSystemKeysUnlessCtrlIsHeldToo) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    harness::PressKey(wnd.GetSafeHwnd(), VK_F2, kAlt);
    EXPECT_EQ(wnd.Count(WM_SYSKEYDOWN), 1u);
    harness::PressKey(wnd.GetSafeHwnd(), VK_F2, kCtrl | kAlt);
    EXPECT_EQ(wnd.keys, (std::vector<UINT>{VK_F2}));
}

TEST(WindowMessages, MouseMessagesCarryClientPointsFlagsAndWheelSign) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    HWND hwnd = wnd.GetSafeHwnd();
    harness::MouseDown(hwnd, CPoint(12, 34), harness::Button::kLeft, kShift);
    // No button is passed here. The harness remembers the left button from the press before, which
    // is where MK_LBUTTON in flags[1] comes from. Shift is not remembered: modifiers count for a
    // single call.
    harness::MouseMove(hwnd, CPoint(-5, 40));
    harness::MouseUp(hwnd, CPoint(15, 36));
    ASSERT_EQ(wnd.points.size(), 3u);
    EXPECT_EQ(wnd.points[0], CPoint(12, 34));
    EXPECT_EQ(wnd.flags[0], MK_LBUTTON | MK_SHIFT);
    // Coordinates travel as 16-bit halves of lParam, so -5 becomes 0xFFFB and must be read back as
    // a signed value; read unsigned it would be 65531.
    EXPECT_EQ(wnd.points[1], CPoint(-5, 40)) << "negative client coordinates survive the packing";
    EXPECT_EQ(wnd.flags[1], MK_LBUTTON);
    EXPECT_EQ(wnd.flags[2], 0u) << "the released button is not in its own release";

    // Windows sends wheel messages to the window with the focus, so the window takes it before the
    // wheel is turned.
    wnd.SetFocus();
    harness::Wheel(hwnd, CPoint(5, 5), WHEEL_DELTA, kCtrl);
    harness::Wheel(hwnd, CPoint(5, 5), -2 * WHEEL_DELTA);
    EXPECT_EQ(wnd.wheel, (std::vector<int>{WHEEL_DELTA, -2 * WHEEL_DELTA}));
    EXPECT_EQ(wnd.flags.back(), 0u);
    // Three mouse messages and two wheel messages make five entries. The last but one, flags[3],
    // belongs to the turn with Ctrl held.
    EXPECT_EQ(wnd.flags[wnd.flags.size() - 2], static_cast<UINT>(MK_CONTROL));
}

TEST(WindowMessages, RightReleaseAsksForTheContextMenuAtTheScreenPoint) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    harness::Click(wnd.GetSafeHwnd(), CPoint(20, 30), harness::Button::kRight);
    ASSERT_EQ(wnd.menuPoints.size(), 1u);
    // ClientToScreen converts in place, so this starts as the clicked client point and ends as the
    // screen point the menu request should carry.
    POINT expected{20, 30};
    wnd.ClientToScreen(expected);
    EXPECT_EQ(wnd.menuPoints[0], CPoint(expected.x, expected.y));
}

TEST(WindowMessages, CaptureSendsTheMouseToTheCapturingWindow) {
    CRecorder first, second;
    ASSERT_TRUE(first.Create(10, 10, 100, 100));
    ASSERT_TRUE(second.Create(300, 10, 100, 100));
    first.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &first);
    // The event is given to the second window's widget, yet the first one must record it while it
    // holds the capture.
    harness::MouseMove(second.GetSafeHwnd(), CPoint(10, 10));
    ASSERT_EQ(first.points.size(), 1u);
    EXPECT_TRUE(second.points.empty());
    // Takes the point from the second window's client pixels through the screen to the first
    // one's. The left edges are at 10 and 300 and both windows have the same style, so x works out
    // as 10 + 300 - 10 = 300.
    POINT screen{10, 10};
    second.ClientToScreen(screen);
    first.ScreenToClient(screen);
    EXPECT_EQ(first.points[0], CPoint(screen.x, screen.y))
        << "in the capturing window's client pixels";
    ReleaseCapture();
    harness::MouseMove(second.GetSafeHwnd(), CPoint(11, 11));
    EXPECT_EQ(second.points.size(), 1u);

    // A modal run cancels the capture of the active window.
    first.SetActiveWindow();
    first.SetCapture();
    struct CEndsAtOnce : CDialog {
        using CDialog::CDialog;
        BOOL OnInitDialog() override {
            // Ending the dialog during its initialisation lets DoModal return without any input,
            // so only the start and end of a modal run are exercised.
            EndDialog(IDOK);
            return TRUE;
        }
    } modal(IDD_PLATFORM_SAMPLE, &first);
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(first.Count(WM_CANCELMODE), 1u);
}

TEST(WindowMessages, TopmostKeepsAVisibleWindowVisible) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    // Neither SWP_NOMOVE nor SWP_NOSIZE is given, so position and size change together with the
    // stacking order, and all three are checked below.
    ASSERT_TRUE(wnd.SetWindowPos(HWND_TOPMOST, 40, 30, 160, 160, SWP_NOACTIVATE));
    // QWidget::setWindowFlags hides a visible widget, so a topmost change made that way has to
    // show it again. The check therefore asks the Qt frame itself.
    EXPECT_TRUE(platform_qt::FrameOf(wnd.GetSafeHwnd())->isVisible());
    CRect client;
    wnd.GetClientRect(client);
    EXPECT_EQ(client, CRect(0, 0, 160, 160));
    CRect frame;
    wnd.GetWindowRect(frame);
    EXPECT_EQ(frame.TopLeft(), CPoint(40, 30));
}

TEST(WindowMessages, TimersRepeatUntilKilled) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    // The requested id comes back as the result and is what OnTimer receives and KillTimer
    // expects.
    ASSERT_EQ(wnd.SetTimer(100, 5), 100u);
    ASSERT_TRUE(harness::WaitUntil([&] { return wnd.timers.size() >= 3; }));
    EXPECT_TRUE(wnd.KillTimer(100));
    // The first call removed the timer, so a second one finds nothing and says so.
    EXPECT_FALSE(wnd.KillTimer(100));
    // Counted after the kill, so that any firing from here on would change the number.
    const size_t fired = wnd.timers.size();
    // A slower timer firing twice shows that the killed one stayed silent.
    wnd.SetTimer(7, 20);
    ASSERT_TRUE(harness::WaitUntil(
        [&] { return std::count(wnd.timers.begin(), wnd.timers.end(), UINT_PTR{7}) >= 2; }));
    EXPECT_EQ(std::count(wnd.timers.begin(), wnd.timers.end(), UINT_PTR{100}),
              static_cast<long>(fired));
}

TEST(WindowMessages, OwnedWindowsGoBeforeTheirOwnerAndChildrenAfterItsDestroyMessage) {
    std::vector<std::string> order;
    struct CNamed : CWnd {
        // Points to one list shared by all three windows, so their destroy messages can be
        // compared in sequence.
        std::vector<std::string>* order = nullptr;
        std::string name;
        void OnDestroy() override { order->push_back(name); }
    };
    CNamed owner, owned, child;
    // Must be set before a window can be destroyed, since OnDestroy writes through the pointer.
    owner.order = owned.order = child.order = &order;
    owner.name = "owner", owned.name = "owned", child.name = "child";
    ASSERT_TRUE(owner.CreateEx(0, "o", WS_POPUP, 0, 0, 100, 100, nullptr));
    ASSERT_TRUE(owned.CreateEx(0, "p", WS_POPUP, 0, 0, 50, 50, &owner));
    ASSERT_TRUE(child.CreateEx(0, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, &owner, 5));
    EXPECT_EQ(owner.GetDlgItem(5), &child);
    owner.DestroyWindow();
    // The owned popup is finished off before the owner hears of its own end, while the child is
    // still there during the owner's WM_DESTROY. A handler in the owner can thus still reach its
    // children, but not its owned windows.
    EXPECT_EQ(order, (std::vector<std::string>{"owned", "owner", "child"}));
    // The objects are still alive as locals here. Only their windows have gone, and each object
    // must have let go of its handle.
    EXPECT_EQ(owned.GetSafeHwnd(), nullptr);
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
}

TEST(WindowMessages, WindowDeletedInsideItsOwnHandlersIsDestroyedAtOnce) {
    // As the image table does it: the window's own destroy notification, or
    // a key handler, ends in deleting the window object.
    static int destructed = 0;
    struct CSelfDeleting : CRecorder {
        // Separates the two ways of deletion. In the key case it stays false, so that a destroy
        // notification does not delete the object a second time.
        bool deleteOnDestroy = false;
        // Only counts. The window itself is ended by the base class part of the destruction, when
        // virtual calls no longer reach the overrides of this class.
        ~CSelfDeleting() override { ++destructed; }
        void OnDestroy() override {
            if (deleteOnDestroy)
                delete this;
        }
        void OnKeyDown(UINT, UINT, UINT) override { delete this; }
    };
    // The counter is static so that the local class can use it, and it keeps its value if the test
    // is repeated in one run; hence the fresh start.
    destructed = 0;
    auto* byKey = new CSelfDeleting;
    ASSERT_TRUE(byKey->Create());
    // Saved because the object is gone when PressKey returns, and the handle is all that is left
    // to ask about.
    HWND keyHandle = byKey->GetSafeHwnd();
    harness::PressKey(keyHandle, VK_DELETE);
    EXPECT_EQ(destructed, 1);
    EXPECT_FALSE(IsWindow(keyHandle));

    auto* byDestroy = new CSelfDeleting;
    byDestroy->deleteOnDestroy = true;
    ASSERT_TRUE(byDestroy->Create());
    HWND destroyHandle = byDestroy->GetSafeHwnd();
    // The deletion happens deep inside this call: WM_CLOSE leads to the destruction, this to
    // OnDestroy, and that to the delete. Each level has to return without using the object.
    byDestroy->SendMessage(WM_CLOSE);  // default processing destroys the window
    EXPECT_EQ(destructed, 2);
    EXPECT_FALSE(IsWindow(destroyHandle));
    // Runs what is still queued, including deferred deletions, so that an event still meant for a
    // deleted window would be delivered within this test.
    harness::ProcessEvents();
}

TEST(WindowMessages, FindWindowByCaptionAmongTopLevelWindows) {
    CRecorder wnd;
    ASSERT_TRUE(wnd.Create());
    wnd.SetWindowText("ツールバー");
    EXPECT_EQ(FindWindow(nullptr, "ツールバー"), wnd.GetSafeHwnd());
    // The title must match as a whole; the beginning of it is not enough.
    EXPECT_EQ(FindWindow(nullptr, "ツール"), nullptr);
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "ツールバー");
    wnd.DestroyWindow();
    EXPECT_EQ(FindWindow(nullptr, "ツールバー"), nullptr);
}

TEST(WindowMessages, ActivationAndFocusFollowShowing) {
    CRecorder first, second;
    ASSERT_TRUE(first.Create(10, 10, 100, 100));
    ASSERT_TRUE(second.Create(300, 10, 100, 100));
    EXPECT_EQ(CWnd::GetActiveWindow(), &second) << "showing a window activates it";
    // Creation had already activated this window once, so the record is emptied to count only the
    // activation that follows.
    first.messages.clear();
    first.SetActiveWindow();
    EXPECT_EQ(CWnd::GetActiveWindow(), &first);
    EXPECT_EQ(first.Count(WM_ACTIVATE), 1u);
    EXPECT_EQ(CWnd::GetFocus(), &first) << "default activation gives the window the focus";
    second.ShowWindow(SW_HIDE);
    EXPECT_FALSE(second.IsWindowVisible());
    second.ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(second.IsWindowVisible());
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
}

}  // namespace

namespace {

TEST(WindowPainting, UpdateWindowAndSentPaintPaintAtOnceOnlyWhenNeeded) {
    struct CCounter : CWnd {
        int paints = 0;
        void OnPaint() override {
            ++paints;
            // Default processing marks the window as painted. Without it the window would stay
            // invalid, and the second UpdateWindow below would paint again.
            Default();
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr));
    // Lets the paint caused by showing the window happen first, so that the baseline taken next
    // does not shift.
    harness::ProcessEvents();
    const int before = wnd.paints;
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, before + 1) << "UpdateWindow paints the invalid window now";
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, before + 1) << "nothing is invalid any more";
    // A sent WM_PAINT reaches OnPaint directly, although nothing is invalid at this point.
    wnd.SendMessage(WM_PAINT);
    EXPECT_EQ(wnd.paints, before + 2);
    wnd.ShowWindow(SW_HIDE);
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, before + 2) << "a hidden window does not paint";
}

TEST(WindowPainting, DialogsEraseWithTheButtonFaceAndF1AsksForHelp) {
    struct CHelpful : CDialog {
        int helps = 0;
        using CDialog::CDialog;
        BOOL OnHelpInfo(HELPINFO*) override {
            ++helps;
            return TRUE;
        }
    } dialog(res::IDD_IMAGE_WINDOW);
    ASSERT_TRUE(dialog.Create(res::IDD_IMAGE_WINDOW));
    EXPECT_TRUE(dialog.IsWindowVisible()) << "template 129 is visible";
    // A point close to the corner shows the background that erasing leaves behind.
    EXPECT_EQ(harness::WindowPixel(dialog.GetSafeHwnd(), 3, 3), GetSysColor(COLOR_BTNFACE));
    harness::PressKey(dialog.GetSafeHwnd(), VK_F1);
    EXPECT_EQ(dialog.helps, 1);
}

}  // namespace

namespace {

TEST(KeyTranslation, QtKeysBecomeVirtualKeys) {
    struct Case {
        int qtKey;
        // Consulted when Qt has no name for the key. The native codes run in step with the
        // function keys: 0x1008FE02 is F2 and 0x1008FE0C is F12, while 0x1008FE0D is one past the
        // end and gives 0.
        quint32 nativeKey;
        UINT vk;
    } cases[] = {
        {Qt::Key_F1, 0, VK_F1},
        {Qt::Key_F10, 0, VK_F10},
        {Qt::Key_Return, 0, VK_RETURN},
        {Qt::Key_Enter, 0, VK_RETURN},
        {Qt::Key_PageUp, 0, VK_PRIOR},
        {Qt::Key_PageDown, 0, VK_NEXT},
        {Qt::Key_Alt, 0, VK_MENU},
        {Qt::Key_Backtab, 0, VK_TAB},
        {Qt::Key_A, 0, 'A'},
        {Qt::Key_7, 0, '7'},
        {Qt::Key_unknown, 0x1008FE02, VK_F2},  // Ctrl+Alt+F2 as X11 names it
        {Qt::Key_unknown, 0x1008FE0C, VK_F12},
        {Qt::Key_unknown, 0x1008FE0D, 0},
        {Qt::Key_Comma, 0, 0},  // left to Qt, untranslated
    };
    for (const Case& c : cases) {
        // The three numbers after the modifiers are scan code, native virtual key and native
        // modifiers, so the native code has to stand in the middle.
        QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier, 0, c.nativeKey, 0);
        EXPECT_EQ(platform_qt::VirtualKeyOfEvent(event), c.vk) << c.qtKey;
    }
}

}  // namespace

namespace {

TEST(WindowFrames, CloseBoxAndWindowManagerMinimiseAskTheWindowFirst) {
    // A window that hides itself instead of minimising, as the tray dialog does.
    struct CTray : CRecorder {
        std::vector<UINT> commands;
        void OnSysCommand(UINT nID, LPARAM lParam) override {
            // Windows uses the low four bits of a system command for itself, so they are masked
            // off before comparing.
            commands.push_back(nID & 0xFFF0);
            if ((nID & 0xFFF0) == SC_MINIMIZE) {
                // Returning without the base call keeps the default minimising from happening;
                // hiding takes its place.
                ShowWindow(SW_HIDE);
                return;
            }
            CRecorder::OnSysCommand(nID, lParam);
        }
    } wnd;
    ASSERT_TRUE(wnd.Create());
    QWidget* frame = platform_qt::FrameOf(wnd.GetSafeHwnd());
    ASSERT_NE(frame, nullptr);
    // Changes the Qt state directly, as a window manager would, so the request reaches the window
    // from outside and not through its own ShowWindow.
    frame->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(harness::WaitUntil([&] { return !wnd.commands.empty(); }));
    EXPECT_EQ(wnd.commands[0], SC_MINIMIZE);
    EXPECT_FALSE(wnd.IsWindowVisible());
    // The Qt frame had been put into the minimised state, so this shows that the state was taken
    // back when the window chose to hide.
    EXPECT_FALSE(wnd.IsIconic());

    wnd.ShowWindow(SW_SHOW);
    HWND hwnd = wnd.GetSafeHwnd();
    frame->close();
    // Exactly two commands: showing the window again in between must not add one.
    ASSERT_TRUE(harness::WaitUntil([&] { return wnd.commands.size() == 2; }));
    EXPECT_EQ(wnd.commands[1], SC_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd)) << "default processing of the close box destroys the window";
}

TEST(WindowFrames, PressInAnInactiveWindowActivatesItUnlessItSaysNo) {
    struct CNoActivate : CRecorder {
        // MA_NOACTIVATE refuses the activation but not the click, so press and release are both
        // recorded as points.
        int OnMouseActivate(CWnd*, UINT, UINT) override { return MA_NOACTIVATE; }
    } passive;
    CRecorder first;
    ASSERT_TRUE(first.Create(10, 10, 100, 100));
    ASSERT_TRUE(passive.Create(300, 10, 100, 100));
    first.SetActiveWindow();
    harness::Click(passive.GetSafeHwnd(), CPoint(5, 5));
    EXPECT_EQ(CWnd::GetActiveWindow(), &first);
    EXPECT_EQ(passive.points.size(), 2u) << "the press itself still arrives";

    CRecorder second;
    ASSERT_TRUE(second.Create(500, 10, 100, 100));
    // Creating the second window made it active. The first has to be active again, or the click
    // would have nothing to change.
    first.SetActiveWindow();
    harness::Click(second.GetSafeHwnd(), CPoint(5, 5));
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
    EXPECT_EQ(second.Count(WM_MOUSEACTIVATE), 1u);
    EXPECT_LT(second.IndexOf(WM_MOUSEACTIVATE), second.IndexOf(WM_LBUTTONDOWN));
}

}  // namespace
