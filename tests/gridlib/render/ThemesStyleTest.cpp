// The two theme-library loaders, the Vista test and the style vocabulary.
#include <gtest/gtest.h>

#include <vector>

#include "gridlib/render/ATXPVS.h"
#include "gridlib/render/VynStyleIF.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/Components.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/core/Variant.h"

namespace {

// Each test starts with both loaders freed and ends with them loaded again
// and the full library in place, as the rest of the tests expect.
class ThemeLoaders : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeThemeLibrary();
    FreeThemeLibrary2();
  }
  void TearDown() override {
    SetThemeLibraryPresent(true);
    InitThemeLibrary();
    InitThemeLibrary2();
  }
  // No reference to the library is left over once both are freed: a
  // FreeLibrary of our own then finds nothing to release.
  static bool NoReferenceLeft() {
    const HMODULE h = LoadLibrary(u"uxtheme.dll");
    return FreeLibrary(h) && !FreeLibrary(h);
  }
};

TEST_F(ThemeLoaders, LoadingTwiceLoadsOnce) {
  InitThemeLibrary();
  const HMODULE h = ATXPVS::ThemeLibraryHandle();
  ASSERT_TRUE(ATXPVS::ThemeLibraryLoaded());
  ASSERT_GE(h, HMODULE(32));
  InitThemeLibrary();
  EXPECT_EQ(ATXPVS::ThemeLibraryHandle(), h);
  EXPECT_EQ(ATXPVS::OpenThemeData, &::OpenThemeData);
  EXPECT_EQ(ATXPVS::EnableTheming, &::EnableTheming);
  FreeThemeLibrary();
  EXPECT_FALSE(ATXPVS::ThemeLibraryLoaded());
  EXPECT_EQ(ATXPVS::ThemeLibraryHandle(), HMODULE(0));
  EXPECT_EQ(ATXPVS::OpenThemeData, nullptr);
  EXPECT_TRUE(NoReferenceLeft());
  FreeThemeLibrary();  // not loaded: nothing
}

TEST_F(ThemeLoaders, TheTwoInstancesAreIndependent) {
  InitThemeLibrary();
  InitThemeLibrary2();
  ASSERT_TRUE(VynXPVS::ThemeLibraryLoaded());
  FreeThemeLibrary();
  ASSERT_TRUE(VynXPVS::ThemeLibraryLoaded());
  ASSERT_NE(VynXPVS::GetCurrentThemeName, nullptr);
  // The second instance still holds its reference and its entry points work.
  EXPECT_EQ(GetProcAddress(VynXPVS::ThemeLibraryHandle(), u"IsThemeActive"), reinterpret_cast<void*>(&::IsThemeActive));
  SetThemeScheme(TThemeScheme::Metallic);
  EXPECT_TRUE(VynXPVS::IsThemeActive());
  WCHAR file[64], color[64], size[64];
  EXPECT_EQ(VynXPVS::GetCurrentThemeName(file, 64, color, 64, size, 64), S_OK);
  EXPECT_EQ(String(color), u"Metallic");
  SetThemeScheme(std::nullopt);

  InitThemeLibrary();
  FreeThemeLibrary2();
  EXPECT_TRUE(ATXPVS::ThemeLibraryLoaded());
  EXPECT_NE(ATXPVS::DrawThemeBackground, nullptr);
  EXPECT_EQ(VynXPVS::DrawThemeBackground, nullptr);
  FreeThemeLibrary();
  EXPECT_TRUE(NoReferenceLeft());
}

TEST_F(ThemeLoaders, WithoutTheLibraryNothingLoadsAndFreeingDoesNothing) {
  SetThemeLibraryPresent(false);
  InitThemeLibrary();
  InitThemeLibrary2();
  EXPECT_FALSE(ATXPVS::ThemeLibraryLoaded());
  EXPECT_FALSE(VynXPVS::ThemeLibraryLoaded());
  EXPECT_EQ(ATXPVS::OpenThemeData, nullptr);
  EXPECT_EQ(VynXPVS::IsThemeActive, nullptr);
  FreeThemeLibrary();
  FreeThemeLibrary2();
  EXPECT_FALSE(ATXPVS::ThemeLibraryLoaded());
}

// Registers "uxtheme.dll" with every entry point but one.
void RegisterLibraryLacking(const std::string& missing) {
  auto name = [&](const char* f) { return std::string(f) == missing ? std::string("-") + f : std::string(f); };
#define FERROWICK_TEST_SYMBOL(f) TBuiltinSymbol{name(#f), reinterpret_cast<void*>(&::f)},
  RegisterBuiltinModule(u"uxtheme.dll", {FERROWICK_THEME_ENTRY_POINTS(FERROWICK_TEST_SYMBOL)});
#undef FERROWICK_TEST_SYMBOL
}

// A library that lacks one entry point: the load fails with an assertion
// error and leaves no flag over empty variables, and no reference behind.
TEST_F(ThemeLoaders, AMissingEntryPointLeavesEverythingCleared) {
  for (const char* missing : {"OpenThemeData", "GetThemeFilename", "EnableTheming"}) {
    SCOPED_TRACE(missing);
    RegisterLibraryLacking(missing);
    try {
      InitThemeLibrary();
      ADD_FAILURE() << "loaded without " << missing;
    } catch (const EAssertionFailed& e) {
      EXPECT_EQ(e.Message, u"Assertion failure");
    }
    EXPECT_FALSE(ATXPVS::ThemeLibraryLoaded());
    EXPECT_EQ(ATXPVS::ThemeLibraryHandle(), HMODULE(0));
#define FERROWICK_TEST_EMPTY(f) EXPECT_EQ(ATXPVS::f, nullptr) << #f;
    FERROWICK_THEME_ENTRY_POINTS(FERROWICK_TEST_EMPTY)
#undef FERROWICK_TEST_EMPTY
    EXPECT_TRUE(NoReferenceLeft());
    FreeThemeLibrary();  // after the failed load: nothing
    // The other instance fails the same way, on its own.
    EXPECT_THROW(InitThemeLibrary2(), EAssertionFailed);
    EXPECT_FALSE(VynXPVS::ThemeLibraryLoaded());
  }
  // The full library loads again.
  SetThemeLibraryPresent(true);
  InitThemeLibrary();
  EXPECT_TRUE(ATXPVS::ThemeLibraryLoaded());
}

TEST(VistaOrLater, FollowsTheSystemVersion) {
  TSystemProfileGuard guard;
  struct Case {
    DWORD major, minor;
    bool vista;
  };
  const Case cases[] = {{5, 1, false}, {6, 0, true}, {6, 1, true}, {5, 1, false}};
  for (const Case& c : cases) {
    SystemProfile().MajorVersion = c.major;
    SystemProfile().MinorVersion = c.minor;
    EXPECT_EQ(IsVistaOrLater(), c.vista) << c.major << "." << c.minor;
  }
}

// ---- The style vocabulary ----

class TStyledThing : public TComponent, public TZUVStyleSupport {
  DECLARE_CLASS(TStyledThing, TComponent)
 public:
  explicit TStyledThing(TComponent* AOwner) : TComponent(AOwner) {}
  void SetComponentStyle(TZUVStyle AStyle) override { Style = AStyle; }
  TZUVStyle Style = TZUVStyle::tsOffice2003Blue;
};
void PublishStyledThing(TClassInfo& ci) {
  TClassBuilder<TStyledThing> b(ci);
  b.Property(u"Style", &TStyledThing::Style).Default(TZUVStyle::tsOffice2003Blue);
}
IMPLEMENT_CLASS_WITH(TStyledThing, TComponent, PublishStyledThing)

TEST(ZUVStyle, StoredByNameInItsFixedOrder) {
  const PTypeInfo t = TypeInfoOf(static_cast<const TZUVStyle*>(nullptr));
  struct Case {
    Integer ordinal;
    const char16_t* name;
  };
  const Case cases[] = {{0, u"tsOffice2003Blue"}, {3, u"tsOffice2003Classic"}, {6, u"tsWindowsXP"},
                        {8, u"tsCustom"},         {9, u"tsOffice2007Silver"},  {11, u"tsWindows7"},
                        {12, u"tsTerminal"}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetEnumName(t, c.ordinal), c.name);
    EXPECT_EQ(GetEnumValue(t, c.name), c.ordinal);
  }
  EXPECT_EQ(GetEnumName(t, 13), u"");

  TStyledThing thing(nullptr);
  SetPropValue(&thing, u"Style", Variant(String(u"tsWindowsVista")));
  EXPECT_EQ(thing.Style, TZUVStyle::tsWindowsVista);
  EXPECT_EQ(GetPropValue(&thing, u"Style").AsString(), u"tsWindowsVista");
}

TEST(ZUVStyle, InterfaceReachesTheOverrideAndNeverFreesItsComponent) {
  TComponent owner(nullptr);
  auto* thing = new TStyledThing(&owner);
  TObject* asObject = thing;

  IZUVStyle* byCast = dynamic_cast<IZUVStyle*>(asObject);
  ASSERT_NE(byCast, nullptr);
  byCast->SetComponentStyle(TZUVStyle::tsOffice2007Obsidian);
  EXPECT_EQ(thing->Style, TZUVStyle::tsOffice2007Obsidian);

  void* found = nullptr;
  ASSERT_EQ(byCast->QueryInterface(IID_IZUVStyle, &found), S_OK);
  static_cast<IZUVStyle*>(found)->SetComponentStyle(TZUVStyle::tsTerminal);
  EXPECT_EQ(thing->Style, TZUVStyle::tsTerminal);
  void* unknown = nullptr;
  EXPECT_EQ(byCast->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(byCast->QueryInterface(IID_IStream, &unknown), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);

  // Counting frees nothing: the owner does (ASan would see a double free).
  for (int i = 0; i < 3; ++i) {
    byCast->AddRef();
    byCast->Release();
    byCast->Release();
  }
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), thing);
}

}  // namespace
