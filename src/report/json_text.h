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

// The same texts, except that infinities and NaN, for which JSON has no
// number, are the strings "inf", "-inf", "nan" and "-nan" (the sign a NaN
// prints with), so that a reader gets back every value as it was: the form
// of the parts of a sweep (-rows) and of an optimisation's objective.
void json_carried_number_text(double value, char (&text)[kJsonNumberCapacity]);
void write_json_carried_numbers(std::FILE* out, std::span<const double> values);

// Reads one number as either form writes it, at `text`, into `value`;
// returns the end of its text, or nullptr when there is no number there. A
// null (which does not say what it stood for) reads as NaN, and sets
// `was_null` when given.
const char* read_json_carried_number(const char* text, double& value, bool* was_null = nullptr);

}  // namespace ulvo
