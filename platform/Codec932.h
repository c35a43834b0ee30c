#pragma once
// The CP932 codec: the one place where texts (UTF-8 inside the program) meet
// the CP932 bytes of the project file, the settings file and the tool-bar
// texts.

#include <string>

#include "platform/String.h"

namespace cp932 {

// True when every character of the UTF-8 text has a CP932 form that decodes
// back to that same character. Texts that fail this are never written as
// CP932, so that nothing is silently replaced (a yen sign turning into a
// backslash, say).
bool CanHold(const CString& utf8);

// The CP932 bytes of a UTF-8 text; false (bytes unchanged) when CanHold fails.
bool Encode(const CString& utf8, std::string& bytes);

// The UTF-8 text of CP932 bytes. A byte that does not start a valid sequence
// becomes U+FFFD and decoding goes on with the next byte.
CString Decode(const std::string& bytes);

// The bytes by which texts are ordered: the CP932 bytes, or the UTF-8 bytes
// for a text that CP932 cannot hold.
std::string SortKey(const CString& utf8);

}  // namespace cp932
