#include "platform/qt/DropTarget.h"

#include <QFile>
#include <QMimeData>

namespace platform_qt {

namespace {

// "file://localhost/..." names this machine too; any other host would be
// reached over the network.
bool IsFileOfThisMachine(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QString host = url.host();
    return host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0;
}

}  // namespace

DropFiles DropFilesOfUrls(const QList<QUrl>& urls) {
    DropFiles drop;
    for (const QUrl& url : urls) {
        if (IsFileOfThisMachine(url)) {
            // The file name's own bytes, as the file system holds them.
            QUrl local = url;
            local.setHost(QString());
            drop.m_files.emplace_back(QFile::encodeName(local.toLocalFile()).toStdString());
        } else {
            drop.m_refused.emplace_back(url.toDisplayString().toStdString());
        }
    }
    return drop;
}

bool OffersUrls(const QMimeData* data) {
    return data && data->hasUrls();
}

}  // namespace platform_qt
