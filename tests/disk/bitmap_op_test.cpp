#include "disk/bitmap_op.h"

#include <gtest/gtest.h>

#include <random>

namespace brindle {
namespace {

struct Call {
  Bytes Map;
  std::int64_t First;
  std::int64_t Last;
  std::string Op;
  std::int64_t Count;
};

int Apply(Call& c) { return BitmapOp(c.Map, c.First, c.Last, c.Op, c.Count); }

TEST(BitmapOp, TestsBitsInEitherOrder) {
  struct Case {
    const char* op;
    std::int64_t bit;
    int expected;
  } cases[] = {{"?", 1, 1}, {"?", 2, 0}, {"?", 3, 1}, {"?-", 1, 0}, {"?-", 6, 1}, {"?-", 8, 1}};
  for (const auto& k : cases) {
    Call c{"\x05", k.bit, 0, k.op, 1};
    EXPECT_EQ(Apply(c), k.expected) << k.op << " bit " << k.bit;
  }
  Call msb{"\x81", 8, 0, "?-", 1};  // 0x01 is the eighth bit most significant first
  EXPECT_EQ(Apply(msb), 1);
}

TEST(BitmapOp, SetsAndClearsRunsOfBits) {
  Call lsb{std::string(2, '\0'), 7, 0, "S", 4};
  EXPECT_EQ(Apply(lsb), 0);
  EXPECT_EQ(lsb.Map, "\xC0\x03");
  Call msb{std::string(2, '\0'), 7, 0, "S-", 4};
  Apply(msb);
  EXPECT_EQ(msb.Map, "\x03\xC0");

  // The operation text comes back upper-cased.
  Call clear{"\xFF", 8, 0, "r", 1};
  Apply(clear);
  EXPECT_EQ(clear.Map, "\x7F");
  EXPECT_EQ(clear.Op, "R");

  Call zero{"\xFF", 1, 0, "0", 0};  // a count of 0 changes nothing
  Apply(zero);
  EXPECT_EQ(zero.Map, "\xFF");
  Call negative{std::string(1, '\0'), 3, 0, "1", -5};  // a negative count changes one bit
  Apply(negative);
  EXPECT_EQ(negative.Map, "\x04");
}

TEST(BitmapOp, WholeBitmapWhenLastIsZero) {
  Call c{std::string(360, '\0'), 2880, 0, "S", 1};
  EXPECT_EQ(Apply(c), 0);
  EXPECT_EQ(c.Last, 2880);
  EXPECT_EQ(c.Map[359], '\x80');
  Call past{std::string(360, '\0'), 2881, 0, "S", 1};
  EXPECT_EQ(Apply(past), -1);
  EXPECT_EQ(past.Map, std::string(360, '\0'));
}

TEST(BitmapOp, RunThatLeavesTheRangeKeepsWhatItChanged) {
  Call c{std::string(360, '\0'), 2879, 2880, "S", 5};
  EXPECT_EQ(Apply(c), -1);
  EXPECT_EQ(c.Map[359], '\xC0');
}

TEST(BitmapOp, RefusesBitsOutsideTheBitmap) {
  // Bits in the byte just past the end, even with a last that allows them,
  // bit 0, negative bits and first above last are all refused untouched.
  const Call cases[] = {
      {std::string(2, '\0'), 17, 20, "S", 1},
      {std::string(2, '\0'), 16, 23, "S", 3},
      {std::string(2, '\0'), 0, 0, "S", 1},
      {std::string(2, '\0'), -3, 0, "?", 1},
      {std::string(2, '\0'), 9, 8, "S", 1},
      {std::string(2, '\0'), 3, 40, "S", 1},
      {Bytes(), 1, 0, "?", 1},
  };
  for (Call c : cases) {
    const Bytes before = c.Map;
    const std::int64_t first = c.First;
    EXPECT_EQ(Apply(c), -1) << "first " << first;
    EXPECT_EQ(c.Map.size(), before.size());
    // A run that started inside may have changed bits before it stopped,
    // but none beyond the end exist to be changed.
    if (first > static_cast<std::int64_t>(before.size()) * 8 || first < 1) EXPECT_EQ(c.Map, before);
  }
}

TEST(BitmapOp, UnknownOperation) {
  Call valid{std::string(1, '\0'), 1, 0, "X", 1};
  EXPECT_EQ(Apply(valid), -2);
  Call invalid{std::string(1, '\0'), 9, 0, "X", 1};
  EXPECT_EQ(Apply(invalid), -1);
  Call empty{std::string(1, '\0'), 1, 0, "", 1};
  EXPECT_EQ(Apply(empty), -2);
}

TEST(BitmapOp, SearchesForward) {
  Call c{Bytes("\x00\x00\x10", 3), 1, 0, "P1", 1};
  EXPECT_EQ(Apply(c), 21);
  EXPECT_EQ(c.First, 21);

  Call zeros{Bytes("\xFF\xFF\xEF", 3), 1, 0, "P0", 1};
  Apply(zeros);
  EXPECT_EQ(zeros.First, 21);

  // The search starts after `first` and stops at `last`.
  Call after{Bytes("\x01\x00\x00", 3), 1, 0, "P", 1};
  EXPECT_EQ(Apply(after), -1);
  Call fromZero{Bytes("\x01", 1), 0, 0, "P", 1};
  EXPECT_EQ(Apply(fromZero), 1);
  Call bounded{Bytes("\x00\x00\x10", 3), 1, 20, "P1", 1};
  EXPECT_EQ(Apply(bounded), -1);
}

TEST(BitmapOp, SearchesBackward) {
  Call c{Bytes("\x10\x00\x00", 3), 24, 0, "A1", 1};
  EXPECT_EQ(Apply(c), 5);
  EXPECT_EQ(c.First, 5);
  Call none{Bytes("\x00\x00", 2), 16, 0, "A", 1};
  EXPECT_EQ(Apply(none), -1);
}

// Whatever order suffix or qualifier the text has, skipping whole bytes must
// find the same bit as testing every bit in turn.
TEST(BitmapOp, ByteSkippingSearchAgreesWithNaiveSearch) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    Bytes map(1 + rng() % 12, '\0');
    for (char& b : map) {
      const unsigned r = rng() % 4;
      b = static_cast<char>(r == 0 ? 0x00 : r == 1 ? 0xFF : rng());
    }
    const std::int64_t bits = static_cast<std::int64_t>(map.size()) * 8;
    for (const char* op : {"P", "P0", "P1", "P-", "P0-", "A", "A0", "A1"}) {
      const bool wanted = !(std::string(op).size() > 1 && op[1] == '0');
      const std::int64_t from = static_cast<std::int64_t>(rng() % (bits + 1));
      std::int64_t expected = -1;
      if (op[0] == 'P') {
        for (std::int64_t b = from + 1; b <= bits && expected < 0; ++b)
          if (((static_cast<unsigned char>(map[(b - 1) / 8]) >> ((b - 1) % 8)) & 1) == wanted)
            expected = b;
      } else {
        for (std::int64_t b = from; b >= 1 && expected < 0; --b)
          if (((static_cast<unsigned char>(map[(b - 1) / 8]) >> ((b - 1) % 8)) & 1) == wanted)
            expected = b;
      }
      Call c{map, from, 0, op, 1};
      const int r = Apply(c);
      EXPECT_EQ(r, expected) << op << " from " << from;
      EXPECT_EQ(c.Map, map);
      if (expected > 0) EXPECT_EQ(c.First, expected);
    }
  }
}

}  // namespace
}  // namespace brindle
