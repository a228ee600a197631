// Values and date/time conversions of the Firebird client layer (no server).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/db/fb/FbClient.h"

using fb::DateTimeParts;
using fb::Value;

// Each case is checked both ways, ToDateTime within 1e-9 and FromDateTime exactly; 1900-03-01 is
// 61 because day 2 is 1900-01-01, followed by January's 31 and February's 28 days.
TEST(FbDateTime, PartsAndDaysAgree) {
  struct Case {
    // Year, month, day, hour, minute, second and a last field in tenths of a millisecond: the 2024
    // case's 5000 adds 0.5 s, giving 86399.5 s into the day.
    DateTimeParts parts;
    // Days since 1899-12-30, with the time of day as the fraction, so 1899-12-31 18:00 is 1 +
    // 18/24 = 1.75.
    double days;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1899, 12, 31, 18, 0, 0, 0}, 1.75},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the time counts away from zero
      {{1900, 3, 1, 0, 0, 0, 0}, 61.0},     // 1900 is no leap year
      {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
      {{2024, 12, 31, 23, 59, 59, 5000}, 45657.0 + (86399.5 / 86400.0)},
      {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
      {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_NEAR(c.parts.ToDateTime(), c.days, 1e-9);
    EXPECT_EQ(DateTimeParts::FromDateTime(c.days), c.parts);
  }
}

TEST(FbDateTime, RoundingNearMidnightCarriesIntoTheNextDay) {
  const double almost = 45000.0 + (86400.0 - 0.00001) / 86400.0;  // 10 microseconds before midnight
  // Day 45000 is 2023-03-15, and the fraction is rounded, so a value 10 µs short of the 16th comes
  // out as that midnight rather than 23:59:59.9999.
  const DateTimeParts p = DateTimeParts::FromDateTime(almost);
  EXPECT_EQ(p, (DateTimeParts{2023, 3, 16, 0, 0, 0, 0}));
  // The whole number 45000 stays on the 15th, so the carry comes only from rounding.
  EXPECT_EQ(DateTimeParts::FromDateTime(45000.0).Day, 15);
}

TEST(FbValue, RejectsImpossibleDatesAndTimes) {
  // 2023 is not a leap year.
  EXPECT_THROW(Value::Date(2023, 2, 29), fb::Error);
  EXPECT_THROW(Value::Date(2023, 13, 1), fb::Error);
  EXPECT_THROW(Value::Date(0, 1, 1), fb::Error);
  EXPECT_THROW(Value::Time(24, 0, 0), fb::Error);
  // 10000 tenths of a millisecond would be a whole second, which the fraction field refuses.
  EXPECT_THROW(Value::Time(1, 2, 3, 10000), fb::Error);
  EXPECT_NO_THROW(Value::Date(2024, 2, 29));
  EXPECT_NO_THROW(Value::Date(2000, 2, 29));
  // 1900 is divisible by 100 but not by 400, unlike 2000, so it has no 29 February.
  EXPECT_THROW(Value::Date(1900, 2, 29), fb::Error);
}

TEST(FbValue, AccessorsCheckTheKind) {
  // The scale is a power of ten: -5 at scale -2 reads as -5 × 10^-2 = -0.05 through AsDouble,
  // while AsInt64 gives the unscaled -5.
  const Value n = Value::Int(-5, -2);
  EXPECT_EQ(n.AsInt64(), -5);
  EXPECT_EQ(n.Scale(), -2);
  EXPECT_DOUBLE_EQ(n.AsDouble(), -0.05);
  EXPECT_THROW(n.AsText(), EInvalidCast);
  EXPECT_THROW(Value::Text(u"1").AsInt64(), EInvalidCast);
  EXPECT_THROW(Value().AsBool(), EInvalidCast);
  EXPECT_TRUE(Value().IsNull());
  EXPECT_NEAR(Value::Date(1899, 12, 31).AsDateTime(), 1.0, 1e-12);
}

TEST(FbValue, EqualityComparesBytesByContent) {
  const Byte a[] = {1, 2, 3};
  EXPECT_EQ(Value::Bytes(TBytes(a, 3)), Value::Bytes(TBytes(a, 3)));
  EXPECT_NE(Value::Bytes(TBytes(a, 3)), Value::Bytes(TBytes(a, 2)));
  // Equality also weighs scale and kind, so the same digits or the same instant under another kind
  // compare unequal.
  EXPECT_NE(Value::Int(5), Value::Int(5, -1));
  EXPECT_NE(Value::Int(1), Value::Bool(true));
  EXPECT_NE(Value::Date(2024, 1, 1), Value::TimeStamp({2024, 1, 1, 0, 0, 0, 0}));
}

TEST(FbValue, BytesPerCharacterOfCommonSets) {
  EXPECT_EQ(fb::BytesPerCharacter(4), 4);   // UTF8
  EXPECT_EQ(fb::BytesPerCharacter(3), 3);   // UNICODE_FSS
  EXPECT_EQ(fb::BytesPerCharacter(56), 2);  // BIG_5
  EXPECT_EQ(fb::BytesPerCharacter(1), 1);   // OCTETS
  // Only the low byte picks the character set: 4 | (2 << 8) = 516 still counts as set 4.
  EXPECT_EQ(fb::BytesPerCharacter(4 | (2 << 8)), 4);  // a collation in the high byte
}
