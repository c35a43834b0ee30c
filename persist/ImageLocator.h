#pragma once
// Where a project's image is when its stored full path no longer leads to
// it: a user who moved or copied a folder has the image either beside the
// project file or at the same place relative to it as when it was saved.

#include "platform/String.h"

enum class ImageFinding {
    NotFound,
    AtStoredPath,        // the full path the project stores
    BesideProject,       // a file of the stored name in the project file's folder
    AtRelativePosition,  // the saved relative position, from the project file's folder
};

struct ImageLocation {
    ImageFinding m_kind = ImageFinding::NotFound;
    CString m_strPath;  // empty when not found

    bool IsFound() const { return m_kind != ImageFinding::NotFound; }
};

// The first of the stored path, the stored file name beside the project file
// and the relative position (empty when the project holds none) that is a
// regular file. The stored path may be a Windows path: its file name is what
// follows the last slash or backslash.
ImageLocation LocateImage(const CString& projectPath, const CString& storedImagePath,
                          const CString& relativeImagePath);

// The absolute folder of a project file, a relative path taken from the
// working folder; empty when that cannot be found.
CString ProjectFolderOf(const CString& projectPath);

// The image's path relative to the project file's folder, with "/" between
// its parts, for the project's "/RELATIVEIMAGE" block. Empty, so that no
// block is written, when the image lies in the project file's own folder
// (where it is found beside the project anyway), when either path is not
// absolute after a relative project path is made absolute, or when the
// result would hold a line break.
CString RelativeImagePath(const CString& projectPath, const CString& imagePath);
