#pragma once
// A project file as the reader gives it, loaded for a cldtool command.

#include <string>
#include <vector>

#include "model/MeasurementSet.h"
#include "model/RulerEntry.h"
#include "platform/String.h"

struct LoadedProject {
    CString imagePath;
    CMeasurementSet set;
    CString comment;
    std::vector<RulerEntry> rulers;

    // Reads the file. On failure writes one line to standard error naming
    // the file, the line when there is one, and the reader's message, and
    // returns false.
    bool Load(const std::string& fileName);
};
