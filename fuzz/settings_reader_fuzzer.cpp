// Feeds arbitrary bytes to the settings reader as the settings file.

#include <cstdint>

#include "fuzz/FuzzFile.h"
#include "persist/SettingsFile.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CFuzzFile file(CSettingsFile::FileName().GetString());
    if (!file.Write(data, size))
        return 0;
    CSettingsFile settingsFile(file.Folder().c_str(), (file.Folder() + "none/").c_str());
    CImageRecord settings;
    settingsFile.Load(settings);
    // Whatever the file says, the unit stays one of the six.
    if (settings.GetUnit() < 0 || settings.GetUnit() > 5 || settings.GetScale() < 1)
        __builtin_trap();
    settings.GetMeasurementSet().FormatLength(1.0);
    return 0;
}
