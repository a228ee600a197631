// The combo box: translation between shown texts and stored values, the
// field's value shown per style, the list with its history and most recent
// block, the drop-down's size and place, the ways of closing it, the saved
// history, owner drawing and two columns, and placing one from a layout.
#include <gtest/gtest.h>

#include "platform/core/IniFiles.h"
#include "platform/core/Layout.h"
#include "tests/source/windows/edits/QxComboTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using CS = TComboBoxStyle;

class QxComboBox : public QxComboFixture {};

TEST_F(QxComboBox, MapListAndTwoColumnsTranslateBetweenShownTextsAndStoredValues) {
  struct Case {
    const char* what;
    bool mapList, twoColumns;
    std::vector<const char16_t*> lines;
    const char16_t* shown;
    const char16_t* storedValue;  // GetComboValue(shown)
    const char16_t* value;
    const char16_t* display;  // GetComboDisplay(value)
  };
  const Case cases[] = {
      {"map list: 是 stores 1", true, false, {u"是\t1", u"否\t0"}, u"是", u"1", u"0", u"否"},
      {"map list: display parts ignore case", true, false, {u"Yes\t1", u"No\t0"}, u"yES", u"1", u"1", u"Yes"},
      {"map list: values are exact", true, false, {u"Yes\ty", u"No\tn"}, u"No", u"n", u"Y", u""},
      {"map list: a text in no line stores nothing", true, false, {u"是\t1", u"否\t0"}, u"也許", u"", u"9", u""},
      {"two columns: the entry is its own value", false, true, {u"蘋果\tA1", u"香蕉\tB2"}, u"A1", u"A1", u"B2",
       u"香蕉"},
      {"two columns: a text in no line keeps itself", false, true, {u"蘋果\tA1"}, u"梨", u"梨", u"C3", u""},
      {"neither: the text is the value", false, false, {u"蘋果\tA1"}, u"蘋果", u"蘋果", u"A1", u"A1"},
      {"a line without a tab has an empty value", true, false, {u"客戶"}, u"客戶", u"", u"", u"客戶"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = combo({});
    for (const char16_t* l : c.lines) box->Items()->Add(l);
    box->SetMapList(c.mapList);
    box->SetTwoColumnDisplay(c.twoColumns);
    EXPECT_EQ(box->GetComboValue(c.shown), String(c.storedValue));
    EXPECT_EQ(box->GetComboDisplay(c.value), String(c.display));
    String mapped = u"?";
    EXPECT_EQ(box->GetFieldMapText(c.value, mapped), c.mapList);
    if (c.mapList) {
      EXPECT_EQ(mapped, String(c.display));
    }
    delete box;
  }
}

TEST_F(QxComboBox, TheFieldsValueShowsPerStyleAndAMappedValueInNoLineShowsEmpty) {
  struct Case {
    CS style;
    bool mapList;
    Integer record;  // 1: Y, 2: N, 3: X (in no item)
    const char16_t* text;
  };
  const Case cases[] = {
      {CS::csDropDown, false, 1, u"Y"},      {CS::csDropDown, false, 3, u"X"},
      {CS::csDropDownList, false, 2, u"N"},  {CS::csDropDownList, false, 3, u"X"},
      {CS::csDropDown, true, 1, u"有效"},    {CS::csDropDown, true, 3, u""},
      {CS::csDropDownList, true, 2, u"停用"}, {CS::csDropDownList, true, 3, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << (c.mapList ? " map list" : "")
                                    << " record " << c.record);
    orders->First();
    orders->MoveBy(c.record - 1);
    auto* box = combo({}, String(), c.style);
    if (c.mapList) {
      box->SetMapList(true);
      box->Items()->Add(u"有效\tY");
      box->Items()->Add(u"停用\tN");
    } else {
      box->Items()->Add(u"Y");
      box->Items()->Add(u"N");
    }
    box->SetDataSource(source);
    box->SetDataField(u"STATUS");
    other->SetFocus();
    pump();
    EXPECT_EQ(box->Text(), String(c.text));
    delete box;
  }
}

TEST_F(QxComboBox, ChoosingFromAMapListStoresTheValueAndTypedTextInNoLineStoresNothing) {
  auto* box = combo({u"有效\tY", u"停用\tN"}, String());
  box->SetMapList(true);
  box->SetDataSource(source);
  box->SetDataField(u"STATUS");
  EXPECT_EQ(box->Text(), u"有效");
  key(VK_F4);
  ASSERT_TRUE(down(box));
  EXPECT_EQ(selectedEntry(box), u"有效");
  key(VK_DOWN);
  EXPECT_EQ(selectedEntry(box), u"停用");
  key(VK_RETURN);
  EXPECT_EQ(box->Text(), u"停用");
  EXPECT_FALSE(down(box));
  EXPECT_TRUE(box->Modified());
  orders->Post();
  EXPECT_EQ(field(u"STATUS"), u"N");

  // Typed text that is no display part stores an empty value.
  box->SetFocus();
  box->SelectAll();
  type(u"也許");
  EXPECT_EQ(box->Value(), u"");
  other->SetFocus();
  orders->Post();
  EXPECT_EQ(field(u"STATUS"), u"");
}

TEST_F(QxComboBox, TheListShowsTheItemsThenTheHistoryWithTheMostRecentBlockNewestFirst) {
  testsupport::TempFolder dir("qxcombo-history");
  const String ini = dir.File(u"history.ini");
  struct Case {
    const char* what;
    bool sorted, mru;
    std::vector<String> list;
  };
  const Case cases[] = {
      {"no recent block", false, false, {u"臺北", u"高雄", u"x", u"y", u"z"}},
      {"recent block of two", false, true, {u"z", u"y", u"臺北", u"高雄", u"x", u"y", u"z"}},
      {"recent block, sorted", true, true, {u"z", u"y", u"x", u"y", u"z", u"高雄", u"臺北"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TFreePtr<TIniFile> file(new TIniFile(ini));
      file->EraseSection(u"城市");
      file->WriteString(u"城市", u"0", u"x");
      file->WriteString(u"城市", u"1", u"y");
      file->WriteString(u"城市", u"2", u"z");
    }
    auto* box = combo({u"臺北", u"高雄"});
    box->SetSorted(c.sorted);
    box->HistoryList()->SetEnabled(true);
    box->HistoryList()->SetFileName(ini);
    box->HistoryList()->SetSection(u"城市");
    box->HistoryList()->SetMRUEnabled(c.mru);
    box->HistoryList()->SetMRUMaxSize(2);
    box->ApplyList();
    EXPECT_EQ(listed(box), c.list);
    EXPECT_EQ(box->MRUCount(), c.mru ? 2 : 0);
    box->HistoryList()->SetEnabled(false);
    delete box;
  }
}

}  // namespace
