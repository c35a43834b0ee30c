/*
 * Runs the project reader over one file, filling the struct's members, and turns the outcome into
 * error lines. While the reader works, a temporary message box handler collects its text; the
 * previous handler is back before anything is reported.
 */
#include "tools/LoadedProject.h"

#include "persist/ProjectReader.h"
#include "platform/MessageBox.h"
#include "tools/Commands.h"

bool LoadedProject::Load(const std::string& fileName) {
    // The reader tells the user through a message box; here that text
    // becomes part of the error line.
    std::string message;
    // The lambda holds a reference to the local message, so it must not stay installed after Load
    // returns.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        // The first non-empty text is kept; later boxes are still answered with OK.
        if (message.empty())
            message = request.text.str();
        return IDOK;
    });
    CProjectReader reader;
    bool ok = reader.Read(fileName.c_str(), imagePath, set, comment, rulers, extensions);
    SetMessageBoxHandler(previous);
    if (ok) {
        if (!reader.GetNote().IsEmpty())
            ReportError("note: " + fileName + ":" + std::to_string(reader.GetNoteLine()) + ": " +
                        reader.GetNote().str() + " (" + reader.GetNoteReason().str() + ")");
        return true;
    }

    std::string where = fileName;
    if (reader.GetErrorLine() > 0)
        where += ":" + std::to_string(reader.GetErrorLine());
    ReportError(where + ": " + message + " (" + reader.GetErrorReason().str() + ")");
    return false;
}
