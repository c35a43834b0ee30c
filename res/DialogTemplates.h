#pragma once
// The dialog templates by resource id.

#include "platform/DialogTemplate.h"

namespace res {

constexpr UINT IDD_IMAGE_WINDOW = 129;
constexpr UINT IDD_LOUPE = 152;
constexpr UINT IDD_CONTROL_PANEL = 102;
// A dialog with one control of every kind, for the layer's own tests and
// its screenshot check.
constexpr UINT IDD_PLATFORM_SAMPLE = 9000;

// nullptr for an id that no template has.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace res
