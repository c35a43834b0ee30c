#pragma once
// Pixels saved as a PNG file. The file is written beside its target and
// renamed over it when complete, so a failure leaves no partial file.

#include "platform/PixelBuffer.h"
#include "platform/String.h"

// False when the file could not be written in full.
bool WritePngFile(const PixelBuffer& pixels, const CString& path);
