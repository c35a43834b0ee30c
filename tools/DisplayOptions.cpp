#include "tools/DisplayOptions.h"

#include <cerrno>
#include <cstdlib>

#include "model/Units.h"

bool ParseInteger(const std::string& text, long first, long last, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < first || v > last)
        return false;
    value = v;
    return true;
}

std::string UnitList() {
    std::string list;
    for (int unit = 0; unit < UNIT_COUNT; ++unit)
        list += (unit ? ", " : "") + UnitName(unit).str();
    return list;
}

int UnitByName(const std::string& name) {
    for (int unit = 0; unit < UNIT_COUNT; ++unit) {
        if (UnitName(unit) == name.c_str())
            return unit;
    }
    return -1;
}
