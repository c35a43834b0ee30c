#pragma once
// A block of a project file after its end line that this program does not
// read: its keyword line and the lines up to its own "/END", kept as they
// were read so that a save writes them back.

#include <vector>

#include "platform/String.h"

struct ProjectBlock {
    CString m_strKeyword;
    std::vector<CString> m_lines;

    bool operator==(const ProjectBlock& o) const {
        return m_strKeyword == o.m_strKeyword && m_lines == o.m_lines;
    }
    bool operator!=(const ProjectBlock& o) const { return !(*this == o); }
};
