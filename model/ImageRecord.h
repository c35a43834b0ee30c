#pragma once
// Everything kept about one open image apart from its pixels and window: its
// origin, title and comment, resolution and size, display settings, distance
// lines and rulers. The control panel keeps one more record, belonging to no
// image, as the template of display settings for new images.

#include <vector>

#include "model/2DVector.h"
#include "model/CalibrationResult.h"
#include "model/MeasurementSet.h"
#include "model/ProjectBlock.h"
#include "model/ResolutionSource.h"
#include "model/RulerEntry.h"
#include "model/Units.h"
#include "platform/String.h"
#include "platform/Types.h"

class CImageRecord {
public:
    // The comment an image gets when it is opened by itself.
    static constexpr const char* kDefaultComment = "この画像に関してのコメントはありません。";

    CImageRecord();
    CImageRecord(const CImageRecord&) = default;
    CImageRecord& operator=(const CImageRecord&) = default;
    virtual ~CImageRecord() = default;

    // Display settings, texts, size and flags back to their defaults; the
    // rulers and the lines stay.
    void ResetToDefaults();

    // The file's resolution in dots per inch (x horizontal, y vertical); the
    // set takes both truncated toward zero and ignores values below 1. A
    // calibration ends; the lines keep their lengths.
    void SetResolution(const C2DVector& resolution);
    // The effective resolution: the file's, or the calibration's.
    const C2DVector& GetResolution() const { return m_resolution; }
    const C2DVector& GetFileResolution() const { return m_fileResolution; }

    // Which part of the file stated its resolution; Calibration is no part
    // of a file (false, unchanged).
    bool SetFileResolutionSource(ResolutionSource source);
    ResolutionSource GetFileResolutionSource() const { return m_fileSource; }
    // Calibration while calibrated, else the file's source.
    ResolutionSource GetResolutionSource() const;
    // The unit pane of the status bar, with the source of the resolution.
    CString UnitPaneText() const;

    // ---- calibration from a line of known length ----------------------------
    // The selected line reads trueLength in unit at the current scale: both
    // effective resolutions change by one factor, and every line is measured
    // again from its end points. Refused, with nothing changed, for anything
    // but one selected line of at least kMinCalibrationPixels image pixels,
    // a positive finite length, a unit of length (not "pixel"), and a
    // resulting resolution from kMinCalibratedDpi to kMaxCalibratedDpi.
    CalibrationResult Calibrate(double trueLength, int unit);
    // Back to the file's resolution, every line measured again; false when
    // not calibrated.
    bool RemoveCalibration();
    bool IsCalibrated() const { return m_bCalibrated; }
    // A calibration as a project file or an undo step gives it: the
    // effective resolution only, the lines keep their lengths. False,
    // unchanged, outside kMinCalibratedDpi to kMaxCalibratedDpi.
    bool RestoreCalibration(const C2DVector& dpi);
    // The file's resolution again, the lines keeping their lengths.
    void ForgetCalibration();

    // Blocks of the project file that this program does not read, kept so
    // that a save writes them back.
    void SetKeptProjectBlocks(const std::vector<ProjectBlock>& blocks) { m_keptBlocks = blocks; }
    const std::vector<ProjectBlock>& GetKeptProjectBlocks() const { return m_keptBlocks; }

    void SetTitle(const CString& title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetImagePath(const CString& path) { m_strImagePath = path; }
    const CString& GetImagePath() const { return m_strImagePath; }
    // Lines separated by CR LF.
    void SetComment(const CString& comment) { m_strComment = comment; }
    const CString& GetComment() const { return m_strComment; }
    void SetProjectPath(const CString& path) { m_strProjectPath = path; }
    const CString& GetProjectPath() const { return m_strProjectPath; }

    // Image size in pixels.
    void SetImageSize(int width, int height);
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Display settings; each setter also updates the measurement set's copy.
    void SetDecimals(int decimals);
    int GetDecimals() const { return m_nDecimals; }
    // Scale 1:n; n < 1 → false, unchanged.
    bool SetScale(int scale);
    int GetScale() const { return m_nScale; }
    void SetShowUnit(bool show);
    bool GetShowUnit() const { return m_bShowUnit; }
    void SetLineColors(COLORREF line, COLORREF selectedLine);
    COLORREF GetLineColor() const { return m_crLine; }
    COLORREF GetSelectedLineColor() const { return m_crSelectedLine; }

    // Unit outside 0 to 5 → false, unchanged. For the pixel unit the factor
    // comes from the resolution held now; call again after it changes.
    bool SetUnit(int unit);
    int GetUnit() const { return m_nUnit; }
    // Millimetre-to-unit factor; the pixel unit's from the current resolution.
    double UnitFactor(int unit) const;
    double CurrentUnitFactor() const { return UnitFactor(m_nUnit); }
    // A pixel count (either axis) in the unit, through the horizontal resolution; no scale.
    double ConvertPixels(int count, int unit) const;
    // False, out unchanged, for a unit outside 0 to 5.
    bool GetUnitName(CString& name) const;

    // Decimals, scale, unit, colours and show-unit flag of the template.
    void CopySettingsFrom(const CImageRecord& source);

    CMeasurementSet& GetMeasurementSet() { return m_set; }
    const CMeasurementSet& GetMeasurementSet() const { return m_set; }

    void SetDataModified(bool modified) { m_bDataModified = modified; }
    bool IsDataModified() const { return m_bDataModified; }

    // Rulers, in the order they were placed.
    void AddRuler(const RulerEntry& ruler) { m_rulers.push_back(ruler); }
    void SetRulers(const std::vector<RulerEntry>& rulers) { m_rulers = rulers; }
    const std::vector<RulerEntry>& GetRulers() const { return m_rulers; }
    // (px, py): clicked point in image pixels from the image centre; zoom in
    // screen pixels per image pixel; (offX, offY): client position of the image
    // centre. Selects every ruler under the point and deselects the others.
    void SelectRulersAt(double px, double py, double zoom, double offX, double offY);
    // Removes the first selected ruler; false when none is selected.
    bool DeleteSelectedRuler();
    // Inserts a ruler at index (0 to the count) of the list; false, unchanged,
    // outside it. Undoing a removal puts a ruler back where it was.
    bool InsertRuler(int index, const RulerEntry& ruler);
    // Removes the ruler at index; false, unchanged, outside the list.
    bool RemoveRulerAt(int index);
    // The index of the first selected ruler; -1 when none is selected.
    int FindSelectedRuler() const;
    // Copies the first selected ruler; false when none is selected.
    bool GetSelectedRuler(RulerEntry& ruler) const;

private:
    int RulerLengthOnScreen(const RulerEntry& ruler, double zoom) const;
    CalibrationResult CheckCalibration(double trueLength, int unit) const;
    void ApplyEffectiveResolution(const C2DVector& dpi);

    COLORREF m_crLine = RGB(255, 0, 0);
    COLORREF m_crSelectedLine = RGB(0, 0, 255);
    int m_nUnit = UNIT_CM;
    C2DVector m_resolution;
    int m_nDecimals = 4;
    CString m_strTitle;
    CString m_strImagePath;
    CString m_strComment;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nScale = 1;
    CMeasurementSet m_set;
    bool m_bShowUnit = false;
    CString m_strProjectPath;
    bool m_bDataModified = false;
    std::vector<RulerEntry> m_rulers;

    C2DVector m_fileResolution;
    ResolutionSource m_fileSource = ResolutionSource::Assumed;
    bool m_bCalibrated = false;
    // The set's resolution before the calibration, to go back to exactly.
    int m_nUncalibratedDpiX = -1;
    int m_nUncalibratedDpiY = -1;
    std::vector<ProjectBlock> m_keptBlocks;
};
