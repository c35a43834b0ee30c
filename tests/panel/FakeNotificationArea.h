#pragma once
// A notification area that works or fails as the test says, in place of the
// desktop's while it lives, and keeps every call it was given.

#include <gtest/gtest.h>

#include <vector>

#include "platform/NotifyIcon.h"

namespace paneltest {

class FakeNotificationArea {
public:
    struct Call {
        DWORD message;
        NOTIFYICONDATA data;
    };

    explicit FakeNotificationArea(bool works) : m_bWorks(works) {
        m_previous = SetNotifyIconHandler([this](DWORD message, const NOTIFYICONDATA& data) {
            m_calls.push_back({message, data});
            return Answer(message) ? TRUE : FALSE;
        });
    }
    ~FakeNotificationArea() { SetNotifyIconHandler(m_previous); }
    FakeNotificationArea(const FakeNotificationArea&) = delete;
    FakeNotificationArea& operator=(const FakeNotificationArea&) = delete;

    // An icon is in the area now.
    bool IconShown() const { return m_bShown; }
    const std::vector<Call>& Calls() const { return m_calls; }
    // How many calls of that kind were made.
    int Count(DWORD message) const {
        int n = 0;
        for (const Call& call : m_calls)
            n += call.message == message ? 1 : 0;
        return n;
    }

private:
    // As a shell does: one icon, added once and deleted once.
    bool Answer(DWORD message) {
        if (!m_bWorks)
            return false;
        if (message == NIM_ADD && !m_bShown)
            return m_bShown = true;
        if (message == NIM_DELETE && m_bShown) {
            m_bShown = false;
            return true;
        }
        return message == NIM_MODIFY && m_bShown;
    }

    bool m_bWorks;
    bool m_bShown = false;
    std::vector<Call> m_calls;
    NotifyIconHandler m_previous;
};

}  // namespace paneltest
