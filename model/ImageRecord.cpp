/*
 * Keeps an image's project settings, resolution, calibration and rulers, and passes on to m_set
 * what that needs to measure and label lines. The setters write to both places, so a field
 * assigned directly would leave record and set in disagreement. m_fileResolution holds what the
 * file gave, while m_resolution is the one in effect, calibrated or not. Calibrate checks its
 * input, derives a new dpi, applies it through RestoreCalibration and then remeasures;
 * RestoreCalibration and ForgetCalibration alone do not remeasure, which lets undo put back stored
 * lengths.
 */
#include "model/ImageRecord.h"

#include <cmath>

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
    // Comes before SetUnit, which works out its factor from m_resolution.
    SetResolution(C2DVector());
    m_fileSource = ResolutionSource::Assumed;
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

// A new file resolution ends any calibration. The record keeps the fractions, but the set gets
// whole dpi: 96.9 arrives there as 96.
void CImageRecord::SetResolution(const C2DVector& resolution) {
    m_bCalibrated = false;
    m_fileResolution = resolution;
    m_resolution = resolution;
    m_set.SetResolution(TruncateToInt(resolution.x), TruncateToInt(resolution.y));
}

bool CImageRecord::SetFileResolutionSource(ResolutionSource source) {
    // Calibration is never stored as the file's source; GetResolutionSource derives it from the
    // flag, so the original source shows again once the calibration is gone.
    if (source == ResolutionSource::Calibration)
        return false;
    m_fileSource = source;
    return true;
}

ResolutionSource CImageRecord::GetResolutionSource() const {
    return m_bCalibrated ? ResolutionSource::Calibration : m_fileSource;
}

CString CImageRecord::UnitPaneText() const {
    // The leading :: selects the free function instead of this member. The numbers passed are the
    // file's, even while a calibration is in effect.
    return ::UnitPaneText(UnitName(m_nUnit), GetResolutionSource(),
                          TruncateToInt(m_fileResolution.x), TruncateToInt(m_fileResolution.y));
}

// ---- calibration ---------------------------------------------------------------

namespace {

// The selected line's end points, image pixels from the top-left corner.
void EndPoints(const CDistanceLine& line, C2DCoordinate& a, C2DCoordinate& b) {
    C2DLineSegment segment;
    double length = 0.0;
    line.GetSegment(segment, length);
    segment.GetEndPoints(a, b);
}

}  // namespace

// The order of the tests decides which reason the user reads when several apply. Nothing is
// changed here.
CalibrationResult CImageRecord::CheckCalibration(double trueLength, int unit) const {
    if (!IsUnit(unit) || unit == UNIT_PIXEL)
        return CalibrationResult::BadUnit;  // a pixel count is the same at any resolution
    // The negated comparison also catches NaN; infinity needs the second test.
    if (!(trueLength > 0.0) || !std::isfinite(trueLength))
        return CalibrationResult::BadLength;
    const std::vector<int>& selection = m_set.GetSelection();
    // The id must be known to exist before at() below, which throws for a missing key.
    if (selection.size() != 1 || m_set.GetLines().count(selection[0]) == 0)
        return CalibrationResult::NoSingleLine;
    C2DCoordinate a, b;
    EndPoints(m_set.GetLines().at(selection[0]), a, b);
    // Measured in image pixels, so no resolution is needed yet. Ends 6 and 8 pixels apart on the
    // two axes give exactly 10, which passes.
    if ((b - a).GetNorm() < kMinCalibrationPixels)
        return CalibrationResult::LineTooShort;
    if (!(m_set.GetRealDpiX() > 0.0) || !(m_set.GetRealDpiY() > 0.0))
        return CalibrationResult::NoResolution;
    return CalibrationResult::Done;
}

// The true length in unit, at scale 1:N, is trueLength ÷ factor ÷ N
// millimetres on the document; the line measures `now` millimetres with the
// resolution held, and every length goes with the inverse of the resolution.
CalibrationResult CImageRecord::Calibrate(double trueLength, int unit) {
    const CalibrationResult check = CheckCalibration(trueLength, unit);
    if (check != CalibrationResult::Done)
        return check;
    C2DCoordinate a, b;
    EndPoints(m_set.GetLines().at(m_set.GetSelection()[0]), a, b);
    const double now = m_set.MeasureMillimetres(a, b);
    const double wanted = trueLength / UnitFactor(unit) / m_nScale;
    // If the line measures 50 mm and the user enters 10 cm at scale 1:1, wanted is 100 and factor
    // 0.5, so 300 dpi becomes 150. Both axes take the same factor, which keeps their ratio.
    const double factor = now / wanted;
    const C2DVector dpi(m_set.GetRealDpiX() * factor, m_set.GetRealDpiY() * factor);
    // Nothing has been altered up to here, so a refusal leaves the earlier resolution and lengths
    // as they were.
    if (!RestoreCalibration(dpi))
        return CalibrationResult::OutOfRange;
    m_set.RemeasureLines();
    return CalibrationResult::Done;
}

bool CImageRecord::RemoveCalibration() {
    if (!m_bCalibrated)
        return false;
    ForgetCalibration();
    m_set.RemeasureLines();
    return true;
}

bool CImageRecord::RestoreCalibration(const C2DVector& dpi) {
    if (!IsCalibratedDpi(dpi.x) || !IsCalibratedDpi(dpi.y))
        return false;
    // Saved only when going from uncalibrated to calibrated; calibrating a second time would
    // otherwise overwrite the file's whole dpi with the first calibration's.
    if (!m_bCalibrated) {
        m_nUncalibratedDpiX = m_set.GetDpiX();
        m_nUncalibratedDpiY = m_set.GetDpiY();
    }
    m_bCalibrated = true;
    ApplyEffectiveResolution(dpi);
    m_set.SetRealResolution(dpi.x, dpi.y);
    return true;
}

void CImageRecord::ForgetCalibration() {
    if (!m_bCalibrated)
        return;
    m_bCalibrated = false;
    ApplyEffectiveResolution(m_fileResolution);
    // If the set does not take the saved values, its resolution is cleared so that the calibrated
    // one does not stay behind.
    if (!m_set.SetResolution(m_nUncalibratedDpiX, m_nUncalibratedDpiY))
        m_set.ClearResolution();
}

// The pixel unit's factor follows the resolution, so it is taken again.
void CImageRecord::ApplyEffectiveResolution(const C2DVector& dpi) {
    m_resolution = dpi;
    SetUnit(m_nUnit);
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
    // The scale is a divisor in Calibrate and RulerLengthOnScreen, so zero must not get in.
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

// Goes through the setters so that m_set follows. The resolution is not copied, so SetUnit works
// out the factor from this record's own.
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
    // A length of 4 where perInch is 1, at 300 dpi, scale 1:2 and zoom 0.5, gives 4 × 300 ÷ 2 ×
    // 0.5 = 300 screen pixels.
    return TruncateToInt(ruler.m_dLength / perInch * dpi / m_nScale * zoom);
}

// Sets the flag of every ruler, so those missed are deselected and overlapping ones can be
// selected together. The test runs in screen pixels because the band keeps its width at any zoom.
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
            // The bounds are exclusive: with ax 100, ay 50 and s 200, a hit needs x between 100
            // and 300 and y between 35 and 50.
            ruler.m_bSelected = ax < sx && sx < ax + s && ay - kRulerBandWidth < sy && sy < ay;
        }
    }
}

bool CImageRecord::DeleteSelectedRuler() {
    for (auto it = m_rulers.begin(); it != m_rulers.end(); ++it) {
        if (!it->m_bSelected)
            continue;
        m_rulers.erase(it);
        // Only the first selected ruler goes; erasing invalidates the iterator, so the loop must
        // not continue.
        return true;
    }
    return false;
}

bool CImageRecord::InsertRuler(int index, const RulerEntry& ruler) {
    // An index equal to the size is allowed and appends, unlike in RemoveRulerAt.
    if (index < 0 || index > static_cast<int>(m_rulers.size()))
        return false;
    m_rulers.insert(m_rulers.begin() + index, ruler);
    return true;
}

bool CImageRecord::RemoveRulerAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_rulers.size()))
        return false;
    m_rulers.erase(m_rulers.begin() + index);
    return true;
}

// Finds the same ruler that DeleteSelectedRuler would erase, so an index taken before the deletion
// is where InsertRuler can put it back.
int CImageRecord::FindSelectedRuler() const {
    for (size_t i = 0; i < m_rulers.size(); ++i) {
        if (m_rulers[i].m_bSelected)
            return static_cast<int>(i);
    }
    return -1;
}

bool CImageRecord::GetSelectedRuler(RulerEntry& ruler) const {
    for (const RulerEntry& entry : m_rulers) {
        if (!entry.m_bSelected)
            continue;
        ruler = entry;
        return true;
    }
    // With none selected, ruler keeps what the caller had in it.
    return false;
}
