// JSON strings and numbers, each expected text written out by hand from the
// JSON grammar (RFC 8259) and UTF-8's well-formed sequences (RFC 3629).
#include "report/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "support/test_support.h"

namespace ulvo {
namespace {

using test_support::capture_output;

std::string json_string(const std::string& text) {
  return capture_output(
      [&](std::FILE* out) { write_json_string(out, text.data(), text.size()); });
}

std::string json_number(double value) {
  return capture_output([&](std::FILE* out) { write_json_number(out, value); });
}

TEST(JsonText, StringsEscapeWhatJsonNeedsAndKeepValidUtf8) {
  struct Case {
    std::string text;
    const char* json;
  } cases[] = {
      {"A.L", "\"A.L\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\coil", "\"C:\\\\coil\""},
      {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0in", 6), "\"nul\\u0000in\""},
      {"\x7f", "\"\x7f\""},  // DEL needs no escape in JSON
      {"gap \xc3\xa9", "\"gap \xc3\xa9\""},                  // é, two bytes
      {"\xe2\x82\xac", "\"\xe2\x82\xac\""},                  // €, three
      {"\xf0\x9f\x8c\x80", "\"\xf0\x9f\x8c\x80\""},          // U+1F300, four
      {"\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},          // U+10FFFF, the last
      {"\xff", "\"\\u00ff\""},                               // never in UTF-8
      {"\x80", "\"\\u0080\""},                               // a lone continuation
      {"\xc3", "\"\\u00c3\""},                               // cut short at the end
      {"\xe2\x82 x", "\"\\u00e2\\u0082 x\""},                // cut short before a blank
      {"\xc0\xaf", "\"\\u00c0\\u00af\""},                    // overlong '/'
      {"\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\""},         // overlong, three bytes
      {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},         // a surrogate
      {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // above U+10FFFF
      {"\xf5\x80\x80\x80", "\"\\u00f5\\u0080\\u0080\\u0080\""},
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(JsonText, NumbersReadBackToTheSameDouble) {
  const double values[] = {0.0, -0.0, 1.0, 0.1, 0.1 + 0.2, 1.0 / 3.0, 6.62607015e-34,
                           1e300, -2.5e-7, std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(), 123456789012345678.0};
  for (double value : values) {
    const std::string text = json_number(value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // A JSON number: no leading "+", no leading ".", no "inf".
    EXPECT_TRUE(text[0] == '-' || (text[0] >= '0' && text[0] <= '9')) << text;
  }
  EXPECT_EQ(json_number(0.1), "0.1");
  EXPECT_EQ(json_number(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(json_number(3.0), "3");
  EXPECT_EQ(json_number(-2.5e-7), "-2.5e-07");
}

TEST(JsonText, NonFiniteNumbersAreNull) {
  EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json_number(-std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(json_number(std::nan("")), "null");
}

// The form of a sweep's parts: every double, the non-finite ones as the
// strings that say which they were (a NaN with its sign), read back to the
// same bits; what is no such text is refused.
TEST(JsonText, CarriedNumbersReadBackToTheSameBits) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"},
               {-0.0, "-0"},
               {0.1 + 0.2, "0.30000000000000004"},
               {std::numeric_limits<double>::denorm_min(), "5e-324"},
               {inf, "\"inf\""},
               {-inf, "\"-inf\""},
               {nan, "\"nan\""},
               {std::copysign(nan, -1.0), "\"-nan\""}};
  for (const auto& c : cases) {
    char text[kJsonNumberCapacity];
    json_carried_number_text(c.value, text);
    EXPECT_STREQ(text, c.text);
    double back = 0.0;
    const char* end = read_json_carried_number(text, back);
    ASSERT_NE(end, nullptr) << text;
    EXPECT_EQ(*end, '\0') << text;
    EXPECT_EQ(std::isnan(back), std::isnan(c.value)) << text;
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text;
    if (!std::isnan(c.value)) {
      EXPECT_EQ(back, c.value) << text;
    }
  }
  const std::string row = capture_output([&](std::FILE* out) {
    const double values[] = {2.0, -inf, std::copysign(nan, -1.0)};
    write_json_carried_numbers(out, values);
  });
  EXPECT_EQ(row, "[2, \"-inf\", \"-nan\"]");
  bool was_null = false;
  double value = 0.0;
  EXPECT_STREQ(read_json_carried_number("null]", value, &was_null), "]");
  EXPECT_TRUE(was_null && std::isnan(value));
  for (const char* refused : {"inf", "\"Inf\"", "0x10", "1e999", "+1", ".5", "", "abc", "-"})
    EXPECT_EQ(read_json_carried_number(refused, value), nullptr) << refused;
}

}  // namespace
}  // namespace ulvo
