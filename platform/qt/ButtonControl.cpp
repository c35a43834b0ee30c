// Buttons of the templates: push and default push buttons, owner-drawn
// buttons (drawn by their parent through WM_DRAWITEM), automatic radio
// buttons with the template's groups, and group boxes.

#include <QAbstractButton>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/Controls.h"

namespace platform_qt {

namespace {

// Has no look of its own: each paint turns the button's state into ODS_ flags and lets the parent
// draw through SendDrawItem.
class OwnerDrawButton : public QAbstractButton {
public:
    explicit OwnerDrawButton(QWidget* parent) : QAbstractButton(parent) {}
    // Set by MakeButton once the handle exists. While it is null, SendDrawItem returns at once and
    // nothing is drawn.
    HWND hwnd = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        UINT state = 0;
        if (isDown()) {
            state |= ODS_SELECTED;
        }
        if (hasFocus()) {
            state |= ODS_FOCUS;
        }
        if (!isEnabled()) {
            state |= ODS_DISABLED;
        }
        SendDrawItem(hwnd, ODT_BUTTON, 0, state, painter, rect(), 0);
    }
};

DWORD ButtonType(DWORD style) {
    return style & BS_TYPEMASK;
}

// The automatic radio buttons of hwnd's group: the siblings from the nearest
// WS_GROUP control at or before it up to the next WS_GROUP control.
std::vector<HWND> RadioGroupOf(HWND hwnd) {
    std::vector<HWND> group;
    QWidget* widget = WidgetOf(hwnd);
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent) {
        return group;
    }
    // Collects the group being walked and starts again at each WS_GROUP control until hwnd has
    // been seen. With children A (WS_GROUP), B, C (WS_GROUP), D and hwnd B, the walk clears at A,
    // gathers A and B, and stops at C.
    std::vector<HWND> current;
    bool found = false;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        HWND h = w ? HandleOf(w) : nullptr;
        // Children without a handle, or whose handle is the parent's own, are no controls and must
        // not count in a group.
        if (!h || h == HandleOf(parent)) {
            continue;
        }
        if (h->style & WS_GROUP) {
            if (found) {
                break;
            }
            current.clear();
        }
        if (ButtonType(h->style) == BS_AUTORADIOBUTTON) {
            current.push_back(h);
        }
        // Set only after the WS_GROUP test, so that a group's first control opens its own group
        // instead of ending the walk at itself.
        found = found || h == hwnd;
    }
    return found ? current : group;
}

// Checks hwnd and unchecks the rest of its group. setChecked does not emit clicked, so the
// siblings send no BN_CLICKED.
void CheckRadio(HWND hwnd) {
    for (HWND other : RadioGroupOf(hwnd)) {
        if (auto* b = qobject_cast<QAbstractButton*>(WidgetOf(other))) {
            b->setChecked(other == hwnd);
        }
    }
}

QAbstractButton* NewButtonWidget(const DialogItemTemplate& item, QWidget* parent) {
    switch (ButtonType(item.style)) {
        case BS_OWNERDRAW:
            return new OwnerDrawButton(parent);
        case BS_AUTORADIOBUTTON:
        case BS_RADIOBUTTON: {
            auto* radio = new QRadioButton(ToQString(item.text), parent);
            // Qt's own exclusion would take in the radio buttons of the whole parent, whatever
            // their WS_GROUP, and would refuse to uncheck the checked one. CheckRadio keeps the
            // groups instead.
            radio->setAutoExclusive(false);
            if (item.style & BS_LEFTTEXT) {
                radio->setLayoutDirection(Qt::RightToLeft);
            }
            return radio;
        }
        default: {
            auto* push = new QPushButton(ToQString(item.text), parent);
            push->setDefault(ButtonType(item.style) == BS_DEFPUSHBUTTON);
            // Otherwise a push button in a QDialog could become the default by taking the focus;
            // here only BS_DEFPUSHBUTTON decides.
            push->setAutoDefault(false);
            return push;
        }
    }
}

LRESULT DialogCode(DWORD style) {
    switch (ButtonType(style)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_AUTORADIOBUTTON:
        case BS_RADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
}

HWND MakeGroupBox(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    auto* box = new QGroupBox(ToQString(item.text), WidgetOf(dialog->GetSafeHwnd()));
    box->setGeometry(rect);
    box->setFont(FontOf(dialog));
    // The box's frame spans the controls inside it, so mouse events must pass through it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    box->lower();  // group boxes come after their controls in a template
    // The message handler may outlive the widget. The guard then reads null and the message is
    // left unanswered.
    QPointer<QGroupBox> guard(box);
    NativeProc proc = [guard](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard) {
            return false;
        }
        if (message == WM_GETDLGCODE) {
            result = DLGC_STATIC;
            return true;
        }
        return AnswerTextMessage(
            message, wParam, lParam, result, [&] { return guard->title(); },
            [&](const QString& t) { guard->setTitle(t); });
    };
    return CreateControlWindow(box, dialog, static_cast<UINT>(item.id), item.style, item.exStyle,
                               proc);
}

}  // namespace

HWND MakeButton(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    if (ButtonType(item.style) == BS_GROUPBOX) {
        return MakeGroupBox(item, dialog, rect);
    }
    QAbstractButton* button = NewButtonWidget(item, WidgetOf(dialog->GetSafeHwnd()));
    button->setGeometry(rect);
    button->setFont(FontOf(dialog));
    button->setText(ToQString(item.text));
    // Without WS_TABSTOP the Tab key skips the button, but a click still gives it the focus.
    button->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    const DWORD style = item.style;
    QPointer<QAbstractButton> guard(button);
    NativeProc proc = [guard, style](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard) {
            return false;
        }
        switch (message) {
            case WM_GETDLGCODE:
                result = DialogCode(style);
                return true;
            case BM_GETCHECK:
                result = guard->isChecked() ? BST_CHECKED : BST_UNCHECKED;
                return true;
            case BM_SETCHECK:
                // Changes this button alone and notifies nobody: the siblings of a radio button
                // keep their state, so the sender has to uncheck them.
                guard->setChecked(wParam == BST_CHECKED);
                result = 0;
                return true;
            case BM_GETSTATE:
                // The flags add up: a checked button that has the focus but is not pressed gives
                // BST_CHECKED | 0x8.
                result = (guard->isChecked() ? BST_CHECKED : 0) | (guard->isDown() ? 0x4 : 0) |
                         (guard->hasFocus() ? 0x8 : 0);
                return true;
            case BM_CLICK:
                // Emits clicked like a user's click, so it runs the handler connected below, group
                // update and BN_CLICKED included. A disabled button ignores it.
                guard->click();
                result = 0;
                return true;
            default:
                return AnswerTextMessage(
                    message, wParam, lParam, result, [&] { return guard->text(); },
                    [&](const QString& t) {
                        guard->setText(t);
                        guard->update();
                    });
        }
    };
    HWND hwnd = CreateControlWindow(button, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    if (auto* ownerDraw = dynamic_cast<OwnerDrawButton*>(button)) {
        ownerDraw->hwnd = hwnd;
    }
    const bool autoRadio = ButtonType(style) == BS_AUTORADIOBUTTON;
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd, autoRadio] {
        // With Qt's exclusion off, a click toggles, so clicking a checked radio button has just
        // unchecked it; CheckRadio checks it again. This comes before the notification, so that a
        // parent reading the group in its handler finds the new state.
        if (autoRadio) {
            CheckRadio(hwnd);
        }
        NotifyParent(hwnd, BN_CLICKED);
    });
    return hwnd;
}

}  // namespace platform_qt
