/*
 * Checks the lexer on text held in memory, watching what a call returns, what it leaves at the
 * cursor and how far the line count has moved. A Reader joins a string stream to the Lexer that
 * draws lines from it, and word() wraps read_word() where a test needs just the name. Table-driven
 * tests build a new Reader per row, so the cursor and count of one row cannot affect the next.
 * Failures are caught by error_message(), which returns the message, or "no error" when nothing
 * failed.
 */
#include "lang/lexer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/error.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

// A lexer reading from a string, as the program's lexer reads standard input.
struct Reader {
  explicit Reader(const std::string& text) : stream(text), lexer(stream) {}
  // Declared before lexer because members are built in declaration order, and the lexer is
  // constructed from this stream.
  std::istringstream stream;
  Lexer lexer;
};

using test_support::error_message;

// Returns the next name, or an empty string when none starts at the cursor. It also checks on each
// call that the returned length matches the terminated text in the buffer.
std::string word(Lexer& lexer) {
  char buffer[100];
  int length = lexer.read_word(buffer);
  EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
  return buffer;
}

TEST(Lexer, EveryReadCountsAsALine) {
  Reader reader("first\n\n; only a comment\n   \nlast");
  Lexer& lexer = reader.lexer;
  // Construction counts no line, so the first read_line() makes the number 1.
  EXPECT_EQ(lexer.line_number(), 0);
  for (int expected = 1; expected <= 5; ++expected) {
    EXPECT_TRUE(lexer.read_line());
    EXPECT_EQ(lexer.line_number(), expected);
  }
  // The last line has no line break and still counts; after it the input
  // is exhausted and the count stays where it is.
  EXPECT_EQ(std::string(lexer.cursor()), "last");
  // Nothing follows "last", yet the end is reported only after a further read_line() has failed,
  // which also empties the cursor.
  EXPECT_FALSE(lexer.end_of_input());
  EXPECT_FALSE(lexer.read_line());
  EXPECT_TRUE(lexer.end_of_input());
  EXPECT_EQ(lexer.line_number(), 5);
  EXPECT_EQ(std::string(lexer.cursor()), "");
}

TEST(Lexer, LinesAreReadWholeWhateverTheirLength) {
  // However many blanks stand before the line break, the name is on line 2;
  // 497, 498 and 996 blanks were once piece boundaries.
  for (int blanks : {0, 497, 498, 995, 996, 100000}) {
    SCOPED_TRACE(blanks);
    // With 0 blanks the first line is empty; with 100000 it is blank but long. Either way
    // read_word() must pass over it and count it once.
    Reader reader(std::string(blanks, ' ') + "\nNAME\n");
    EXPECT_EQ(word(reader.lexer), "NAME");
    EXPECT_EQ(reader.lexer.line_number(), 2);
  }
  // A name is never cut, wherever it stands in a long line.
  for (int blanks : {496, 497, 498, 5000}) {
    SCOPED_TRACE(blanks);
    Reader reader(std::string(blanks, ' ') + "ABC DEF\n");
    EXPECT_EQ(word(reader.lexer), "ABC");
    EXPECT_EQ(word(reader.lexer), "DEF");
    EXPECT_EQ(reader.lexer.line_number(), 1);
  }
}

TEST(Lexer, ByteOrderMarkBeforeTheFirstLineIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  Reader at_start(mark + "NAME\n");
  EXPECT_EQ(word(at_start.lexer), "NAME");
  // Anywhere else it is no part of the language: the name is not read.
  Reader later("\n" + mark + "NAME\n");
  EXPECT_EQ(word(later.lexer), "");
  EXPECT_EQ(later.lexer.line_number(), 2);
}

TEST(Lexer, CommentsRunToTheEndOfTheLine) {
  struct Case {
    const char* text;
    const char* words;  // every name read, in order, blank-separated
    int last_line;
  };
  // A ";" starts a comment even right after a name: "X;Y Z" yields X alone. The final line break
  // in the last row adds no second line.
  const Case cases[] = {
      {"; at the start\nX", "X", 2},
      {"X ; after a statement Y\nZ", "X Z", 2},
      {"X;Y Z\nW", "X W", 2},
      {"X ;\n; two\n;;\n Y", "X Y", 4},
      {"\t\r\v\f X \n", "X", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    std::string words;
    // An empty name ends the loop at the end of the input, but also at a character that starts no
    // name; the end_of_input() check below tells the two apart.
    for (std::string name; !(name = word(reader.lexer)).empty();)
      words += (words.empty() ? "" : " ") + name;
    EXPECT_EQ(words, c.words);
    EXPECT_TRUE(reader.lexer.end_of_input());
    EXPECT_EQ(reader.lexer.line_number(), c.last_line);
  }
  // Between two tokens of one statement.
  Reader between("NAME ; the value follows\n  = 1");
  EXPECT_EQ(word(between.lexer), "NAME");
  EXPECT_EQ(between.lexer.expect_char('='), '=');
  EXPECT_EQ(between.lexer.line_number(), 2);
}

TEST(Lexer, DelimitersAreBlanksBracketsAndTheEndOfTheText) {
  // std::string drops the literal's terminator, so '\0' is checked on its own below.
  for (char c : std::string(" \t\n\v\f\r()[]{}")) {
    SCOPED_TRACE(int(c));
    EXPECT_TRUE(Lexer::is_delimiter(c));
  }
  EXPECT_TRUE(Lexer::is_delimiter('\0'));
  for (char c : std::string(";=,\"'+-*/<>?:_aZ0.")) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(Lexer::is_delimiter(c));
  }
}

TEST(Lexer, KeywordsMatchOnlyAsWholeWords) {
  struct Case {
    const char* text;
    const char* keyword;
    bool matched;
    const char* rest;  // the text at the cursor afterwards
  };
  // A match needs the keyword's letters in either case and then a delimiter or the end of the
  // text; the delimiter stays at the cursor. So "RADIUS1 0.1" matches "radius1", but "radius1 0.1"
  // does not match "radius", because a 1 follows the s. After a failure the word is still there to
  // be read another way.
  const Case cases[] = {
      {"SHOW x", "SHOW", true, " x"},
      {"show x", "SHOW", true, " x"},
      {"ShOw(x", "SHOW", true, "(x"},
      {"radius 1", "RADIUS", true, " 1"},
      {"SHOWN", "SHOW", false, "SHOWN"},
      {"SHO", "SHOW", false, "SHO"},
      {"radius1 0.1", "radius", false, "radius1 0.1"},
      {"RADIUS1 0.1", "radius1", true, " 0.1"},
      {"radius_a", "radius", false, "radius_a"},
      // ";" is not a delimiter: one blank before it is needed.
      {"SHOW;", "SHOW", false, "SHOW;"},
      {"SHOW ;", "SHOW", true, " ;"},
      {"SHOW=1", "SHOW", false, "SHOW=1"},
      {"SHOW,", "SHOW", false, "SHOW,"},
      {"SHOW\"x\"", "SHOW", false, "SHOW\"x\""},
      {"SHOW", "SHOW", true, ""},
      {"SHOW\n", "SHOW", true, "\n"},
      {"SHOW)", "SHOW", true, ")"},
      {"SHOW[", "SHOW", true, "["},
      {"SHOW]", "SHOW", true, "]"},
      {"SHOW{", "SHOW", true, "{"},
      {"SHOW}", "SHOW", true, "}"},
      {"SHOW\tx", "SHOW", true, "\tx"},
      {"  ; comment\n\n   SHOW x", "SHOW", true, " x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    EXPECT_EQ(reader.lexer.match_keyword(c.keyword), c.matched);
    EXPECT_EQ(std::string(reader.lexer.cursor()), c.rest);
  }
}

TEST(Lexer, ReadWordReadsUpperCasedNames) {
  struct Case {
    const char* text;
    const char* name;  // "" when no name starts at the cursor
    const char* rest;
  };
  // A name starts with a letter and continues with letters, digits and underscores, so "abc-def"
  // gives ABC and leaves "-def". Where no name starts, as in "2ND", the text stays at the cursor;
  // a byte outside ASCII ends a name.
  const Case cases[] = {
      {"coil_1x = 2", "COIL_1X", " = 2"},
      {"  MiXeD", "MIXED", ""},
      {"abc-def", "ABC", "-def"},
      {"a1_2b(", "A1_2B", "("},
      {"2ND", "", "2ND"},
      {"_X", "", "_X"},
      {"=X", "", "=X"},
      {"\"X\"", "", "\"X\""},
      {"A\xc3\xa9", "A", "\xc3\xa9"},
      {"\xc3\xa9", "", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    EXPECT_EQ(word(reader.lexer), c.name);
    EXPECT_EQ(std::string(reader.lexer.cursor()), c.rest);
  }
}

TEST(Lexer, ReadWordRefusesANameThatWouldNotFit) {
  // The buffer holds 99 characters and the terminator.
  Reader fits(std::string(99, 'q') + " rest");
  EXPECT_EQ(word(fits.lexer), std::string(99, 'Q'));
  EXPECT_EQ(std::string(fits.lexer.cursor()), " rest");

  Reader too_long("\n" + std::string(100, 'q') + "\n");
  char buffer[100];
  EXPECT_EQ(error_message([&] { too_long.lexer.read_word(buffer); }),
            "input file, line 2: name longer than 99 characters\n");
}

TEST(Lexer, ReadQuotedKeepsTheTextAsWritten) {
  struct Case {
    const char* text;
    int length;
    const char* quoted;  // the buffer afterwards
    const char* rest;
  };
  // Between the quotes ";" starts no comment and case is kept. The first closing quote ends the
  // text: "a""b" gives a, and the second pair remains.
  const Case cases[] = {
      {"\"Mixed Case ; [x] {y}\" z", 20, "Mixed Case ; [x] {y}", " z"},
      {"  \"a\"\"b\"", 1, "a", "\"b\""},
      // The empty text consumes both quotes and counts as no text.
      {"\"\" NAME", 0, "", " NAME"},
      // No quoted text: nothing is consumed and the buffer is not touched.
      {"NAME", 0, "unchanged", "NAME"},
      {"'single'", 0, "unchanged", "'single'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    // Both an empty text and a missing one return 0; the preset contents tell them apart, since
    // the empty text overwrites them and the missing one does not.
    char buffer[100] = "unchanged";
    int length = reader.lexer.read_quoted(buffer, 100, "heading");
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(std::string(buffer), c.quoted);
    EXPECT_EQ(std::string(reader.lexer.cursor()), c.rest);
  }
}

TEST(Lexer, ReadQuotedErrors) {
  struct Case {
    const char* text;
    int capacity;
    const char* message;
  };
  // The capacity includes the terminator: with 10, nine characters fit and ten are refused, and
  // the message gives the limit as 9.
  const Case cases[] = {
      // A quoted text never spans lines; the error names the line of the
      // opening quote.
      {"\n\n  \"abc\nxyz\"", 100, "input file, line 3: unterminated string\n"},
      {"\"abc", 100, "input file, line 1: unterminated string\n"},
      {"\"123456789\"", 10, "no error"},
      {"\"1234567890\"", 10, "input file, line 1: format longer than 9 characters\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    char buffer[100];
    EXPECT_EQ(error_message([&] {
                reader.lexer.read_quoted(buffer, c.capacity, "format");
              }),
              c.message);
  }
}

TEST(Lexer, ExpectCharConsumesOnlyTheCharacterAsked) {
  Reader reader("  =\n\n  , x");
  Lexer& lexer = reader.lexer;
  // A failed call still skips the leading blanks but leaves the "=" for the next one.
  EXPECT_EQ(lexer.expect_char(','), 0);
  EXPECT_EQ(std::string(lexer.cursor()), "=\n");
  EXPECT_EQ(lexer.expect_char('='), '=');
  EXPECT_EQ(lexer.expect_char(','), ',');
  EXPECT_EQ(lexer.line_number(), 3);
  EXPECT_EQ(std::string(lexer.cursor()), " x");
}

TEST(Lexer, AtTheEndOfInputEveryOperationReturnsZero) {
  struct Case {
    const char* text;
    int lines;  // the count at the end: the number of the last line read
  };
  const Case cases[] = {{"", 0}, {"\n\n", 2}, {"; comment only", 1}, {"X", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader reader(c.text);
    Lexer& lexer = reader.lexer;
    char buffer[100];
    if (std::string(c.text) == "X") {
      EXPECT_EQ(word(lexer), "X");
    }
    // The second round shows that calls at the end can be repeated without changing a result or
    // the line count.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(lexer.read_word(buffer), 0);
      EXPECT_EQ(std::string(buffer), "");
      EXPECT_EQ(lexer.expect_char('X'), 0);
      EXPECT_EQ(lexer.read_quoted(buffer, 100, "heading"), 0);
      EXPECT_FALSE(lexer.match_keyword("X"));
      EXPECT_TRUE(lexer.end_of_input());
      EXPECT_EQ(lexer.line_number(), c.lines);
    }
  }
}

TEST(Lexer, ResetStartsAgainFromLineZero) {
  Reader reader("A\nB\nC");
  EXPECT_EQ(word(reader.lexer), "A");
  EXPECT_EQ(word(reader.lexer), "B");
  reader.lexer.reset();
  EXPECT_EQ(reader.lexer.line_number(), 0);
  EXPECT_FALSE(reader.lexer.end_of_input());
  EXPECT_EQ(word(reader.lexer), "C");
  EXPECT_EQ(reader.lexer.line_number(), 1);
}

TEST(Lexer, ANulByteIsRefused) {
  // The length is given explicitly because a string built from the literal alone would stop at the
  // NUL.
  Reader reader(std::string("A\nB\0C\n", 6));
  char buffer[100];
  EXPECT_EQ(error_message([&] {
              while (reader.lexer.read_word(buffer) > 0) {
              }
            }),
            "input file, line 2: input contains a NUL byte\n");
}

TEST(Lexer, InputErrorPutsTheCurrentLineInFront) {
  Reader reader("\n\nX");
  EXPECT_EQ(word(reader.lexer), "X");
  EXPECT_EQ(error_message([&] {
              // input_error() fills in its format as printf does, adds the line break, and names
              // the line last read, even though X has been consumed.
              reader.lexer.input_error("unrecognised %s", "statement");
            }),
            "input file, line 3: unrecognised statement\n");
}

}  // namespace
}  // namespace ulvo
