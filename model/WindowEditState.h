#pragma once
// IWindowEditState: the state that an image window keeps itself and that its
// undo history changes too: the grid's origin and the settings of the next
// ruler. The window implements it; each setter applies the value as the
// window's own operation would (and renders what depends on it).

#include "model/RulerSettings.h"
#include "platform/Types.h"

class IWindowEditState {
public:
    virtual ~IWindowEditState() = default;
    // Centre-relative image pixels.
    virtual CPoint GetGridOrigin() const = 0;
    virtual void SetGridOrigin(CPoint origin) = 0;
    virtual RulerSettings GetRulerSettings() const = 0;
    virtual void SetRulerSettings(const RulerSettings& settings) = 0;
};
