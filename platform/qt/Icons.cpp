// Icons: the pictures of an id as a handle, loaded once and kept for the run.
#include "platform/Icon.h"

#include <map>
#include <memory>

#include "platform/Resources.h"
#include "platform/qt/IconData.h"
#include "platform/qt/PlatformState.h"

// Turns the registered pictures of an id into one pair of ARGB32 images. The shared map owns each
// pair, so a repeated request returns the same pointer and callers only borrow it.
HICON LoadIcon(UINT nID) {
    auto& icons = platform_qt::State().icons;
    auto it = icons.find(nID);
    if (it != icons.end()) {
        return it->second.get();
    }
    std::vector<const char* const*> xpms = RegisteredPictures(nID);
    // An id without pictures is not stored, so a later call looks it up again.
    if (xpms.empty()) {
        return nullptr;
    }
    auto icon = std::make_unique<HICON__>();
    icon->large = QImage(xpms.front()).convertToFormat(QImage::Format_ARGB32);
    // With a single picture, the small one is the large one scaled to 16 x 16.
    icon->small = xpms.size() > 1 ? QImage(xpms[1]).convertToFormat(QImage::Format_ARGB32)
                                  : icon->large.scaled(16, 16);
    return icons.emplace(nID, std::move(icon)).first->second.get();
}

QIcon ToQIcon(HICON hIcon) {
    QIcon icon;
    if (hIcon) {
        icon.addPixmap(QPixmap::fromImage(hIcon->large));
        icon.addPixmap(QPixmap::fromImage(hIcon->small));
    }
    return icon;
}
