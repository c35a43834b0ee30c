#pragma once
// The display settings that cldtool's commands take on their command lines:
// --unit NAME, --scale N, --decimals D, --show-unit.

#include <string>

// The limits of the measurement settings dialog.
constexpr long kMaxScale = 100000000;
constexpr long kMaxDecimals = 6;

// An integer from first to last, written in full.
bool ParseInteger(const std::string& text, long first, long last, long& value);
// The unit of that name; -1 for none.
int UnitByName(const std::string& name);
// "cm, m, mm, pixel, inch, feet".
std::string UnitList();

// What those options gave; what was not given keeps the value the command
// starts it with.
struct DisplayOptions {
    int unit = -1;
    long scale = 0;
    long decimals = -1;
    bool showUnit = false;
};

// --unit, --scale and --decimals, which take a value; --show-unit takes none.
bool TakesDisplayValue(const std::string& option);
// Takes the value of one of them; 1, with the reason on standard error, when
// it is not a value the option can take.
int ParseDisplayValue(const std::string& option, const std::string& value, DisplayOptions& o);
