/*
 * Shows an image's measurements in a list that holds no texts itself but asks CellText for them,
 * which reads m_table. Follow carries changes from the image to the list: it refreshes the table,
 * then redraws as few rows as the change allows. In the other direction, a selection made in the
 * list is put into the record's measurement set and the image is rendered, with m_bSelecting set
 * so that a Follow during that rendering does not write the selection back. Deleting, undo and
 * redo are passed to the image window.
 */
#include "view/MeasurementListWnd.h"

#include <algorithm>

#include "platform/Clipboard.h"
#include "platform/DDX.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "view/ImageWnd.h"

namespace {

constexpr const char* kCaptionPrefix = "計測一覧---";
constexpr const char* kCsvFilter = "CSV(*.csv)|*.csv|";
constexpr const char* kCsvSaveFailed = "CSVファイルを保存できません。";

// Pixels: the id, four end-point coordinates, the two lengths, the source.
constexpr int kColumnWidths[CMeasurementTable::COLUMN_COUNT] = {44, 66, 66, 66, 66, 110, 96, 120};

// Above this many changed rows the whole list is drawn again, which costs
// the same as drawing what is visible.
constexpr size_t kRowsRedrawnOneByOne = 64;

bool IsDown(int virtualKey) {
    // GetKeyState sets the high bit of its short result while the key is down, which makes the
    // value negative.
    return GetKeyState(virtualKey) < 0;
}

}  // namespace

CMeasurementListWnd::CMeasurementListWnd(CImageWnd* pImageWnd)
    : CImageWndDialog(kTemplateId, pImageWnd) {
    MapCommand(res::IDC_MEASUREMENT_COPY, [this] { CopyRows(); });
    MapCommand(res::IDC_MEASUREMENT_SAVE_CSV, [this] { SaveCsv(); });
    MapNotify(res::IDC_MEASUREMENT_ROWS, LVN_SELECTIONCHANGED,
              [this] { OnListSelectionChanged(); });
}

void CMeasurementListWnd::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, res::IDC_MEASUREMENT_ROWS, m_list);
}

BOOL CMeasurementListWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetCellSource([this](int row, int column) { return CellText(row, column); });
    return TRUE;
}

void CMeasurementListWnd::ShowList() {
    if (CImageWnd* wnd = GetImageWnd())
        SetWindowText(kCaptionPrefix + wnd->GetTitle());
    // The window must be visible before Follow, which returns at once for a hidden one.
    ShowWindow(SW_SHOW);
    Follow();
}

// The total is the row after the last measurement: with three lines, rows 0 to 2 are lines, row 3
// is the total and row 4 is empty.
CString CMeasurementListWnd::CellText(int row, int column) const {
    if (column < 0 || column >= CMeasurementTable::COLUMN_COUNT || row < 0)
        return CString();
    if (row < m_table.GetRowCount())
        return m_table.GetRow(row).m_cells[column];
    return row == m_table.GetRowCount() ? m_table.GetTotalRow().m_cells[column] : CString();
}

void CMeasurementListWnd::Follow() {
    CImageWnd* wnd = GetImageWnd();
    const CImageRecord* record = wnd ? wnd->GetRecord() : nullptr;
    if (!record || !GetSafeHwnd() || !IsWindowVisible())
        return;
    // With nothing changed there is nothing to draw, unless m_nShownRows is negative, which forces
    // the list to be filled.
    if (!m_table.Refresh(*record) && m_nShownRows >= 0)
        return;
    ShowColumns();
    SetDlgItemText(res::IDC_MEASUREMENT_NOTICE, m_table.GetNotice());
    const int rows = m_table.GetRowCount() + 1;  // and the total row
    const std::vector<int>& changed = m_table.GetChangedIds();
    // A rebuilt table or another row count invalidates the positions, so the list gets its count
    // anew; otherwise rows keep their places and redrawing is enough.
    if (m_table.WasRebuilt() || rows != m_nShownRows) {
        m_list.SetItemCount(rows);
        m_nShownRows = rows;
    } else if (changed.size() > kRowsRedrawnOneByOne) {
        m_list.RedrawItems(0, rows - 1);
    } else {
        for (int id : changed) {
            const int index = m_table.FindRow(id);
            // A changed id may have no row, and is then skipped.
            if (index >= 0)
                m_list.RedrawItems(index, index);
        }
        // The total can change with any line, so it is redrawn along with them.
        m_list.RedrawItems(rows - 1, rows - 1);
    }
    if (!m_bSelecting)
        ShowSelection();
}

// The headings name the unit and the scale, which the settings may change.
void CMeasurementListWnd::ShowColumns() {
    const std::vector<CString>& header = m_table.GetHeader();
    if (header == m_shownHeader)
        return;
    // If the columns exist, only their headings are replaced. The width index stops at 7, the last
    // entry of kColumnWidths, however many headings there are.
    const bool made = m_list.GetColumnCount() == static_cast<int>(header.size());
    for (size_t i = 0; i < header.size(); ++i) {
        const int column = static_cast<int>(i);
        if (made)
            m_list.SetColumnHeading(column, header[i]);
        else
            m_list.InsertColumn(column, header[i], kColumnWidths[std::min<size_t>(i, 7)]);
    }
    m_shownHeader = header;
}

void CMeasurementListWnd::ShowSelection() {
    std::vector<int> rows;
    for (int i = 0; i < m_table.GetRowCount(); ++i)
        if (m_table.GetRow(i).m_bSelected)
            rows.push_back(i);
    m_list.SetSelectedRows(rows);
}

std::vector<int> CMeasurementListWnd::GetSelectedIds() {
    std::vector<int> ids;
    for (int row : m_list.GetSelectedRows())
        if (row < m_table.GetRowCount())
            ids.push_back(m_table.GetRow(row).m_nId);
    return ids;
}

// Selection is no edit of the project: the image only renders it.
void CMeasurementListWnd::OnListSelectionChanged() {
    CImageWnd* wnd = GetImageWnd();
    CImageRecord* record = wnd ? wnd->GetRecord() : nullptr;
    if (!record)
        return;
    CMeasurementSet& set = record->GetMeasurementSet();
    // Cleared first, so that the list's selection replaces the earlier one instead of adding to
    // it.
    set.ClearSelection();
    set.SelectLines(GetSelectedIds());
    m_bSelecting = true;
    wnd->Render();
    m_bSelecting = false;
}

BOOL CMeasurementListWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const UINT vk = static_cast<UINT>(pMsg->wParam);
        // Alt is excluded because AltGr reports Ctrl and Alt together, and typing with it must not
        // trigger a shortcut.
        const bool ctrl = IsDown(VK_CONTROL) && !IsDown(VK_MENU);
        if (vk == VK_DELETE) {
            DeleteSelectedLines();
            return TRUE;
        }
        if (ctrl && vk == 'C') {
            CopyRows();
            return TRUE;
        }
        CImageWnd* wnd = GetImageWnd();
        if (ctrl && wnd && (vk == 'Z' || vk == 'Y')) {
            // Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+Z alone undoes. Returning TRUE keeps the key from
            // the list as well.
            vk == 'Y' || IsDown(VK_SHIFT) ? wnd->Redo() : wnd->Undo();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMeasurementListWnd::DeleteSelectedLines() {
    if (CImageWnd* wnd = GetImageWnd())
        wnd->DeleteSelectedLines();
}

// The selected rows; with none, every row and the total.
void CMeasurementListWnd::CopyRows() {
    // Selecting just the total row gives no ids, so it copies the same as no selection.
    SetClipboardText(m_table.TsvText(GetSelectedIds()));
}

void CMeasurementListWnd::SaveCsv() {
    CFileDialog dialog(FALSE, "csv", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kCsvFilter,
                       this);
    if (dialog.DoModal() != IDOK)
        return;
    const COutcome written = WriteFileAtomically(dialog.GetPathName(), m_table.CsvText().str());
    if (!written)
        AfxMessageBox(kCsvSaveFailed, MB_OK);
}

// The list takes every pixel the window gains; the buttons stay at the bottom.
void CMeasurementListWnd::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // Sizes can arrive before OnInitDialog has bound the list.
    if (!m_list.GetSafeHwnd())
        return;
    // Dialog units: the margin, the list's top, and the buttons' top from the bottom.
    RECT units{7, 19, 0, 21};
    // Converts to pixels for the dialog's font. If that doubles the units, a 500 × 400 client area
    // gives the list left 14, top 38, width 472 and height 400 - 38 - 42 - 2 = 318. It ends at
    // 356, and the buttons start at 400 - 42 + 4 = 362.
    MapDialogRect(units);
    const int margin = units.left;
    m_list.MoveWindow(margin, units.top, std::max(0, cx - 2 * margin),
                      std::max(0, cy - units.top - units.bottom - 2));
    const int buttonTop = cy - units.bottom + 4;
    for (int id : {res::IDC_MEASUREMENT_COPY, res::IDC_MEASUREMENT_SAVE_CSV}) {
        CWnd* button = GetDlgItem(id);
        if (!button)
            continue;
        CRect rect;
        // The rectangle comes in screen pixels and MoveWindow needs client pixels. The left edge
        // and the size are kept; only the top changes.
        button->GetWindowRect(rect);
        ScreenToClient(rect);
        button->MoveWindow(rect.left, buttonTop, rect.Width(), rect.Height());
    }
}
