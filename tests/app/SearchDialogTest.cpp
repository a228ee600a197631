// The search dialog driven as the filter drives it, headless on a real
// Firebird database: the statement a condition makes (and that no keyword
// can rewrite), the condition list, results, widths, picks, failed
// searches, Search.ini and the filter through the main window.
#include <algorithm>
#include <cmath>

#include "CaptionInk.h"
#include "SearchDialogFixture.h"
#include "app/FrmFerrowickFields.h"
#include "app/FrmSearchQuery.h"
#include "dbbuttons/DBSBtn.h"
#include "dbbuttons/DBSearch.h"
#include "platform/core/IniFiles.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/support/ChangeCounter.h"

using namespace morvektest;

namespace {

class SearchDialogTest : public SearchDialogFixture {};

String Replaced(String Text, const String& From, const String& To) {
  for (std::size_t at = 0; (at = Text.find(From, at)) != String::npos; at += To.size()) Text.replace(at, From.size(), To);
  return Text;
}

// The CORP_NAME condition's value as the server should see it: mode's
// wildcards around the keyword, for a bound parameter.
String Pattern(Integer Mode, const String& Keyword) {
  return Mode == 0 ? Keyword : Mode == 1 ? Keyword + u"%" : u"%" + Keyword + u"%";
}

// The grid column that shows Field.
Integer ColumnOf(TqxDBGrid* Grid, const String& Field) {
  for (Integer i = 0; i < Grid->FieldCount(); ++i)
    if (Grid->Fields(i)->FieldName() == Field) return i + Grid->IndicatorOffset();
  ADD_FAILURE() << "no column shows " << StringToUtf8(Field);
  return -1;
}

}  // namespace

// Every keyword searches as typed: the statement is the plain text for a
// keyword without apostrophes and doubles them otherwise; its rows are the
// rows of a query that binds the same pattern, and the statement run as
// the main list's command text lists them too.
TEST_F(SearchDialogTest, EveryKeywordSearchesAsTypedAndNoneRewritesTheStatement) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  const String keywords[] = {u"Brien",   u"臺北",        u"'",         u"''",       u"'Brien",    u"貿易'",
                             u"Rock''n", u"100%",        u"底線_",     u"\\",       u"線\\公",    u"x' or '1'='1",
                             u"--",      u";",           u"𠀀",        u"  兩端空白  ", u"",      String(TFormSearchData::KeywordLimit, u'臺')};
  struct Outcome {
    Integer Mode;
    String Keyword, Text;
    std::vector<String> Rows;
  };
  std::vector<Outcome> outcomes;
  std::vector<std::function<void()>> steps;
  TFormSearchData* d = open(w);
  for (const String& k : keywords)
    for (Integer mode = 0; mode < 3; ++mode) {
      steps.push_back([&, k, mode] {
        click(d->SpeedButton2);  // reset: one condition each time
      });
      steps.push_back([&, k, mode] {
        inputs(d, u"CORP_NAME", mode, k);
        if (Bound(db, u"CORP_NAME", mode == 0 ? u"=" : u"like", Pattern(mode, k)).empty()) answerNext(mrOk);
        click(d->SpeedButton1);
      });
      steps.push_back([&, k, mode] {
        TDataSet* shown = d->DS->DataSet();
        outcomes.push_back({mode, k, d->GetSQLText().AsString(),
                            shown == d->CDS_Query ? Codes(d->CDS_Query) : std::vector<String>{}});
      });
    }
  steps.push_back([&] { click(d->BDCMDNOT); });
  EXPECT_FALSE(run(d, steps));
  ASSERT_EQ(outcomes.size(), std::size(keywords) * 3);
  const char16_t* const ops[] = {u" = ", u" like ", u" like "};
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(Utf8(u"mode " + IntToStr(o.Mode) + u" keyword [" + o.Keyword.substr(0, 20) + u"]"));
    const String value = ferrowick::SearchValue(o.Mode, o.Keyword);
    // The dialog's text, byte for byte; apostrophes inside are doubled.
    const String literal = u"'" + Replaced(value.substr(1, value.size() - 2), u"'", u"''") + u"'";
    EXPECT_EQ(o.Text, u"SELECT  *  FROM \r\nCUSTOMER \r\n WHERE CORP_NAME " + String(ops[o.Mode]) + u" " + literal +
                          u" \r\n  ORDER BY CORP_ID");
    if (o.Keyword.find(u'\'') == String::npos) {
      EXPECT_EQ(literal, value) << "the plain text, unchanged";
    }
    const auto expected = Bound(db, u"CORP_NAME", o.Mode == 0 ? u"=" : u"like", Pattern(o.Mode, o.Keyword));
    EXPECT_EQ(o.Rows, expected);
    w->CDS_DataMaster->Close();
    w->CDS_DataMaster->SetCommandText(o.Text);
    w->CDS_DataMaster->Open();
    EXPECT_EQ(Codes(w->CDS_DataMaster), expected) << "as the main list's command text";
  }
  // The fixture's names prove the server saw what was typed.
  const auto find = [&](const String& k, Integer mode) {
    for (const Outcome& o : outcomes)
      if (o.Keyword == k && o.Mode == mode) return o.Rows;
    return std::vector<String>{u"?"};
  };
  EXPECT_EQ(find(u"x' or '1'='1", 2), (std::vector<String>{u"S16"}));
  EXPECT_EQ(find(u"Rock''n", 2), (std::vector<String>{u"S02"}));
  EXPECT_EQ(find(u"'", 0), (std::vector<String>{}));
  EXPECT_EQ(find(u"100%", 0), (std::vector<String>{})) << "in 完全 the percent sign is itself";
  EXPECT_EQ(find(u"100%", 2), (std::vector<String>{u"S03", u"S14"})) << "elsewhere a wildcard";
  EXPECT_EQ(find(u"  兩端空白  ", 0), (std::vector<String>{u"S09"}));
}

// The limit counts characters: a keyword of exactly the limit is added
// whole (its condition row keeps every character, also when each takes two
// UTF-16 units), and one character more is refused whole with an error
// naming the limit, no row, inputs kept.
TEST_F(SearchDialogTest, TheKeywordLimitCountsCharactersAndOneMoreIsRefusedWithoutARow) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TFormSearchData* d = open(w);
  const auto repeat = [](Integer n, const String& c) {
    String s;
    for (Integer i = 0; i < n; ++i) s += c;
    return s;
  };
  const Integer limit = TFormSearchData::KeywordLimit;
  struct Case {
    const char* Name;
    String Keyword;
    bool Added;
  };
  const Case cases[] = {
      {"BMP at the limit", repeat(limit, u"臺"), true},
      {"outside the BMP at the limit", repeat(limit, u"𠀀"), true},
      {"outside the BMP at the limit, mixed", repeat(limit / 2, u"𠀀臺"), true},
      {"BMP one beyond", repeat(limit + 1, u"臺"), false},
      {"outside the BMP one beyond", repeat(limit + 1, u"𠀀"), false},
  };
  struct Outcome {
    std::size_t BoxesBefore = 0, BoxesAfter = 0;
    Integer Rows = -1;
    String Kept, Value;
  };
  std::vector<Outcome> outcomes(std::size(cases));
  std::vector<std::function<void()>> steps;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    steps.push_back([&, i] {
      click(d->SpeedButton2);  // no condition left
      outcomes[i].BoxesBefore = Dialogs().size();
    });
    steps.push_back([&, i] {
      inputs(d, u"CORP_NAME", 2, cases[i].Keyword);
      click(d->SpeedButton3);
    });
    steps.push_back([&, i] {
      Outcome& o = outcomes[i];
      o.BoxesAfter = Dialogs().size();
      o.Rows = d->CDS_SQL->RecordCount();
      o.Kept = d->Edit1->Text();
      if (o.Rows == 1) o.Value = d->CDS_SQL->FieldByName(u"SCH_VALUE")->AsString();
    });
  }
  steps.push_back([&] { click(d->BDCMDNOT); });
  run(d, steps);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(o.Kept, c.Keyword) << "the input stays";
    if (c.Added) {
      EXPECT_EQ(o.Rows, 1);
      EXPECT_TRUE(o.Value == u"'%" + c.Keyword + u"%'") << "never cut: " << o.Value.size() << " units";
      EXPECT_EQ(o.BoxesAfter, o.BoxesBefore) << "no error";
    } else {
      EXPECT_EQ(o.Rows, 0);
      ASSERT_EQ(o.BoxesAfter, o.BoxesBefore + 1);
      EXPECT_NE(Dialogs()[o.BoxesAfter - 1].find(IntToStr(limit)), String::npos) << Utf8(Dialogs()[o.BoxesAfter - 1]);
    }
  }
}

// Conditions: "首要" first, then "加上"/"或者" with AND/OR; Enter with one
// condition replaces it; a condition with no field chosen leaves nothing.
TEST_F(SearchDialogTest, ConditionsJoinAsChosenAndEnterReplacesASingleOne) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  TFormSearchData* d = open(w);
  std::vector<String> joinsAtStart, joinsAfterAdd, orRows, andRows, enterRows;
  String orText;
  Integer rowsAfterNoField = -1;
  run(d, {[&] { joinsAtStart = Lines(d->RadioGroup2->Items()); },
          [&] {
            inputs(d, u"CORP_NAME", 2, u"公司");
            click(d->SpeedButton3);
          },
          [&] {
            joinsAfterAdd = Lines(d->RadioGroup2->Items());
            d->RadioGroup2->SetItemIndex(1);  // 或者
            inputs(d, u"CORP_ID", 0, u"S07");
            click(d->SpeedButton3);
          },
          [&] { click(d->SpeedButton1); },
          [&] {
            orRows = Codes(d->CDS_Query);
            orText = d->GetSQLText().AsString();
            click(d->SpeedButton2);
          },
          [&] {
            inputs(d, u"CORP_NAME", 2, u"公司");
            click(d->SpeedButton3);
          },
          [&] {
            inputs(d, u"CORP_ID", 0, u"S07");  // 加上, chosen after the first
            click(d->SpeedButton3);
          },
          [&] { click(d->SpeedButton1); },
          [&] {
            andRows = Codes(d->CDS_Query);
            click(d->SpeedButton2);
          },
          [&] {
            inputs(d, u"CORP_NAME", 2, u"貿易");
            click(d->SpeedButton3);
          },
          [&] {
            inputs(d, u"CORP_NAME", 2, u"底線");
            d->Edit1->SetFocus();
            key(VK_RETURN);
          },
          [&] {
            enterRows = Codes(d->CDS_Query);
            d->ComboBox1->SetItemIndex(-1);
            click(d->SpeedButton3);
          },
          [&] {
            rowsAfterNoField = d->CDS_SQL->RecordCount();
            click(d->BDCMDNOT);
          }});
  EXPECT_EQ(joinsAtStart, (std::vector<String>{u"首要"}));
  EXPECT_EQ(joinsAfterAdd, (std::vector<String>{u"加上", u"或者"}));
  EXPECT_NE(orText.find(u" OR CORP_ID  =  'S07' "), String::npos) << Utf8(orText);
  auto withS07 = Bound(db, u"CORP_NAME", u"like", u"%公司%");
  EXPECT_EQ(andRows, (std::vector<String>{u"S07"}));
  withS07.push_back(u"S07");
  std::sort(withS07.begin(), withS07.end());
  withS07.erase(std::unique(withS07.begin(), withS07.end()), withS07.end());
  std::vector<String> sortedOr = orRows;
  std::sort(sortedOr.begin(), sortedOr.end());
  EXPECT_EQ(sortedOr, withS07);
  EXPECT_EQ(enterRows, Bound(db, u"CORP_NAME", u"like", u"%底線%")) << "Enter replaced the one condition";
  EXPECT_EQ(rowsAfterNoField, 1) << "the failed condition left no row behind";
}

// Titles from the field list and widths by the rule (the field's default
// width divided by 3, once); a message box closing over the dialog keeps
// lists, widths, inputs, picks and the result; the list's fields keep the
// same divided widths after one filter and after three.
TEST_F(SearchDialogTest, WidthsFollowOneRuleAndAMessageBoxChangesNothing) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  std::vector<Integer> widths, widthsAfterBox, fieldWidthsAfterOne;
  Integer itemsBefore = 0, itemsAfter = 0, picksBefore = 0, picksAfter = 0;
  String keywordAfter;
  TDataSet* shownAfter = nullptr;
  auto widthsOf = [](TFormSearchData* d) {
    std::vector<Integer> v;
    for (Integer i = 0; i < d->DS->DataSet()->FieldCount(); ++i) v.push_back(d->DBGrid1->Columns(i)->DisplayWidth());
    return v;
  };
  for (int round = 0; round < 3; ++round) {
    TFormSearchData* d = open(w, fieldList(w));
    run(d, {[&] {
              inputs(d, u"CORP_NAME", 2, u"公司");
              click(d->SpeedButton1);
            },
            [&] {
              widths = widthsOf(d);
              click(d->BTCMDOKALL);
            },
            [&] {
              itemsBefore = d->ComboBox1->Items()->Count();
              picksBefore = d->DBGrid1->SelectedList()->Count();
              d->Edit1->SetText(u"typed after");
              answerNext(mrOk);
              ShowMessage(u"over the dialog");
            },
            [&] {
              itemsAfter = d->ComboBox1->Items()->Count();
              picksAfter = d->DBGrid1->SelectedList()->Count();
              widthsAfterBox = widthsOf(d);
              keywordAfter = d->Edit1->Text();
              shownAfter = d->DS->DataSet();
              click(d->BDCMDNOT);
            }});
    std::vector<Integer> fieldWidths;
    for (Integer i = 0; i < w->CDS_DataMaster->FieldCount(); ++i)
      fieldWidths.push_back(w->CDS_DataMaster->Fields()->Fields(i)->DisplayWidth());
    if (round == 0) fieldWidthsAfterOne = fieldWidths;
    else EXPECT_EQ(fieldWidths, fieldWidthsAfterOne) << "round " << round;
    pump();
  }
  ASSERT_EQ(widths.size(), 33u);
  EXPECT_EQ(widths[0], 20) << "CORP_ID, VARCHAR(20) in UTF8";
  EXPECT_EQ(widths[1], 100) << "CORP_NAME, VARCHAR(100)";
  const Integer priceNo = w->CDS_DataMaster->FieldByName(u"PRICE_NO")->Index();
  EXPECT_EQ(widths[priceNo], static_cast<Integer>(std::lround(w->CDS_DataMaster->FieldByName(u"PRICE_NO")->DefaultDisplayWidth() / 3.0)));
  EXPECT_EQ(widthsAfterBox, widths);
  EXPECT_EQ(itemsAfter, itemsBefore);
  EXPECT_EQ(itemsBefore, 33);
  EXPECT_GT(picksBefore, 0);
  EXPECT_EQ(picksAfter, picksBefore);
  EXPECT_EQ(keywordAfter, u"typed after");
  EXPECT_EQ(fieldWidthsAfterOne[1], 100);
}

// A search the server refuses ("完全" text on an integer field) leaves the
// earlier result shown and its statement; refused as the first search the
// statement stays empty and a confirmed filter leaves the list as it was.
TEST_F(SearchDialogTest, AFailedSearchKeepsWhatWasShown) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  TFormSearchData* d = open(w);
  String goodText, textAfter;
  std::vector<String> rowsAfter;
  TDataSet* shownAfter = nullptr;
  run(d, {[&] {
            inputs(d, u"CORP_NAME", 2, u"公司");
            click(d->SpeedButton1);
          },
          [&] {
            goodText = d->GetSQLText().AsString();
            click(d->SpeedButton2);
          },
          [&] {
            d->DS->SetDataSet(d->CDS_Query);  // the result shown again, as before the reset
            inputs(d, u"PRICE_NO", 0, u"abc");
            click(d->SpeedButton1);
          },
          [&] {
            textAfter = d->GetSQLText().AsString();
            shownAfter = d->DS->DataSet();
            rowsAfter = Codes(d->CDS_Query);
            click(d->BDCMDNOT);
          }});
  EXPECT_EQ(textAfter, goodText);
  EXPECT_EQ(shownAfter, d->CDS_Query);
  EXPECT_EQ(rowsAfter, Bound(db, u"CORP_NAME", u"like", u"%公司%"));
  ASSERT_FALSE(Dialogs().empty());
  pump();

  // The first search fails: nothing to hand to the list.
  const std::vector<String> listed = Codes(w->CDS_DataMaster);
  whenIdle({[&] {
              inputs(FormSearchData, u"PRICE_NO", 0, u"abc");
              click(FormSearchData->SpeedButton1);
            },
            [&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  EXPECT_EQ(Codes(w->CDS_DataMaster), listed);
  EXPECT_TRUE(w->CDS_DataMaster->Active());
}

// Search.ini keeps the last condition per table, keywords as typed, other
// sections and comments untouched; bad values fall back; a folder that
// cannot take the file is reported and the dialog still closes.
TEST_F(SearchDialogTest, SearchIniRemembersTheLastConditionPerTable) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  folder_->Write("Search.ini", "; kept\r\n[PRODUCT]\r\nCombo=3\r\nOther=x\r\n");
  const String keywords[] = {u"O'Brien %_\\", u"  兩端空白  ", u"x' or '1'='1 --;", u"𠀀\"引號\""};
  for (const String& k : keywords) {
    SCOPED_TRACE(Utf8(k));
    TFormSearchData* d = open(w);
    run(d, {[&] {
              inputs(d, u"CORP_SNAME", 1, k);
              click(d->BDCMDNOT);
            }});
    pump();
    d = open(w);
    Integer combo = -1, radio = -1;
    String edit;
    run(d, {[&] {
              combo = d->ComboBox1->ItemIndex();
              radio = d->RadioGroup1->ItemIndex();
              edit = d->Edit1->Text();
              click(d->BDCMDNOT);
            }});
    pump();
    EXPECT_EQ(combo, 2);
    EXPECT_EQ(radio, 1);
    EXPECT_EQ(edit, k);
  }
  TIniFile ini(ProgramFolder() + u"Search.ini");
  EXPECT_EQ(ini.ReadString(u"PRODUCT", u"Other", String()), u"x");
  EXPECT_EQ(ini.ReadInteger(u"PRODUCT", u"Combo", 0), 3);

  // Bad values: no number gives 0, a choice out of range keeps the design's.
  folder_->Write("Search.ini", "[CUSTOMER]\r\nCombo=abc\r\nRadio=7\r\n");
  TFormSearchData* d = open(w);
  Integer combo = -1, radio = -1;
  run(d, {[&] {
            combo = d->ComboBox1->ItemIndex();
            radio = d->RadioGroup1->ItemIndex();
            click(d->BDCMDNOT);
          }});
  pump();
  EXPECT_EQ(combo, 0);
  EXPECT_EQ(radio, 2);
}

TEST_F(SearchDialogTest, AnUnwritableSearchIniIsReportedAndTheDialogStillCloses) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  folder_->MakeFolder("Search.ini");  // a folder where the file should be
  TFormSearchData* d = open(w);
  const bool result = run(d, {[&] { click(d->BTCMDOK); }});
  pump();
  EXPECT_TRUE(result);
  EXPECT_EQ(FormSearchData, nullptr) << "released";
  ASSERT_GE(Dialogs().size(), 1u);
  EXPECT_NE(Dialogs().back().find(u"Search.ini"), String::npos) << Utf8(Dialogs().back());
}

// SHOW answers true only for "確定&Y", Enter in the result grid and a double
// click on it; the dialog is released and FormSearchData cleared.
TEST_F(SearchDialogTest, ShowAnswersHowTheDialogWasClosed) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  const struct {
    const char* Way;
    bool Result;
    std::function<void(TFormSearchData*)> Close;
  } ways[] = {
      {"確定", true, [&](TFormSearchData* d) { click(d->BTCMDOK); }},
      {"Alt+Y", true, [&](TFormSearchData*) { key('Y', {ssAlt}); }},
      {"Enter in the grid", true,
       [&](TFormSearchData* d) {
         d->DBGrid1->SetFocus();
         key(VK_RETURN);
       }},
      {"double click", true, [&](TFormSearchData* d) { doubleClick(d->DBGrid1, {200, 60}); }},
      {"取消", false, [&](TFormSearchData* d) { click(d->BDCMDNOT); }},
      {"Esc in the field list", false,
       [&](TFormSearchData* d) {
         d->ComboBox1->SetFocus();
         key(VK_ESCAPE);
       }},
      {"close box", false, [&](TFormSearchData* d) { d->Close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    TFormSearchData* d = open(w);
    EXPECT_EQ(run(d, {[&] { way.Close(d); }}), way.Result);
    pump();
    EXPECT_EQ(FormSearchData, nullptr);
    EXPECT_EQ(w->DS_Search->DataSet(), w->CDS_DataMaster);
  }
}

// The match kinds and the joins are drawn whole at the dialog's size: each
// caption's ink is as tall as the same caption drawn with room to spare in
// the button's font, and keeps off its button's top and bottom rows (a
// clipped "完全" reads "完仝").
TEST_F(SearchDialogTest, TheRadioCaptionsAreDrawnWholeAtTheDialogsSize) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TFormSearchData* d = open(w);
  struct TInk {
    String Caption;
    TInkRows Drawn, Want;
    Integer Height = 0;
  };
  std::vector<TInk> inks;
  run(d, {[&] {
        pump();
        for (TRadioGroup* group : {d->RadioGroup1, d->RadioGroup2})
          for (Integer i = 0; i < group->ButtonCount(); ++i) {
            TRadioButton* b = group->Buttons(i);
            // Right of the radio's circle.
            const TInkRows drawn =
                InkRows(17, b->Width(), b->Height(), [&](Integer x, Integer y) { return pixel(b, x, y); });
            inks.push_back({b->Caption(), drawn, ReferenceInk(b->Font(), b->Caption()), b->Height()});
          }
        click(d->BDCMDNOT);
      }});
  ASSERT_EQ(inks.size(), 4u);  // 完全, 字首, 其中有; 首要
  for (const TInk& ink : inks) {
    SCOPED_TRACE(Utf8(ink.Caption));
    ASSERT_GE(ink.Drawn.First, 0) << "nothing drawn";
    EXPECT_EQ(ink.Drawn.Height(), ink.Want.Height());
    EXPECT_GT(ink.Drawn.First, 0);
    EXPECT_LT(ink.Drawn.Last, ink.Height - 1);
  }
}

// Escape with the field list open closes the list only: the dialog stays
// with its conditions and the field chosen before; the next Escape closes
// the dialog as a cancel.
TEST_F(SearchDialogTest, EscapeInTheOpenFieldListClosesOnlyTheList) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TFormSearchData* d = open(w);
  Integer chosen = -1, conditions = -1;
  bool dropped = true, visible = false;
  const bool result = run(d, {[&] {
                                inputs(d, u"CORP_NAME", 2, u"公司");
                                click(d->SpeedButton3);
                              },
                              [&] {
                                chosen = d->ComboBox1->ItemIndex();
                                d->ComboBox1->SetFocus();
                                key(VK_F4);
                                key(VK_DOWN);
                                key(VK_ESCAPE);
                              },
                              [&] {
                                dropped = d->ComboBox1->DroppedDown();
                                visible = d->Visible();
                                conditions = d->CDS_SQL->RecordCount();
                                EXPECT_EQ(d->ComboBox1->ItemIndex(), chosen);
                                key(VK_ESCAPE);
                              }});
  EXPECT_FALSE(dropped);
  EXPECT_TRUE(visible);
  EXPECT_EQ(conditions, 1);
  EXPECT_FALSE(result);
  pump();
  EXPECT_EQ(FormSearchData, nullptr);
}

// Picks: "全選" and "重選"; GetMutiValue in bookmark order leaving the
// cursor on the last pick; GetValue and GetValues by any letter case.
TEST_F(SearchDialogTest, PicksComeBackInOrderAndValuesByName) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  TFormSearchData* d = open(w);
  String all, none, cursor, values, unknown;
  Variant value, missing;
  run(d, {[&] {
            inputs(d, u"CORP_NAME", 2, u"公司");
            click(d->SpeedButton1);
          },
          [&] { click(d->BTCMDOKALL); },
          [&] {
            all = d->GetMutiValue(u"CORP_ID").AsString();
            cursor = d->CDS_Query->FieldByName(u"CORP_ID")->AsString();
            value = d->GetValue(u"corp_id");
            missing = d->GetValue(u"NO_SUCH");
            values = d->GetValues(u"Corp_Id", u"CORP_NAME").AsString();
            unknown = d->GetValues(u"NO_SUCH", u"CORP_ID").AsString();
            click(d->BTCMDCLRALL);
          },
          [&] {
            none = d->GetMutiValue(u"CORP_ID").AsString();
            click(d->BDCMDNOT);
          }});
  String expected;
  const auto rows = Bound(db, u"CORP_NAME", u"like", u"%公司%");
  for (const String& c : rows) expected += c + u"\r\n";
  EXPECT_EQ(all, expected);
  EXPECT_EQ(cursor, rows.back());
  EXPECT_EQ(value.AsString(), rows.back());
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_EQ(values.substr(0, rows.back().size() + 1), rows.back() + u"|");
  EXPECT_EQ(unknown, u"|" + rows.back());
  EXPECT_EQ(none, u"");
}

// Picks by hand in the result grid: Ctrl+click picks and drops a row,
// Shift+click picks one more, Space picks the current row; a press on a
// title sorts the whole result and hands its field to the search edit;
// Enter in the grid then confirms, and the picks come back in order.
TEST_F(SearchDialogTest, RowsArePickedAndSortedByHandThroughTheGrid) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  TFormSearchData* d = open(w);
  auto at = [&](Integer Col, Integer Row) { return cellCentre(d->DBGrid1, Col, Row); };
  String picked, searchField, indexName, firstName, secondName;
  bool searchFocused = false;
  Integer countAfterDrop = -1;
  // Input given in a step is handled when the step returns: each step reads
  // what the one before it did.
  const bool confirmed = run(d, {[&] {
                                   inputs(d, u"CORP_NAME", 2, u"公司");
                                   click(d->SpeedButton1);
                                 },
                                 [&] {
                                   clickAt(d->DBGrid1, at(1, 1), {ssCtrl});
                                   clickAt(d->DBGrid1, at(1, 2), {ssCtrl});
                                 },
                                 [&] {
                                   // Later than a double click's time: a second click of its own.
                                   advance(1000);
                                   clickAt(d->DBGrid1, at(1, 2), {ssCtrl});
                                 },
                                 [&] {
                                   countAfterDrop = d->DBGrid1->SelectedList()->Count();
                                   clickAt(d->DBGrid1, at(1, 3), {ssShift});
                                   clickAt(d->DBGrid1, at(1, 4));
                                   key(VK_SPACE);
                                 },
                                 [&] {
                                   picked = d->GetMutiValue(u"CORP_ID").AsString();
                                   // CORP_NAME is the second shown column after the indicator.
                                   clickAt(d->DBGrid1, at(2, 0));
                                 },
                                 [&] {
                                   searchField = d->SearchEdit1->DataField();
                                   searchFocused = d->SearchEdit1->Focused();
                                   indexName = d->CDS_Query->IndexName();
                                   d->CDS_Query->First();
                                   firstName = d->CDS_Query->FieldByName(u"CORP_NAME")->AsString();
                                   d->CDS_Query->Next();
                                   secondName = d->CDS_Query->FieldByName(u"CORP_NAME")->AsString();
                                   clickAt(d->DBGrid1, at(1, 1));
                                   key(VK_RETURN);
                                 }});
  const auto rows = Bound(db, u"CORP_NAME", u"like", u"%公司%");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(countAfterDrop, 1) << "a second Ctrl+click drops the row";
  EXPECT_EQ(picked, rows[0] + u"\r\n" + rows[2] + u"\r\n" + rows[3] + u"\r\n");
  EXPECT_EQ(searchField, u"CORP_NAME");
  EXPECT_TRUE(searchFocused);
  EXPECT_EQ(indexName, u"idIndex");
  EXPECT_LE(AnsiCompareStr(firstName, secondName), 0) << Utf8(firstName) << " / " << Utf8(secondName);
  EXPECT_TRUE(confirmed) << "Enter in the grid confirms";
}

// The filter: the picked customers (codes with apostrophes quoted), else
// the search's result; cancel and nothing searched or picked leave the
// list as it was.
TEST_F(SearchDialogTest, TheFilterListsThePicksOrTheSearchResult) {
  const auto& db = SearchDatabase();
  TFormFerrowick* w = ShowWindow(db);
  EXPECT_TRUE(w->SpeedButton2->Enabled());

  // Picks: the apostrophe code among them.
  whenIdle({[&] {
              inputs(FormSearchData, u"CORP_NAME", 2, u"撇號");
              click(FormSearchData->SpeedButton1);
            },
            [&] { click(FormSearchData->BTCMDOKALL); },
            [&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  EXPECT_EQ(Codes(w->CDS_DataMaster), (std::vector<String>{u"S1'3"}));

  // A company name holding an apostrophe, found and listed without picks.
  whenIdle({[&] {
              inputs(FormSearchData, u"CORP_NAME", 2, u"O'Brien");
              click(FormSearchData->SpeedButton1);
            },
            [&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  EXPECT_EQ(Codes(w->CDS_DataMaster), (std::vector<String>{u"S01"}));
  EXPECT_TRUE(Dialogs().empty());

  // Cancel, and nothing searched or picked: the list with its marks stays.
  w->CDS_DataMaster->First();
  w->CDS_DataMaster->Edit();
  w->CDS_DataMaster->FieldByName(u"CHG_USER")->SetAsString(u"*");
  w->CDS_DataMaster->Post();
  whenIdle({[&] { click(FormSearchData->BDCMDNOT); }});
  click(w->SpeedButton2);
  whenIdle({[&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  EXPECT_EQ(Codes(w->CDS_DataMaster), (std::vector<String>{u"S01"}));
  EXPECT_EQ(w->CDS_DataMaster->FieldByName(u"CHG_USER")->AsString(), u"*");
}

// The operator's road through the main window: two conditions joined by
// "或者", a search, a title press, three rows picked with Ctrl+click and
// "確定&Y": the list shows exactly those three customers.
TEST_F(SearchDialogTest, ThreeRowsPickedByHandAreWhatTheListShows) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  std::vector<String> picked;
  whenIdle({[&] {
              TFormSearchData* d = FormSearchData;
              inputs(d, u"CORP_NAME", 2, u"公司");
              click(d->SpeedButton3);
            },
            [&] {
              TFormSearchData* d = FormSearchData;
              d->RadioGroup2->SetItemIndex(d->RadioGroup2->Items()->IndexOf(u"或者"));
              inputs(d, u"CORP_NAME", 2, u"O'Brien");
              click(d->SpeedButton3);
            },
            [&] { click(FormSearchData->SpeedButton1); },
            [&] { clickAt(FormSearchData->DBGrid1, cellCentre(FormSearchData->DBGrid1, 2, 0)); },
            [&] { clickAt(FormSearchData->DBGrid1, cellCentre(FormSearchData->DBGrid1, 1, 1), {ssCtrl}); },
            [&] {
              picked.push_back(FormSearchData->CDS_Query->FieldByName(u"CORP_ID")->AsString());
              clickAt(FormSearchData->DBGrid1, cellCentre(FormSearchData->DBGrid1, 1, 3), {ssCtrl});
            },
            [&] {
              picked.push_back(FormSearchData->CDS_Query->FieldByName(u"CORP_ID")->AsString());
              clickAt(FormSearchData->DBGrid1, cellCentre(FormSearchData->DBGrid1, 1, 4), {ssCtrl});
            },
            [&] {
              picked.push_back(FormSearchData->CDS_Query->FieldByName(u"CORP_ID")->AsString());
              click(FormSearchData->BTCMDOK);
            }});
  click(w->SpeedButton2);
  std::sort(picked.begin(), picked.end());
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(Codes(w->CDS_DataMaster), picked);
  EXPECT_TRUE(Dialogs().empty());
}

// More than 1,500 picks: every picked customer is listed, in the order one
// statement would give (the server's order of the codes, which is neither
// the picking order nor the order of UTF-16 text), or in the list's own
// sort when it has one; the list's command text is the one statement with
// OR-ed groups of 1,500, no row is left in the change log, and list all
// works as before.
TEST_F(SearchDialogTest, MoreThanFifteenHundredPicksAreAllListed) {
  auto db = CreateBaseDatabase(false);
  db->RunScript(
      u"SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1600) DO BEGIN "
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('G' || LPAD(:I, 5, '0'), '大量客戶' || :I); I = I + 1; END END^\n"
      u"SET TERM ; ^\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('A', '大量客戶T1');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('A' || ASCII_CHAR(9), '大量客戶T2');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('a', '大量客戶T3');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('é', '大量客戶T4');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('Ａ', '大量客戶T5');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('😀', '大量客戶T6');\n"
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('O''K', '大量客戶T7');\n");
  TFormFerrowick* w = ShowWindow(*db);

  // The list sorted by name in the dialog keeps that sort.
  whenIdle({[&] {
              FormSearchData->DBGrid1->OnTitleButtonClick(FormSearchData->DBGrid1, u"CORP_NAME");
              inputs(FormSearchData, u"CORP_NAME", 1, u"大量");
              click(FormSearchData->SpeedButton1);
            },
            [&] { click(FormSearchData->BTCMDOKALL); },
            [&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  auto all = Bound(*db, u"CORP_NAME", u"like", u"大量%");
  ASSERT_EQ(all.size(), 1607u);
  auto listed = Codes(w->CDS_DataMaster);
  std::vector<String> names = Codes(w->CDS_DataMaster, u"CORP_NAME"), byName = names;
  std::sort(byName.begin(), byName.end());
  EXPECT_EQ(names, byName);
  std::sort(listed.begin(), listed.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(listed, all);
  EXPECT_EQ(w->CDS_DataMaster->ChangeCount(), 0);
  EXPECT_NE(w->CDS_DataMaster->CommandText().find(u" or CORP_ID in ("), String::npos);
  EXPECT_NE(w->CDS_DataMaster->CommandText().find(u"'O''K'"), String::npos);

  // 9,000 codes, picked in an order of their own, without a sort on the
  // list. Codes after a fullwidth letter and after an emoji alternate: the
  // server orders the first before the second, UTF-16 text the other way.
  w->CDS_DataMaster->SetIndexName(String());
  db->RunScript(
      u"SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1600; BEGIN WHILE (I < 9000) DO BEGIN "
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES (IIF(MOD(:I, 2) = 0, 'Ａ', '😀') || LPAD(:I, 5, '0'), "
      u"'大量客戶' || :I); I = I + 1; END END^\n"
      u"SET TERM ; ^\n");
  whenIdle({[&] {
              inputs(FormSearchData, u"CORP_NAME", 1, u"大量");
              click(FormSearchData->SpeedButton1);
            },
            [&] {
              FormSearchData->DBGrid1->OnTitleButtonClick(FormSearchData->DBGrid1, u"CORP_NAME");
              click(FormSearchData->BTCMDOKALL);
            },
            [&] { click(FormSearchData->BTCMDOK); }});
  click(w->SpeedButton2);
  const auto expected = Bound(*db, u"CORP_NAME", u"like", u"大量%");
  ASSERT_EQ(expected.size(), 9007u);
  EXPECT_EQ(Codes(w->CDS_DataMaster), expected);
  EXPECT_EQ(w->CDS_DataMaster->ChangeCount(), 0);
  EXPECT_TRUE(Dialogs().empty());
  click(w->SpeedButton1);
  EXPECT_EQ(w->CDS_DataMaster->RecordCount(), 9007) << "list all works as before";
}

TEST(FilterStatement, CodesAreQuotedAndGroupedByFifteenHundred) {
  using ferrowick_window::PickedCustomersStatement;
  EXPECT_EQ(PickedCustomersStatement(u"A,B ", {u"1", u"O'K"}),
            u"select A,B  from CUSTOMER where CORP_ID in ('1','O''K') order by CORP_ID");
  std::vector<String> codes;
  for (int i = 0; i < 3001; ++i) codes.push_back(IntToStr(i));
  const String s = PickedCustomersStatement(u"A ", codes);
  EXPECT_EQ(s.find(u"where (CORP_ID in ('0',"), 24u) << Utf8(s.substr(0, 60));
  EXPECT_NE(s.find(u"'1499') or CORP_ID in ('1500',"), String::npos);
  EXPECT_NE(s.find(u"'2999') or CORP_ID in ('3000')) order by CORP_ID"), String::npos);
}

// On PRODUCT the memo shows the current product's stock, looked up with
// the code bound (an apostrophe code included), and nothing after the
// colon for a product without stock; on CUSTOMER the memo never changes.
TEST_F(SearchDialogTest, TheMemoShowsTheStockOfTheCurrentProduct) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  auto* owner = new TComponent(w);
  auto* sql = new TSQLDataSet(owner);
  sql->SetSQLConnection(SimpleDataMod->SQLConnection1);
  sql->SetCommandText(u"SELECT * FROM PRODUCT");
  auto* provider = new TDataSetProvider(owner);
  provider->SetName(u"dspProducts");
  provider->SetDataSet(sql);
  provider->SetOptions(provider->Options() + TProviderOption::poAllowCommandText);
  auto* products = new TClientDataSet(owner);
  products->SetProviderName(u"dspProducts");
  products->Open();
  auto* source = new TDataSource(owner);
  source->SetDataSet(products);

  TFormSearchData::init();
  TFormSearchData* d = FormSearchData;
  d->SQLDataSet1->SetSQLConnection(SimpleDataMod->SQLConnection1);
  d->DS = source;
  d->sTableName = u"PRODUCT";
  d->TB = products;
  d->sSQLString = u"ORDER BY PROD_ID";
  std::vector<String> memo;
  run(d, {[&] {
            inputs(d, u"PROD_NAME", 2, u"");
            click(d->SpeedButton1);
          },
          [&] {
            memo.push_back(d->Memo1->Lines()->Text());
            d->CDS_Query->Next();
            memo.push_back(d->Memo1->Lines()->Text());
            d->CDS_Query->Next();
            memo.push_back(d->Memo1->Lines()->Text());
            d->CDS_Query->First();
            click(d->BTCMDOKALL);
          },
          [&] {
            memo.push_back(d->Memo1->Lines()->Text());
            d->GetMutiValue(u"PROD_ID");
            memo.push_back(d->Memo1->Lines()->Text());
            click(d->BDCMDNOT);
          }});
  EXPECT_EQ(memo, (std::vector<String>{u"現有庫存:5\r\n", u"現有庫存:12\r\n", u"現有庫存:\r\n", u"現有庫存:5\r\n",
                                       u"現有庫存:\r\n"}));
  pump();

  TFormSearchData* c = open(w);
  String customerMemo = u"?";
  run(c, {[&] {
            inputs(c, u"CORP_NAME", 2, u"公司");
            click(c->SpeedButton1);
          },
          [&] {
            c->CDS_Query->Next();
            clickAt(c->DBGrid1, {100, 50});
            customerMemo = c->Memo1->Lines()->Text();
            click(c->BDCMDNOT);
          }});
  EXPECT_EQ(customerMemo, u"");
}

// A title click sorts the whole result, not only the packets fetched so
// far, and hands the field to the search edit; another title replaces the
// sort. With the list shown, the list itself is sorted.
TEST_F(SearchDialogTest, ATitleClickSortsTheWholeResult) {
  auto db = CreateBaseDatabase(false);
  db->RunScript(
      u"SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1200) DO BEGIN "
      u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('G' || LPAD(:I, 5, '0'), '大量客戶' || :I); I = I + 1; END END^\n"
      u"SET TERM ; ^\n");
  TFormFerrowick* w = ShowWindow(*db);
  TFormSearchData* d = open(w, fieldList(w));
  std::vector<String> listSorted, byName, byId;
  String searchField;
  bool searchFocused = false;
  auto firstFive = [](TDataSet* s, const String& f) {
    std::vector<String> v;
    s->First();
    for (int i = 0; i < 5 && !s->Eof(); ++i, s->Next()) v.push_back(s->FieldByName(f)->AsString());
    s->First();
    return v;
  };
  run(d, {[&] {
            d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_NAME");
            listSorted = firstFive(w->CDS_DataMaster, u"CORP_NAME");
            inputs(d, u"CORP_NAME", 1, u"大量");
            click(d->SpeedButton1);
          },
          [&] {
            d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_NAME");
            byName = firstFive(d->CDS_Query, u"CORP_NAME");
            searchField = d->SearchEdit1->DataField();
            searchFocused = d->SearchEdit1->Focused();
            d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_ID");
            byId = firstFive(d->CDS_Query, u"CORP_ID");
            click(d->BDCMDNOT);
          }});
  const std::vector<String> expected{u"大量客戶0", u"大量客戶1", u"大量客戶10", u"大量客戶100", u"大量客戶1000"};
  EXPECT_EQ(listSorted, expected);
  EXPECT_EQ(byName, expected) << "the rows beyond the first packet were sorted too";
  EXPECT_EQ(searchField, u"CORP_NAME");
  EXPECT_TRUE(searchFocused);
  EXPECT_EQ(byId, (std::vector<String>{u"G00000", u"G00001", u"G00002", u"G00003", u"G00004"}));
}

// A title click orders the names as the platform's string compare does, for
// Latin (upper and lower case), Chinese and digits alike, not by code units
// ("Q" < "a" as units): on the list, on a result, clicked twice, and after
// a new search, which keeps the sort.
TEST_F(SearchDialogTest, ATitleClickOrdersNamesAsThePlatformsStringCompare) {
  const std::vector<String> names{u"Q測試四", u"a_b 商號", u"apple", u"Apple", u"b10",  u"B2",     u"10號",
                                  u"3號",     u"臺北",     u"台北",  u"zeta",  u"Zeta", u"éclair", u"Eclair"};
  auto db = CreateBaseDatabase(false);
  String script;
  for (std::size_t i = 0; i < names.size(); ++i)
    script += u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME) VALUES ('T" + IntToStr(static_cast<Integer>(i)) + u"', '" +
              names[i] + u"');\n";
  db->RunScript(script);
  std::vector<String> expected = names;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const String& a, const String& b) { return AnsiCompareStr(a, b) < 0; });
  std::vector<String> byUnits = names;
  std::sort(byUnits.begin(), byUnits.end());
  ASSERT_NE(expected, byUnits) << "the names tell the two orders apart";

  TFormFerrowick* w = ShowWindow(*db);
  TFormSearchData* d = open(w, fieldList(w));
  std::vector<std::pair<String, std::vector<String>>> seen;
  // Each step's input is taken once the step returns: the order is read in
  // the step after. Clicks far enough apart not to make a double click.
  auto clickName = [&] {
    advance(GetDoubleClickTime() + 1);
    clickAt(d->DBGrid1, cellCentre(d->DBGrid1, ColumnOf(d->DBGrid1, u"CORP_NAME"), 0));
  };
  auto look = [&](const String& When) { seen.push_back({When, Codes(d->DS->DataSet(), u"CORP_NAME")}); };
  run(d, {[&] { clickName(); },
          [&] {
            look(u"the list, first click");
            clickName();
          },
          [&] {
            look(u"the list, second click");
            inputs(d, u"CORP_ID", 1, u"T");
            click(d->SpeedButton1);
          },
          [&] {
            EXPECT_EQ(d->DS->DataSet(), d->CDS_Query) << "the search found rows";
            clickName();
          },
          [&] {
            look(u"a result, first click");
            clickName();
          },
          [&] {
            look(u"a result, second click");
            click(d->SpeedButton1);
          },
          [&] {
            look(u"a new search");
            click(d->BDCMDNOT);
          }});
  ASSERT_EQ(seen.size(), 5u);
  for (const auto& [when, order] : seen) EXPECT_EQ(order, expected) << StringToUtf8(when);
}

// Each title click, on a new title or on the one in force again, with the
// list shown and with a result shown, tells the grid of one change and
// leaves the data set ordered by the clicked field.
TEST_F(SearchDialogTest, EachTitleClickTellsTheGridOfOneChange) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TFormSearchData* d = open(w, fieldList(w));
  testsupport::TChangeCounter counter;
  struct Seen {
    String Shown, Field, OrderedBy;
    Integer Changes;
  };
  std::vector<Seen> seen;
  // The grid reports a title click once the mouse is released and the
  // message is handled: each click is a step, read at the start of the next.
  std::vector<std::function<void()>> steps{[&] { counter.SetDataSource(d->DS); }};
  auto clickTitles = [&](const String& Shown) {
    for (const String field : {u"CORP_NAME", u"CORP_ID", u"CORP_ID", u"CORP_NAME"}) {
      steps.push_back([&, field] {
        // Apart enough that a click on the same title is no double click.
        advance(1000);
        counter.Changes = 0;
        clickAt(d->DBGrid1, cellCentre(d->DBGrid1, ColumnOf(d->DBGrid1, field), 0));
      });
      steps.push_back([&, Shown, field] {
        auto* set = static_cast<TClientDataSet*>(d->DS->DataSet());
        seen.push_back(
            {Shown, field, set->IndexFieldCount() == 1 ? set->IndexFields(0)->FieldName() : String(), counter.Changes});
      });
    }
  };
  clickTitles(u"the list");
  steps.push_back([&] {
    inputs(d, u"CORP_NAME", 2, u"公司");
    click(d->SpeedButton1);
  });
  steps.push_back([&] { EXPECT_EQ(d->DS->DataSet(), d->CDS_Query) << "the search found rows"; });
  clickTitles(u"a result");
  steps.push_back([&] {
    counter.SetDataSource(nullptr);
    click(d->BDCMDNOT);
  });
  run(d, steps);
  ASSERT_EQ(seen.size(), 8u);
  for (const Seen& s : seen) {
    const std::string label = StringToUtf8(s.Shown + u", " + s.Field);
    EXPECT_EQ(s.Changes, 1) << label;
    EXPECT_EQ(s.OrderedBy, s.Field) << label;
  }
}

// For a person to look at: the dialog with two conditions and a sorted
// result with rows picked. Every caption is drawn whole in the CJK face
// (an ideograph takes the full 15-pixel em, which no fallback box does).
TEST_F(SearchDialogTest, TheDialogIsDrawnInTheChineseFace) {
  TFormFerrowick* w = ShowWindow(SearchDatabase());
  TFormSearchData* d = open(w, fieldList(w));
  struct Ink {
    String Name;
    Integer Measured = 0, First = -1, Last = -1, Width = 0;
    bool Button = false, Glyph = false;
  };
  std::vector<Ink> inks;
  bool shot = false;
  run(d, {[&] {
            inputs(d, u"CORP_NAME", 2, u"公司");
            click(d->SpeedButton3);
          },
          [&] {
            d->RadioGroup2->SetItemIndex(1);
            inputs(d, u"CORP_NAME", 2, u"臺");
            click(d->SpeedButton3);
          },
          [&] { click(d->SpeedButton1); },
          [&] {
            d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_NAME");
            for (int i = 0; i < 3 && !d->CDS_Query->Eof(); ++i, d->CDS_Query->Next()) d->DBGrid1->SelectRecord();
            d->CDS_Query->First();
            pump();
            const struct {
              TControl* Control;
              String Shown;
              TColor Background;
              bool Glyph;  // the navigation buttons draw an arrow before the caption
            } cases[] = {
                {d->Label1, u"搜尋欄位選擇", clWhite, false},
                {d->SpeedButton3, u"加入條件", clBtnFace, false},
                {d->SpeedButton1, u"開始尋找", clBtnFace, false},
                {d->SpeedButton2, u"條件重設", clBtnFace, false},
                {d->dbSBtnFirst, u"首筆", clBtnFace, true},
                {d->dbSBtnLast, u"末筆", clBtnFace, true},
                {d->BTCMDOKALL, u"全選", clBtnFace, false},
                {d->BTCMDCLRALL, u"重選", clBtnFace, false},
                {d->BTCMDOK, u"確定Y", clBtnFace, false},
                {d->BDCMDNOT, u"取消C", clBtnFace, false},
            };
            for (const auto& c : cases) {
              std::unique_ptr<TBitmap> b(new TBitmap);
              b->Canvas()->Font()->Assign(c.Control->Font());
              Ink ink{c.Control->Name(), b->Canvas()->TextWidth(c.Shown)};
              const bool button = c.Control->InheritsFrom(u"TSpeedButton");
              ink.Button = button;
              ink.Glyph = c.Glyph;
              const Integer edge = button ? 2 : 0;
              for (Integer x = edge; x < c.Control->Width() - edge; ++x)
                for (Integer y = edge; y < c.Control->Height() - edge; ++y)
                  if (pixel(c.Control, x, y) != ColorToRGB(c.Background)) {
                    if (ink.First < 0) ink.First = x;
                    ink.Last = x;
                    break;
                  }
              ink.Width = c.Control->Width();
              inks.push_back(ink);
            }
            shot = screenshot(d, u"" FERROWICK_SHOT_DIR "/search-dialog.png");
            click(d->BDCMDNOT);
          }});
  EXPECT_TRUE(shot);
  ASSERT_EQ(inks.size(), 10u);
  for (const Ink& ink : inks) {
    SCOPED_TRACE(Utf8(ink.Name));
    ASSERT_GE(ink.First, 0) << "nothing drawn";
    if (ink.Glyph) {
      EXPECT_GT(ink.Last + 1 - ink.First, ink.Measured + 8) << "the arrow and the caption";
    } else {
      EXPECT_NEAR(ink.Last + 1 - ink.First, ink.Measured, 2);
    }
    if (ink.Button) {
      EXPECT_GT(ink.First, 2);
      EXPECT_LT(ink.Last, ink.Width - 3) << "not clipped";
    }
  }
  EXPECT_EQ(inks[0].Measured, 6 * 15);
}

// Made the program's way: the start-up dialog exists hidden beside the main
// form; the filter makes a dialog of its own while it lives, and after the
// release FormSearchData is cleared and DS_Search, which showed the
// search's result, has no data set.
TEST_F(SearchDialogTest, TheStartUpDialogAndTheFiltersOwnLiveSideBySide) {
  TFormFerrowick* w = MakeWindow(SearchDatabase());
  Application->CreateForm(FormSearchData);
  TFormSearchData* startUp = FormSearchData;
  show(w);
  EXPECT_EQ(Application->MainForm(), w);
  EXPECT_FALSE(startUp->Visible());
  TFormSearchData* during = nullptr;
  whenIdle({[&] {
              during = FormSearchData;
              inputs(FormSearchData, u"CORP_NAME", 2, u"公司");
              click(FormSearchData->SpeedButton1);
            },
            [&] { click(FormSearchData->BDCMDNOT); }});
  click(w->SpeedButton2);
  pump();
  EXPECT_NE(during, startUp);
  EXPECT_EQ(FormSearchData, nullptr);
  EXPECT_EQ(w->DS_Search->DataSet(), nullptr) << "the freed result is dropped";
  EXPECT_FALSE(startUp->Visible());
  EXPECT_EQ(startUp->ClassName(), u"TFormSearchData") << "still alive";
}

TEST_F(SearchDialogTest, TheUnitStopRemovesTheClassAndAStartRegistersItAgain) {
  EXPECT_NE(GetClass(u"TFormSearchData"), nullptr);
  FinalizeFormSearchDataUnit();
  EXPECT_EQ(GetClass(u"TFormSearchData"), nullptr);
  RegisterFormSearchDataUnit();
  EXPECT_NE(GetClass(u"TFormSearchData"), nullptr);
}
