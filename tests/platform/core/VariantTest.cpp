/*
 * Exercises the Variant value type from the outside: which kind each C++ value becomes, conversion
 * to and from text, numeric rounding and range errors, Null and Empty, predicates, comparison and
 * arithmetic, multi-dimensional arrays, and late-bound calls through a dispatch object. Raised
 * captures the class name and message of a thrown Exception, so tests can check exact error text
 * as well as the exception type. Tests that read or change format settings hold a TLocaleGuard
 * while they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Locale.h"
#include "platform/core/Variant.h"

namespace {

// Runs f and returns the class name and message of the exception it raised.
std::pair<String, String> Raised(const std::function<void()>& f) {
  // If f throws nothing, both strings come back empty, so the caller's comparison with the
  // expected class fails. Exceptions not derived from Exception are not caught here.
  try {
    f();
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message};
  }
  return {u"", u""};
}

// A single char16_t becomes a one-character string, not an integer. VarArrayOf builds an array
// whose type is the array flag combined with varVariant.
TEST(Variant, KindsOfCppValues) {
  struct Case {
    Variant v;
    TVarType type;
  } cases[] = {
      {Variant(), varEmpty},
      {Null(), varNull},
      {Variant(true), varBoolean},
      {Variant(ShortInt(-3)), varShortInt},
      {Variant(Byte(3)), varByte},
      {Variant(SmallInt(3)), varSmallint},
      {Variant(Word(3)), varWord},
      {Variant(3), varInteger},
      {Variant(3u), varLongWord},
      {Variant(Int64(3)), varInt64},
      {Variant(UInt64(3)), varUInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Currency::FromRaw(15000)), varCurrency},
      {Variant::FromDateTime(45000), varDate},
      {Variant(u"x"), varUString},
      {Variant(u'x'), varUString},
      {Variant::FromString(u"x", varOleStr), varOleStr},
      {Variant::FromObject(nullptr), varObject},
      {Variant::FromError(5), varError},
      {VarArrayOf({1, 2}), varArray | varVariant},
  };
  // The message names the expected type, so a failure shows which case broke.
  for (const Case& c : cases) EXPECT_EQ(VarType(c.v), c.type) << StringToUtf8(VarTypeAsText(c.type));
}

// Doubles are written with at most 15 significant digits, so 1/3 gives fifteen threes. Exponent
// form starts at 1e15 and below 1e-4: 0.0001 stays plain while 0.00001 becomes 1E-5. Currency
// holds ten-thousandths, so raw 15000 is 1.5, and trailing zeros are dropped, so raw 70000 prints
// as 7. Dates are serial day numbers: 45000 is 2023/3/15 and 2 is 1900/1/1.
TEST(Variant, ConversionsToText) {
  TLocaleGuard guard;
  struct Case {
    Variant v;
    const char16_t* text;
  } cases[] = {
      {Variant(), u""},
      {Variant(-42), u"-42"},
      {Variant(UInt64(18446744073709551615ull)), u"18446744073709551615"},
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(0.1), u"0.1"},
      {Variant(-2.5), u"-2.5"},
      {Variant(1.0 / 3), u"0.333333333333333"},
      {Variant(123456789012345.0), u"123456789012345"},
      {Variant(1e15), u"1E15"},
      {Variant(1.5e20), u"1.5E20"},
      {Variant(0.0001), u"0.0001"},
      {Variant(0.00001), u"1E-5"},
      {Variant(0.0), u"0"},
      {Variant(1.5f), u"1.5"},
      {Variant(Currency::FromRaw(15000)), u"1.5"},
      {Variant(Currency::FromRaw(-123456)), u"-12.3456"},
      {Variant(Currency::FromRaw(70000)), u"7"},
      {Variant::FromDateTime(45000), u"2023/3/15"},
      {Variant::FromDateTime(2), u"1900/1/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.AsString(), c.text) << StringToUtf8(c.text);
}

TEST(Variant, ConversionsFromText) {
  TLocaleGuard guard;
  // Surrounding spaces are ignored. A leading $ reads hexadecimal, so "$FF" is 255.
  EXPECT_EQ(Variant(u"  42 ").AsInteger(), 42);
  EXPECT_EQ(Variant(u"$FF").AsInteger(), 255);
  EXPECT_EQ(Variant(u"-9223372036854775808").AsInt64(), std::numeric_limits<Int64>::min());
  EXPECT_DOUBLE_EQ(Variant(u"1.5e3").AsDouble(), 1500.0);
  EXPECT_DOUBLE_EQ(Variant(u".5").AsDouble(), 0.5);
  // Currency parses to ten-thousandths: 12.3456 becomes raw 123456.
  EXPECT_EQ(Variant(u"12.3456").AsCurrency().Value, 123456);
  EXPECT_TRUE(Variant(u"TRUE").AsBoolean());
  EXPECT_FALSE(Variant(u"false").AsBoolean());
  // Any nonzero number in text counts as true, not just the words True and False.
  EXPECT_TRUE(Variant(u"2").AsBoolean());
  EXPECT_DOUBLE_EQ(Variant(u"2023/3/15").AsDateTime(), 45000.0);
  // 18:00 is three quarters of a day, so it adds 0.75 to the serial date 45000.
  EXPECT_DOUBLE_EQ(Variant(u"2023/3/15 18:00").AsDateTime(), 45000.75);
  // Text that is not a number nor a date.
  for (const char16_t* bad : {u"", u"1a", u"1.2.3", u"e5", u"--1"})
    EXPECT_THROW(Variant(bad).AsDouble(), EVariantTypeCastError) << StringToUtf8(bad);
  // Only numbers and the two boolean words convert to boolean, so "yes" is refused.
  EXPECT_THROW(Variant(u"yes").AsBoolean(), EVariantTypeCastError);
  // A date that does not exist on the calendar is refused rather than rolled over into March.
  EXPECT_THROW(Variant(u"2023/2/30").AsDateTime(), EVariantTypeCastError);
}

// The decimal separator applies to both output and parsing. While it is a comma, text using a
// period is refused.
TEST(Variant, LocaleDecimalSeparatorBothWays) {
  TLocaleGuard guard;
  FormatSettings().DecimalSeparator = u',';
  EXPECT_EQ(Variant(1.25).AsString(), u"1,25");
  EXPECT_EQ(Variant(Currency::FromRaw(12500)).AsString(), u"1,25");
  EXPECT_DOUBLE_EQ(Variant(u"1,25").AsDouble(), 1.25);
  EXPECT_THROW(Variant(u"1.25").AsDouble(), EVariantTypeCastError);
  FormatSettings().DecimalSeparator = u'.';
  EXPECT_DOUBLE_EQ(Variant(u"1.25").AsDouble(), 1.25);
}

TEST(Variant, NumericConversionsRoundAndCheckRange) {
  // Floats round half to even into integers.
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
  EXPECT_EQ(Variant(u"2.5").AsInteger(), 2);
  EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 2);
  EXPECT_EQ(Variant(Currency::FromRaw(35000)).AsInteger(), 4);
  // True converts to -1, with all bits set, both as an integer and as a double.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_DOUBLE_EQ(Variant(true).AsDouble(), -1.0);

  // 2^40 does not fit a 32-bit Integer, and the message names both the source and the target type.
  auto [cls, msg] = Raised([] { (void)Variant(Int64(1) << 40).AsInteger(); });
  EXPECT_EQ(cls, u"EVariantOverflowError");
  EXPECT_EQ(msg, u"Overflow while converting variant of type (Int64) into type (Integer)");
  // 300 is above the Byte maximum of 255, and -1 is below the Word minimum of 0. In contrast, 200
  // converts to a Byte without error.
  EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantOverflowError);
  EXPECT_THROW(VarAsType(Variant(-1), varWord), EVariantOverflowError);
  EXPECT_THROW((void)Variant(-1).AsUInt64(), EVariantOverflowError);
  EXPECT_THROW((void)Variant(1e300).AsInt64(), EVariantOverflowError);
  EXPECT_THROW((void)Variant(1e300).AsCurrency(), EVariantOverflowError);
  EXPECT_EQ(VarType(VarAsType(Variant(200), varByte)), varByte);
  EXPECT_EQ(VarAsType(Variant(u"7"), varSmallint).AsInteger(), 7);
}

TEST(Variant, CurrencyFromAFloatRoundsOrRefusesWhatItCannotHold) {
  // The amount is the value times 10000, rounded: 1.25 becomes 12500, and -0.00005 becomes -0.5,
  // which rounds away from zero to -1.
  EXPECT_EQ(Currency::FromDouble(1.25).Value, 12500);
  EXPECT_EQ(Currency::FromDouble(-0.00005).Value, -1);  // half away from zero
  // 9e14 times 10000 is 9e18, still below the Int64 maximum of about 9.22e18, so it is accepted.
  EXPECT_EQ(Currency::FromDouble(900000000000000.0).Value, 9000000000000000000);
  // Beyond the 64-bit amount, or no number: refused, never another amount.
  for (double d : {9.901e19, -9.901e19, 1e300, std::numeric_limits<double>::infinity()})
    EXPECT_THROW((void)Currency::FromDouble(d), EOverflow) << d;
  // NaN is reported as an invalid operation, not as an overflow.
  EXPECT_THROW((void)Currency::FromDouble(std::nan("")), EInvalidOp);
}

TEST(Variant, NullAndEmptyRules) {
  Variant n = Null(), e;
  // Empty converts quietly to 0, an empty string, false or 0.0.
  EXPECT_EQ(e.AsInteger(), 0);
  EXPECT_EQ(e.AsString(), u"");
  EXPECT_FALSE(e.AsBoolean());
  EXPECT_DOUBLE_EQ(e.AsDouble(), 0);
  // VarToStr turns Null into an empty string instead of throwing, and VarToStrDef substitutes its
  // default only for Null: Empty still gives "".
  EXPECT_EQ(VarToStr(n), u"");
  EXPECT_EQ(VarToStrDef(n, u"-"), u"-");
  EXPECT_EQ(VarToStrDef(Variant(5), u"-"), u"5");
  EXPECT_EQ(VarToStrDef(e, u"-"), u"");

  // Every other conversion of Null throws a type-cast error naming Null as the source type.
  auto [cls, msg] = Raised([&] { (void)n.AsInteger(); });
  EXPECT_EQ(cls, u"EVariantTypeCastError");
  EXPECT_EQ(msg, u"Could not convert variant of type (Null) into type (Integer)");
  EXPECT_THROW((void)n.AsString(), EVariantTypeCastError);
  EXPECT_THROW((void)n.AsBoolean(), EVariantTypeCastError);
  EXPECT_THROW((void)n.AsDateTime(), EVariantTypeCastError);
  EXPECT_EQ(VarType(VarAsType(n, varNull)), varNull);
  // AsObject on Null returns nullptr rather than throwing.
  EXPECT_EQ(n.AsObject(), nullptr);

  // The message names a string variant's type as UnicodeString.
  auto [cls2, msg2] = Raised([] { (void)Variant(u"abc").AsInteger(); });
  EXPECT_EQ(msg2, u"Could not convert variant of type (UnicodeString) into type (Integer)");
}

// Booleans count as numeric and ordinal, and currency counts as a float. A date counts as none of
// these, and a dispatch variant holding no object counts as clear, just like Empty.
TEST(Variant, Predicates) {
  struct Case {
    Variant v;
    bool str, numeric, ordinal, flt, clear;
  } cases[] = {
      {Variant(), false, false, false, false, true},
      {Null(), false, false, false, false, false},
      {Variant(1), false, true, true, false, false},
      {Variant(true), false, true, true, false, false},
      {Variant(1.5), false, true, false, true, false},
      {Variant(Currency()), false, true, false, true, false},
      {Variant::FromDateTime(1), false, false, false, false, false},
      {Variant(u"1"), true, false, false, false, false},
      {Variant(IDispatchPtr()), false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(VarTypeAsText(VarType(c.v))));
    EXPECT_EQ(VarIsStr(c.v), c.str);
    EXPECT_EQ(VarIsNumeric(c.v), c.numeric);
    EXPECT_EQ(VarIsOrdinal(c.v), c.ordinal);
    EXPECT_EQ(VarIsFloat(c.v), c.flt);
    EXPECT_EQ(VarIsClear(c.v), c.clear);
  }
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_EQ(VarTypeAsText(varArray | varInteger), u"Array Integer");
  // EmptyParam is a variant of the error kind.
  EXPECT_EQ(VarType(EmptyParam()), varError);
}

// Numbers of different kinds compare by value, so Byte 200 is greater than ShortInt -1, and the
// largest UInt64 is greater than -1. Strings compare by code unit, so 'a' (97) is greater than 'B'
// (66). A string meeting a number or boolean is converted first. Null is equal only to Null and is
// not-equal, neither less nor greater, to anything else. Empty is less than 0 and less than an
// empty string.
TEST(Variant, Comparisons) {
  using R = TVariantRelationship;
  struct Case {
    Variant a, b;
    R rel;
  } cases[] = {
      {Variant(1), Variant(1.0), R::vrEqual},
      {Variant(1), Variant(2), R::vrLessThan},
      {Variant(Byte(200)), Variant(ShortInt(-1)), R::vrGreaterThan},
      {Variant(UInt64(18446744073709551615ull)), Variant(-1), R::vrGreaterThan},
      {Variant(u"abc"), Variant(u"abd"), R::vrLessThan},
      {Variant(u"a"), Variant(u"B"), R::vrGreaterThan},  // by code unit
      {Variant(u"10"), Variant(9), R::vrGreaterThan},    // the string meets a number as a number
      {Variant(u"1.5"), Variant(1.5), R::vrEqual},
      {Variant(true), Variant(false), R::vrGreaterThan},
      {Variant(u"True"), Variant(true), R::vrEqual},
      {Variant(Currency::FromRaw(15000)), Variant(1.5), R::vrEqual},
      {Variant::FromDateTime(45000), Variant(u"2023/3/15"), R::vrEqual},
      {Null(), Null(), R::vrEqual},
      {Null(), Variant(0), R::vrNotEqual},
      {Variant(u""), Null(), R::vrNotEqual},
      {Variant(), Variant(), R::vrEqual},
      {Variant(), Variant(0), R::vrLessThan},
      {Variant(u""), Variant(), R::vrGreaterThan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(VarToStr(c.a) + u" vs " + VarToStr(c.b)));
    EXPECT_EQ(VarCompareValue(c.a, c.b), c.rel);
    // Every operator must agree with VarCompareValue. A NotEqual result makes both < and > false.
    EXPECT_EQ(c.a == c.b, c.rel == R::vrEqual);
    EXPECT_EQ(c.a != c.b, c.rel != R::vrEqual);
    EXPECT_EQ(c.a < c.b, c.rel == R::vrLessThan);
    EXPECT_EQ(c.a > c.b, c.rel == R::vrGreaterThan);
    EXPECT_EQ(c.a <= c.b, c.rel == R::vrLessThan || c.rel == R::vrEqual);
  }
  // == throws when the string cannot become a number, while VarSameValue simply answers false.
  // Arrays cannot be compared at all.
  EXPECT_THROW((void)(Variant(u"x") == Variant(1)), EVariantTypeCastError);
  EXPECT_FALSE(VarSameValue(Variant(u"x"), Variant(1)));
  EXPECT_THROW((void)(VarArrayOf({1}) == VarArrayOf({1})), EVariantInvalidOpError);
}

// Integer results widen on overflow: Integer to Int64 at 2147483647 + 1, and Int64 to Double
// beyond its maximum. Text added to a number is read as a double, so "1" + 2 gives 3.0. Empty acts
// as an identity. Currency and dates keep their kind when a number is added, the difference of two
// dates is a double, and / always yields a double. Booleans combine logically and integers combine
// bitwise: 6 & 3 is 2 and 6 | 3 is 7.
TEST(Variant, ArithmeticAndLogic) {
  struct Case {
    Variant got, want;
    TVarType type;
  } cases[] = {
      {Variant(1) + Variant(2), Variant(3), varInteger},
      {Variant(2147483647) + Variant(1), Variant(Int64(2147483648LL)), varInt64},
      {Variant(Int64(9223372036854775807LL)) + Variant(1), Variant(9223372036854775808.0), varDouble},
      {Variant(u"a") + Variant(u"b"), Variant(u"ab"), varUString},
      {Variant() + Variant(u"b"), Variant(u"b"), varUString},
      {Variant(u"1") + Variant(2), Variant(3.0), varDouble},
      {Variant(1) + Variant(0.5), Variant(1.5), varDouble},
      {Variant() + Variant(1), Variant(1), varInteger},
      {Variant(Currency::FromRaw(15000)) + Variant(1), Variant(Currency::FromRaw(25000)), varCurrency},
      {Variant(Currency::FromRaw(15000)) * Variant(3), Variant(Currency::FromRaw(45000)), varCurrency},
      {Variant::FromDateTime(45000) + Variant(1), Variant::FromDateTime(45001), varDate},
      {Variant::FromDateTime(45001) - Variant::FromDateTime(45000), Variant(1.0), varDouble},
      {Variant(7) / Variant(2), Variant(3.5), varDouble},
      {Variant(7) % Variant(3), Variant(1), varInteger},
      {Variant(6) * Variant(7), Variant(42), varInteger},
      {-Variant(5), Variant(-5), varInteger},
      {Variant(true) & Variant(false), Variant(false), varBoolean},
      {Variant(true) | Variant(false), Variant(true), varBoolean},
      {Variant(true) ^ Variant(true), Variant(false), varBoolean},
      {Variant(6) & Variant(3), Variant(2), varInteger},
      {Variant(6) | Variant(3), Variant(7), varInteger},
      {~Variant(true), Variant(false), varBoolean},
      {~Variant(0), Variant(-1), varInteger},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(VarToStr(c.want)));
    EXPECT_EQ(VarType(c.got), c.type);
    // == compares by value, so the type is checked separately on the line above.
    EXPECT_TRUE(c.got == c.want);
  }
  // Null propagates through every binary and unary operator.
  for (const Variant& v : {Null() + Variant(1), Variant(1) * Null(), Null() & Variant(true), ~Null(), -Null()})
    EXPECT_TRUE(VarIsNull(v));
  // A nonzero value divided by zero is a zero division, while 0/0 has no value at all and is an
  // invalid operation.
  EXPECT_THROW(Variant(1) / Variant(0), EZeroDivide);
  EXPECT_THROW(Variant(0) / Variant(0), EInvalidOp);
  EXPECT_THROW(Variant(1) % Variant(0), EZeroDivide);
  EXPECT_THROW(Variant(u"x") + Variant(1), EVariantTypeCastError);
  EXPECT_THROW(VarArrayOf({1}) + Variant(1), EVariantInvalidOpError);
  // acc goes from 1 to 3 as an integer, then to 2.5, when subtracting a double turns it into a
  // double.
  Variant acc = 1;
  acc += 2;
  acc -= Variant(0.5);
  EXPECT_TRUE(acc == Variant(2.5));
}

TEST(VariantArray, TwoDimensionsWithOddBounds) {
  // Bounds come in low/high pairs, one pair per dimension, so this is a 3 by 3 array indexed
  // 10..12 and -1..1.
  Variant a = VarArrayCreate({10, 12, -1, 1}, varVariant);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarType(a), varArray | varVariant);
  EXPECT_EQ(VarArrayDimCount(a), 2);
  EXPECT_EQ(VarArrayLowBound(a, 1), 10);
  EXPECT_EQ(VarArrayHighBound(a, 1), 12);
  EXPECT_EQ(VarArrayLowBound(a, 2), -1);
  EXPECT_EQ(VarArrayHighBound(a, 2), 1);
  for (int i = 10; i <= 12; ++i)
    for (int j = -1; j <= 1; ++j) {
      // Elements of a varVariant array start as Empty.
      EXPECT_TRUE(VarIsEmpty(a.GetElement(i, j)));
      a.PutElement(i, j, i * 10 + j);
    }
  for (int i = 10; i <= 12; ++i)
    for (int j = -1; j <= 1; ++j) EXPECT_EQ(a.GetElement({i, j}).AsInteger(), i * 10 + j);
  // Every side of every dimension is checked, as is the index count.
  for (auto idx : {std::pair{9, 0}, std::pair{13, 0}, std::pair{10, -2}, std::pair{10, 2}}) {
    auto [cls, msg] = Raised([&] { (void)a.GetElement(idx.first, idx.second); });
    EXPECT_EQ(msg, u"Variant or safe array index out of bounds");
    EXPECT_THROW(a.PutElement(idx.first, idx.second, 0), EVariantBadIndexError);
  }
  // The number of indexes must match the number of dimensions exactly.
  EXPECT_THROW((void)a.GetElement(10), EVariantBadIndexError);
  EXPECT_THROW((void)a.GetElement({10, 0, 0}), EVariantBadIndexError);
  // Dimensions are numbered from 1, so 0 and 3 are both out of range for a two-dimensional array.
  EXPECT_THROW((void)VarArrayLowBound(a, 3), EVariantBadIndexError);
  EXPECT_THROW((void)VarArrayHighBound(a, 0), EVariantBadIndexError);
  EXPECT_THROW((void)Variant(1).GetElement(0), EVariantNotAnArrayError);
  // A non-array reports zero dimensions rather than throwing.
  EXPECT_EQ(VarArrayDimCount(Variant(1)), 0);
}

TEST(VariantArray, CopiesAreIndependent) {
  Variant a = VarArrayOf({1, u"two", 3.0});
  Variant b = a;
  // Writing through b leaves a unchanged, so copying a Variant copies its array.
  b.PutElement(1, u"changed");
  EXPECT_EQ(a.GetElement(1).AsString(), u"two");
  EXPECT_EQ(b.GetElement(1).AsString(), u"changed");
  // An array nested in an element is a value too.
  Variant outer = VarArrayOf({a});
  Variant inner = outer.GetElement(0);
  inner.PutElement(0, 99);
  EXPECT_EQ(outer.GetElement(0).GetElement(0).AsInteger(), 1);
  // Locked storage belongs to this copy only.
  Variant c = a;
  // Writing index 0 through the lock changes c but not a, so c already has its own storage when
  // the lock returns.
  VarArrayLock(c)[0] = 7;
  EXPECT_EQ(a.GetElement(0).AsInteger(), 1);
  EXPECT_EQ(c.GetElement(0).AsInteger(), 7);
}

TEST(VariantArray, TypedElementsConvertOnWrite) {
  // Elements of a typed array start as the zero value of that type, and writes are converted to
  // that type. Text that cannot be converted is refused.
  Variant a = VarArrayCreate({1, 3}, varInteger);
  EXPECT_EQ(VarType(a.GetElement(1)), varInteger);
  EXPECT_EQ(a.GetElement(1).AsInteger(), 0);
  a.PutElement(2, u"42");
  EXPECT_EQ(VarType(a.GetElement(2)), varInteger);
  EXPECT_EQ(a.GetElement(2).AsInteger(), 42);
  EXPECT_THROW(a.PutElement(3, u"x"), EVariantTypeCastError);
  Variant s = VarArrayCreate({0, 1}, varOleStr);
  EXPECT_EQ(VarType(s.GetElement(0)), varOleStr);
  // VarAsType can change the element type of a whole array, but it cannot turn an array into a
  // single value.
  Variant d = VarAsType(a, varArray | varDouble);
  EXPECT_EQ(VarType(d.GetElement(2)), varDouble);
  EXPECT_THROW(VarAsType(a, varInteger), EVariantTypeCastError);
}

TEST(VariantArray, RedimKeepsElementsOfTheLastDimension) {
  // Redim moves only the high bound of the last dimension. Existing elements keep their values and
  // new ones start Empty, or as the element type's zero for typed arrays.
  Variant a = VarArrayCreate({0, 1, 5, 6}, varVariant);
  a.PutElement(1, 6, u"keep");
  VarArrayRedim(a, 9);
  EXPECT_EQ(VarArrayHighBound(a, 2), 9);
  EXPECT_EQ(a.GetElement(1, 6).AsString(), u"keep");
  EXPECT_TRUE(VarIsEmpty(a.GetElement(1, 9)));
  VarArrayRedim(a, 5);
  EXPECT_THROW((void)a.GetElement(1, 6), EVariantBadIndexError);
  // A high bound one below the low bound (5 - 1 = 4) leaves the dimension empty, and anything
  // lower is refused.
  VarArrayRedim(a, 4);  // an empty last dimension
  EXPECT_EQ(VarArrayHighBound(a, 2), 4);
  EXPECT_THROW(VarArrayRedim(a, 2), EVariantInvalidArgError);
  Variant b = VarArrayCreate({1, 2}, varInteger);
  VarArrayRedim(b, 3);
  EXPECT_EQ(VarType(b.GetElement(3)), varInteger);
}

TEST(VariantArray, CreationLimitsAndErrors) {
  // Bounds {0, -1} make an empty array. Any bound pair with high below low - 1, an odd number of
  // bounds, or Null as the element type is refused.
  EXPECT_EQ(VarArrayHighBound(VarArrayCreate({0, -1}, varVariant), 1), -1);
  EXPECT_THROW(VarArrayCreate({5, 3}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({0}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({0, 1}, varNull), EVariantArrayCreateError);
  // Bounds whose product is too large are refused before anything is allocated.
  auto [cls, msg] = Raised([] { (void)VarArrayCreate({0, 100000, 0, 100000}, varVariant); });
  EXPECT_EQ(cls, u"EOutOfMemory");
  EXPECT_THROW(VarArrayCreate({std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()}, varByte),
               EOutOfMemory);
  Variant a = VarArrayCreate({0, 0, 0, 0}, varVariant);
  EXPECT_THROW(VarArrayRedim(a, std::numeric_limits<Integer>::max()), EOutOfMemory);
  // VarArrayToVector accepts only one-dimensional arrays.
  EXPECT_EQ(VarArrayToVector(VarArrayOf({1, 2})).size(), 2u);
  EXPECT_THROW(VarArrayToVector(VarArrayCreate({0, 1, 0, 1}, varVariant)), EVariantInvalidArgError);
}

// A late-bound object that records calls.
class TRecordingDispatch : public IDispatchLike {
 public:
  // Records only the first argument, so a call with several arguments logs just that one.
  Variant GetProperty(StringView name, std::span<Variant> args) override {
    Log += u"get " + String(name) + u"(" + String(args.empty() ? u"" : VarToStr(args[0])) + u");";
    return Variant(42);
  }
  // Logs the property name and the new value, ignoring the index arguments.
  void SetProperty(StringView name, std::span<Variant>, const Variant& value) override {
    Log += u"set " + String(name) + u"=" + VarToStr(value) + u";";
  }
  // Writes into the first argument so the test can see whether changes reach the caller's vector.
  Variant Invoke(StringView name, std::span<Variant> args) override {
    Log += u"call " + String(name) + u";";
    if (!args.empty()) args[0] = Variant(u"written back");
    return Variant(u"result");
  }
  // Accumulates one entry per call, in call order, each ending with a semicolon.
  String Log;
};

// The recorder shows what actually reached the object: OlePropertyGet with {1, 2} logs only the 1,
// and OleFunction's write-back appears in the caller's args. A copy of a dispatch variant compares
// equal to the original. Late-bound calls on a non-dispatch variant, or on one holding no object,
// are invalid operations.
TEST(Variant, LateBoundCallsReachTheObject) {
  auto obj = std::make_shared<TRecordingDispatch>();
  Variant v{IDispatchPtr(obj)};
  EXPECT_EQ(VarType(v), varDispatch);
  EXPECT_EQ(v.OlePropertyGet(u"Cells", {1, 2}).AsInteger(), 42);
  v.OlePropertySet(u"Visible", true);
  std::vector<Variant> args{Variant(1)};
  EXPECT_EQ(v.OleFunction(u"Open", args).AsString(), u"result");
  EXPECT_EQ(args[0].AsString(), u"written back");
  v.OleProcedure(u"Quit");
  EXPECT_EQ(obj->Log, u"get Cells(1);set Visible=True;call Open;call Quit;");
  Variant copy = v;
  EXPECT_TRUE(copy == v);
  EXPECT_THROW(Variant(1).OlePropertyGet(u"X"), EVariantInvalidOpError);
  EXPECT_THROW(Variant(IDispatchPtr()).OleProcedure(u"X"), EVariantInvalidOpError);
  EXPECT_THROW((void)Variant(1).AsDispatch(), EVariantTypeCastError);
}

}  // namespace
