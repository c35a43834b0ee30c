#pragma once
// The resources the platform's tests register (TestResources.cpp): a sample
// dialog with a control of every kind, and those of the viewer's resources
// that the tests build their windows, menus and status bars from.

#include "platform/Types.h"
#include "res/Resource.h"

// A dialog with one control of every kind, for the layer's own tests and
// its screenshot check (tests/manual).
constexpr UINT IDD_PLATFORM_SAMPLE = 9000;
