#pragma once
// What WM_COPYDATA points to (lParam): a block of bytes handed to another
// window, valid only while the message is being handled.

#include "platform/Types.h"

struct COPYDATASTRUCT {
    UINT_PTR dwData = 0;
    DWORD cbData = 0;  // bytes at lpData
    const void* lpData = nullptr;
};
