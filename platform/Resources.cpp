/*
 * Stores the program's resource tables in maps of the shared platform state, keyed by id, and
 * answers lookups from them. Templates, strings and encoded bytes are held as pointers, not
 * copies, so the data must outlive every lookup. XPM lists and encoded bytes sit in separate maps.
 */
#include "platform/Resources.h"

#include "platform/qt/PlatformState.h"

using platform_qt::State;

void RegisterResources(const ResourceTables& tables) {
    platform_qt::PlatformState::Resources& registered = State().resources;
    for (const DialogTemplate* t : tables.dialogTemplates) {
        if (t)
            registered.dialogTemplates[t->id] = t;
    }
    for (const MenuTemplate* t : tables.menuTemplates) {
        if (t)
            registered.menuTemplates[t->id] = t;
    }
    for (const StringResource& s : tables.strings)
        registered.strings[s.id] = s.text ? s.text : "";
    for (const PictureResource& p : tables.pictures) {
        registered.pictures[p.id] = p.xpms;
        if (p.encoded && p.encodedSize > 0) {
            registered.encodedPictures[p.id] = {p.encoded, p.encodedSize};
        } else {
            // Drops bytes left by an earlier registration of this id; otherwise the new XPM list
            // would be paired with the old encoded picture.
            registered.encodedPictures.erase(p.id);
        }
    }
}

namespace {

// An id not found gives a value-initialised result: nullptr for templates and strings, an empty
// vector for pictures.
template <class Map>
typename Map::mapped_type Lookup(const Map& map, UINT id) {
    auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type() : it->second;
}

}  // namespace

const DialogTemplate* RegisteredDialogTemplate(UINT id) {
    return Lookup(State().resources.dialogTemplates, id);
}

const MenuTemplate* RegisteredMenuTemplate(UINT id) {
    return Lookup(State().resources.menuTemplates, id);
}

CString RegisteredString(UINT id) {
    const char* text = Lookup(State().resources.strings, id);
    return text ? CString(text) : CString();
}

std::vector<const char* const*> RegisteredPictures(UINT id) {
    return Lookup(State().resources.pictures, id);
}

// On false, data and size keep the caller's values.
bool RegisteredEncodedPicture(UINT id, const unsigned char*& data, size_t& size) {
    const auto& encoded = State().resources.encodedPictures;
    auto it = encoded.find(id);
    if (it == encoded.end())
        return false;
    data = it->second.first;
    size = it->second.second;
    return true;
}
