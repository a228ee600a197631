// ScaleBy runs ApplyScale for every control below (bounds, and fonts that
// are the control's own); window controls keep and stream their input
// method settings.
#include "UiTestControls.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Records the scales it is given, then scales as every control does.
class TScaledProbe : public TProbe {
  DECLARE_CLASS(TScaledProbe, TProbe)
 public:
  explicit TScaledProbe(TComponent* o) : TProbe(o) {}
  std::vector<std::string> Scales;

 protected:
  // Records the factor as "M/D", so ScaleBy(3, 2) adds "3/2", then delegates so its bounds still
  // scale.
  void ApplyScale(Integer M, Integer D) override {
    Scales.push_back(std::to_string(M) + "/" + std::to_string(D));
    TProbe::ApplyScale(M, D);
  }
};

IMPLEMENT_CLASS(TScaledProbe, TProbe)

class ScaleImeTest : public UiFixture {};

TEST_F(ScaleImeTest, ScaleByScalesEveryControlBelowThroughApplyScale) {
  TForm* f = newForm(400, 300);
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 20, 200, 100);
  auto* inner = new TScaledProbe(f);
  inner->SetParent(panel);
  inner->SetBounds(4, 6, 60, 30);
  auto* own = new TEdit(f);
  own->SetParent(panel);
  own->SetBounds(100, 8, 80, 20);
  // The edit gets a font of its own at size 10, which 3/2 turns into 15. The label keeps its
  // parent's.
  own->Font()->SetSize(10);
  auto* label = new TLabel(f);
  label->SetParent(panel);
  label->SetBounds(2, 60, 40, 16);
  // Every coordinate and size is multiplied by 3/2: the panel at 10,20 of 200x100 becomes 15,30 of
  // 300x150, giving the rect 15,30,315,180. The probe at 4,6 of 60x30 becomes 6,9,96,54.
  f->ScaleBy(3, 2);
  EXPECT_EQ(panel->BoundsRect(), (TRect{15, 30, 315, 180}));
  EXPECT_EQ(inner->BoundsRect(), (TRect{6, 9, 96, 54}));
  EXPECT_EQ(inner->Scales, std::vector<std::string>{"3/2"});
  EXPECT_EQ(own->Font()->Size(), 15) << "a font of the control's own is scaled";
  EXPECT_EQ(label->BoundsRect(), (TRect{3, 90, 63, 114}));
  EXPECT_EQ(label->Font()->Size(), f->Font()->Size()) << "a font from the parent is not";
  inner->Scales.clear();
  // A zero divisor does not reach ApplyScale at all.
  f->ScaleBy(1, 0);
  EXPECT_TRUE(inner->Scales.empty()) << "a zero divisor scales nothing";
}

class TImeForm : public TForm {
  DECLARE_CLASS(TImeForm, TForm)
 public:
  explicit TImeForm(TComponent* o) : TForm(o) {}
  TEdit* Edit1 = nullptr;
};

void PublishImeForm(TClassInfo& ci) {
  TClassBuilder<TImeForm> b(ci);
  b.Field(u"Edit1", &TImeForm::Edit1);
}

IMPLEMENT_CLASS_WITH(TImeForm, TForm, PublishImeForm)

const char kImeLayout[] = R"(object ImeForm: TImeForm
  object Edit1: TEdit
    ImeMode = imChinese
    ImeName = '中文 (繁體) - 新注音'
  end
end
)";

TEST_F(ScaleImeTest, InputMethodSettingsAreKeptAndStreamed) {
  RegisterClasses({TImeForm::StaticClass()});
  // sizeof minus one leaves out the NUL.
  RegisterLayoutData(kImeLayout, sizeof kImeLayout - 1, u"ImeForm.layout");
  TImeForm* f = loadForm<TImeForm>();
  EXPECT_EQ(f->Edit1->ImeMode(), TImeMode::imChinese);
  EXPECT_EQ(f->Edit1->ImeName(), u"中文 (繁體) - 新注音");
  auto* fresh = new TEdit(f);
  EXPECT_EQ(fresh->ImeMode(), TImeMode::imDontCare);
  // The published default equals the fresh value imDontCare, so an edit left alone carries the
  // default.
  EXPECT_EQ(GetPropInfo(fresh, u"ImeMode")->Default, static_cast<Integer>(TImeMode::imDontCare));
  // Reading by property name through the type information gives the same text as the getter.
  EXPECT_EQ(GetStrProp(f->Edit1, u"ImeName"), u"中文 (繁體) - 新注音");
}

}  // namespace
