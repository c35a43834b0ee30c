/*
 * Keeps a list of formatted rows in step with the lines of an image record and turns it into texts
 * for copying and saving. Refresh is the entry point: it compares the display settings with those
 * of the last call and either builds all rows anew or merges the changed lines into the rows it
 * has. Rows carry raw numbers first, and GetRow fills in their texts on demand from the settings
 * held in m_format. The total and the header are formatted at once. Lookup, merging and the
 * exports rely on rows ascending by id.
 */
#include "model/MeasurementTable.h"

#include <algorithm>
#include <charconv>

#include "model/Units.h"

namespace {

constexpr const char kUtf8Mark[] = "\xEF\xBB\xBF";

// End points in image pixels: picked through the zoom, they carry fractions.
// to_chars writes what "%.2f" writes in the C locale, several times faster,
// which a table of many thousand rows feels.
CString PixelText(double value) {
    // Room for 32 characters: a sign, 28 digits, the point and two decimals. A larger value makes
    // to_chars report an error, and the slower formatting takes over.
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (written.ec != std::errc())
        return CString::Formatted("%.2f", value);  // beyond 28 digits
    // to_chars writes no terminating zero, so the length has to be passed.
    return CString(text, static_cast<int>(written.ptr - text));
}

CString IdText(int id) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room and its error code needs no test.
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, id);
    return CString(text, static_cast<int>(written.ptr - text));
}

void EndPoints(const CDistanceLine& line, C2DVector& a, C2DVector& b) {
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate first, second;
    segment.GetEndPoints(first, second);
    a = C2DVector(first.x, first.y);
    b = C2DVector(second.x, second.y);
}

// Exact comparison on purpose of detecting change: a move too small to alter the two decimals
// shown still counts, since the length may differ.
bool SamePoint(const C2DVector& p, const C2DVector& q) {
    return p.x == q.x && p.y == q.y;
}

// No cell holds a separator, a quote or a line break (numbers, unit names
// and fixed texts), so no field needs quoting in either form.
template <typename Cells>
CString JoinCells(const Cells& cells, const char* separator) {
    // Empty cells keep their separators, so columns stay aligned: the total row has five
    // separators between its label and its length, around the four empty end point cells.
    CString line;
    bool first = true;
    for (const CString& cell : cells) {
        if (!first)
            line += separator;
        line += cell;
        first = false;
    }
    return line;
}

}  // namespace

bool CMeasurementTable::Display::operator==(const Display& o) const {
    return m_nDecimals == o.m_nDecimals && m_dUnitFactor == o.m_dUnitFactor &&
           m_dScale == o.m_dScale && m_bUnitIsPixel == o.m_bUnitIsPixel &&
           m_bShowUnit == o.m_bShowUnit && m_strUnit == o.m_strUnit && m_source == o.m_source &&
           m_dDpiX == o.m_dDpiX && m_dDpiY == o.m_dDpiY;
}

CMeasurementTable::Display CMeasurementTable::DisplayOf(const CImageRecord& record) {
    const CMeasurementSet& set = record.GetMeasurementSet();
    Display d;
    d.m_nDecimals = set.GetDecimals();
    d.m_dUnitFactor = set.GetUnitFactor();
    d.m_dScale = set.GetScale();
    d.m_bUnitIsPixel = set.IsUnitPixel();
    d.m_bShowUnit = set.GetShowUnit();
    d.m_strUnit = set.GetUnitLabel();
    d.m_source = record.GetResolutionSource();
    // The resolution belongs here because each row's ± is computed from it; a new resolution must
    // rebuild rows whose end points did not move.
    d.m_dDpiX = set.GetRealDpiX();
    d.m_dDpiY = set.GetRealDpiY();
    return d;
}

bool CMeasurementTable::Refresh(const CImageRecord& record) {
    // Cleared before the choice below, so after a rebuild the list is empty and WasRebuilt has to
    // be asked first.
    m_changedIds.clear();
    const Display display = DisplayOf(record);
    if (!m_bBuilt || !(display == m_display)) {
        m_display = display;
        Rebuild(record);
        return true;
    }
    m_bRebuilt = false;
    if (!Merge(record.GetMeasurementSet()))
        return false;
    UpdateTotal(record.GetMeasurementSet());
    return true;
}

void CMeasurementTable::Rebuild(const CImageRecord& record) {
    const CMeasurementSet& set = record.GetMeasurementSet();
    m_bBuilt = true;
    m_bRebuilt = true;
    // Every setting FormatLength reads is part of the display: a change rebuilds.
    m_format.SetDecimals(set.GetDecimals());
    m_format.SetScale(set.GetScale());
    m_format.SetUnitFields(set.GetUnitFactor(), set.GetUnitLabel(), set.IsUnitPixel());
    m_format.SetShowUnit(set.GetShowUnit());
    // Set before UpdateTotal, which copies it into the total row. The new rows pick it up later,
    // in FormatRow.
    m_strSource = ResolutionSourceText(record.GetResolutionSource());
    m_rows.clear();
    m_rows.reserve(set.GetLines().size());
    for (const auto& entry : set.GetLines())
        m_rows.push_back(MakeRow(entry.second, set));
    UpdateTotal(set);
    MakeHeader(record);
}

// Both sequences ascend by id: one pass finds the rows to keep, to make and
// to drop. Rows move by pointer, so a change costs little whatever the count.
bool CMeasurementTable::Merge(const CMeasurementSet& set) {
    std::vector<std::unique_ptr<Row>> merged;
    merged.reserve(set.GetLines().size());
    auto old = m_rows.begin();
    for (const auto& [id, line] : set.GetLines()) {
        for (; old != m_rows.end() && (*old)->m_nId < id; ++old)
            m_changedIds.push_back((*old)->m_nId);
        if (old != m_rows.end() && (*old)->m_nId == id) {
            if (Follow(**old, line, set))
                m_changedIds.push_back(id);
            // Leaves a null pointer behind in m_rows. The pass never looks back at it, and the
            // swap below replaces the whole vector.
            merged.push_back(std::move(*old++));
        } else {
            merged.push_back(MakeRow(line, set));
            m_changedIds.push_back(id);
        }
    }
    // Rows left over have ids above the last line's, so their lines are gone.
    for (; old != m_rows.end(); ++old)
        m_changedIds.push_back((*old)->m_nId);
    m_rows.swap(merged);
    return !m_changedIds.empty();
}

bool CMeasurementTable::Follow(Row& row, const CDistanceLine& line,
                               const CMeasurementSet& set) const {
    C2DVector a, b;
    EndPoints(line, a, b);
    // Compared before the row takes the new state, or the change would be lost.
    const bool selectionChanged = row.m_bSelected != line.IsSelected();
    row.m_bSelected = line.IsSelected();
    // No cell shows the selection, so a change of it alone keeps the texts. The ± needs no test of
    // its own: it follows from the end points and the resolution, and a new resolution rebuilds.
    if (SamePoint(a, row.m_a) && SamePoint(b, row.m_b) && line.GetLength() == row.m_dLength)
        return selectionChanged;
    row.m_a = a;
    row.m_b = b;
    row.m_dLength = line.GetLength();
    row.m_dUncertainty = set.UncertaintyMillimetres(line);
    row.m_bFormatted = false;
    return true;
}

std::unique_ptr<CMeasurementTable::Row> CMeasurementTable::MakeRow(
    const CDistanceLine& line, const CMeasurementSet& set) const {
    auto row = std::make_unique<Row>();
    row->m_nId = line.GetId();
    row->m_bSelected = line.IsSelected();
    EndPoints(line, row->m_a, row->m_b);
    row->m_dLength = line.GetLength();
    row->m_dUncertainty = set.UncertaintyMillimetres(line);
    return row;
}

const CMeasurementTable::Row& CMeasurementTable::GetRow(int index) const {
    // The pointer's target stays writable in a const method, which lets the texts be made on
    // reading. The index is not checked.
    Row& row = *m_rows[static_cast<size_t>(index)];
    if (!row.m_bFormatted)
        FormatRow(row);
    return row;
}

void CMeasurementTable::FormatRow(Row& row) const {
    // Uses the settings copied at the last rebuild, not the record's present ones, so a row first
    // read long after a Refresh still agrees with the header and the other rows.
    const CMeasurementSet& set = m_format;
    row.m_bFormatted = true;
    row.m_cells[COLUMN_ID] = IdText(row.m_nId);
    row.m_cells[COLUMN_X1] = PixelText(row.m_a.x);
    row.m_cells[COLUMN_Y1] = PixelText(row.m_a.y);
    row.m_cells[COLUMN_X2] = PixelText(row.m_b.x);
    row.m_cells[COLUMN_Y2] = PixelText(row.m_b.y);
    row.m_cells[COLUMN_LENGTH] = set.FormatLength(row.m_dLength);
    row.m_cells[COLUMN_UNCERTAINTY] = set.FormatLength(row.m_dUncertainty);
    row.m_cells[COLUMN_SOURCE] = m_strSource;
}

// The ± of a sum is the sum of the ±: every end may be off in the same direction.
void CMeasurementTable::UpdateTotal(const CMeasurementSet& set) {
    // Summed afresh on each change rather than adjusted by differences, so rounding errors do not
    // pile up over many edits.
    m_total = Row();
    for (const auto& row : m_rows) {
        m_total.m_dLength += row->m_dLength;
        m_total.m_dUncertainty += row->m_dUncertainty;
    }
    m_total.m_cells[COLUMN_ID] = kTotalLabel;
    m_total.m_cells[COLUMN_LENGTH] = set.FormatLength(m_total.m_dLength);
    m_total.m_cells[COLUMN_UNCERTAINTY] = set.FormatLength(m_total.m_dUncertainty);
    m_total.m_cells[COLUMN_SOURCE] = m_strSource;
}

// The unit, and the scale where it applies, head the two length columns.
void CMeasurementTable::MakeHeader(const CImageRecord& record) {
    CString unit = UnitName(record.GetUnit());
    // A scale of 50 with a unit named mm gives "長さ（mm、1:50）". The separator is the full-width "、",
    // which does not split the CSV field as an ASCII comma would.
    if (record.GetUnit() != UNIT_PIXEL && record.GetScale() != 1)
        unit += CString::Formatted("、1:%d", record.GetScale());
    // The order has to match the Column enumeration, since the cells are written in that order.
    m_header = {
        "ID",    "始点X", "始点Y", "終点X", "終点Y", "長さ（" + unit + "）", "±（" + unit + "）",
        "解像度"};
}

int CMeasurementTable::FindRow(int id) const {
    // Finds the first row whose id is not below the wanted one. With rows 2, 5, 9, id 5 gives
    // index 1; id 6 lands on row 9 and id 10 on the end, and both give -1.
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                               [](const auto& row, int key) { return row->m_nId < key; });
    if (it == m_rows.end() || (*it)->m_nId != id)
        return -1;
    return static_cast<int>(it - m_rows.begin());
}

CString CMeasurementTable::GetNotice() const {
    // Answers from the settings of the last Refresh, not from the record as it is now.
    return m_display.m_source == ResolutionSource::Assumed ? CString(kAssumedResolutionNotice)
                                                           : CString();
}

CString CMeasurementTable::TsvText(const std::vector<int>& ids) const {
    CString text;
    if (ids.empty()) {
        for (int i = 0; i < GetRowCount(); ++i)
            text += JoinCells(GetRow(i).m_cells, "\t") + "\n";
        return text + JoinCells(m_total.m_cells, "\t") + "\n";
    }
    // A sorted copy without duplicates: ids 7, 3, 7 give row 3, then row 7. Ids without a row are
    // skipped, so a list of unknown ids gives an empty text, not the whole table.
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int id : sorted) {
        const int index = FindRow(id);
        if (index >= 0)
            text += JoinCells(GetRow(index).m_cells, "\t") + "\n";
    }
    return text;
}

CString CMeasurementTable::CsvText() const {
    CString text = kUtf8Mark;
    text += JoinCells(m_header, ",") + "\r\n";
    for (int i = 0; i < GetRowCount(); ++i)
        text += JoinCells(GetRow(i).m_cells, ",") + "\r\n";
    return text + JoinCells(m_total.m_cells, ",") + "\r\n";
}
