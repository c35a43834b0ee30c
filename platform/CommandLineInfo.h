#pragma once
// CCommandLineInfo: what the start-up reads from the command line.

#include "platform/String.h"
#include "platform/Types.h"

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;

    // Called for every argument: param without its "/" or "-" when bFlag.
    virtual void ParseParam(const char* param, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;     // cleared by /Embedding and /Automation
    BOOL m_bRunEmbedded = FALSE;   // /Embedding
    BOOL m_bRunAutomated = FALSE;  // /Automation
    CString m_strFileName;         // the first argument that is not a switch
};
