// The registered resources: each entry is found under its own id, a later
// registration of an id replaces the entry, and an id nobody registered is
// unknown to every lookup, as a missing resource is.

#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/StatusBar.h"

namespace {

// Ids that neither the viewer nor the other tests use.
constexpr UINT kDialogId = 9101;
constexpr UINT kMenuId = 9102;
constexpr UINT kStringId = 9103;
constexpr UINT kPictureId = 9104;
constexpr UINT kUnknownId = 9199;

const char* const kPixelXpm[] = {"1 1 1 1", "a c #FF0000", "a"};
const char* const kOtherXpm[] = {"1 1 1 1", "a c #0000FF", "a"};

TEST(Resources, EntriesAreFoundUnderTheirIdsAndALaterOneReplacesThem) {
    static DialogTemplate first, second;
    first.id = second.id = kDialogId;
    first.caption = "first";
    second.caption = "second";
    static const MenuTemplate menu{kMenuId, {{"item", 1, 0, {}}}};

    ResourceTables tables;
    tables.dialogTemplates = {&first, nullptr};
    tables.menuTemplates = {&menu};
    tables.strings = {{kStringId, "text"}, {kStringId + 1, nullptr}};
    tables.pictures = {{kPictureId, {kPixelXpm, kOtherXpm}}};
    RegisterResources(tables);

    ASSERT_EQ(RegisteredDialogTemplate(kDialogId), &first);
    EXPECT_EQ(RegisteredMenuTemplate(kMenuId), &menu);
    EXPECT_EQ(RegisteredString(kStringId), "text");
    EXPECT_EQ(RegisteredString(kStringId + 1), "") << "a null text registers as empty";
    EXPECT_EQ(RegisteredPictures(kPictureId),
              (std::vector<const char* const*>{kPixelXpm, kOtherXpm}));

    ResourceTables replacement;
    replacement.dialogTemplates = {&second};
    replacement.strings = {{kStringId, "other text"}};
    RegisterResources(replacement);
    EXPECT_EQ(RegisteredDialogTemplate(kDialogId), &second);
    EXPECT_EQ(RegisteredString(kStringId), "other text");
    EXPECT_EQ(RegisteredMenuTemplate(kMenuId), &menu) << "what was not replaced stays";
}

TEST(Resources, AnUnregisteredIdIsUnknownToEveryLookup) {
    EXPECT_EQ(RegisteredDialogTemplate(kUnknownId), nullptr);
    EXPECT_EQ(RegisteredMenuTemplate(kUnknownId), nullptr);
    EXPECT_EQ(RegisteredString(kUnknownId), "");
    EXPECT_TRUE(RegisteredPictures(kUnknownId).empty());
    CDialog dialog;
    EXPECT_FALSE(dialog.Create(kUnknownId));
    CMenu menu;
    EXPECT_FALSE(menu.LoadMenu(kUnknownId));
}

}  // namespace
