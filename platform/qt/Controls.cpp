// What the controls share, and the two simplest ones: labels (and icons)
// and edit boxes.

#include "platform/qt/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/Icon.h"
#include "platform/qt/DcPainting.h"
#include "platform/qt/IconData.h"

namespace platform_qt {

QString ToQString(const char* utf8) {
    return QString::fromUtf8(utf8 ? utf8 : "");
}

QByteArray ToUtf8(const QString& text) {
    return text.toUtf8();
}

// Answers the text messages for any control through its two accessors. Both are called before it
// returns, so the callers' lambdas may capture their locals by reference. False means that the
// message was not about text.
bool AnswerTextMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT& result,
                       const std::function<QString()>& get,
                       const std::function<void(const QString&)>& set) {
    switch (message) {
        case WM_SETTEXT:
            set(ToQString(reinterpret_cast<const char*>(lParam)));
            result = TRUE;
            return true;
        case WM_GETTEXT: {
            // The window core's form: lParam is the CString to fill.
            CString text(ToUtf8(get()).toStdString());
            // A null lParam asks for the length only.
            if (lParam) {
                *reinterpret_cast<CString*>(lParam) = text;
            }
            // Counts UTF-8 bytes, not characters: "é" gives 2.
            result = text.GetLength();
            return true;
        }
        default:
            return false;
    }
}

// Has the parent draw a control's item with the control's own painter. A control without a handle
// or a parent draws nothing.
void SendDrawItem(HWND control, UINT ctlType, UINT itemId, UINT itemState, QPainter& painter,
                  const QRect& rc, UINT_PTR itemData) {
    if (!control || !control->parent) {
        return;
    }
    // The handle wraps the caller's painter and is deleted right after the message returns, so the
    // parent may use it only while it handles WM_DRAWITEM.
    HDC hdc = CreatePaintDCHandle(&painter);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ctlType;
    dis.CtlID = control->id;
    dis.itemID = itemId;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = control;
    dis.hDC = hdc;
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them: a
    // rectangle at 0 with a width of 20 has right() 19 and gets 20 here.
    dis.rcItem = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
    dis.itemData = itemData;
    ::SendMessage(control->parent, WM_DRAWITEM, control->id, reinterpret_cast<LPARAM>(&dis));
    DeleteDCHandle(hdc);
}

// A missing dialog or handle gives the application's default font.
QFont FontOf(CWnd* dialog) {
    HWND h = dialog ? dialog->GetSafeHwnd() : nullptr;
    return h ? h->qt->font : QFont();
}

namespace {

// Labels and edit boxes both keep their alignment in the style's two lowest bits, so each caller
// passes its own constants for them. Other values mean left.
Qt::Alignment HorizontalAlignment(DWORD style, DWORD center, DWORD right) {
    if ((style & 0x3) == center) {
        return Qt::AlignHCenter;
    }
    if ((style & 0x3) == right) {
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void ShowIcon(QLabel* label, HICON icon) {
    if (icon) {
        label->setPixmap(QPixmap::fromImage(icon->large));
    } else {
        label->clear();
    }
}

}  // namespace

// Makes a label, or an icon when the style's type is SS_ICON. Only the STM_ messages change the
// icon afterwards; the text messages go to the label itself.
HWND MakeStatic(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    auto* label = new QLabel(WidgetOf(dialog->GetSafeHwnd()));
    label->setGeometry(rect);
    label->setFont(FontOf(dialog));
    const bool isIcon = (item.style & SS_TYPEMASK) == SS_ICON;
    // Shared, because the handler below outlives this call and has to replace the icon, which it
    // could not do with a plain captured copy.
    auto icon = std::make_shared<HICON>(nullptr);
    if (isIcon) {
        // An icon's text in the template is its resource id.
        *icon = LoadIcon(static_cast<UINT>(std::atoi(item.text)));
        ShowIcon(label, *icon);
    } else {
        label->setText(ToQString(item.text));
        label->setAlignment(HorizontalAlignment(item.style, SS_CENTER, SS_RIGHT) |
                            ((item.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        label->setWordWrap((item.style & SS_TYPEMASK) != SS_CENTERIMAGE);
    }
    QPointer<QLabel> guard(label);
    NativeProc proc = [guard, icon](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard) {
            return false;
        }
        if (message == STM_SETICON) {
            // The sender gets the previous icon back, so it is read before the new one is stored.
            result = reinterpret_cast<LRESULT>(*icon);
            *icon = reinterpret_cast<HICON>(wParam);
            ShowIcon(guard, *icon);
            return true;
        }
        if (message == STM_GETICON) {
            result = reinterpret_cast<LRESULT>(*icon);
            return true;
        }
        if (message == WM_GETDLGCODE) {
            result = DLGC_STATIC;
            return true;
        }
        return AnswerTextMessage(
            message, wParam, lParam, result, [&] { return guard->text(); },
            [&](const QString& t) { guard->setText(t); });
    };
    // A label takes no clicks; they go to what lies beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return CreateControlWindow(label, dialog, static_cast<UINT>(item.id), item.style, item.exStyle,
                               proc);
}

namespace {

// Multi-line boxes keep "\r\n" line breaks in their window text, as the
// callers write and read them.
QString ToDisplayedLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString ToWindowTextLines(const QString& text) {
    QString t = text;
    // Expects plain "\n" breaks, as toPlainText gives them; a "\r\n" would become "\r\r\n". So
    // "a\nb" is read as "a\r\nb", with a length of 4.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

HWND MakeMultiLineEdit(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    auto* edit = new QPlainTextEdit(WidgetOf(dialog->GetSafeHwnd()));
    edit->setGeometry(rect);
    edit->setFont(FontOf(dialog));
    edit->setReadOnly(item.style & ES_READONLY);
    edit->setPlainText(ToDisplayedLines(ToQString(item.text)));
    // Otherwise Tab would be typed into the text and the keyboard could not leave the box with it.
    edit->setTabChangesFocus(true);
    edit->setVerticalScrollBarPolicy((item.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((item.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    // A box that may not scroll sideways by itself wraps its lines at its own width.
    edit->setLineWrapMode((item.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                        : QPlainTextEdit::WidgetWidth);
    QPointer<QPlainTextEdit> guard(edit);
    const bool wantsReturn = (item.style & ES_WANTRETURN) != 0;
    NativeProc proc = [guard, wantsReturn](UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT& result) {
        if (!guard) {
            return false;
        }
        if (message == WM_GETDLGCODE) {
            // Only a box with ES_WANTRETURN claims all keys, Return among them.
            result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                     (wantsReturn ? DLGC_WANTALLKEYS : 0);
            return true;
        }
        return AnswerTextMessage(
            message, wParam, lParam, result,
            [&] { return ToWindowTextLines(guard->toPlainText()); },
            [&](const QString& t) { guard->setPlainText(ToDisplayedLines(t)); });
    };
    HWND hwnd = CreateControlWindow(edit, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [hwnd, guard] {
        // textChanged also fires when the program sets the text, so the focus test keeps changes
        // to a box the user is not in from sending EN_CHANGE. Connecting only now also keeps the
        // template's text from being reported.
        if (guard && guard->hasFocus()) {
            NotifyParent(hwnd, EN_CHANGE);
        }
    });
    return hwnd;
}

}  // namespace

// Boxes of one line are made here, and ES_MULTILINE ones by MakeMultiLineEdit, since Qt has
// separate widgets for them.
HWND MakeEdit(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    if (item.style & ES_MULTILINE) {
        return MakeMultiLineEdit(item, dialog, rect);
    }
    auto* edit = new QLineEdit(ToQString(item.text), WidgetOf(dialog->GetSafeHwnd()));
    edit->setGeometry(rect);
    edit->setFont(FontOf(dialog));
    edit->setReadOnly(item.style & ES_READONLY);
    edit->setAlignment(HorizontalAlignment(item.style, ES_CENTER, ES_RIGHT) | Qt::AlignVCenter);
    QPointer<QLineEdit> guard(edit);
    NativeProc proc = [guard](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard) {
            return false;
        }
        if (message == WM_GETDLGCODE) {
            result = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            return true;
        }
        return AnswerTextMessage(
            message, wParam, lParam, result, [&] { return guard->text(); },
            [&](const QString& t) { guard->setText(t); });
    };
    HWND hwnd = CreateControlWindow(edit, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    // Unlike textChanged, textEdited does not fire for setText, so WM_SETTEXT sends no EN_CHANGE
    // and no focus test is needed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd] { NotifyParent(hwnd, EN_CHANGE); });
    return hwnd;
}

}  // namespace platform_qt
