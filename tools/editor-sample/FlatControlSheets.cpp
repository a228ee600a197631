// grid-editors-flat-<look>.png: the flat combo and the edit with button,
// classic (no visual style) and themed (the visual style in force, the
// controls told so): each closed, focused, disabled, and the combo with an
// etched button edge; the unit edit with its unit.
#include <optional>

#include "Sheets.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/qyrcombo.h"
#include "platform/graphics/Themes.h"

namespace {

using namespace editorsample;

bool Sheet(const char* Look, bool Themed, const std::string& Folder) {
  SetThemeScheme(Themed ? TThemeScheme::NormalColor : TThemeScheme::Off);
  TForm* f = NewForm(420, 176, kFormAt);
  Caption(f, 8, 4, Utf8ToString(std::string("flat combo (left) and edit with button (right), ") + Look));
  const char16_t* titles[] = {u"closed", u"focused", u"disabled", u"etched / unit"};
  TWinControl* focused = nullptr;
  for (Integer i = 0; i < 4; ++i) {
    const Integer y = 24 + i * 36;
    Caption(f, 8, y + 4, titles[i]);
    auto* c = new TQYRComboBox(f);
    c->SetParent(f);
    c->SetBounds(100, y, 140, 24);
    c->SetIsWinXP(Themed);
    c->Items()->Add(u"Banana");
    c->Items()->Add(u"臺北");
    c->SetItemIndex(i % 2);
    c->SetEtched(i == 3);
    c->SetEnabled(i != 2);
    TQyrEditBtn* e = nullptr;
    if (i == 3) {
      auto* u = new TQyrUnitEditBtn(f);
      u->SetUnitID(u"kg");
      e = u;
    } else {
      e = new TQyrEditBtn(f);
    }
    e->SetParent(f);
    e->SetBounds(256, y, 150, 24);
    e->SetIsWinXP(Themed);
    e->SetButtonCaption(u"...");
    e->SetText(i == 3 ? u"12" : u"客戶資料");
    e->SetEnabled(i != 2);
    if (i == 1) focused = c;
  }
  f->Show();
  focused->SetFocus();
  const bool ok = Write(f, Folder, std::string("grid-editors-flat-") + Look);
  f->Free();
  Pump();
  SetThemeScheme(std::nullopt);
  return ok;
}

}  // namespace

bool FlatControlSheets(const std::string& Folder) {
  bool ok = Sheet("classic", false, Folder);
  ok = Sheet("themed", true, Folder) && ok;
  return ok;
}
