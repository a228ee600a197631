// grid-editors-<kind>.png: each editor open over the cell (1, 1) of a string
// grid made with the library's factory, opened by F2 through the window
// layer's input queue as a person opens it. The kinds are one table: a kind
// the factory does not make (the grid shows no editor of its own for it) is
// skipped with a line on standard error, so that the table may name every
// kind the factory is to make.
#include <iostream>

#include "Sheets.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynImagePickerDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

using namespace editorsample;

struct TKind {
  const char* Name;  // the sheet is grid-editors-<Name>.png
  TEditorType Editor;
  String Text;       // the cell's text before the edit
  Word OpenKey = 0;  // pressed with Alt after F2 (a list or window dropped)
};

// The combo editors' items, given as the grid asks for the editor's
// properties.
struct TComboItems : TObject {
  TVynStringGrid* Grid = nullptr;
  void Fill(TObject*, Integer, Integer, TEditLink*) {
    if (auto* c = DynCast<TCustomComboBox>(Grid->Combobox())) {
      c->Items()->Clear();
      for (const char16_t* s : {u"Apple", u"Banana", u"Blueberry", u"臺北 Taipei", u"高雄 Kaohsiung"})
        c->Items()->Add(s);
    }
  }
};

// A coloured square or disc for the image picker's items.
void Glyph(TPicture* Picture, TColor Color, bool Disc) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(20, 20);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(TRect{0, 0, 20, 20});
  b.Canvas()->Brush()->SetColor(Color);
  b.Canvas()->Pen()->SetColor(Color);
  if (Disc) b.Canvas()->Ellipse(2, 2, 18, 18);
  else b.Canvas()->FillRect(TRect{3, 3, 17, 17});
  Picture->SetGraphic(&b);
}

// The list pickers' items, as a program gives them to its grid's editors.
void FillListPickers(TVynStringGrid* Grid) {
  if (auto* d = DynCast<TVynDetailDropDown>(Grid->DetailPickerDropDown())) {
    d->SetItemHeight(36);
    const char16_t* rows[][2] = {{u"臺北市", u"首都，<b>人口最多</b>的城市"}, {u"高雄市", u"<i>港口</i>城市"}, {u"Oslo", u""}};
    for (const auto& r : rows) {
      TDetailItem* item = d->Items()->Add();
      item->SetCaption(r[0]);
      item->SetNotes(r[1]);
    }
  }
  if (auto* m = DynCast<TVynMultiColumnDropDown>(Grid->GridDropDown())) {
    for (const char16_t* h : {u"Code", u"Name", u"City"}) m->Columns()->Add()->SetHeader(h);
    const char16_t* rows[][3] = {{u"A01", u"Acme", u"臺北"}, {u"B02", u"Birch & Co", u"Oslo"}, {u"C03", u"Cedar", u"高雄"}};
    m->BeginUpdate();
    for (const auto& r : rows) {
      TDropDownItem* item = m->Items()->Add();
      for (const char16_t* t : r) item->Text()->Add(t);
    }
    m->EndUpdate();
  }
  if (auto* im = DynCast<TVynImagePickerDropDown>(Grid->ImagePickerDropDown())) {
    const struct {
      const char16_t* Caption;
      TColor Color;
      bool Disc;
    } items[] = {{u"Red disc", 0x2020D0, true}, {u"Green square", 0x20A020, false}, {u"藍色圓", 0xD06020, true}};
    for (const auto& it : items) {
      TImageItem* item = im->Items()->Add();
      item->SetCaption(it.Caption);
      Glyph(item->Image(), it.Color, it.Disc);
    }
  }
}

// The special editor the grid shows, or nil when it shows none of its own.
TWinControl* ShownEditor(TVynStringGrid* Grid) {
  for (Integer i = 0; i < Grid->ControlCount(); ++i) {
    auto* w = DynCast<TWinControl>(Grid->Controls(i));
    if (w && w->Visible() && w != Grid->InplaceEditor()) return w;
  }
  return nullptr;
}

// Writes one kind's sheet; true when written or skipped.
bool Sheet(const TKind& K, const std::string& Folder) {
  TForm* f = NewForm(380, 170, kFormAt);
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBounds(8, 24, 364, 138);
  g->SetColCount(3);
  g->SetRowCount(4);
  g->SetColWidths(0, 40);
  g->SetColWidths(1, 170);
  g->SetColWidths(2, 130);
  g->SetOptions(g->Options() + goEditing);
  g->SetDefaultEditor(K.Editor);
  FillListPickers(g);
  TComboItems items;
  items.Grid = g;
  g->OnGetEditorProp = TGetEditorPropEvent(&items, &TComboItems::Fill);
  Caption(f, 8, 4, Utf8ToString(std::string("editor kind: ") + K.Name));
  const char16_t* heads[] = {u"", u"Value", u"Note"};
  const char16_t* notes[] = {u"", u"客戶資料", u"Oslo", u"臺北"};
  for (Integer c = 0; c < 3; ++c) g->SetCells(c, 0, heads[c]);
  for (Integer r = 1; r < 4; ++r) {
    g->SetCells(0, r, IntToStr(r));
    g->SetCells(1, r, r == 1 ? K.Text : IntToStr(r * 7));
    g->SetCells(2, r, notes[r]);
  }
  f->Show();
  g->SetCol(1);
  g->SetRow(1);
  g->SetFocus();
  Pump();
  Press(VK_F2);
  bool ok = true;
  if (!ShownEditor(g)) {
    std::cerr << "editor-sample: skipped " << K.Name << ": the factory made no editor of that kind\n";
  } else {
    if (K.OpenKey) Press(K.OpenKey, VK_MENU);
    ok = Write(f, Folder, std::string("grid-editors-") + K.Name);
    Press(VK_ESCAPE);  // closes what was dropped
    Press(VK_ESCAPE);  // ends the edit unstored
  }
  g->OnGetEditorProp = TGetEditorPropEvent();
  f->Free();
  Pump();
  return ok;
}

}  // namespace

bool GridEditorSheets(const std::string& Folder) {
  const TKind kinds[] = {
      {"combo", TEditorType::edComboEdit, u"Banana"},
      {"combo-list", TEditorType::edComboList, u"Banana", VK_DOWN},
      {"spin", TEditorType::edSpinEdit, u"42"},
      {"float-spin", TEditorType::edFloatSpinEdit, FloatToStr(3.25)},
      {"date-spin", TEditorType::edDateSpinEdit, DateToStr(EncodeDate(2024, 3, 15))},
      {"time-spin", TEditorType::edTimeSpinEdit, TimeToStr(EncodeTime(14, 45, 30, 0))},
      {"edit-button", TEditorType::edEditBtn, u"C:\\data\\客戶.txt"},
      {"numeric-edit-button", TEditorType::edNumericEditBtn, u"1250"},
      {"float-edit-button", TEditorType::edFloatEditBtn, FloatToStr(12.5)},
      {"unit-edit", TEditorType::edUnitEditBtn, u"12kg"},
      {"check-box", TEditorType::edCheckBox, u"1"},
      {"button", TEditorType::edButton, u"Go"},
      {"date", TEditorType::edDateEdit, DateToStr(EncodeDate(2024, 3, 15)), VK_DOWN},
      {"date-updown", TEditorType::edDateEditUpDown, DateToStr(EncodeDate(2024, 3, 15))},
      {"time", TEditorType::edTimeEdit, TimeToStr(EncodeTime(14, 45, 30, 0))},
      {"date-time", TEditorType::edDateTimeEdit, DateTimeToStr(EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 30, 0))},
      {"calculator", TEditorType::edCalculatorDropDown, u"12.50", VK_DOWN},
      {"memo", TEditorType::edMemoDropDown, u"First line", VK_DOWN},
      {"trackbar", TEditorType::edTrackbarDropDown, u"40", VK_DOWN},
      {"time-picker", TEditorType::edTimePickerDropDown, TimeToStr(EncodeTime(14, 45, 30, 0)), VK_DOWN},
      {"detail-picker", TEditorType::edDetailDropDown, u"高雄市", VK_DOWN},
      {"grid-picker", TEditorType::edGridDropDown, u"Birch & Co", VK_DOWN},
      {"color-picker", TEditorType::edColorPickerDropDown, u"clRed", VK_DOWN},
      {"image-picker", TEditorType::edImagePickerDropDown, u"1", VK_DOWN},
  };
  bool ok = true;
  for (const TKind& k : kinds) ok = Sheet(k, Folder) && ok;
  return ok;
}
