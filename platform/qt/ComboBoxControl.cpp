// Drop-down list combo boxes. The CComboList holds the items and their
// values; the QComboBox mirrors the texts for showing them. Owner-drawn
// lists draw every item, and the closed box's face, through WM_DRAWITEM.

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <memory>

#include "platform/qt/ComboList.h"
#include "platform/qt/Controls.h"

namespace platform_qt {

namespace {

class ComboWidget;

// Draws the items of an owner-drawn list through the parent.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The combo box is only referred to, and must outlive any painting done through this delegate.
    OwnerDrawDelegate(ComboWidget* combo, int itemHeight)
        : QStyledItemDelegate(nullptr), m_combo(combo), m_nItemHeight(itemHeight) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(10, m_nItemHeight);
    }

private:
    ComboWidget* m_combo;
    int m_nItemHeight;
};

// The list and the QComboBox rows run in parallel: index i means the same item in both. Code that
// adds, removes or clears items must change both sides, as AnswerListMessage does.
class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, bool sorted, bool ownerDraw)
        : QComboBox(parent), list(sorted), ownerDrawn(ownerDraw) {}

    CComboList list;
    bool ownerDrawn;
    HWND hwnd = nullptr;

    // Gives 0 for an index outside the list, which covers the -1 of an empty selection.
    UINT_PTR DataAt(int index) const { return list.IsValid(index) ? list.At(index).data : 0; }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!ownerDrawn) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style draws only the box and its arrow; the item itself is left to the parent, which
        // gets the edit field's rectangle to draw in.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, this);
        int sel = currentIndex();
        UINT state = ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (isEnabled() ? 0 : ODS_DISABLED);
        // With nothing selected the parent is still asked to draw, with -1 cast to UINT as the
        // item and 0 as its data.
        SendDrawItem(hwnd, ODT_COMBOBOX, sel < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(sel),
                     state, painter, field, DataAt(sel));
    }
};

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    UINT state = 0;
    if (option.state & QStyle::State_Selected) {
        state |= ODS_SELECTED;
    }
    if (option.state & QStyle::State_HasFocus) {
        state |= ODS_FOCUS;
    }
    if (!(option.state & QStyle::State_Enabled)) {
        state |= ODS_DISABLED;
    }
    painter->save();
    // Moves the origin to the row's corner, so that the parent sees each item at (0, 0): a row 20
    // high at y = 40 is drawn as 0 to 20. The view paints its other rows with the same painter,
    // hence the save and restore around it.
    painter->translate(option.rect.topLeft());
    SendDrawItem(m_combo->hwnd, ODT_COMBOBOX, static_cast<UINT>(index.row()), state, *painter,
                 QRect(QPoint(0, 0), option.rect.size()), m_combo->DataAt(index.row()));
    painter->restore();
}

QString TextOf(const CString& s) {
    return QString::fromUtf8(s.GetString(), s.GetLength());
}

// Selects without telling the parent: only the user's picks notify.
void Select(ComboWidget* combo, int index) {
    // An index of -1 clears the selection.
    QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

// Returns true when the message was one of the list's, with the answer in result, failures
// included. False hands it on to the text messages in MakeComboBox.
bool AnswerListMessage(ComboWidget* c, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) {
    // The signed step keeps a wParam of -1 negative. It asks CB_INSERTSTRING for the end,
    // CB_SETCURSEL for no selection and the searches for a start at the first item.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            CString text = reinterpret_cast<const char*>(lParam);
            int at = message == CB_ADDSTRING ? c->list.Add(text) : c->list.Insert(index, text);
            if (at >= 0) {
                int sel = c->currentIndex();
                QSignalBlocker block(c);
                // Goes in where the list put it, since a sorted list seldom takes a new item at
                // its end.
                c->insertItem(at, TextOf(text));
                // Keeps the same item selected: with item 2 selected, an insertion at 1 moves the
                // selection to 3, and one at 3 leaves it at 2. Setting -1 again matters too,
                // because QComboBox selects the first item put into an empty box by itself.
                c->setCurrentIndex(sel >= at ? sel + 1 : sel);
            }
            result = at >= 0 ? at : CB_ERR;
            return true;
        }
        case CB_DELETESTRING:
            if (!c->list.Delete(index)) {
                result = CB_ERR;
                return true;
            }
            {
                QSignalBlocker block(c);
                c->removeItem(index);
            }
            // Success is answered with the number of items left, so deleting the last one gives 0,
            // not an error.
            result = c->list.Count();
            return true;
        case CB_RESETCONTENT: {
            c->list.Clear();
            QSignalBlocker block(c);
            c->clear();
            result = 0;
            return true;
        }
        case CB_GETCOUNT:
            result = c->list.Count();
            return true;
        case CB_GETCURSEL:
            result = c->currentIndex() < 0 ? CB_ERR : c->currentIndex();
            return true;
        case CB_SETCURSEL:
            // A bad index clears the selection and is answered with CB_ERR, so a sender that
            // passes -1 to clear it gets CB_ERR although the clearing worked.
            Select(c, c->list.IsValid(index) ? index : -1);
            result = c->list.IsValid(index) ? index : CB_ERR;
            return true;
        case CB_GETLBTEXT:
            if (!c->list.IsValid(index) || !lParam) {
                result = CB_ERR;
                return true;
            }
            *reinterpret_cast<CString*>(lParam) = c->list.At(index).text;
            // The text went into the sender's CString, not a character buffer; the answer is its
            // length in UTF-8 bytes, as for CB_GETLBTEXTLEN.
            result = c->list.At(index).text.GetLength();
            return true;
        case CB_GETLBTEXTLEN:
            result = c->list.IsValid(index) ? c->list.At(index).text.GetLength() : CB_ERR;
            return true;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            // The index is the item before the first one searched. CB_SELECTSTRING matches by
            // prefix like CB_FINDSTRING and leaves the selection alone when nothing is found.
            int found = c->list.Find(index, reinterpret_cast<const char*>(lParam),
                                     message == CB_FINDSTRINGEXACT);
            if (message == CB_SELECTSTRING && found >= 0) {
                Select(c, found);
            }
            result = found >= 0 ? found : CB_ERR;
            return true;
        }
        case CB_GETITEMDATA:
            // Stored data of -1 cannot be told from CB_ERR; a sender that keeps such values must
            // check the index itself.
            result = c->list.IsValid(index) ? static_cast<LRESULT>(c->list.At(index).data) : CB_ERR;
            return true;
        case CB_SETITEMDATA:
            if (!c->list.IsValid(index)) {
                result = CB_ERR;
                return true;
            }
            c->list.At(index).data = static_cast<UINT_PTR>(lParam);
            // The face of an owner-drawn box may depend on the data, so it is drawn again.
            c->update();
            result = TRUE;
            return true;
        case CB_GETITEMHEIGHT:
            // An empty list has no row to measure and its hint is not positive; the fallback is
            // the row height that MakeComboBox gives owner-drawn items.
            result = c->view()->sizeHintForRow(0) > 0 ? c->view()->sizeHintForRow(0)
                                                      : c->fontMetrics().height() + 2;
            return true;
        default:
            return false;
    }
}

}  // namespace

HWND MakeComboBox(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    const bool ownerDraw = (item.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    auto* combo =
        new ComboWidget(WidgetOf(dialog->GetSafeHwnd()), (item.style & CBS_SORT) != 0, ownerDraw);
    combo->setFont(FontOf(dialog));
    // The template's height is that of the open list; the closed box is one line.
    int closedHeight = combo->fontMetrics().height() + 10;
    combo->setGeometry(rect.x(), rect.y(), rect.width(), closedHeight);
    // The rows that fit below the closed box. With a font height of 16 and a template height of
    // 120, the box takes 26 and each row 18, so (120 - 26) / 18 gives 5. A template no taller than
    // the closed box still shows one row.
    combo->setMaxVisibleItems(std::max(
        1, (rect.height() - closedHeight) / std::max(1, combo->fontMetrics().height() + 2)));
    combo->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (ownerDraw) {
        // The item height is the platform's default for the font; no measuring.
        combo->setItemDelegate(new OwnerDrawDelegate(combo, combo->fontMetrics().height() + 2));
    }
    QPointer<ComboWidget> guard(combo);
    NativeProc proc = [guard](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard) {
            return false;
        }
        if (message == WM_GETDLGCODE) {
            // Claims the arrow and character keys, which the list uses to change its selection.
            result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return true;
        }
        if (AnswerListMessage(guard, message, wParam, lParam, result)) {
            return true;
        }
        // A drop-down list's window text is its selected item's.
        return AnswerTextMessage(
            message, wParam, lParam, result, [&] { return guard->currentText(); },
            [&](const QString& t) {
                // The match is exact and case-sensitive. A text that is not in the list leaves the
                // selection as it was.
                int i = guard->findText(t);
                if (i >= 0) {
                    Select(guard, i);
                }
            });
    };
    HWND hwnd = CreateControlWindow(combo, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    combo->hwnd = hwnd;
    // The activated signal comes from the user's picks only, even when the same item is picked
    // again, so CB_SETCURSEL sends no notification.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [hwnd](int) {
        NotifyParent(hwnd, CBN_SELCHANGE);
        NotifyParent(hwnd, CBN_SELENDOK);
    });
    return hwnd;
}

}  // namespace platform_qt
