/*
 * Builds and hands out the one state object.
 */
#include "platform/qt/PlatformState.h"

#include "platform/qt/IconData.h"
#include "platform/qt/TextCache.h"

namespace platform_qt {

PlatformState::PlatformState() = default;
// Defined here because the unique_ptr members need TextCache complete.
PlatformState::~PlatformState() = default;

PlatformState& State() {
    static PlatformState* const state = new PlatformState;
    return *state;
}

}  // namespace platform_qt
