#include <gtest/gtest.h>

#include "platform/core/TypInfo.h"

namespace {
enum class TShade { shLight, shDark };
DECLARE_ENUM_INFO(TShade)
using TShades = TSet<TShade>;

class TPanelThing : public TObject {
  DECLARE_CLASS(TPanelThing, TObject)
 public:
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& v) { FCaption = v; }
  bool IsCaptionStored() const { return !FCaption.empty(); }
  void Click(TObject*) {}
  Variant Twice(Integer& n, const String&) { n *= 2; return n; }
  String FCaption;
  Integer FTag = 0;
  TShade FShade = TShade::shLight;
  TShades FShades;
  double FWhen = 0;
  TNotifyEvent FOnClick;
  TPanelThing* FBuddy = nullptr;
};
}  // namespace

namespace {
IMPLEMENT_ENUM_INFO(TShade, u"shLight", u"shDark")

void PublishPanelThing(TClassInfo& ci) {
  TClassBuilder<TPanelThing> b(ci);
  b.Property(u"Caption", &TPanelThing::GetCaption, &TPanelThing::SetCaption).Stored(&TPanelThing::IsCaptionStored);
  b.Property(u"Tag", &TPanelThing::FTag).Default(0);
  b.Property(u"Shade", &TPanelThing::FShade).Default(TShade::shLight);
  b.Property(u"Shades", &TPanelThing::FShades).Default(TShades{TShade::shDark});
  b.Property(u"When", &TPanelThing::FWhen).Type(TypeInfoDateTime());
  b.Property(u"Buddy", &TPanelThing::FBuddy);
  b.Event(u"OnClick", &TPanelThing::FOnClick);
  b.Method(u"Click", &TPanelThing::Click);
  b.Method(u"Twice", &TPanelThing::Twice);
  b.Field(u"Buddy", &TPanelThing::FBuddy);
}
}  // namespace
IMPLEMENT_CLASS_WITH(TPanelThing, TObject, PublishPanelThing)

TEST(TypInfoHeaders, EventsCompareByObjectAndMethod) {
  TPanelThing a, b;
  TNotifyEvent e1(&a, &TPanelThing::Click), e2 = MakeEvent<&TPanelThing::Click>(&a), e3(&b, &TPanelThing::Click);
  EXPECT_TRUE(e1 == e2);
  EXPECT_FALSE(e1 == e3);
  EXPECT_TRUE(TNotifyEvent() == nullptr);
  e1(&a);
  EXPECT_NE(TPanelThing::StaticClass(), nullptr);
}
