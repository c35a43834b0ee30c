/*
 * Finds a project's image again after files have moved. LocateImage tries the stored path, then
 * the stored file name in the project's folder, then the relative path from that folder, and the
 * first regular file wins. RelativeImagePath makes such a relative path, and both resolve the
 * project's folder through AbsoluteFolderOf.
 */
#include "persist/ImageLocator.h"

#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// As the panel titles an image: after its last folder separator of either
// kind, since projects written on Windows store backslashes.
CString StoredFileName(const CString& path) {
    // "C:\pics\a.bmp" has no slash (-1) and its last backslash at 7, so "a.bmp" remains.
    const int slash = path.ReverseFind('/');
    const int backslash = path.ReverseFind('\\');
    const int last = slash > backslash ? slash : backslash;
    return last < 0 ? path : path.Mid(last + 1);
}

// A project named relative to the working folder, as on a command line.
fs::path AbsoluteFolderOf(const CString& projectPath) {
    std::error_code error;
    fs::path project = fs::absolute(fs::path(projectPath.str()), error);
    if (error)
        return {};
    return project.lexically_normal().parent_path();
}

ImageLocation Found(ImageFinding kind, const fs::path& path) {
    return ImageLocation{kind, CString(path.string())};
}

}  // namespace

ImageLocation LocateImage(const CString& projectPath, const CString& storedImagePath,
                          const CString& relativeImagePath) {
    if (!storedImagePath.IsEmpty() && IsRegularFile(storedImagePath))
        return ImageLocation{ImageFinding::AtStoredPath, storedImagePath};
    const fs::path folder = AbsoluteFolderOf(projectPath);
    if (folder.empty())
        return {};
    const CString name = StoredFileName(storedImagePath);
    // A stored path that ends in a separator leaves no name, and the dot names mean folders.
    if (!name.IsEmpty() && name != "." && name != "..") {
        const fs::path beside = folder / name.str();
        if (IsRegularFile(beside.string()))
            return Found(ImageFinding::BesideProject, beside);
    }
    if (!relativeImagePath.IsEmpty()) {
        const fs::path relative(relativeImagePath.str());
        // Joining an absolute path would discard the folder, so only a relative one is tried.
        if (relative.is_relative()) {
            const fs::path there = (folder / relative).lexically_normal();
            if (IsRegularFile(there.string()))
                return Found(ImageFinding::AtRelativePosition, there);
        }
    }
    return {};
}

CString ProjectFolderOf(const CString& projectPath) {
    return CString(AbsoluteFolderOf(projectPath).string());
}

CString RelativeImagePath(const CString& projectPath, const CString& imagePath) {
    const fs::path image = fs::path(imagePath.str()).lexically_normal();
    if (!image.is_absolute() || !image.has_filename())
        return CString();
    const fs::path folder = AbsoluteFolderOf(projectPath);
    // An image beside the project needs no relative path, since LocateImage finds it by name. For
    // /p/a.cld, /p/b.tif gives an empty result and /p/img/b.tif gives "img/b.tif".
    if (folder.empty() || image.parent_path() == folder)
        return CString();
    const std::string relative = image.lexically_relative(folder).generic_string();
    if (relative.empty() || relative.find_first_of("\r\n") != std::string::npos)
        return CString();
    return CString(relative);
}
