#pragma once
// COutcome: whether an operation succeeded and, when it did not, one sentence
// saying why, for the caller to show once at its boundary.

#include <utility>

#include "platform/String.h"

class COutcome {
public:
    static COutcome Success() { return COutcome(true, CString()); }
    static COutcome Failure(CString reason) { return COutcome(false, std::move(reason)); }

    bool Succeeded() const { return m_bSucceeded; }
    explicit operator bool() const { return m_bSucceeded; }
    // Empty after a success.
    const CString& Reason() const { return m_strReason; }

private:
    COutcome(bool succeeded, CString reason)
        : m_bSucceeded(succeeded), m_strReason(std::move(reason)) {}

    bool m_bSucceeded;
    CString m_strReason;
};
