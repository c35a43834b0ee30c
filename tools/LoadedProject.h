#pragma once
// A project file as the reader gives it, loaded for a cldtool command.

#include <string>
#include <vector>

#include "model/MeasurementSet.h"
#include "model/RulerEntry.h"
#include "persist/ProjectExtensions.h"
#include "platform/String.h"

struct LoadedProject {
    CString imagePath;
    CMeasurementSet set;
    CString comment;
    std::vector<RulerEntry> rulers;
    ProjectExtensions extensions;

    // Reads the file. On failure writes one line to standard error naming
    // the file, the line when there is one, and the reader's message, and
    // returns false. A damaged block after "/END" is ignored as the viewer
    // ignores it, with such a line starting "note:".
    bool Load(const std::string& fileName);
};
