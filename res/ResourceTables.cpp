/*
 * Collects the viewer's separate tables into one ResourceTables. Templates are entered by address,
 * so the source tables must outlive the result.
 */
#include "res/ResourceTables.h"

#include "res/DialogTemplates.h"
#include "res/Menus.h"
#include "res/Pictures.h"
#include "res/StringTable.h"

namespace res {

ResourceTables Tables() {
    ResourceTables tables;
    for (const auto& [id, t] : DialogTemplateTable())
        tables.dialogTemplates.push_back(&t);
    for (const auto& [id, m] : MenuTemplateTable())
        tables.menuTemplates.push_back(&m);
    for (const auto& [id, text] : StringTableEntries())
        tables.strings.push_back({id, text});
    // The multimap is sorted by id, so images of one id are neighbours and comparing with the last
    // entry is enough to group them. IDR_MAINFRAME thus becomes one entry with two images.
    for (const auto& [id, xpm] : PictureTable()) {
        if (tables.pictures.empty() || tables.pictures.back().id != id)
            tables.pictures.push_back({id, {}});
        tables.pictures.back().xpms.push_back(xpm);
    }
    for (const EncodedPicture& picture : EncodedPictureTable())
        tables.pictures.push_back({picture.id, {}, picture.data, picture.size});
    return tables;
}

}  // namespace res
