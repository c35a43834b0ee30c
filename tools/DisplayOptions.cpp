/*
 * Turns the text of the display options into checked numbers in a DisplayOptions. A caller asks
 * TakesDisplayValue first, since ParseDisplayValue treats an option other than --unit and --scale
 * as --decimals. A refused value is reported through ReportError, whose 1 is passed on as the
 * result.
 */
#include "tools/DisplayOptions.h"

#include <cerrno>
#include <cstdlib>

#include "model/Units.h"
#include "tools/Commands.h"

bool ParseInteger(const std::string& text, long first, long last, long& value) {
    // strtol turns empty text into 0 with end at the terminator, which the test below would accept
    // wherever 0 is in range, as it is for --decimals.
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

bool TakesDisplayValue(const std::string& option) {
    return option == "--unit" || option == "--scale" || option == "--decimals";
}

int ParseDisplayValue(const std::string& option, const std::string& value, DisplayOptions& o) {
    if (option == "--unit") {
        o.unit = UnitByName(value);
        if (o.unit < 0)
            return ReportError("unknown unit '" + value + "' (" + UnitList() + ")");
    } else if (option == "--scale") {
        if (!ParseInteger(value, 1, kMaxScale, o.scale))
            return ReportError("--scale takes a whole number from 1 to 100000000, not '" + value +
                               "'");
    } else if (!ParseInteger(value, 0, kMaxDecimals, o.decimals)) {
        return ReportError("--decimals takes a whole number from 0 to 6, not '" + value + "'");
    }
    return 0;
}
