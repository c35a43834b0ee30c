// The makers of the template controls: each kind becomes a Qt widget with a
// window procedure of its own (platform/qt/Controls.h).
#include "platform/qt/Controls.h"

namespace platform_qt {

const std::map<ControlKind, ControlMaker>& StandardControlMakers() {
    static const std::map<ControlKind, ControlMaker> makers = {
        {ControlKind::Static, MakeStatic}, {ControlKind::Button, MakeButton},
        {ControlKind::Edit, MakeEdit},     {ControlKind::ComboBox, MakeComboBox},
        {ControlKind::UpDown, MakeUpDown}, {ControlKind::ListView, MakeListView},
    };
    return makers;
}

}  // namespace platform_qt
