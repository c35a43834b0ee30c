#pragma once
// What a project file holds after the "/END" of its layout: blocks, each a
// keyword line, its lines and an "/END" line of its own. Readers that stop
// at the first "/END" never see them; a file without them is exactly a file
// of the layout.
//
// "/CALIBRATION" holds one line "%f,%f": the effective horizontal and
// vertical resolution in dots per inch. "/RELATIVEIMAGE" holds one line: the
// image's path relative to the project file's folder, where to look for the
// image when its full path no longer leads to it (persist/ImageLocator.h);
// it is written only for an image outside that folder. Blocks of other keywords are kept as
// they were read, so that a save writes them back.

#include <vector>

#include "model/2DVector.h"
#include "model/ImageRecord.h"
#include "model/ProjectBlock.h"

struct ProjectExtensions {
    bool m_bCalibrated = false;
    C2DVector m_calibration;  // dots per inch
    CString m_strRelativeImagePath;  // empty: no block
    std::vector<ProjectBlock> m_keptBlocks;
};

// What a save of the record writes after "/END".
ProjectExtensions ExtensionsOf(const CImageRecord& record);
// Gives a record, whose lines are loaded, what a read found after "/END":
// the calibration (the lines keep the lengths the file stores) and the kept
// blocks.
void ApplyExtensions(const ProjectExtensions& extensions, CImageRecord& record);
