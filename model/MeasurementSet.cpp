#include "model/MeasurementSet.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/Truncation.h"
#include "model/Units.h"

namespace {

constexpr int kMaxPoints = 2;
constexpr int kLabelModeHidden = 2;
constexpr double kMillimetresPerInch = 25.4;

}  // namespace

CMeasurementSet::CMeasurementSet() {
    Reset();
}

void CMeasurementSet::Reset() {
    ClearResolution();
    m_lines.clear();
    m_selection.clear();
    m_dHitTolerance = 10.0;
    m_points.clear();
    m_dPendingLength = -1.0;
    m_nNextId = 1;
    m_dUnitFactor = 1.0;
    m_dScale = 1.0;
    m_bUnitIsPixel = false;
    m_nLabelMode = 0;
}

bool CMeasurementSet::SetResolution(int dpiX, int dpiY) {
    if (dpiX < 1 || dpiY < 1)
        return false;
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    m_dDpiX = dpiX;
    m_dDpiY = dpiY;
    return true;
}

bool CMeasurementSet::SetRealResolution(double dpiX, double dpiY) {
    if (!(dpiX > 0.0) || !(dpiY > 0.0) || !std::isfinite(dpiX) || !std::isfinite(dpiY))
        return false;
    m_dDpiX = dpiX;
    m_dDpiY = dpiY;
    m_nDpiX = TruncateToInt(dpiX);
    m_nDpiY = TruncateToInt(dpiY);
    return true;
}

void CMeasurementSet::ClearResolution() {
    m_nDpiX = m_nDpiY = -1;
    m_dDpiX = m_dDpiY = -1.0;
}

bool CMeasurementSet::AddPoint(const C2DVector& point) {
    if (GetPointCount() >= kMaxPoints)
        return false;
    m_points.emplace_back(point.x, point.y, COORDINATE_SYSTEM_DEFAULT);
    UpdatePendingLength();
    return true;
}

bool CMeasurementSet::RemoveLastPoint() {
    if (m_points.empty())
        return false;
    m_points.pop_back();
    UpdatePendingLength();
    return true;
}

void CMeasurementSet::ClearPoints() {
    m_points.clear();
    UpdatePendingLength();
}

bool CMeasurementSet::GetPoint(int i, C2DVector& point) const {
    if (i < 0 || i >= GetPointCount())
        return false;
    point.x = m_points[static_cast<size_t>(i)].x;
    point.y = m_points[static_cast<size_t>(i)].y;
    return true;
}

bool CMeasurementSet::UpdatePendingLength() {
    if (GetPointCount() == kMaxPoints && HasResolution()) {
        m_dPendingLength = MeasureMillimetres(m_points[0], m_points[1]);
        return true;
    }
    m_dPendingLength = -1.0;
    return false;
}

// a and b in image pixels; result in millimetres. Without a calibration the
// real resolutions are the integers, so lengths are exactly those of a set
// that measures with integers.
double CMeasurementSet::MeasureMillimetres(const C2DVector& a, const C2DVector& b) const {
    double dx = (b.x - a.x) / m_dDpiX * kMillimetresPerInch;
    double dy = (b.y - a.y) / m_dDpiY * kMillimetresPerInch;
    return std::sqrt(dx * dx + dy * dy);
}

// Moving an end by one image pixel along the line changes the length by the
// length of one pixel in that direction, length ÷ pixels, whatever the two
// resolutions; so the stored length is converted as its own label is.
double CMeasurementSet::UncertaintyMillimetres(const CDistanceLine& line) const {
    constexpr double kPickedPixels = 2.0;  // one at each end
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    const double pixels = (b - a).GetNorm();
    if (pixels > 0.0 && length >= 0.0)
        return kPickedPixels * length / pixels;
    return HasResolution() ? kPickedPixels / m_dDpiX * kMillimetresPerInch : 0.0;
}

// A line whose length is negative was never measured (a project record
// without a usable length keeps the defaults): it has no end points to
// measure from, and keeps its length.
bool CMeasurementSet::RemeasureLines() {
    if (!HasResolution())
        return false;
    for (auto& entry : m_lines) {
        C2DLineSegment segment;
        double length = 0.0;
        entry.second.GetSegment(segment, length);
        if (length < 0.0)
            continue;
        C2DCoordinate a, b;
        segment.GetEndPoints(a, b);
        entry.second.SetSegment(segment, MeasureMillimetres(a, b));
    }
    return true;
}

std::vector<double> CMeasurementSet::GetLengths() const {
    std::vector<double> lengths;
    lengths.reserve(m_lines.size());
    for (const auto& entry : m_lines)
        lengths.push_back(entry.second.GetLength());
    return lengths;
}

bool CMeasurementSet::SetLengths(const std::vector<double>& lengths) {
    if (lengths.size() != m_lines.size())
        return false;
    auto length = lengths.begin();
    for (auto& entry : m_lines) {
        C2DLineSegment segment;
        double old = 0.0;
        entry.second.GetSegment(segment, old);
        entry.second.SetSegment(segment, *length++);
    }
    return true;
}

bool CMeasurementSet::CommitPendingLine() {
    if (!(m_dPendingLength > 0.0) || m_nNextId == INT_MAX)
        return false;
    CDistanceLine line;
    line.SetId(m_nNextId);
    line.SetSegment(C2DLineSegment(m_points[0], m_points[1]), m_dPendingLength);
    m_lines[m_nNextId] = line;
    ++m_nNextId;
    ClearPoints();
    return true;
}

// A line whose own id differs from its key is refused: hit tests report the
// line's id and selection looks lines up by key, so the two must agree. The
// largest int is refused too, as no next id would be left after it.
bool CMeasurementSet::AddLine(int id, const CDistanceLine& line) {
    if (id < 1 || id == INT_MAX || line.GetId() != id)
        return false;
    if (id >= m_nNextId)
        m_nNextId = id + 1;
    m_lines[id] = line;
    SyncSelectionEntry(id, line.IsSelected());
    return true;
}

// Keeps m_selection listing exactly the selected lines after a line is replaced.
void CMeasurementSet::SyncSelectionEntry(int id, bool selected) {
    auto listed = std::find(m_selection.begin(), m_selection.end(), id);
    bool isListed = listed != m_selection.end();
    if (selected && !isListed)
        m_selection.push_back(id);
    if (!selected && isListed)
        m_selection.erase(listed);
}

bool CMeasurementSet::HitTestLines(const C2DVector& point, double zoom,
                                   std::vector<int>& ids) const {
    if (!(zoom > 0.0) || m_nLabelMode == kLabelModeHidden)
        return false;
    double tolerance = m_dHitTolerance / zoom;  // screen pixels in image pixels
    bool hit = false;
    for (const auto& entry : m_lines) {
        if (!entry.second.HitTest(point, tolerance))
            continue;
        ids.push_back(entry.second.GetId());
        hit = true;
    }
    return hit;
}

bool CMeasurementSet::SelectLine(int id) {
    auto it = m_lines.find(id);
    if (it == m_lines.end() || !it->second.SetSelected(true))
        return false;
    m_selection.push_back(id);
    return true;
}

bool CMeasurementSet::SelectLines(const std::vector<int>& ids) {
    bool changed = false;
    for (int id : ids)
        changed |= SelectLine(id);
    return changed;
}

bool CMeasurementSet::ToggleLine(int id) {
    auto it = m_lines.find(id);
    if (it == m_lines.end())
        return false;
    if (!it->second.IsSelected())
        return SelectLine(id);
    auto listed = std::find(m_selection.begin(), m_selection.end(), id);
    if (listed == m_selection.end())
        return false;
    it->second.SetSelected(false);
    m_selection.erase(listed);
    return true;
}

bool CMeasurementSet::ToggleLines(const std::vector<int>& ids) {
    bool changed = false;
    for (int id : ids)
        changed |= ToggleLine(id);
    return changed;
}

bool CMeasurementSet::ClearSelection() {
    bool changed = false;
    for (int id : m_selection) {
        auto it = m_lines.find(id);
        if (it != m_lines.end())
            changed |= it->second.SetSelected(false);
    }
    m_selection.clear();
    return changed;
}

bool CMeasurementSet::DeleteSelectedLines() {
    if (m_selection.empty())
        return false;
    bool removed = false;
    for (int id : m_selection)
        removed |= m_lines.erase(id) > 0;
    m_selection.clear();
    return removed;
}

std::vector<CDistanceLine> CMeasurementSet::GetSelectedLines() const {
    std::vector<CDistanceLine> lines;
    lines.reserve(m_selection.size());
    for (int id : m_selection) {
        auto it = m_lines.find(id);
        if (it != m_lines.end())
            lines.push_back(it->second);
    }
    return lines;
}

bool CMeasurementSet::RemoveLines(const std::vector<int>& ids) {
    bool removed = false;
    for (int id : ids)
        removed |= m_lines.erase(id) > 0;
    // One pass over the selection, not one per id: a delete may take
    // thousands of lines.
    auto gone = [this](int id) { return m_lines.find(id) == m_lines.end(); };
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), gone),
                      m_selection.end());
    return removed;
}

// The lines are absent, so none of them is listed in the selection: each
// selected one is appended without a search.
bool CMeasurementSet::RestoreLines(const std::vector<CDistanceLine>& lines) {
    std::vector<int> ids;
    ids.reserve(lines.size());
    for (const CDistanceLine& line : lines)
        ids.push_back(line.GetId());
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        return false;
    for (int id : ids) {
        if (id < 1 || id == INT_MAX || m_lines.count(id) > 0)
            return false;
    }
    for (const CDistanceLine& line : lines) {
        m_lines.emplace(line.GetId(), line);
        if (line.IsSelected())
            m_selection.push_back(line.GetId());
    }
    if (!ids.empty() && ids.back() >= m_nNextId)
        m_nNextId = ids.back() + 1;
    return true;
}

void CMeasurementSet::CycleLabelMode() {
    m_nLabelMode = m_nLabelMode >= kLabelModeHidden ? 0 : m_nLabelMode + 1;
}

CString CMeasurementSet::FormatLength(double mm) const {
    double value = mm * m_dUnitFactor;
    if (!m_bUnitIsPixel)
        value *= m_dScale;  // a pixel count is never scaled
    CString text = FormatLabelNumber(value, m_nDecimals);
    if (m_bShowUnit)
        text += m_strUnitLabel;
    return text;
}

void CMeasurementSet::ToClient(const C2DVector& image, CPoint& client,
                               const C2DCoordinate& translation, double kx, double ky) {
    client.x = TruncateToInt(kx * image.x + translation.x);
    client.y = TruncateToInt(ky * image.y + translation.y);
}

void CMeasurementSet::SetUnitFields(double unitFactor, const CString& unitLabel, bool unitIsPixel) {
    m_dUnitFactor = unitFactor;
    m_strUnitLabel = unitLabel;
    m_bUnitIsPixel = unitIsPixel;
}

void CMeasurementSet::SetLineColors(COLORREF line, COLORREF selectedLine) {
    m_crLine = line;
    m_crSelectedLine = selectedLine;
}
