#pragma once
// The distance lines of one image, their selection, the measurement in
// progress and the display parameters that turn a length into a label.
// Points and lines are in image pixels from the top-left corner; lengths are
// millimetres on the document.

#include <map>
#include <vector>

#include "model/2DCoordinate.h"
#include "model/DistanceLine.h"
#include "platform/String.h"
#include "platform/Types.h"

class CDC;

class CMeasurementSet {
public:
    CMeasurementSet();
    CMeasurementSet(const CMeasurementSet&) = default;
    CMeasurementSet& operator=(const CMeasurementSet&) = default;
    virtual ~CMeasurementSet() = default;

    // Removes lines, selection and points; resolution unset, next id 1, label
    // mode 0, unit factor and scale 1. The label settings copies stay.
    void Reset();

    // Dots per inch; either below 1 → false, unchanged. The pending length is
    // not recomputed.
    bool SetResolution(int dpiX, int dpiY);
    int GetDpiX() const { return m_nDpiX; }
    int GetDpiY() const { return m_nDpiY; }
    // A calibrated resolution keeps its fraction: lengths are measured with
    // these real values, which equal the integers unless a calibration set
    // them. Either not above 0 or not finite → false, unchanged; the
    // integers become the truncation. The pending length is not recomputed.
    bool SetRealResolution(double dpiX, double dpiY);
    double GetRealDpiX() const { return m_dDpiX; }
    double GetRealDpiY() const { return m_dDpiY; }
    // No resolution, as after Reset.
    void ClearResolution();

    // The measurement in progress (image pixels).
    bool AddPoint(const C2DVector& point);
    bool RemoveLastPoint();
    void ClearPoints();
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    bool GetPoint(int i, C2DVector& point) const;
    const std::vector<C2DCoordinate>& GetPoints() const { return m_points; }
    bool UpdatePendingLength();
    double GetPendingLength() const { return m_dPendingLength; }

    // Millimetres between two points in image pixels, each axis through its
    // own resolution.
    double MeasureMillimetres(const C2DVector& a, const C2DVector& b) const;
    // The ± of a line's length from picking, in millimetres: one image pixel
    // at each end along the line, 2 × length ÷ length in image pixels. A line
    // of no extent takes two pixels of the horizontal resolution; 0 without one.
    double UncertaintyMillimetres(const CDistanceLine& line) const;
    // Every line's stored length measured again from its end points with the
    // resolution held now, but for lines never measured (a negative length);
    // false, unchanged, without a resolution.
    bool RemeasureLines();
    // The stored lengths in ascending id order, and back: false, unchanged,
    // for a list whose size differs from the number of lines. A line keeps
    // its own length where the list's is negative or not a number, as
    // SetSegment refuses those.
    std::vector<double> GetLengths() const;
    bool SetLengths(const std::vector<double>& lengths);

    // Stores the measurement in progress as a new line under the next id; false
    // without a positive pending length or when the ids are used up.
    bool CommitPendingLine();
    // Stores a copy of line under id; false when id < 1, id is the largest int
    // or the line's own id differs. Used by the project loader.
    bool AddLine(int id, const CDistanceLine& line);
    const std::map<int, CDistanceLine>& GetLines() const { return m_lines; }
    int GetNextId() const { return m_nNextId; }

    // Point in image pixels; zoom in screen pixels per image pixel. Appends the
    // ids of the lines hit in ascending id order.
    bool HitTestLines(const C2DVector& point, double zoom, std::vector<int>& ids) const;
    double GetHitTolerance() const { return m_dHitTolerance; }

    bool SelectLines(const std::vector<int>& ids);
    bool ToggleLines(const std::vector<int>& ids);
    bool ClearSelection();
    bool DeleteSelectedLines();
    const std::vector<int>& GetSelection() const { return m_selection; }
    // Copies of the selected lines, in the order they were selected.
    std::vector<CDistanceLine> GetSelectedLines() const;
    // Removes the lines of the listed ids and their selection entries; ids
    // without a line are skipped. True if any line was removed.
    bool RemoveLines(const std::vector<int>& ids);
    // Puts removed lines back under their ids, selected lines at the end of
    // the selection in the given order. False, unchanged, when an id is
    // below 1 or the largest int, or a line of that id is held already.
    bool RestoreLines(const std::vector<CDistanceLine>& lines);

    // 0: all lines labelled, 1: only selected lines labelled, 2: lines hidden.
    void CycleLabelMode();
    int GetLabelMode() const { return m_nLabelMode; }

    // Label text of a length in millimetres with the set's display settings.
    CString FormatLength(double mm) const;

    // Image pixels to client pixels: client = k * image + translation, each
    // coordinate truncated toward zero.
    static void ToClient(const C2DVector& image, CPoint& client, const C2DCoordinate& translation,
                         double kx, double ky);

    // Drawing in client pixels through ToClient's transform. The view library
    // defines these, so that this library stays free of any window.
    void DrawLines(CDC* pDC, const C2DCoordinate& translation, double kx, double ky) const;
    void DrawPendingLine(CDC* pDC, const C2DCoordinate& translation, double kx, double ky) const;
    // A red triangle 2s wide and 2s high whose lower tip touches (x, y), client pixels.
    static void DrawEndMarker(CDC* pDC, int x, int y, int size);

    // The copies of the image record's display settings; only the record calls these.
    void SetDecimals(int decimals) { m_nDecimals = decimals; }
    void SetScale(double scale) { m_dScale = scale; }
    void SetUnitFields(double unitFactor, const CString& unitLabel, bool unitIsPixel);
    void SetShowUnit(bool show) { m_bShowUnit = show; }
    void SetLineColors(COLORREF line, COLORREF selectedLine);

    int GetDecimals() const { return m_nDecimals; }
    double GetUnitFactor() const { return m_dUnitFactor; }
    double GetScale() const { return m_dScale; }
    bool IsUnitPixel() const { return m_bUnitIsPixel; }
    bool GetShowUnit() const { return m_bShowUnit; }
    const CString& GetUnitLabel() const { return m_strUnitLabel; }
    COLORREF GetLineColor() const { return m_crLine; }
    COLORREF GetSelectedLineColor() const { return m_crSelectedLine; }

private:
    bool HasResolution() const { return m_dDpiX > 0.0 && m_dDpiY > 0.0; }
    bool SelectLine(int id);
    bool ToggleLine(int id);
    void SyncSelectionEntry(int id, bool selected);

    int m_nDpiX = -1;
    int m_nDpiY = -1;
    double m_dDpiX = -1.0;
    double m_dDpiY = -1.0;
    std::map<int, CDistanceLine> m_lines;
    std::vector<int> m_selection;
    double m_dHitTolerance = 10.0;
    std::vector<C2DCoordinate> m_points;
    double m_dPendingLength = -1.0;
    int m_nNextId = 1;
    int m_nDecimals = 4;
    double m_dUnitFactor = 1.0;
    double m_dScale = 1.0;
    bool m_bUnitIsPixel = false;
    int m_nLabelMode = 0;
    bool m_bShowUnit = false;
    CString m_strUnitLabel;
    COLORREF m_crLine = RGB(255, 0, 0);
    COLORREF m_crSelectedLine = RGB(0, 0, 255);
};
