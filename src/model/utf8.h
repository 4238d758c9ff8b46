// Well-formed UTF-8, for the writers that pass a heading's bytes on as text
// (JSON strings, SVG text) and must replace whatever is not.
#pragma once

#include <cstddef>

namespace ulvo {

// The length of the well-formed UTF-8 sequence at `text` (at most `left`
// bytes; 1 for an ASCII byte), or 0 when the bytes there are not one: a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a code point above U+10FFFF (RFC 3629, section 4).
std::size_t utf8_sequence_length(const unsigned char* text, std::size_t left);

}  // namespace ulvo
