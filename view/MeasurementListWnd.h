#pragma once
// CMeasurementListWnd: the measurement list of one image window, a modeless
// window with one row per distance line and a total row. Its rows are the
// model's (CMeasurementTable) and the list asks for the texts it shows, so
// that thousands of lines open and follow fast. The list and the image
// share one selection: a selection in either shows in the other. Delete
// removes the selected lines as one undoable step; コピー puts the selected
// rows (or all rows and the total) on the clipboard as tab-separated text;
// CSVで保存... writes the whole list as a UTF-8 CSV file. The image window
// owns the list, keeps it in step at each rendering and deletes it with
// itself.

#include <vector>

#include "model/MeasurementTable.h"
#include "platform/ListCtrl.h"
#include "res/Resource.h"
#include "view/ImageWndDialog.h"

class CMeasurementListWnd : public CImageWndDialog {
public:
    static constexpr UINT kTemplateId = res::IDD_MEASUREMENT_LIST;

    explicit CMeasurementListWnd(CImageWnd* pImageWnd);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;  // client pixels

    // Titles, fills and shows the list.
    void ShowList();
    // Brings the rows, the selection and the note in line with the image's
    // record; does nothing while the list is hidden.
    void Follow();

    void CopyRows();
    void SaveCsv();
    void DeleteSelectedLines();

    const CMeasurementTable& GetTable() const { return m_table; }
    CListCtrl& GetListCtrl() { return m_list; }
    // The ids of the rows selected in the list, in ascending order.
    std::vector<int> GetSelectedIds();

private:
    void OnListSelectionChanged();
    void ShowColumns();
    void ShowSelection();
    // The text of a cell: rows of lines, then the total row.
    CString CellText(int row, int column) const;

    CMeasurementTable m_table;
    CListCtrl m_list;
    std::vector<CString> m_shownHeader;
    int m_nShownRows = -1;
    // Set while the list's selection is given to the image, so that the
    // rendering that follows does not set it back.
    bool m_bSelecting = false;
};
