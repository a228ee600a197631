// The grid's side of the special editors beyond showing and reading back:
// cancelling an edit, the pickers' select handlers, the spin events' place
// in the published interface, the date editors' parent, the drop-downs'
// style at construction and the date-time editor's time change.
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "EditorDoubles.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

namespace {

using E = TEditorType;

class EditorAdditionsTest : public CoreFixture {
 protected:
  TEditorDoubleFactory factory;
  // A shown, focused grid with the doubles, (1, 1) current holding Text.
  TProbeVynGrid* grid(E kind, const String& text) {
    SetGridEditorFactory(&factory);
    TProbeVynGrid* g = shown(5, 6, 400, 200);
    SetGridEditorFactory(nullptr);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(kind);
    g->SetCells(1, 1, text);
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    pump();
    factory.Log.clear();
    return g;
  }
};

// Escape is the user's cancel: whatever the editor holds, the cell keeps the
// text (and colour, and image) it had, where reading the editor back would
// rewrite it ("0" for an empty integer cell, today for a non-date, the
// picker's last colour).
TEST_F(EditorAdditionsTest, CancellingKeepsTheCellAsItWasAndEndsTheEditOnce) {
  if (!VynGridDatePickersAvailable()) GTEST_SKIP() << "no date pickers in this profile";
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u'.';
  struct {
    const char* what;
    E kind;
    const char16_t* text;
    std::function<void()> edit;
    std::function<TWinControl*()> control;
  } cases[] = {
      {"empty integer spin", E::edSpinEdit, u"", [this] { factory.Spin->IntValue = 0; },
       [this] { return factory.Spin; }},
      {"float spin", E::edFloatSpinEdit, u"1.5000", [this] { factory.Spin->Float = 2; },
       [this] { return factory.Spin; }},
      {"date spin", E::edDateSpinEdit, u"not a date", [this] { factory.Spin->Date = 45000; },
       [this] { return factory.Spin; }},
      {"combo", E::edComboEdit, u"kept", [this] { factory.Combo->SetText(u"typed"); },
       [this] { return factory.Combo; }},
      {"edit with button", E::edEditBtn, u"kept", [this] { factory.EditBtn->TEdit::SetText(u"new"); },
       [this] { return factory.EditBtn; }},
      {"unit", E::edUnitEditBtn, u"12 kg",
       [this] {
         factory.Unit->TEdit::SetText(u"13");
         factory.Unit->Unit = u" g";
       },
       [this] { return factory.Unit; }},
      {"non-date date cell", E::edDateEdit, u"not a date", [this] { factory.Date->Value = 45000; },
       [this] { return factory.Date; }},
      {"time", E::edTimeEdit, u"", [this] { factory.Date->Value = 0.5; }, [this] { return factory.Date; }},
      {"date-time", E::edDateTimeEdit, u"soon", [this] { factory.DateTime->Value = 45000.25; },
       [this] { return factory.DateTime; }},
      {"empty track bar", E::edTrackbarDropDown, u"", [this] { factory.TrackBar->TEdit::SetText(u"0"); },
       [this] { return factory.TrackBar; }},
      {"memo", E::edMemoDropDown, u"two\nlines", [this] { factory.Memo->TEdit::SetText(u"x"); },
       [this] { return factory.Memo; }},
      {"calculator on a non-number", E::edCalculatorDropDown, u"abc",
       [this] { factory.Calculator->TEdit::SetText(u"5.00"); }, [this] { return factory.Calculator; }},
  };
  for (auto& c : cases) {
    TProbeVynGrid* g = grid(c.kind, c.text);
    Integer done = 0;
    auto h = Handle(g->OnEditingDone, [&](TObject*) { ++done; });
    key(VK_F2);
    ASSERT_TRUE(GridStateOf(*g).EditMode) << c.what;
    c.edit();
    g->CancelInplaceEdit();
    EXPECT_EQ(g->Cells(1, 1), c.text) << c.what;
    EXPECT_FALSE(c.control()->Visible()) << c.what;
    EXPECT_FALSE(c.control()->Enabled()) << c.what;
    EXPECT_FALSE(GridStateOf(*g).EditMode) << c.what;
    EXPECT_FALSE(GridStateOf(*g).FSpecialEditor) << c.what;
    EXPECT_FALSE(GridStateOf(*g).FBlockKill) << c.what;
    EXPECT_FALSE(GridStateOf(*g).FEditCancelled) << c.what;
    EXPECT_EQ(done, 1) << c.what;
    // Cancelling again, with nothing open, does nothing.
    g->CancelInplaceEdit();
    EXPECT_EQ(done, 1) << c.what;
    // The next edit reads back as before.
    g->SetFocus();
    pump();
    key(VK_F2);
    c.edit();
    g->HideInplaceEdit();
    EXPECT_EQ(done, 2) << c.what;
    form->Free();
  }
}

TEST_F(EditorAdditionsTest, CancellingAPickerKeepsTheCellsColourImageAndText) {
  // Colour: neither the picker's colour nor its text reaches the cell, and
  // the chosen-colour event (a read-back's) does not fire.
  TProbeVynGrid* g = grid(E::edColorPickerDropDown, u"red");
  g->SetCellBrushColor(1, 1, clRed);
  Integer selected = 0;
  auto hc = Handle(g->OnColorSelected, [&](TObject*, Integer, Integer, TColor&, String&) { ++selected; });
  key(VK_F2);
  factory.ColorPicker->Color = clBlue;
  g->CancelInplaceEdit();
  EXPECT_EQ(g->Cells(1, 1), u"red");
  EXPECT_EQ(g->GetCellBrushColor(1, 1), clRed);
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(factory.ColorPicker->Visible());
  form->Free();

  // Image: a data-image cell keeps its index.
  g = grid(E::edImagePickerDropDown, u"1");
  g->SetGridImages(new TImageList(form));
  g->AddDataImage(1, 1, 0, TCellHAlign::haCenter, TCellVAlign::vaCenter);
  auto hi = Handle(g->OnImageSelected, [&](TObject*, Integer, Integer, Integer&) { ++selected; });
  key(VK_F2);
  factory.ImagePicker->SetImageIndex(3);
  g->CancelInplaceEdit();
  EXPECT_EQ(g->Cells(1, 1), u"1");
  EXPECT_EQ(selected, 0);
  EXPECT_FALSE(factory.ImagePicker->Visible());
  form->Free();
}

TEST_F(EditorAdditionsTest, CancellingThePlainEditorPutsTheStoredTextBack) {
  TProbeVynGrid* g = grid(E::edNormal, u"kept");
  key(VK_F2);
  ASSERT_TRUE(g->EditorMode());
  type(u"xyz");
  pump();
  g->CancelInplaceEdit();
  EXPECT_FALSE(g->EditorMode());
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(g->Cells(1, 1), u"kept");
}

TEST_F(EditorAdditionsTest, PickerSelectHandlersReportTheCurrentCellAndThePickersChoice) {
  TProbeVynGrid* g = grid(E::edNormal, u"");
  g->SetCol(2);
  g->SetRow(3);
  std::vector<std::string> events;
  auto hc = Handle(g->OnColorSelect, [&](TObject* s, Integer c, Integer r, TColor color, const String& text) {
    events.push_back("colour " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(color) + " " +
                     LogText(text) + (s == g ? "" : " foreign sender"));
  });
  auto hi = Handle(g->OnImageSelect, [&](TObject* s, Integer c, Integer r, Integer item) {
    events.push_back("image " + std::to_string(c) + "," + std::to_string(r) + " " + std::to_string(item) +
                     (s == g ? "" : " foreign sender"));
  });
  factory.ColorPicker->Color = clBlue;
  // The item index, not the image shown (they differ here).
  factory.ImagePicker->Item = 4;
  factory.ImagePicker->Index = 1;
  g->ColorSelect(factory.ColorPicker);
  g->ImageSelect(factory.ImagePicker);
  EXPECT_EQ(events,
            (std::vector<std::string>{"colour 2,3 " + std::to_string(clBlue) + " colour FF0000", "image 2,3 4"}));
  form->Free();

  // A picker slot without the seam: no event, no crash.
  factory.Plain = {"colour", "image"};
  g = grid(E::edNormal, u"");
  events.clear();
  auto hc2 =
      Handle(g->OnColorSelect, [&](TObject*, Integer, Integer, TColor, const String&) { events.push_back("colour"); });
  auto hi2 = Handle(g->OnImageSelect, [&](TObject*, Integer, Integer, Integer) { events.push_back("image"); });
  g->ColorSelect(nullptr);
  g->ImageSelect(nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(EditorAdditionsTest, TheNewEventsArePublishedWithTheirTypes) {
  SetGridEditorFactory(&factory);
  TProbeVynGrid* g = makeGrid();
  SetGridEditorFactory(nullptr);
  struct {
    const char16_t* name;
    const char16_t* type;  // nullptr: a signature another event type shares
  } events[] = {
      {u"OnSpinClick", u"TSpinClickEvent"},
      {u"OnFloatSpinClick", u"TFloatSpinClickEvent"},
      {u"OnTimeSpinClick", u"TFloatSpinClickEvent"},
      {u"OnDateSpinClick", u"TFloatSpinClickEvent"},
      {u"OnColorSelect", nullptr},
      {u"OnImageSelect", nullptr},
  };
  for (auto& e : events) {
    PPropInfo p = GetPropInfo(g, e.name);
    ASSERT_NE(p, nullptr) << LogText(e.name);
    EXPECT_EQ(p->PropType->Kind, TTypeKind::tkMethod) << LogText(e.name);
    if (e.type) {
      EXPECT_EQ(p->PropType->Name, e.type) << LogText(e.name);
    }
  }
  // Set through the published interface, each reaches its own field.
  auto h = std::make_unique<THandler<TSpinClickEvent>>([](TObject*, Integer, Integer, Integer, bool) {});
  SetMethodProp(g, u"OnSpinClick", TSpinClickEvent(h.get(), &THandler<TSpinClickEvent>::Call).ToMethod());
  // A handler of the wrong signature is refused.
  EXPECT_THROW(SetMethodProp(g, u"OnImageSelect", g->OnSpinClick.ToMethod()), EPropertyConvertError);
  EXPECT_TRUE(static_cast<bool>(g->OnSpinClick));
  EXPECT_FALSE(static_cast<bool>(g->OnFloatSpinClick));
}

TEST_F(EditorAdditionsTest, TheDateEditorsTakeTheGridAsParentWhenItsWindowIsMade) {
  if (!VynGridDatePickersAvailable()) GTEST_SKIP() << "no date pickers in this profile";
  factory.Unparented = {"date", "datetime"};
  form = newForm(420, 270);
  SetGridEditorFactory(&factory);
  auto* g = new TProbeVynGrid(form);
  SetGridEditorFactory(nullptr);
  EXPECT_EQ(factory.Date->Parent(), nullptr);
  EXPECT_EQ(factory.DateTime->Parent(), nullptr);
  g->SetParent(form);
  g->HandleNeeded();
  EXPECT_EQ(factory.Date->Parent(), g);
  EXPECT_EQ(factory.DateTime->Parent(), g);
  // Still hidden: parenting shows nothing.
  EXPECT_FALSE(factory.Date->Visible());
}

TEST_F(EditorAdditionsTest, TheDropDownsTakeTheXPStyleAtConstruction) {
  SetGridEditorFactory(&factory);
  makeGrid();
  SetGridEditorFactory(nullptr);
  const std::vector<TZUVStyle> xp{TZUVStyle::tsWindowsXP};
  for (TDropDownDouble* d : {factory.ColorPicker, factory.ImagePicker, factory.GridPicker, factory.DetailPicker,
                             factory.TimePicker, factory.Calculator, factory.Memo})
    EXPECT_EQ(d->Styles, xp) << d->TDoubleLog::Name;
  // The track bar is not among the styled drop-downs.
  EXPECT_TRUE(factory.TrackBar->Styles.empty());
}

}  // namespace
