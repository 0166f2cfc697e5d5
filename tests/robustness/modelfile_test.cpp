// The numbers of a model file's lines in every form the reader takes, around where a number stops
// fitting, and the separators between them.
#include <gtest/gtest.h>

#include <string>

#include "clustering/blockmodel.h"
#include "fixture.h"

namespace tulvo {
namespace {

using testing::TestRun;

// The penalty of cell 1 2 after reading a cell line whose penalty is written as `token`: its value; a
// token that is no whole number (beyond the 32 bits of a penalty, a fraction, letters) ends the cells,
// and the cell keeps the 1 every cell gets first.
TEST(ModelFileNumbers, EveryFormOfAPenalty) {
  struct Case {
    const char* token;
    int32_t penalty;  // 0 for no number
  };
  const Case cases[] = {
      {"7", 7},
      {"999999999", 999999999},       // nine digits
      {"1000000000", 1000000000},     // ten
      {"0000000012", 12},             // ten digits, leading zeros
      {"000000000000000000003", 3},   // many leading zeros
      {"2147483647", 2147483647},     // the largest
      {"2147483648", 0},              // one more: no number
      {"99999999999", 0},
      {"-5", -5},
      {"+7", 7},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", 0},
      {"-0", 0},
      {"$1F", 31},                    // hexadecimal forms
      {"0x10", 16},
      {"X10", 16},
      {"12a", 0},
      {"1.5", 0},
      {"-", 0},
      {"\xc3\xa9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    TestRun t;
    Blockmodel m;
    InitBlockmodel(m);
    ReadModelText(t.p, m, std::string("*MODEL\n 2\n 1 2 ") + c.token + " 1\n 2 2 5 1\n", {});
    const bool number = c.penalty != 0 || std::string(c.token) == "-0";
    EXPECT_EQ(m.penalties[1][2], number ? c.penalty : 1);
    EXPECT_EQ(m.penalties[2][2], number ? 5 : 1);  // the next cell line is read only after a number
  }
}

// Blanks and tabs, one or many, separate the numbers; the line's first byte is a blank.
TEST(ModelFileNumbers, BlanksAndTabsSeparate) {
  TestRun t;
  Blockmodel m;
  InitBlockmodel(m);
  ReadModelText(t.p, m, "*MODEL\n\t3\t\n \t1\t\t2  \t 6 \t4\t\n   2 3 8 0 1 \n\t3 3 9 1\n", {});
  EXPECT_EQ(m.modelSize, 3);
  EXPECT_EQ(m.penalties[1][2], 6);
  EXPECT_EQ(m.allowedTypes[1][2], BlockTypeSet(1u << Regular));
  EXPECT_EQ(m.penalties[2][3], 8);
  EXPECT_EQ(m.allowedTypes[2][3], BlockTypeSet(1u << Null | 1u << Complete));
  EXPECT_EQ(m.penalties[3][3], 1);  // a line that begins with a tab ends the cells
}

// A cell line's numbers, scanned token by token: the penalty and the set of block types of cell 1 2
// after the line, the file ending with it or not. A type outside 0..15 is skipped; the first token
// that is no integer ends the types (and a line without three numbers leaves the cell as every cell
// starts: the null type, penalty 1).
TEST(ModelFileNumbers, TokensOfACellLine) {
  struct Case {
    const char* line;
    int32_t penalty;
    unsigned types;
  };
  const Case cases[] = {
      {" 1 2 7", 7, 0},                        // the last bytes of the file
      {" 1 2 7\n", 7, 0},
      {" 1 2 7 3\r\n", 7, 1u << 3},
      {" 1 2\t7\t3\t", 7, 1u << 3},
      {"    1   2   7   3   ", 7, 1u << 3},
      {" 1 2 123456789 3", 123456789, 1u << 3},
      {" 1 2 0 0", 0, 1u << 0},
      {" 1 2 00000000000 1", 0, 1u << 1},    // eleven zeros
      {" 1 2 +0 1", 0, 1u << 1},
      {" 1 2 5 -0 4", 5, 1u << 0 | 1u << 4},
      {" 1 2 5 16 2", 5, 1u << 2},
      {" 1 2 5 -1 2", 5, 1u << 2},
      {" 1 2 5 2147483647 3", 5, 1u << 3},
      {" 1 2 5 0000000003", 5, 1u << 3},     // ten digits
      {" 1 2 5 1 x 2", 5, 1u << 1},
      {" 1 2 5 1 12345678901 2", 5, 1u << 1},
      {" 1 2 5 1a 2", 5, 0},
      {" 1 2 5 123456789a 2", 5, 0},
      {" 1 2 5 1234567891 2", 5, 1u << 2},    // ten digits, a number too large for a type
      {" 1 2", 1, 1u << 0},
      {" 1 2 x 3", 1, 1u << 0},
      {" 1 2 -", 1, 1u << 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestRun t;
    Blockmodel m;
    InitBlockmodel(m);
    ReadModelText(t.p, m, std::string("*MODEL\n 2\n") + c.line, {});
    EXPECT_EQ(m.modelSize, 2);
    EXPECT_EQ(m.penalties[1][2], c.penalty);
    EXPECT_EQ(unsigned(m.allowedTypes[1][2]), c.types);
  }
}

}  // namespace
}  // namespace tulvo
