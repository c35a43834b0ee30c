// The main of every window test: the platform starts before the first test,
// so that every window and every test sees the same application object.
#include <gtest/gtest.h>

#include "tests/support/Harness.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    harness::StartPlatform();
    return RUN_ALL_TESTS();
}
