#pragma once
// CListCtrl: a report list of owner data (LVS_OWNERDATA). The list keeps
// only its row count and selection and asks a cell source for each text it
// shows, so that a list of many thousand rows opens and follows a change as
// fast as one of a few. A selection the user changes reaches the parent as
// WM_COMMAND with LVN_SELECTIONCHANGED; one set here does not.

#include <functional>
#include <vector>

#include "platform/ControlMessages.h"
#include "platform/String.h"
#include "platform/Wnd.h"

// A column heading and its width in pixels, for LVM_INSERTCOLUMN.
struct ListColumn {
    const char* heading = "";
    int width = 0;
};

class CListCtrl : public CWnd {
public:
    // The text of a cell: row from 0 to the item count - 1, column from 0.
    using CellSource = std::function<CString(int row, int column)>;

    // The new column's index; -1 on failure.
    int InsertColumn(int nCol, const char* heading, int width);
    // Renames column nCol; FALSE for a column the list does not have.
    BOOL SetColumnHeading(int nCol, const char* heading);
    int GetColumnCount();
    void SetCellSource(const CellSource& source);
    // The number of rows; the selection is cleared.
    BOOL SetItemCount(int count);
    int GetItemCount();
    // Rows first to last (inclusive) show their cells anew.
    void RedrawItems(int first, int last);
    void EnsureVisible(int row);
    // In ascending order.
    std::vector<int> GetSelectedRows();
    // Exactly these rows become selected; the parent is not told.
    void SetSelectedRows(const std::vector<int>& rows);
};
