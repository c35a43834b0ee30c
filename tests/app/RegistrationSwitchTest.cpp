#include <gtest/gtest.h>

#include "app/RegistrationSwitch.h"

namespace {

struct SwitchCase {
    const char* commandLine;
    RegistrationSwitch expected;
};

class RegistrationSwitchScan : public testing::TestWithParam<SwitchCase> {};

TEST_P(RegistrationSwitchScan, FindsOnlyASwitchThatEndsTheCommandLine) {
    EXPECT_EQ(FindRegistrationSwitch(GetParam().commandLine), GetParam().expected)
        << "command line: \"" << GetParam().commandLine << "\"";
}

constexpr RegistrationSwitch kNone = RegistrationSwitch::None;
constexpr RegistrationSwitch kRegister = RegistrationSwitch::Register;
constexpr RegistrationSwitch kUnregister = RegistrationSwitch::Unregister;

INSTANTIATE_TEST_SUITE_P(
    Table, RegistrationSwitchScan,
    testing::Values(
        SwitchCase{"/RegServer", kRegister}, SwitchCase{"-regserver", kRegister},
        SwitchCase{"/REGSERVER", kRegister}, SwitchCase{"-rEgSeRvEr", kRegister},
        SwitchCase{"/UnregServer", kUnregister}, SwitchCase{"-unregserver", kUnregister},
        SwitchCase{"/UNREGSERVER", kUnregister},
        // Only the last thing on the command line counts.
        SwitchCase{"a.cld /RegServer", kRegister}, SwitchCase{"/Embedding -UnregServer", kUnregister},
        SwitchCase{"x /RegServer y", kNone}, SwitchCase{"/RegServer a.cld", kNone},
        SwitchCase{"/UnregServer /RegServer", kRegister},
        SwitchCase{"/RegServer /UnregServer", kUnregister},
        // The whole rest must match: no prefix, no suffix, no blank after it.
        SwitchCase{"/RegServerX", kNone}, SwitchCase{"/RegServe", kNone},
        SwitchCase{"/RegServer ", kNone}, SwitchCase{"/Reg Server", kNone},
        SwitchCase{"RegServer", kNone}, SwitchCase{"/", kNone}, SwitchCase{"", kNone},
        SwitchCase{"//RegServer", kNone},
        // A "/" or "-" inside a word is part of a file name, not a switch.
        SwitchCase{"/home/me/RegServer", kNone}, SwitchCase{"my-regserver", kNone},
        SwitchCase{"a.cld\t/RegServer", kRegister}));

}  // namespace
