// Feeds arbitrary bytes to the settings reader as the settings file, then
// saves what it read and reads that again.

#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "persist/SettingsFile.h"
#include "platform/MessageBox.h"

namespace {

bool SameSettings(const CImageRecord& a, const CImageRecord& b) {
    return a.GetUnit() == b.GetUnit() && a.GetDecimals() == b.GetDecimals() &&
           a.GetScale() == b.GetScale() && a.GetShowUnit() == b.GetShowUnit() &&
           a.GetLineColor() == b.GetLineColor() &&
           a.GetSelectedLineColor() == b.GetSelectedLineColor();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzFile file(CSettingsFile::FileName().GetString());
    static bool quiet = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)quiet;
    if (!file.Write(data, size))
        return 0;
    CSettingsFile settingsFile(file.Folder().c_str(), (file.Folder() + "none/").c_str());
    CImageRecord settings;
    settingsFile.Load(settings);
    // Whatever the file says, the unit stays one of the six.
    if (settings.GetUnit() < 0 || settings.GetUnit() > 5 || settings.GetScale() < 1)
        __builtin_trap();
    settings.GetMeasurementSet().FormatLength(1.0);
    // What was read is saved over the input and reads back the same.
    if (!settingsFile.Save(settings))
        __builtin_trap();
    CImageRecord again;
    settingsFile.Load(again);
    if (!SameSettings(settings, again))
        __builtin_trap();
    return 0;
}
