#include "res/RegistryScripts.h"

namespace {

// The AppID key itself belongs to the system and must outlive our entries.
constexpr const char kDovrelScript[] =
    "HKCR\n"
    "{\n"
    "\tNoRemove AppID\n"
    "\t{\n"
    "\t\t'" MENSORA_VIEWER_APPID "' = s 'Dovrel'\n"
    "\t\t'Dovrel.EXE'\n"
    "\t\t{\n"
    "\t\t\tval AppID = s '" MENSORA_VIEWER_APPID "'\n"
    "\t\t}\n"
    "\t}\n"
    "}\n";

}  // namespace

namespace res {

const std::vector<RegistryScript>& RegistryScripts() {
    static const std::vector<RegistryScript> scripts = {{IDR_DOVREL, kDovrelScript}};
    return scripts;
}

}  // namespace res
