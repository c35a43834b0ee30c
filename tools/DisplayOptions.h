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
