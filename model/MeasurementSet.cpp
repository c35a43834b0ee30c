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
    m_nDpiX = m_nDpiY = -1;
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
    return true;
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
    if (GetPointCount() == kMaxPoints && m_nDpiX > 0 && m_nDpiY > 0) {
        m_dPendingLength = MeasureMillimetres(m_points[0], m_points[1]);
        return true;
    }
    m_dPendingLength = -1.0;
    return false;
}

// a and b in image pixels; result in millimetres.
double CMeasurementSet::MeasureMillimetres(const C2DVector& a, const C2DVector& b) const {
    double dx = (b.x - a.x) / m_nDpiX * kMillimetresPerInch;
    double dy = (b.y - a.y) / m_nDpiY * kMillimetresPerInch;
    return std::sqrt(dx * dx + dy * dy);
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
