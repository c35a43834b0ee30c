#pragma once
// The program's resources as the platform finds them: dialog templates,
// menus, strings and pictures. The platform holds none of its own: the
// program registers its tables at start, before its first window, and tests
// register what they use. An id that nobody registered is unknown, as an id
// missing from a resource file is.

#include <cstddef>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/MenuTemplate.h"
#include "platform/String.h"
#include "platform/Types.h"

struct StringResource {
    UINT id = 0;
    const char* text = "";
};

// The XPM images of one id, the largest first (an icon's 32 x 32 picture,
// then its 16 x 16 one); or, for a large picture, its bytes in an image
// file format (PNG).
struct PictureResource {
    UINT id = 0;
    std::vector<const char* const*> xpms;
    const unsigned char* encoded = nullptr;
    size_t encodedSize = 0;
};

// Entries that point to data living for the whole run; each is filed under
// its own id.
struct ResourceTables {
    std::vector<const DialogTemplate*> dialogTemplates;
    std::vector<const MenuTemplate*> menuTemplates;
    std::vector<StringResource> strings;
    std::vector<PictureResource> pictures;
};

// Files every entry of tables under its id; an entry replaces one registered
// before under the same id of its kind.
void RegisterResources(const ResourceTables& tables);

// nullptr for an unknown id.
const DialogTemplate* RegisteredDialogTemplate(UINT id);
const MenuTemplate* RegisteredMenuTemplate(UINT id);
// Empty for an unknown id.
CString RegisteredString(UINT id);
std::vector<const char* const*> RegisteredPictures(UINT id);
// The encoded picture of an id; false when it has none.
bool RegisteredEncodedPicture(UINT id, const unsigned char*& data, size_t& size);
