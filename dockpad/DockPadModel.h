#pragma once
// CDockPadModel: the tool-bar program's side of the tool-bar link, without a
// window. It keeps the open images in the panel's key order with the current
// one, the four states the panel reports, and the panel's window; it says
// what each message from the panel does and what each button sends. The
// window (CDockPadWnd) only shows the model and carries its answers out.

#include <set>
#include <string>
#include <vector>

#include "model/ImageTable.h"
#include "platform/Handles.h"
#include "platform/String.h"
#include "platform/Types.h"

class CDockPadModel {
public:
    // The states the panel reports, each shown by one toggle-look button.
    enum class State { MeasureMode, Grid, Rulers, UnitLabels };
    // What a message from the panel asks of the window.
    enum class Effect { None, Connected, PanelMoved, StateChanged, ImagesChanged, End };

    // A button: its control, picture, the command it sends and its tooltip;
    // a toggle-look button shows its state.
    struct Button {
        int controlId;
        UINT pictureId;
        UINT command;
        const char* toolTip;
        bool hasState;
        State state;
    };
    static const std::vector<Button>& Buttons();
    static const Button* ButtonOf(int controlId);

    // A command that goes to the panel (WM_COMMAND).
    struct Command {
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    // WM_COMMAND from the panel: lParam is the panel's window with connect,
    // close and moved, 1 or 0 with the states.
    Effect OnCommand(WPARAM wParam, LPARAM lParam);
    // An image text (WM_COPYDATA's bytes, CP932); None for bytes that are no
    // image text.
    Effect OnImageText(const std::string& bytes);

    // What the button sends; false for a control that is no button of ours.
    bool Clicked(int controlId, Command& command) const;
    // The user picked the image at position (key order, from 0); false for
    // a position that names none.
    bool Picked(int position, Command& command) const;
    // The user closed the tool-bar.
    Command Closed() const;

    // The panel's window from connect, null before.
    HWND Panel() const { return m_hPanel; }
    bool IsOn(State state) const;
    // The open images' paths in the panel's key order.
    std::vector<CString> Images() const;
    // The position of the current image; -1 when there is none.
    int CurrentPosition() const;

private:
    Effect SetState(State state, LPARAM lParam);

    HWND m_hPanel = nullptr;
    std::set<CString, CImageTable::KeyLess> m_images;
    CString m_strCurrent;
    bool m_bStates[4] = {false, false, false, false};
};
