// The pieces of a JSON document: a string, escaped so that any bytes make a
// valid JSON text, and a number at full precision.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>

namespace ulvo {

// `text` as a JSON string, quotes included. Quotes, backslashes and control
// characters are escaped; bytes above 127 go out as they are where they form
// valid UTF-8 and as \u00XX (the byte read as Latin-1) where they do not, so
// the document stays valid UTF-8 whatever a heading holds.
void write_json_string(std::FILE* out, const char* text, std::size_t length);
void write_json_string(std::FILE* out, const char* text);

// The shortest decimal text that reads back to the same double; null for
// infinities and NaN, which JSON has no number for.
void write_json_number(std::FILE* out, double value);

// The same text into `text` (of kJsonNumberCapacity bytes), terminated.
constexpr std::size_t kJsonNumberCapacity = 40;
void json_number_text(double value, char (&text)[kJsonNumberCapacity]);

// The numbers as a JSON array on one line: [1.5, null, 2].
void write_json_numbers(std::FILE* out, std::span<const double> values);

}  // namespace ulvo
