#pragma once
// Writes one image's measurements to a project file (.cld): the image path,
// the rulers, the comment and the distance lines.

#include <vector>

#include "model/MeasurementSet.h"
#include "model/RulerEntry.h"
#include "platform/StdioFile.h"
#include "platform/String.h"

class CProjectWriter {
public:
    // Replaces the file only when the whole new file is on disk. Shows
    // "ファイルをオープンできません" when the file cannot be created; false on
    // that and on every failed write, and then the old file is intact.
    bool Write(const CString& fileName, const CString& imagePath, const CMeasurementSet& set,
               const CString& comment, const std::vector<RulerEntry>& rulers);

private:
    void WriteRulers(const std::vector<RulerEntry>& rulers);
    void WriteLines(const CMeasurementSet& set);

    CStdioFile m_file;
};
