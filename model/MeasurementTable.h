#pragma once
// CMeasurementTable: the rows of the measurement list of one image, one per
// distance line in ascending id order, and a total row, as the texts the
// list shows, copies and saves. It follows the record: Refresh takes again
// only the rows whose lines changed, or every row when the display settings
// or the resolution did. A row's texts are made when it is first read: a
// list of thousands of lines shows a screenful of them.

#include <memory>
#include <vector>

#include "model/ImageRecord.h"
#include "model/ResolutionSource.h"
#include "platform/String.h"

class CMeasurementTable {
public:
    enum Column {
        COLUMN_ID,
        COLUMN_X1,  // end points, image pixels from the top-left corner
        COLUMN_Y1,
        COLUMN_X2,
        COLUMN_Y2,
        COLUMN_LENGTH,       // the label text of the length
        COLUMN_UNCERTAINTY,  // the ± from picking, formatted as the length
        COLUMN_SOURCE,       // where the resolution comes from
        COLUMN_COUNT,
    };

    struct Row {
        int m_nId = 0;
        bool m_bSelected = false;
        // The line as formatted: end points in image pixels, lengths in millimetres.
        C2DVector m_a, m_b;
        double m_dLength = 0.0;
        double m_dUncertainty = 0.0;
        CString m_cells[COLUMN_COUNT];
        bool m_bFormatted = false;  // m_cells hold the values above
    };

    // The id cell of the total row.
    static constexpr const char* kTotalLabel = "合計";

    CMeasurementTable() = default;
    CMeasurementTable(const CMeasurementTable&) = delete;
    CMeasurementTable& operator=(const CMeasurementTable&) = delete;

    // Brings the rows in line with the record's lines, selection and display
    // settings; true when anything shown changed. GetChangedIds then lists
    // the ids whose rows were added, removed or changed (a change of the
    // selection alone included), unless WasRebuilt says every row was made anew.
    bool Refresh(const CImageRecord& record);
    bool WasRebuilt() const { return m_bRebuilt; }
    const std::vector<int>& GetChangedIds() const { return m_changedIds; }

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // index from 0 to GetRowCount() - 1, in ascending id order; its texts
    // are made on this first read after a change.
    const Row& GetRow(int index) const;
    // The index of the row of id; -1 when there is none.
    int FindRow(int id) const;
    // Sums of the lengths and of the ±; no end points.
    const Row& GetTotalRow() const { return m_total; }
    const std::vector<CString>& GetHeader() const { return m_header; }
    // kAssumedResolutionNotice while the image's file states no resolution.
    CString GetNotice() const;

    // Tab-separated rows, each ended by LF: those of ids (in id order), or
    // every row and the total row when ids is empty. No header: a
    // spreadsheet pastes it into its cells.
    CString TsvText(const std::vector<int>& ids) const;
    // The UTF-8 bytes of a CSV file: byte-order mark, header, every row and
    // the total row, each ended by CR LF.
    CString CsvText() const;

private:
    // What every row's text depends on besides its line.
    struct Display {
        int m_nDecimals = -1;
        double m_dUnitFactor = 0.0, m_dScale = 0.0;
        bool m_bUnitIsPixel = false, m_bShowUnit = false;
        CString m_strUnit;
        ResolutionSource m_source = ResolutionSource::Assumed;
        double m_dDpiX = 0.0, m_dDpiY = 0.0;
        bool operator==(const Display& o) const;
    };
    static Display DisplayOf(const CImageRecord& record);

    void Rebuild(const CImageRecord& record);
    bool Merge(const CMeasurementSet& set);
    // True when the row changed, its selection included.
    bool Follow(Row& row, const CDistanceLine& line, const CMeasurementSet& set) const;
    std::unique_ptr<Row> MakeRow(const CDistanceLine& line, const CMeasurementSet& set) const;
    void FormatRow(Row& row) const;
    void UpdateTotal(const CMeasurementSet& set);
    void MakeHeader(const CImageRecord& record);

    bool m_bBuilt = false;
    Display m_display;
    // No lines: the display settings of the record's set, which format the lengths.
    CMeasurementSet m_format;
    CString m_strSource;  // the source cell of every row
    std::vector<std::unique_ptr<Row>> m_rows;
    Row m_total;
    std::vector<CString> m_header;
    bool m_bRebuilt = false;
    std::vector<int> m_changedIds;
};
