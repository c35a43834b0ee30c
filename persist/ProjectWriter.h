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
    // "ファイルをオープンできません" when the file cannot be created or may not be
    // written, and for an image path that holds a line break; false on that
    // and on every failed write, and then the old file is intact. A comment
    // line that is exactly "/DISTANCEDATA" or "/END" is written with one
    // trailing blank, so that it cannot end the comment when read. Texts
    // read from a project are written with the bytes they were read with.
    bool Write(const CString& fileName, const CString& imagePath, const CMeasurementSet& set,
               const CString& comment, const std::vector<RulerEntry>& rulers);

private:
    void WriteRulers(const std::vector<RulerEntry>& rulers);
    void WriteLines(const CMeasurementSet& set);

    CStdioFile m_file;
};
