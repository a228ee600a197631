/*
 * These tests check the object model: class names, ancestry by class or by case-insensitive name,
 * the class registry, UTF-8 conversion on malformed input, and a once-only registration guard that
 * tolerates reentry and a failed body.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/RegisterOnce.h"

TEST(ObjectModel, ExceptionClassNamesAndAncestry) {
  EReadError e(u"bad");
  EXPECT_EQ(e.ClassName(), u"EReadError");
  EXPECT_TRUE(e.InheritsFrom(EStreamError::StaticClass()));
  // Ancestry by name ignores case.
  EXPECT_TRUE(e.InheritsFrom(u"efilererror"));
  EXPECT_FALSE(e.InheritsFrom(EListError::StaticClass()));
  EXPECT_STREQ(e.what(), "bad");
}

TEST(ObjectModel, RegistryFindsByNameIgnoringCase) {
  RegisterClass(EConvertError::StaticClass());
  EXPECT_EQ(GetClass(u"econverterror"), EConvertError::StaticClass());
  EXPECT_EQ(GetClass(u"ENoSuchThing"), nullptr);
  EXPECT_THROW(FindClass(u"ENoSuchThing"), EClassNotFound);
}

TEST(System, Utf8EdgesNeverThrow) {
  EXPECT_EQ(Utf8ToString("\xE5\xAE\xA2"), u"客");
  // The invalid byte becomes one replacement character, and the bytes either side are kept.
  EXPECT_EQ(Utf8ToString("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(StringToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // A lone surrogate has no UTF-8 form, so it is written as the replacement character.
  EXPECT_EQ(StringToUtf8(String(1, Char(0xD800))), "\xEF\xBF\xBD");
}

// A registration that reaches itself again through another unit's returns
// at once, and one that failed half-way is not repeated.
TEST(ObjectModel, RegisterOnceRunsTheBodyOnceEvenWhenItComesBackToItself) {
  static TRegisterOnce once;
  static int bodies = 0;
  struct Unit {
    static void Register() {
      // First() is true only on the first call. The reentrant call and the call after the throw
      // therefore both return at once, leaving bodies at 1.
      if (!once.First()) return;
      ++bodies;
      Register();  // another unit's registration calling this one back
      throw EListError(u"half-way");
    }
  };
  EXPECT_THROW(Unit::Register(), EListError);
  Unit::Register();
  EXPECT_EQ(bodies, 1);
}
