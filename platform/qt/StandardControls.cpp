// The makers of the template controls (static, button, edit, combo box,
// up-down) register here; dialogs built before a maker exists get no
// control for that kind.
#include "platform/qt/WindowGlue.h"

namespace platform_qt {

void RegisterStandardControls() {}

}  // namespace platform_qt
