// Report lists of owner data: a QTableView over a model that holds only the
// row count and asks the list's cell source for each text it paints. Rows
// have one fixed height, so the view lays out any number of them at once.

#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QTableView>

#include "platform/ListCtrl.h"
#include "platform/qt/Controls.h"

namespace platform_qt {

namespace {

// Shows a table whose cell texts are fetched on demand and which is driven by window messages.
// MakeListView creates the widget and registers a procedure that hands list messages to
// AnswerListMessage, which changes or queries the model and the view. When the view paints, the
// model calls the cell source for the text. Selection changes made by the user travel back to the
// parent as LVN_SELECTIONCHANGED, while m_bSelecting mutes those that the messages cause.
class OwnerDataModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent is a cell, and cells have no children; returning 0 keeps the model a flat
        // table.
        return parent.isValid() ? 0 : m_nRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Qt also asks for fonts, colours and alignment through this method; only the display role
        // may reach the source, and without a source the cells stay blank.
        if (role != Qt::DisplayRole || !index.isValid() || !m_source)
            return QVariant();
        const CString cell = m_source(index.row(), index.column());
        return QString::fromUtf8(cell.GetString(), cell.GetLength());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            section >= static_cast<int>(m_headings.size()))
            return QVariant();
        return m_headings[static_cast<size_t>(section)];
    }

    int InsertColumn(int at, const QString& heading) {
        // An index out of range goes to the nearest end: with 3 headings, -1 becomes 0 and 9
        // becomes 3. The caller needs the returned index, since it may differ from the one it
        // asked for.
        at = std::clamp(at, 0, static_cast<int>(m_headings.size()));
        beginInsertColumns(QModelIndex(), at, at);
        m_headings.insert(m_headings.begin() + at, heading);
        endInsertColumns();
        return at;
    }
    bool SetHeading(int at, const QString& heading) {
        if (at < 0 || at >= static_cast<int>(m_headings.size()))
            return false;
        m_headings[static_cast<size_t>(at)] = heading;
        emit headerDataChanged(Qt::Horizontal, at, at);
        return true;
    }
    // Resets the model rather than inserting or removing rows, so the view drops its selection and
    // current row even if the count stays the same. A negative count becomes 0.
    void SetRowCount(int rows) {
        beginResetModel();
        m_nRows = std::max(0, rows);
        endResetModel();
    }
    void Redraw(int first, int last) {
        // With 100 rows, a request for -5 to 200 becomes 0 to 99. With no rows, last becomes -1
        // and nothing is emitted.
        first = std::max(first, 0);
        last = std::min(last, m_nRows - 1);
        if (first <= last && !m_headings.empty())
            emit dataChanged(index(first, 0), index(last, columnCount(QModelIndex()) - 1));
    }
    int Rows() const { return m_nRows; }
    CListCtrl::CellSource m_source;

private:
    int m_nRows = 0;
    std::vector<QString> m_headings;
};

class ListWidget : public QTableView {
public:
    // The model is both a member and a QObject child of this widget. Members are destroyed before
    // the base class deletes its children, and the model then leaves the child list, so it is not
    // deleted twice.
    explicit ListWidget(QWidget* parent) : QTableView(parent), model(this) {
        setModel(&model);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setShowGrid(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setStretchLastSection(true);
    }

    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QItemSelectionRange& range : selectionModel()->selection())
            for (int r = range.top(); r <= range.bottom(); ++r)
                rows.push_back(r);
        // Ranges come in the order they were selected and may share rows across columns, so the
        // list is sorted and duplicates are removed: 5-6 and 2-3 give 2, 3, 5, 6.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }

    // Runs of consecutive rows become one range each: selecting every row
    // of a long list costs one range, not one per row.
    void SelectRows(std::vector<int> rows) {
        std::sort(rows.begin(), rows.end());
        QItemSelection selection;
        const int lastColumn = std::max(0, model.columnCount(QModelIndex()) - 1);
        for (size_t i = 0; i < rows.size();) {
            size_t j = i;
            // The comparison with <= also takes duplicates into the run: 3, 4, 4, 5, 9 gives the
            // ranges 3-5 and 9-9.
            while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
                ++j;
            // The rows are sorted, so checking both ends covers the run. A run that leaves the
            // model is skipped whole: with 10 rows, 8-10 selects nothing.
            if (rows[i] >= 0 && rows[j] < model.Rows())
                selection.select(model.index(rows[i], 0), model.index(rows[j], lastColumn));
            i = j + 1;
        }
        // selectionChanged is emitted during the select call, so the flag must be up before it and
        // down only afterwards.
        m_bSelecting = true;
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        m_bSelecting = false;
    }

    OwnerDataModel model;
    bool m_bSelecting = false;
};

// Returns true when the message is a list message and result holds its answer; on false, result is
// untouched. Pointers in lParam are read or filled during the call and not kept.
bool AnswerListMessage(ListWidget* list, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) {
    // Going through the signed type keeps a negative index negative.
    const int n = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
        case LVM_INSERTCOLUMN: {
            const auto* column = reinterpret_cast<const ListColumn*>(lParam);
            if (!column) {
                result = -1;
                return true;
            }
            const int at = list->model.InsertColumn(n, ToQString(column->heading));
            // The width goes to the index the model really used, not to n, which may have been
            // clamped.
            list->setColumnWidth(at, column->width);
            result = at;
            return true;
        }
        case LVM_SETCOLUMN: {
            const auto* column = reinterpret_cast<const ListColumn*>(lParam);
            // A null column or an index out of range gives 0, and then no width is set. A width of
            // 0 or less changes the heading only.
            result = column && list->model.SetHeading(n, ToQString(column->heading));
            if (result && column->width > 0)
                list->setColumnWidth(n, column->width);
            return true;
        }
        case LVM_GETCOLUMNCOUNT:
            result = list->model.columnCount(QModelIndex());
            return true;
        case LVM_SETCELLSOURCE:
            // The source is copied, so the sender's object may go after the call; a null lParam
            // clears it.
            list->model.m_source =
                lParam ? *reinterpret_cast<const CListCtrl::CellSource*>(lParam) : nullptr;
            list->viewport()->update();
            result = TRUE;
            return true;
        case LVM_SETITEMCOUNT:
            // Mutes notifications while the reset clears the selection.
            list->m_bSelecting = true;
            list->model.SetRowCount(n);
            list->m_bSelecting = false;
            result = TRUE;
            return true;
        case LVM_GETITEMCOUNT:
            result = list->model.Rows();
            return true;
        case LVM_REDRAWITEMS:
            list->model.Redraw(n, static_cast<int>(lParam));
            result = TRUE;
            return true;
        case LVM_ENSUREVISIBLE:
            if (n >= 0 && n < list->model.Rows())
                list->scrollTo(list->model.index(n, 0));
            result = TRUE;
            return true;
        case LVM_GETSELECTEDROWS:
            if (lParam)
                *reinterpret_cast<std::vector<int>*>(lParam) = list->SelectedRows();
            result = TRUE;
            return true;
        case LVM_SETSELECTEDROWS:
            if (lParam)
                list->SelectRows(*reinterpret_cast<const std::vector<int>*>(lParam));
            result = TRUE;
            return true;
        default:
            return false;
    }
}

}  // namespace

HWND MakeListView(const DialogItemTemplate& item, CWnd* dialog, const QRect& rect) {
    auto* list = new ListWidget(WidgetOf(dialog->GetSafeHwnd()));
    list->setFont(FontOf(dialog));
    list->setGeometry(rect);
    // Without WS_TABSTOP the list can still take the focus by a click, but not by Tab.
    list->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // The procedure and the selection handler may be called after Qt has deleted the list; the
    // guard is null by then.
    QPointer<ListWidget> guard(list);
    NativeProc proc = [guard](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (!guard)
            return false;
        if (message == WM_GETDLGCODE) {
            // Claims the arrow keys for moving between rows, instead of moving the focus between
            // the dialog's controls.
            result = DLGC_WANTARROWS;
            return true;
        }
        return AnswerListMessage(guard, message, wParam, lParam, result);
    };
    HWND hwnd = CreateControlWindow(list, dialog, static_cast<UINT>(item.id), item.style,
                                    item.exStyle, proc);
    // Connected after the window is created because the handler needs hwnd. The connection is to
    // the current selection model, so setting another model on the view would silence the
    // notification.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [guard, hwnd](const QItemSelection&, const QItemSelection&) {
                         if (guard && !guard->m_bSelecting)
                             NotifyParent(hwnd, LVN_SELECTIONCHANGED);
                     });
    return hwnd;
}

}  // namespace platform_qt
