#pragma once
// Why a load failed, and the one short sentence the user reads about it.

#include "platform/String.h"

enum class LoadError {
    None,
    CannotOpen,     // missing, unreadable, or a folder
    SpecialFile,    // a pipe, a device or a socket: never read, as reading may never end
    UnknownFormat,  // neither TIFF, BMP nor JPEG by content
    Unsupported,    // a kind of one of those formats that no decoder here reads
    Damaged,        // malformed or truncated
    TooLarge,       // decoded pixels would exceed the bound
    OutOfMemory,    // the pixels could not be allocated
};

// The Japanese sentence for a failure; empty for None.
CString LoadErrorText(LoadError error);
