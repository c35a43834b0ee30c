/*
 * Gathers what CProjectReader fills in and reports into one Project, so that a test can read a
 * file, check the parts and pass the same value back to WriteProject.
 */
#pragma once
// Reading and writing a project file in one call each, for the tests.

#include <string>
#include <vector>

#include "persist/ProjectReader.h"
#include "persist/ProjectWriter.h"
#include "tests/persist/TempFolder.h"

// When ok is false the other members are not necessarily empty: they keep what was read before the
// error.
struct Project {
    bool ok = false;
    CString imagePath;
    CMeasurementSet set;
    CString comment;
    std::vector<RulerEntry> rulers;
    int errorLine = 0;
    CString errorReason;
};

inline Project ReadProject(const std::string& file) {
    Project p;
    CProjectReader reader;
    p.ok = reader.Read(file.c_str(), p.imagePath, p.set, p.comment, p.rulers);
    p.errorLine = reader.GetErrorLine();
    p.errorReason = reader.GetErrorReason();
    return p;
}

// Writes to the same name on each call, so the bytes of an earlier call in that folder are
// replaced.
inline Project ReadBytesAsProject(const CTempFolder& dir, const std::string& bytes) {
    WriteBytes(dir / "p.cld", bytes);
    return ReadProject(dir / "p.cld");
}

inline bool WriteProject(const std::string& file, const CString& imagePath,
                         const CMeasurementSet& set, const CString& comment,
                         const std::vector<RulerEntry>& rulers) {
    return CProjectWriter().Write(file.c_str(), imagePath, set, comment, rulers);
}

inline bool WriteProject(const std::string& file, const Project& p) {
    return WriteProject(file, p.imagePath, p.set, p.comment, p.rulers);
}
