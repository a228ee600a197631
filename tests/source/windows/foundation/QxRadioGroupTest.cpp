// Stored values and captions of radio groups, with and without a
// published Values list.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxRadioGroup.h"

namespace {

// A group keeping a stored value per item, as the library's radio group does.
class TValuedRadioGroup : public TRadioGroup {
  DECLARE_CLASS(TValuedRadioGroup, TRadioGroup)
 public:
  // The Values list is made with the group and freed with it, and it is filled apart from Items,
  // so the two lists may differ in length.
  explicit TValuedRadioGroup(TComponent* AOwner) : TRadioGroup(AOwner), FValues(Create<TStringList>()) {}
  ~TValuedRadioGroup() override { FValues->Free(); }
  TStringList* Values() const { return FValues; }

 private:
  TStringList* FValues;
};
// Publishes Values as a property of TValuedRadioGroup through IMPLEMENT_CLASS_WITH, which is what
// sets this group apart from the plain TRadioGroup below.
void PublishValuedRadioGroup(TClassInfo& ci) {
  TClassBuilder<TValuedRadioGroup> b(ci);
  b.Property(u"Values", &TValuedRadioGroup::Values);
}
IMPLEMENT_CLASS_WITH(TValuedRadioGroup, TRadioGroup, PublishValuedRadioGroup)

}  // namespace

class QxRadioGroupTest : public QxFixture {};

TEST_F(QxRadioGroupTest, ValuesFallBackToItemsAndCaptionsAreFoundByValue) {
  TForm* f = newForm();
  auto* valued = new TValuedRadioGroup(f);
  valued->SetParent(f);
  for (const char16_t* s : {u"男性", u"女性", u"未知"}) valued->Items()->Add(s);
  for (const char16_t* s : {u"M", u"", u"U", u"X"}) valued->Values()->Add(s);  // one extra value
  auto* plain = new TRadioGroup(f);
  plain->SetParent(f);
  for (const char16_t* s : {u"是", u"否"}) plain->Items()->Add(s);
  show(f);

  struct ValueCase {
    TCustomRadioGroup* group;
    Integer index;
    const char16_t* value;
  } values[] = {
      {valued, 0, u"M"}, {valued, 1, u"女性"}, {valued, 2, u"U"}, {valued, 3, u"X"}, {valued, 4, u""},
      {valued, -1, u""}, {plain, 1, u"否"},    {plain, 2, u""},
  };
  // Index 1 has an empty stored value, so its caption "女性" comes back. Index 3 lies past the three
  // buttons, yet the fourth value "X" is still returned. Index 4 and -1 lie past both lists and
  // give an empty string. The plain group answers with its item captions.
  for (const ValueCase& c : values)
    EXPECT_EQ(qxGetRadioGroupValue(c.group, c.index), String(c.value)) << c.index;

  struct TextCase {
    TCustomRadioGroup* group;
    const char16_t* value;
    const char16_t* caption;
  } texts[] = {
      {valued, u"U", u"未知"}, {valued, u"女性", u"女性"}, {valued, u"m", u""},  // case counts
      {valued, u"X", u""},                                                      // beyond the buttons
      {valued, u"男性", u""},                                                   // replaced by its value
      {plain, u"否", u"否"},   {plain, u"", u""},
  };
  // The lookup compares values exactly, so "m" finds nothing. "X" has no button, so it has no
  // caption. "男性" is a caption whose stored value is "M", so it no longer matches as a value.
  for (const TextCase& c : texts)
    EXPECT_EQ(qxGetRadioGroupDisplayText(c.group, c.value), String(c.caption)) << StringToUtf8(c.value);
  // A null group gives an empty string rather than failing.
  EXPECT_EQ(qxGetRadioGroupValue(nullptr, 0), String());
}
