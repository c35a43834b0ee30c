/*
 * Turns each CListCtrl call into one LVM_ message to the control's window, with plain numbers
 * packed into WPARAM and LPARAM. Columns, the cell source and row lists travel as addresses, some
 * of them of locals, which hold only until SendMessage returns.
 */
#include "platform/ListCtrl.h"

int CListCtrl::InsertColumn(int nCol, const char* heading, int width) {
    const ListColumn column{heading ? heading : "", width};
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol),
                                        reinterpret_cast<LPARAM>(&column)));
}

BOOL CListCtrl::SetColumnHeading(int nCol, const char* heading) {
    // A null heading becomes an empty one; the width goes along as 0, whatever the column's
    // present width.
    const ListColumn column{heading ? heading : "", 0};
    return static_cast<BOOL>(
        SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::GetColumnCount() {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNCOUNT));
}

void CListCtrl::SetCellSource(const CellSource& source) {
    SendMessage(LVM_SETCELLSOURCE, 0, reinterpret_cast<LPARAM>(&source));
}

BOOL CListCtrl::SetItemCount(int count) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count)));
}

int CListCtrl::GetItemCount() {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

void CListCtrl::RedrawItems(int first, int last) {
    SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

void CListCtrl::EnsureVisible(int row) {
    SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row));
}

std::vector<int> CListCtrl::GetSelectedRows() {
    std::vector<int> rows;
    // The receiver fills rows through the pointer; if nothing answers, the result is empty.
    SendMessage(LVM_GETSELECTEDROWS, 0, reinterpret_cast<LPARAM>(&rows));
    return rows;
}

void CListCtrl::SetSelectedRows(const std::vector<int>& rows) {
    SendMessage(LVM_SETSELECTEDROWS, 0, reinterpret_cast<LPARAM>(&rows));
}
