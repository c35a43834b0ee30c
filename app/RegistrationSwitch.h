#pragma once
// The registration switches of the COM server module.

#include "platform/String.h"

enum class RegistrationSwitch { None, Register, Unregister };

// Scans the raw command line for "-" and "/" that start a word; the whole
// rest after one, compared without regard to case with "UnregServer" and then
// "RegServer", is the switch. So a switch counts only as the last thing on
// the command line. A "/" or "-" inside a word does not start a switch: file
// names here are full of them ("/home/me/RegServer" is a file).
RegistrationSwitch FindRegistrationSwitch(const CString& commandLine);
