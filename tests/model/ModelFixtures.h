#pragma once
// Records and lines for the model's tests.

#include <cmath>
#include <vector>

#include "model/ImageRecord.h"

// A line in image pixels whose stored length is given.
inline CDistanceLine LineWithLength(int id, double x1, double y1, double x2, double y2, double mm) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), mm);
    return line;
}

// A record of an image at dpiX × dpiY, unit mm with 4 decimals at 1:1.
inline CImageRecord RecordAt(double dpiX, double dpiY,
                             ResolutionSource source = ResolutionSource::TiffTags) {
    CImageRecord record;
    record.SetResolution(C2DVector(dpiX, dpiY));
    record.SetFileResolutionSource(source);
    record.SetUnit(UNIT_MM);
    return record;
}

// Adds a line measured from its end points with the record's resolution, as
// a committed line is.
inline void AddMeasuredLine(CImageRecord& record, int id, double x1, double y1, double x2,
                            double y2) {
    CMeasurementSet& set = record.GetMeasurementSet();
    const double mm = set.MeasureMillimetres(C2DVector(x1, y1), C2DVector(x2, y2));
    set.AddLine(id, LineWithLength(id, x1, y1, x2, y2, mm));
}

// The label of line id with the record's display settings.
inline CString LabelOf(const CImageRecord& record, int id) {
    const CMeasurementSet& set = record.GetMeasurementSet();
    return set.FormatLength(set.GetLines().at(id).GetLength());
}

inline void EndPointsOf(const CDistanceLine& line, C2DCoordinate& a, C2DCoordinate& b) {
    C2DLineSegment segment;
    double mm = 0.0;
    line.GetSegment(segment, mm);
    segment.GetEndPoints(a, b);
}
