#include "model/ImageRecord.h"

#include "model/Truncation.h"
#include "model/Units.h"

namespace {

// Width of a ruler's body in screen pixels, on the side of its ticks.
constexpr double kRulerBandWidth = 15.0;

bool IsUnit(int unit) {
    return unit >= 0 && unit < UNIT_COUNT;
}

}  // namespace

// Reset at once so that the set's copies agree with the record from the start.
CImageRecord::CImageRecord() {
    ResetToDefaults();
}

void CImageRecord::ResetToDefaults() {
    SetResolution(C2DVector());
    SetDecimals(4);
    SetUnit(UNIT_CM);
    m_strComment.Empty();
    m_strTitle.Empty();
    m_strImagePath.Empty();
    SetImageSize(0, 0);
    SetScale(1);
    SetShowUnit(false);
    m_strProjectPath.Empty();
    m_bDataModified = false;
    SetLineColors(RGB(255, 0, 0), RGB(0, 0, 255));
}

void CImageRecord::SetResolution(const C2DVector& resolution) {
    m_resolution = resolution;
    m_set.SetResolution(TruncateToInt(resolution.x), TruncateToInt(resolution.y));
}

void CImageRecord::SetImageSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
}

void CImageRecord::SetDecimals(int decimals) {
    m_nDecimals = decimals;
    m_set.SetDecimals(decimals);
}

bool CImageRecord::SetScale(int scale) {
    if (scale < 1)
        return false;
    m_nScale = scale;
    m_set.SetScale(scale);
    return true;
}

void CImageRecord::SetShowUnit(bool show) {
    m_bShowUnit = show;
    m_set.SetShowUnit(show);
}

void CImageRecord::SetLineColors(COLORREF line, COLORREF selectedLine) {
    m_crLine = line;
    m_crSelectedLine = selectedLine;
    m_set.SetLineColors(line, selectedLine);
}

bool CImageRecord::SetUnit(int unit) {
    if (!IsUnit(unit))
        return false;
    m_nUnit = unit;
    m_set.SetUnitFields(UnitFactor(unit), UnitName(unit), unit == UNIT_PIXEL);
    return true;
}

double CImageRecord::UnitFactor(int unit) const {
    return UnitFactorFromMillimetres(unit, m_resolution.x, m_resolution.y);
}

// count in image pixels, through the horizontal resolution whatever the axis.
double CImageRecord::ConvertPixels(int count, int unit) const {
    if (unit == UNIT_PIXEL)
        return count;
    return count / m_resolution.x * UnitsPerInch(unit);
}

bool CImageRecord::GetUnitName(CString& name) const {
    if (!IsUnit(m_nUnit))
        return false;
    name = UnitName(m_nUnit);
    return true;
}

void CImageRecord::CopySettingsFrom(const CImageRecord& source) {
    SetDecimals(source.m_nDecimals);
    SetScale(source.m_nScale);
    SetUnit(source.m_nUnit);
    SetLineColors(source.m_crLine, source.m_crSelectedLine);
    SetShowUnit(source.m_bShowUnit);
}

// Screen pixels, truncated toward zero. A ruler of an unknown unit has no
// length on screen, so it can never be hit.
int CImageRecord::RulerLengthOnScreen(const RulerEntry& ruler, double zoom) const {
    if (ruler.m_nUnit == UNIT_PIXEL)
        return TruncateToInt(ruler.m_dLength * zoom);
    double perInch = UnitsPerInch(ruler.m_nUnit);
    if (perInch == 0.0)
        return 0;
    double dpi = ruler.m_bVertical ? m_resolution.y : m_resolution.x;
    return TruncateToInt(ruler.m_dLength / perInch * dpi / m_nScale * zoom);
}

void CImageRecord::SelectRulersAt(double px, double py, double zoom, double offX, double offY) {
    double sx = offX + zoom * px;
    double sy = offY + zoom * py;
    for (RulerEntry& ruler : m_rulers) {
        int s = RulerLengthOnScreen(ruler, zoom);
        double ax = offX + zoom * ruler.m_dX;
        double ay = offY + zoom * ruler.m_dY;
        if (ruler.m_bVertical) {
            ruler.m_bSelected = ax < sx && sx < ax + kRulerBandWidth && ay < sy && sy < ay + s;
        } else {
            ruler.m_bSelected = ax < sx && sx < ax + s && ay - kRulerBandWidth < sy && sy < ay;
        }
    }
}

bool CImageRecord::DeleteSelectedRuler() {
    for (auto it = m_rulers.begin(); it != m_rulers.end(); ++it) {
        if (!it->m_bSelected)
            continue;
        m_rulers.erase(it);
        return true;
    }
    return false;
}

bool CImageRecord::GetSelectedRuler(RulerEntry& ruler) const {
    for (const RulerEntry& entry : m_rulers) {
        if (!entry.m_bSelected)
            continue;
        ruler = entry;
        return true;
    }
    return false;
}
