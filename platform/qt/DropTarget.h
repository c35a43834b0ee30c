#pragma once
// Private: the files of a drag and drop, as WM_DROPFILES carries them. Only
// platform/qt/ files and the platform's tests include this header.

#include <QList>
#include <QUrl>

#include "platform/DropFiles.h"

class QMimeData;

namespace platform_qt {

// Local files by their absolute paths, in the order given; every other
// address (another scheme, a file: URL naming a remote host) refused.
DropFiles DropFilesOfUrls(const QList<QUrl>& urls);
// Whether a drag offers addresses at all, so that the pointer says a drop
// would be taken; what is refused is said after the drop.
bool OffersUrls(const QMimeData* data);

}  // namespace platform_qt
