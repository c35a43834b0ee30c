#pragma once
// The CP932 codec: the one place where texts (UTF-8 inside the program) meet
// the CP932 bytes of the project file, the settings file and the tool-bar
// texts.
//
// Decoding loses nothing. A byte that starts no CP932 character becomes a
// character of its own, U+F700 plus the byte (U+F780 to U+F7FF, private use
// that CP932 leaves unmapped), which encodes back to that byte; so a file
// with such bytes reads, is edited and is saved again as CP932, bytes kept.
// And a decoded text keeps its bytes beside it (CString's file bytes), so
// that a character CP932 holds under two codes is written back under the
// code it was read with.

#include <string>

#include "platform/String.h"

namespace cp932 {

// The character that stands for a byte that is no CP932 (0x80 to 0xFF).
constexpr unsigned kEscapeBase = 0xF700;
CString EscapeOf(unsigned char byte);

// When text ends with the escape of a byte that can start a two-byte code,
// that byte, for bytes written after it could pair with it; 0 otherwise.
int OpenLeadByte(const CString& text);
// True when the two bytes make one CP932 character.
bool Pairs(int lead, char next);

// True when every character of the UTF-8 text has a CP932 form that decodes
// back to that same character. Texts that fail this are never written as
// CP932, so that nothing is silently replaced (a yen sign turning into a
// backslash, say).
bool CanHold(const CString& utf8);

// The CP932 bytes of a UTF-8 text: its file bytes when it has them, else
// each character's code; false (bytes unchanged) when CanHold fails.
bool Encode(const CString& utf8, std::string& bytes);

// The UTF-8 text of CP932 bytes, with the bytes kept as its file bytes.
CString Decode(std::string bytes);

// The bytes by which texts are ordered: the CP932 codes of the characters,
// or the UTF-8 bytes for a text that CP932 cannot hold. File bytes play no
// part, so that equal texts have equal keys.
std::string SortKey(const CString& utf8);

}  // namespace cp932
