/*
 * Carries calibration and kept blocks between a record and its project file form. ExtensionsOf
 * leaves the relative image path empty and ApplyExtensions ignores it.
 */
#include "persist/ProjectExtensions.h"

ProjectExtensions ExtensionsOf(const CImageRecord& record) {
    ProjectExtensions extensions;
    extensions.m_bCalibrated = record.IsCalibrated();
    if (record.IsCalibrated())
        extensions.m_calibration = record.GetResolution();
    extensions.m_keptBlocks = record.GetKeptProjectBlocks();
    return extensions;
}

void ApplyExtensions(const ProjectExtensions& extensions, CImageRecord& record) {
    // Without a calibration here the record's own is left untouched.
    if (extensions.m_bCalibrated)
        record.RestoreCalibration(extensions.m_calibration);
    record.SetKeptProjectBlocks(extensions.m_keptBlocks);
}
