// A list-style lookup combo on the newer themed system paints as a themed
// push button unless themes are disabled for it: by its own DisableThemes,
// or, left off, by the DisableThemes of the form or panel it sits on.
#include <gtest/gtest.h>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

class TThemesForm : public TForm {
  DECLARE_CLASS(TThemesForm, TForm)
 public:
  TThemesForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}
  bool DisableThemes = false;
};
void PublishThemesForm(TClassInfo& ci) {
  TClassBuilder<TThemesForm> b(ci);
  b.Property(u"DisableThemes", &TThemesForm::DisableThemes);
}
IMPLEMENT_CLASS_WITH(TThemesForm, TForm, PublishThemesForm)

class TThemesPanel : public TPanel {
  DECLARE_CLASS(TThemesPanel, TPanel)
 public:
  explicit TThemesPanel(TComponent* AOwner) : TPanel(AOwner) {}
  bool DisableThemes = false;
};
void PublishThemesPanel(TClassInfo& ci) {
  TClassBuilder<TThemesPanel> b(ci);
  b.Property(u"DisableThemes", &TThemesPanel::DisableThemes);
}
IMPLEMENT_CLASS_WITH(TThemesPanel, TPanel, PublishThemesPanel)

// (The looks' fixture drops the theme scheme afterwards.)
using QxLookupFormThemes = QxLookupLooksFixture;

TEST_F(QxLookupFormThemes, AFormsOrPanelsDisableThemesReachesTheComboUnlessTheComboSetsItsOwn) {
  TSystemProfileGuard profile;
  SystemProfile().MajorVersion = 6;
  SystemProfile().MinorVersion = 1;
  SetThemeScheme(TThemeScheme::NormalColor);
  // The panel between the form and the combo: none, a plain one, or one
  // publishing DisableThemes off or on.
  enum class Panel { none, plain, keeps, disables };
  struct Case {
    const char* name;
    bool formDisables;
    Panel panel;
    bool comboDisables;
    bool themedFace;
  };
  const Case cases[] = {
      {"on the form", false, Panel::none, false, true},
      {"on a form that disables themes", true, Panel::none, false, false},
      {"disabling its own on a form that keeps them", false, Panel::none, true, false},
      {"on a plain panel on a form that disables themes", true, Panel::plain, false, false},
      {"on a panel that disables themes", false, Panel::disables, false, false},
      // The nearest publisher decides, as for every control of the library.
      {"on a panel that keeps them on a form that disables them", true, Panel::keeps, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* f = TForm::CreateNew<TThemesForm>(Application);
    f->SetBounds(100, 100, 300, 160);
    f->DisableThemes = c.formDisables;
    TWinControl* parent = f;
    if (c.panel != Panel::none) {
      TPanel* panel = nullptr;
      if (c.panel == Panel::plain) {
        panel = new TPanel(f);
      } else {
        auto* publishing = new TThemesPanel(f);
        publishing->DisableThemes = c.panel == Panel::disables;
        panel = publishing;
      }
      panel->SetBounds(0, 0, 280, 80);
      panel->SetParent(f);
      parent = panel;
    }
    auto* cb = new TLookupProbe(f);
    cb->SetBounds(10, 10, 200, 25);
    cb->SetParent(parent);
    cb->Selected()->Add(u"NAME\t20\tNAME");
    cb->SetLookupTable(customers());
    cb->SetLookupField(u"CUST_NO");
    auto* other = new TEdit(f);  // has the focus (a focused list style shows a selection)
    other->SetBounds(10, 50, 100, 25);
    other->SetParent(f);
    show(f);
    other->SetFocus();
    cb->SetStyle(TqxDBLookupComboStyle::csDropDownList);
    cb->SetDisableThemes(c.comboDisables);
    cb->SetValue(u"1004");
    cb->RecreateWnd();
    pump();
    EXPECT_EQ(cb->UseThemedButtonHotTrack(), c.themedFace);
    // Right of the text, left of the button: the face, or the filled edit.
    const COLORREF face = pixel(cb, cb->BtnControl()->Left() - 4, cb->ClientHeight() / 2);
    ASSERT_NE(face, CLR_INVALID);
    EXPECT_EQ(face != ColorToRGB(clWindow), c.themedFace);
    f->Free();
  }
}

}  // namespace
