/*
 * Keeps the string table and looks texts up in it. A missing id and an empty text give the same
 * result from LoadString.
 */
#include "res/StringTable.h"

#include <map>

#include "res/Texts.h"

namespace res {

const std::map<UINT, const char*>& StringTableEntries() {
    // IDS_PRODUCT_NAME has the same number as the command ID_OPEN_PROJECT, 32775; only strings are
    // keyed here, so the two do not collide.
    static const std::map<UINT, const char*> table = {
        {IDS_PRODUCT_NAME, "Mensora Viewer"}, {IDS_ABOUTBOX, kAboutItem},
        {ID_INDICATOR_SCALE, "スケール："},   {ID_INDICATOR_CLOCK, "現在時間："},
        {ID_INDICATOR_COORD, "座標："},       {ID_INDICATOR_IMAGES, "現在表示されている画像数： 0"},
        {ID_INDICATOR_UNIT, "表示単位："},    {ID_INDICATOR_SIZE, "縦：横:"},
    };
    return table;
}

CString LoadString(UINT id) {
    const auto& table = StringTableEntries();
    auto it = table.find(id);
    return it == table.end() ? CString() : CString(it->second);
}

}  // namespace res
