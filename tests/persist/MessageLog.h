#pragma once
// Answers every message box with OK and keeps the texts, for the life of the
// object.

#include <string>
#include <vector>

#include "platform/MessageBox.h"

class CMessageLog {
public:
    CMessageLog() {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_texts.push_back(request.text.str());
            m_types.push_back(request.type);
            return IDOK;
        });
    }
    ~CMessageLog() { SetMessageBoxHandler(m_previous); }
    CMessageLog(const CMessageLog&) = delete;
    CMessageLog& operator=(const CMessageLog&) = delete;

    const std::vector<std::string>& Texts() const { return m_texts; }
    const std::vector<UINT>& Types() const { return m_types; }

private:
    MessageBoxHandler m_previous;
    std::vector<std::string> m_texts;
    std::vector<UINT> m_types;
};
