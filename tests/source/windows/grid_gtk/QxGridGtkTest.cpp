// The data-aware grid under the GTK back end on a real X server (Xvfb
// under ctest): a grid with Traditional Chinese titles and values shows
// on the screen exactly the pixels it paints headless; worked by real
// events, it moves one record per wheel notch, by Down, PgDn and a click,
// and takes an input method's Chinese commit whole into its cell editor,
// which Enter writes to the field; a letter typed on a cell opens the
// editor holding it. With FERROWICK_SHOT_DIR set, the
// screen's pictures are saved there for a person to look at. Every wait
// pumps the toolkit until a condition holds, a bounded number of times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QxGridGtkFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/support_ui/UiFixture.h"

namespace {

class QxGridGtkTest : public QxGridGtkFixture {
 protected:

  // A form with a grid over customers, titles and values in Chinese, a
  // few rows selected; nothing focused, so both back ends paint the same.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 520, 260);
    form->SetCaption(u"客戶資料");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 20);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
    cds->CreateDataSet();
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    for (Integer i = 1; i <= 30; ++i)
      cds->AppendRecord({Variant(u"C" + IntToStr(1000 + i)), Variant(u"客戶" + IntToStr(i) + u" 有限公司"),
                         Variant(String(kCities[i % 4])), Variant(i * 123.5)});
    cds->First();
    const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市", u"金額"};
    for (Integer i = 0; i < 4; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    auto* grid = new TqxDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 500, 240);
    grid->SetOptions(grid->Options() + TqxDBGridOptions{TqxDBGridOption::dgRowSelect, TqxDBGridOption::dgMultiSelect});
    grid->PaintOptions()->SetAlternatingRowColor(TColor(0xF0E6DC));
    grid->SetDataSource(source);
    cds->MoveBy(2);
    grid->SelectRecord();
    cds->MoveBy(2);
    grid->SelectRecord();
    cds->First();
    return form;
  }
};

TEST_F(QxGridGtkTest, AGridWithChineseTitlesShowsOnTheScreenWhatItPaintsHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "qxdbgrid");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the grid's surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 500) << "the titles and cells carry text";
}

TEST_F(QxGridGtkTest, WheelKeysAndAClickMoveTheRecordAndAChineseCommitLandsWholeInTheCell) {
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 520, 320);
  form->SetClientWidth(516);
  form->SetClientHeight(296);
  form->SetCaption(u"客戶資料");
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 20);
  cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
  cds->CreateDataSet();
  for (Integer i = 1; i <= 60; ++i)
    cds->AppendRecord({Variant(u"C" + IntToStr(1000 + i)), Variant(u"客戶" + IntToStr(i)), Variant(String(u"臺北"))});
  cds->First();
  const char16_t* const labels[] = {u"客戶編號", u"客戶名稱", u"城市"};
  for (Integer i = 0; i < 3; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* grid = new TqxDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(8, 8, 500, 280);
  grid->SetDataSource(source);
  showAndWait(form);
  grid->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));
  auto press = [&](guint keyval) {
    putKey(form, keyval, true);
    putKey(form, keyval, false);
  };

  // The wheel: one record per notch, each notch waited for.
  const TPoint at = grid->ClientToScreen({250, 120});
  const std::pair<GdkScrollDirection, Integer> notches[] = {
      {GDK_SCROLL_DOWN, 2}, {GDK_SCROLL_DOWN, 3}, {GDK_SCROLL_DOWN, 4}, {GDK_SCROLL_UP, 3}, {GDK_SCROLL_UP, 2}};
  for (const auto& [direction, recNo] : notches) {
    putScroll(form, at, direction);
    EXPECT_TRUE(pumpUntil([&, want = recNo] { return cds->RecNo() == want; })) << cds->RecNo();
  }

  // Down and PgDn.
  press(GDK_KEY_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3; })) << cds->RecNo();
  const Integer page = grid->VisibleRowCount();
  press(GDK_KEY_Page_Down);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 3 + page; })) << cds->RecNo();

  // A click two rows up lands on that record, in the name column.
  const TRect cell = grid->CellRect(2, grid->Row() - 2);
  const TPoint spot = grid->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  putButton(form, spot, true);
  putButton(form, spot, false);
  EXPECT_TRUE(pumpUntil([&] { return cds->RecNo() == 1 + page; })) << cds->RecNo();
  EXPECT_TRUE(pumpUntil([&] { return grid->SelectedField() == cds->FieldByName(u"CORP_NAME"); }));

  // F2 opens the editor; a composition of several characters, committed,
  // lands in it whole; Enter writes it to the field.
  press(GDK_KEY_F2);
  ASSERT_TRUE(pumpUntil([&] { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }));
  grid->InplaceEditor()->SelectAll();
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺灣貿易股份有限公司");
  const String want = u"臺灣貿易股份有限公司";
  EXPECT_TRUE(pumpUntil([&] { return grid->InplaceEditor()->Text() == want; }))
      << StringToUtf8(grid->InplaceEditor()->Text());
  saveShot(form, "qxdbgrid-editor-gtk");
  press(GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"CORP_NAME")->AsString() == want; }))
      << StringToUtf8(cds->FieldByName(u"CORP_NAME")->AsString());
  EXPECT_EQ(cds->RecNo(), 1 + page) << "on the record clicked";

  // A letter typed on the city cell opens the editor with it.
  press(GDK_KEY_Tab);
  EXPECT_TRUE(pumpUntil([&] { return grid->SelectedField() == cds->FieldByName(u"CITY"); }));
  press(GDK_KEY_k);
  ASSERT_TRUE(pumpUntil([&] { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }));
  EXPECT_TRUE(pumpUntil([&] { return grid->InplaceEditor()->Text() == u"k"; }))
      << StringToUtf8(grid->InplaceEditor()->Text());
  saveShot(form, "qxdbgrid-typing-gtk");
  press(GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"CITY")->AsString() == u"k"; }))
      << StringToUtf8(cds->FieldByName(u"CITY")->AsString());
}

}  // namespace
