#pragma once
// The registrar's scripts (resource type "REGISTRY"), as data.

#include <string_view>
#include <vector>

#include "platform/Types.h"

// The viewer's AppID, fixed for good: registrations of every version name it.
#define MENSORA_VIEWER_APPID "{4FD6D71F-4FB6-44A2-A556-C4D6ABCF6C14}"

namespace res {

constexpr UINT IDR_DOVREL = 109;  // the viewer's AppID entry
constexpr const char kViewerAppId[] = MENSORA_VIEWER_APPID;

struct RegistryScript {
    UINT id;
    std::string_view text;
};

// Every script, for the program to register at start.
const std::vector<RegistryScript>& RegistryScripts();

}  // namespace res
