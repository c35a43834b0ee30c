// Up-down controls: two arrows that step a position within a range. The
// buddy is the control made just before it (UDS_AUTOBUDDY); with
// UDS_ALIGNRIGHT it sits inside the buddy's right edge, which narrows the
// buddy; with UDS_SETBUDDYINT every step writes the position into the buddy.

#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QStylePainter>
#include <algorithm>

#include "platform/String.h"
#include "platform/qt/Controls.h"

// Implements the up-down as a painted widget plus a message procedure that share one UpDownState.
// MakeUpDown finds the buddy, registers the control and aligns the pair; from then on AnswerUpDown
// handles the range, position and buddy messages, and turns mouse presses into calls to Step. With
// UDS_SETBUDDYINT the buddy's text is both input and output of a step, so a number typed there
// takes precedence over the stored position.
bool ParseDialogInt(const CString& text, int& value);

namespace platform_qt {

namespace {

struct UpDownState {
    DWORD style = 0;
    HWND buddy = nullptr;
    int lower = 0;
    int upper = 100;
    int pos = 0;
};

class UpDownWidget : public QWidget {
public:
    explicit UpDownWidget(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionSpinBox option;
        option.initFrom(this);
        option.rect = rect();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        // Both arrows are drawn enabled even when the position is at an end of the range.
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = false;
        painter.drawComplexControl(QStyle::CC_SpinBox, option);
    }
};

HWND PreviousControl(QWidget* parent) {
    const QObjectList& children = parent->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto* w = qobject_cast<QWidget*>(*it)) {
            // HandleOf falls back to the nearest ancestor with a handle, so a child that is no
            // control of its own reports the dialog's handle and is skipped.
            if (HWND h = HandleOf(w); h && h != HandleOf(parent)) {
                return h;
            }
        }
    }
    return nullptr;
}

void AlignToBuddy(QWidget* updown, HWND buddy, DWORD style) {
    QWidget* b = WidgetOf(buddy);
    if (!b || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        return;
    }
    // Works from the buddy's present geometry, so aligning the same buddy twice narrows it twice.
    QRect r = b->geometry();
    int w = updown->width();
    if (style & UDS_ALIGNRIGHT) {
        // QRect::right() is the last pixel inside, hence the + 1. A buddy at x 10, 50 wide, with a
        // 12 wide up-down puts the arrows at 48 and leaves the buddy 38 wide.
        updown->setGeometry(r.right() + 1 - w, r.top(), w, r.height());
        b->setGeometry(r.left(), r.top(), r.width() - w, r.height());
    } else {
        updown->setGeometry(r.left(), r.top(), w, r.height());
        b->setGeometry(r.left() + w, r.top(), r.width() - w, r.height());
    }
}

// One step up (+1) or down (-1), from the buddy's number when it shows one.
void Step(UpDownState& s, int delta) {
    // The limits may be given in reverse order; up still adds one.
    int lo = std::min(s.lower, s.upper), hi = std::max(s.lower, s.upper);
    if ((s.style & UDS_SETBUDDYINT) && s.buddy) {
        CString text;
        CWnd* buddy = CWnd::FromHandle(s.buddy);
        int shown = 0;
        if (buddy) {
            buddy->GetWindowText(text);
            // Text that does not parse leaves the stored position as the starting point.
            if (ParseDialogInt(text, shown)) {
                s.pos = shown;
            }
        }
    }
    int next = s.pos + delta;
    // With range 0 to 100, a step up from 100 gives 0 with UDS_WRAP and stays at 100 without. A
    // typed 500 stepped down is 499, still above the range, and is treated the same way.
    if (next > hi) {
        next = (s.style & UDS_WRAP) ? lo : hi;
    } else if (next < lo) {
        next = (s.style & UDS_WRAP) ? hi : lo;
    }
    s.pos = next;
    if ((s.style & UDS_SETBUDDYINT) && s.buddy) {
        if (CWnd* buddy = CWnd::FromHandle(s.buddy)) {
            buddy->SetWindowText(CString::Formatted("%d", s.pos));
        }
    }
}

bool AnswerUpDown(const std::shared_ptr<UpDownState>& s, QWidget* w, UINT message, WPARAM wParam,
                  LPARAM lParam, LRESULT& result) {
    switch (message) {
        case UDM_SETRANGE32:
            s->lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
            s->upper = static_cast<int>(lParam);
            result = 0;
            return true;
        case UDM_GETRANGE32:
            if (wParam) {
                *reinterpret_cast<int*>(wParam) = s->lower;
            }
            if (lParam) {
                *reinterpret_cast<int*>(lParam) = s->upper;
            }
            result = 0;
            return true;
        case UDM_SETPOS32:
            // The answer is the old position, so it is read before the new one is clamped and
            // stored. The buddy's text is not touched here.
            result = s->pos;
            s->pos = std::clamp(static_cast<int>(lParam), std::min(s->lower, s->upper),
                                std::max(s->lower, s->upper));
            return true;
        case UDM_GETPOS32:
            result = s->pos;
            return true;
        case UDM_SETBUDDY:
            result = reinterpret_cast<LRESULT>(s->buddy);
            s->buddy = reinterpret_cast<HWND>(wParam);
            AlignToBuddy(w, s->buddy, s->style);
            return true;
        case UDM_GETBUDDY:
            result = reinterpret_cast<LRESULT>(s->buddy);
            return true;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair arrives as a double click, so it must step too or fast
        // clicking would lose steps.
        case WM_LBUTTONDBLCLK:
            // The upper half steps up, the lower half down (client pixels).
            Step(*s, GET_Y_LPARAM(lParam) < w->height() / 2 ? 1 : -1);
            result = 0;
            return true;
        case WM_GETDLGCODE:
            result = DLGC_WANTARROWS;
            return true;
        default:
            return false;
    }
}

}  // namespace

HWND MakeUpDown(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    QWidget* parent = WidgetOf(dialog->GetSafeHwnd());
    auto state = std::make_shared<UpDownState>();
    state->style = item.style;
    // Looked up before the new control is registered; afterwards the backward search would find
    // the up-down itself.
    HWND buddy = (item.style & UDS_AUTOBUDDY) ? PreviousControl(parent) : nullptr;
    auto* widget = new UpDownWidget(parent);
    widget->setGeometry(rect);
    widget->setFocusPolicy(Qt::NoFocus);
    // The procedure can outlast the widget: the guard turns null when Qt deletes it, and messages
    // then go unhandled. The state is shared, so it lives as long as the procedure does.
    QPointer<QWidget> guard(widget);
    NativeProc proc = [guard, state](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return guard && AnswerUpDown(state, guard, message, wParam, lParam, result);
    };
    HWND hwnd = CreateControlWindow(widget, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    if (buddy) {
        state->buddy = buddy;
        AlignToBuddy(widget, buddy, item.style);
    }
    return hwnd;
}

}  // namespace platform_qt
