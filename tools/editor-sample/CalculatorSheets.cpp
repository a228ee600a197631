// grid-editors-calculator-<style>.png: the calculator picker open below its
// edit showing 1234.50, in a classic and in a themed style, with the pointer
// over 7 so that its halo lies over the neighbouring buttons.
#include "Sheets.h"
#include "gridlib/editors/VynCalculatorDropdown.h"

namespace {

using namespace editorsample;

bool Sheet(const char* Name, TZUVStyle Style, const std::string& Folder) {
  TForm* f = NewForm(300, 260, kFormAt);
  Caption(f, 8, 4, Utf8ToString(std::string("calculator, ") + Name + " style, 7 hot"));
  auto* c = new TVynCalculatorDropdown(f);
  c->SetParent(f);
  c->SetBounds(8, 22, 200, 21);
  c->SetComponentStyle(Style);
  c->SetText(u"1234.5");
  f->Show();
  c->SetFocus();
  Pump();
  c->ShowDropDown();
  Pump();
  TCustomButtonPanel* p = c->ButtonPanel();
  bool ok = p != nullptr;
  if (p) {
    const auto button = [p](const char16_t* Text) {
      for (Integer i = 0; i < p->Buttons()->Count(); ++i)
        if (p->Buttons()->Items(i)->Caption() == Text) return i;
      return Integer(-1);
    };
    const TRect r = p->GetButtonRect(button(u"7"));
    MouseMove(p->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    ok = Write(f, Folder, std::string("grid-editors-calculator-") + Name);
  }
  Press(VK_ESCAPE);
  f->Free();
  Pump();
  return ok;
}

}  // namespace

bool CalculatorSheets(const std::string& Folder) {
  bool ok = Sheet("classic", TZUVStyle::tsOffice2003Classic, Folder);
  ok = Sheet("themed", TZUVStyle::tsOffice2007Luna, Folder) && ok;
  return ok;
}
