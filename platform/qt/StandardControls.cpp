// The makers of the template controls: each kind becomes a Qt widget with a
// window procedure of its own (platform/qt/Controls.h).
#include "platform/qt/Controls.h"

namespace platform_qt {

void RegisterStandardControls() {
    RegisterControlMaker(ControlKind::Static, MakeStatic);
    RegisterControlMaker(ControlKind::Button, MakeButton);
    RegisterControlMaker(ControlKind::Edit, MakeEdit);
    RegisterControlMaker(ControlKind::ComboBox, MakeComboBox);
    RegisterControlMaker(ControlKind::UpDown, MakeUpDown);
}

}  // namespace platform_qt
