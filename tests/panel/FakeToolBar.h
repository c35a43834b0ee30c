#pragma once
// A tool-bar window of the test's own process, captioned as the tool-bar
// program's window, that keeps every message the panel sends it as a line
// (ToolBarRecord.h) and answers nothing back.

#include <functional>
#include <string>
#include <vector>

#include "panel/ToolBarLink.h"
#include "platform/Wnd.h"
#include "tests/panel/ToolBarRecord.h"

namespace paneltest {

class CFakeToolBar : public CWnd {
public:
    // panel gives the panel's window as it is when a message arrives; the
    // fake may be made before the panel.
    explicit CFakeToolBar(std::function<HWND()> panel) : m_panel(std::move(panel)) {
        MapMessage(WM_COPYDATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            m_records.push_back(toolbartest::TextRecord(wParam, data, m_panel()));
            return TRUE;
        });
        CreateEx(0, toolbar::kCaption, WS_POPUP, 0, 0, 100, 40, nullptr);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_records.push_back(toolbartest::CommandRecord(wParam, lParam, m_panel()));
        return TRUE;
    }

    // Every line so far, the panel's position reports (40007) left out
    // unless asked for: moves and activations come whenever the desktop
    // makes them.
    std::vector<std::string> Records(bool withPositions = false) const {
        std::vector<std::string> records;
        for (const std::string& record : m_records) {
            if (withPositions || record.rfind(std::to_string(toolbar::kPanelMoved) + " ", 0) != 0)
                records.push_back(record);
        }
        return records;
    }
    void Clear() { m_records.clear(); }

private:
    std::function<HWND()> m_panel;
    std::vector<std::string> m_records;
};

}  // namespace paneltest
