// A sheet of the flat combo box and the button edits in their looks
// (classic, flat and etched, themed), written as a PNG to look at: to
// FERROWICK_SHEET_DIR when it is set, else to the test's temporary folder.
#include <cstdlib>

#include "EditorsFixture.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/qyrcombo.h"
#include "platform/graphics/Themes.h"

namespace {

// TearDown hands the theme scheme back because the test switches to NormalColor.
class QyrLooksSheetTest : public EditorsFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  // Each label is 110 by 16 and heads one column of the sheet.
  void label(Integer Left, Integer Top, const String& Caption) {
    auto* l = new TLabel(form);
    l->SetParent(form);
    l->SetBounds(Left, Top, 110, 16);
    l->SetCaption(Caption);
  }
  // The single item mixes Latin and Chinese text and is selected, so the field shows it.
  TQYRComboBox* combo(Integer Left, Integer Top) {
    auto* c = new TQYRComboBox(form);
    c->SetParent(form);
    c->SetBounds(Left, Top, 130, 21);
    c->Items()->Add(u"Taipei 台北");
    c->SetItemIndex(0);
    return c;
  }
  TQyrEditBtn* editBtn(Integer Left, Integer Top) {
    auto* e = new TQyrEditBtn(form);
    e->SetParent(form);
    e->SetBounds(Left, Top, 130, 21);
    e->SetText(u"12.50");
    e->SetButtonCaption(u"...");
    return e;
  }
  TQyrUnitEditBtn* unitEdit(Integer Left, Integer Top) {
    auto* u = new TQyrUnitEditBtn(form);
    u->SetParent(form);
    u->SetBounds(Left, Top, 130, 21);
    u->SetText(u"75");
    u->SetUnitID(u"kg");
    return u;
  }
};

// The columns start at 10, 160, 310 and 460, each 150 apart. The rows are the combo boxes at 30,
// the button edits at 65 and the unit edits at 100.
TEST_F(QyrLooksSheetTest, TheControlsInTheirLooksAreWrittenAsASheet) {
  SetThemeScheme(TThemeScheme::NormalColor);
  form = newForm(600, 150);
  label(10, 8, u"classic");
  label(160, 8, u"flat, etched, focus border");
  label(310, 8, u"themed");
  label(460, 8, u"platform box");
  combo(10, 30);
  TQYRComboBox* etched = combo(160, 30);
  etched->SetEtched(true);
  etched->SetFocusBorder(true);
  combo(310, 30)->SetIsWinXP(true);
  auto* plain = new TComboBox(form);
  plain->SetParent(form);
  plain->SetBounds(460, 30, 130, 21);
  plain->Items()->Add(u"Taipei 台北");
  plain->SetItemIndex(0);
  editBtn(10, 65);
  editBtn(160, 65)->Button()->SetFlat(true);
  editBtn(310, 65)->SetIsWinXP(true);
  unitEdit(10, 100);
  unitEdit(160, 100)->Button()->SetFlat(true);
  unitEdit(310, 100)->SetIsWinXP(true);
  show(form);
  // The etched combo takes the focus so its focus border appears in the picture.
  etched->SetFocus();
  pump();
  // If the variable is unset, the folder falls back to the test's temporary directory.
  const char* dir = std::getenv("FERROWICK_SHEET_DIR");
  const std::string file = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/stand-alone-editors.png";
  // The test fails if the picture cannot be written.
  ASSERT_TRUE(screenshot(form, Str(file)));
}

}  // namespace
