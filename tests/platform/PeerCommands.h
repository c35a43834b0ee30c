#pragma once
// What the cross-process tests and their peer program (PeerProgram.cpp) say
// to each other: WM_COMMAND ids, and the environment that sets the peer up.

#include "platform/Types.h"

namespace peer {

// The peer's window caption, and a mutex it creates at start when set.
constexpr const char kCaptionVariable[] = "MENSORA_PEER_CAPTION";
constexpr const char kMutexVariable[] = "MENSORA_PEER_MUTEX";

// To the peer.
constexpr UINT kPing = 1;          // returns kPingAnswer + lParam
constexpr UINT kCallBack = 2;      // lParam: a window; sends it kCalledBack with kCallBackValue, returns that + 1
constexpr UINT kHang = 3;          // never returns
constexpr UINT kMutexError = 4;    // GetLastError() after the start's CreateMutex
constexpr UINT kCount = 5;         // the number of messages it has handled before
constexpr UINT kWindowLeft = 6;    // its GetWindowRect's left and top
constexpr UINT kWindowTop = 7;
constexpr UINT kQuit = 8;          // ends the program
// From the peer.
constexpr UINT kCalledBack = 20;   // lParam: kCallBackValue
constexpr UINT kCopyArrived = 21;  // lParam: the cbData of the WM_COPYDATA the peer got

constexpr LRESULT kPingAnswer = 1000;
constexpr LPARAM kCallBackValue = 77;

// The peer's answer to WM_COPYDATA: dwData plus the sum of the bytes.
inline LRESULT CopyDataAnswer(UINT_PTR dwData, const unsigned char* bytes, DWORD size) {
    LRESULT sum = static_cast<LRESULT>(dwData);
    for (DWORD i = 0; i < size; ++i)
        sum += bytes[i];
    return sum;
}

}  // namespace peer
