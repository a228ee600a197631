// The tab-stop and paragraph dialogs, run by the rich edit and driven
// while their modal loop waits: the lists and fields they show, what OK
// writes back, and the lengths they refuse (a unit suffix alone, not a
// number, out of range) without closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/richtext/qxrchdlg.h"
#include "source/windows/richtext/qxrichtb.h"
#include "tests/source/windows/richtext/QxRichEditShownFixture.h"

namespace {

// The dialog helper finds the modal dialog of a class among Application's components, whileUp
// queues steps against it, and listed reads the tab dialog's list.
class QxRichEditDialogsTest : public QxRichEditShownFixture {
 protected:
  // The dialog of class T the application owns (the one up).
  template <class T>
  static T* dialog() {
    // The search runs from the last component backwards, so the most recently created dialog of T
    // is found first. The result is nullptr when none exists.
    for (Integer i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* d = DynCast<T>(Application->Components(i))) return d;
    return nullptr;
  }
  // Steps run one at a time while the dialog waits; the last must close it.
  template <class T>
  void whileUp(std::vector<std::function<void(T*)>> steps) {
    std::vector<std::function<void()>> run;
    for (auto& s : steps)
      run.push_back([s] {
        T* d = dialog<T>();
        ASSERT_NE(d, nullptr);
        s(d);
      });
    whenIdle(run);
  }
  static std::vector<String> listed(TqxRichTabDialog* d) {
    std::vector<String> v;
    for (Integer i = 0; i < d->ListBox1->Items()->Count(); ++i) v.push_back(d->ListBox1->Items()->Strings(i));
    return v;
  }
};

// ---- Tab stops ----

TEST_F(QxRichEditDialogsTest, TabStopsAreListedSortedOnceAndWrittenBackOnOK) {
  auto* e = edit(u"定位點");
  const Integer tabs[] = {720, 1440};
  // Two stops are set, at 720 and 1440 twips, shown as 0.5'' and 1''.
  e->SetParaFormat({TqxRichEditParaOption::rpoTabs}, u"", false, 0, 0, 0, 2, tabs);
  std::vector<String> shown;
  std::vector<std::function<void(TqxRichTabDialog*)>> steps{[&](TqxRichTabDialog* d) {
    shown = listed(d);
    EXPECT_EQ(d->Caption(), u"Tab");
    EXPECT_EQ(d->ClientWidth(), 257);
    EXPECT_EQ(d->ClientHeight(), 192);
  }};
  // Each value goes through Set (Button1). 2 gives 2880, 1.5 cm is read in inches as 2160, 0.75
  // gives 1080, and both 1 and 1'' repeat 1440, so they add nothing.
  for (const char16_t* typed : {u"2", u"1.5 cm", u"0.75", u"1", u"1''"})
    steps.push_back([this, typed](TqxRichTabDialog* d) {
      d->Edit1->SetText(typed);
      click(d->Button1);
    });
  steps.push_back([this](TqxRichTabDialog* d) {
    EXPECT_EQ(d->Edit1->Text(), u"1''") << "a duplicate stays in the edit";
    d->Edit1->SetText(u"");
    click(d->OKButton);
  });
  whileUp<TqxRichTabDialog>(steps);
  ASSERT_TRUE(e->ExecuteTabDialog());
  EXPECT_EQ(shown, (std::vector<String>{u"0.5''", u"1''"}));
  const PARAFORMAT2 f = para(e);
  ASSERT_EQ(f.cTabCount, 5);
  const std::vector<LONG> want{720, 1080, 1440, 2160, 2880};
  // The stops come back ascending, whatever order they were typed in.
  EXPECT_EQ(std::vector<LONG>(f.rgxTabs, f.rgxTabs + 5), want);
}

TEST_F(QxRichEditDialogsTest, TabPositionsThatAreNoLengthChangeNothingAndKeepTheDialogOpen) {
  auto* e = edit(u"定位點");
  struct Case {
    const char* name;
    const char16_t* typed;
    bool setAdds, okCloses;
  };
  // setAdds says whether Set adds the value to the list, and okCloses whether OK then closes the
  // dialog. The limit is 22 inches, which is 22 × 1440 = 31680 twips.
  const Case cases[] = {
      {"letters", u"abc", false, false},
      {"a suffix alone", u"''", false, false},
      {"a centimetre suffix alone", u" cm", false, false},
      {"two separators", u"1.2.3", false, false},
      {"beyond 22 inches", u"23", false, false},
      {"negative: a length, but no stop", u"-1", false, true},
      {"22 inches", u"22''", true, true},
  };
  for (const Case& c : cases) {
    bool added = false;
    std::vector<std::function<void(TqxRichTabDialog*)>> steps{
        [&](TqxRichTabDialog* d) {
          d->Edit1->SetText(c.typed);
          click(d->Button1);
        },
        [&](TqxRichTabDialog* d) {
          added = d->ListBox1->Items()->Count() == 1;
          // The list is emptied so that OK weighs only the typed position.
          d->ListBox1->Items()->Clear();
          d->Edit1->SetText(c.typed);
          click(d->OKButton);
        }};
    // Still up: the position edit has the focus; Cancel.
    if (!c.okCloses)
      steps.push_back([&](TqxRichTabDialog* d) {
        // A refused value leaves the focus in the position edit, and Button3 then cancels.
        EXPECT_EQ(d->ActiveControl(), d->Edit1) << c.name;
        click(d->Button3);
      });
    whileUp<TqxRichTabDialog>(steps);
    const bool ok = e->ExecuteTabDialog();
    EXPECT_EQ(added, c.setAdds) << c.name;
    EXPECT_EQ(ok, c.okCloses) << c.name;
  }
  // Only the last row's OK wrote stops, so a single stop remains.
  EXPECT_EQ(para(e).cTabCount, 1) << "the last OK set 22 inches";
  EXPECT_EQ(para(e).rgxTabs[0], 31680);
}

TEST_F(QxRichEditDialogsTest, ClearEnterAndTheFirst32StopsApplied) {
  auto* e = edit(u"定位點");
  whileUp<TqxRichTabDialog>({
      [&](TqxRichTabDialog* d) {
        // This fills 36 stops, every quarter inch from 0.25'' to 9''.
        for (Integer i = 1; i <= 36; ++i) d->ListBox1->Items()->Add(FloatToStr(i * 0.25) + u"''");
        // Clear removes the selected, Clear All every entry.
        d->ListBox1->SetSelected(0, true);
        d->ListBox1->SetSelected(2, true);
        // Button2 removes the selected entries, 0.25'' and 0.75'', which leaves 34.
        click(d->Button2);
      },
      [&](TqxRichTabDialog* d) {
        EXPECT_EQ(d->ListBox1->Items()->Count(), 34);
        EXPECT_EQ(d->ListBox1->Items()->Strings(0), u"0.5''");
        EXPECT_EQ(d->ListBox1->Items()->Strings(1), u"1''");
        // The position edit: OK is not the default there, Enter sets.
        click(d->Edit1);
      },
      [&](TqxRichTabDialog* d) {
        EXPECT_FALSE(d->OKButton->Default());
        d->Edit1->SetText(u"0.25");
        // Enter in the edit adds 0.25'' back at the head of the list and empties the edit.
        key(VK_RETURN);
      },
      [&](TqxRichTabDialog* d) {
        EXPECT_EQ(d->ListBox1->Items()->Strings(0), u"0.25''");
        EXPECT_EQ(d->Edit1->Text(), u"");
        // Enter with the edit empty closes with OK.
        key(VK_RETURN);
      },
  });
  ASSERT_TRUE(e->ExecuteTabDialog());
  const PARAFORMAT2 f = para(e);
  // The list holds 35 entries, and only the first 32 are applied. The 32nd is 1'' + 29 × 0.25'' =
  // 8.25'', which is 11880 twips.
  EXPECT_EQ(f.cTabCount, 32);
  EXPECT_EQ(f.rgxTabs[0], 360);
  EXPECT_EQ(f.rgxTabs[31], 11880) << "8.25 inches";

  whileUp<TqxRichTabDialog>({[&](TqxRichTabDialog* d) {
                               EXPECT_EQ(d->ListBox1->Items()->Count(), 32);
                               // Button4 empties the list, and Button3 then cancels.
                               click(d->Button4);
                             },
                             [&](TqxRichTabDialog* d) {
                               EXPECT_EQ(d->ListBox1->Items()->Count(), 0);
                               click(d->Button3);
                             }});
  EXPECT_FALSE(e->ExecuteTabDialog());
  EXPECT_EQ(para(e).cTabCount, 32) << "Cancel changes nothing";
}

// ---- Paragraph ----

TEST_F(QxRichEditDialogsTest, IndentsShowWhereTheLinesBeginAndComeBackUnchanged) {
  struct Case {
    const char* name;
    Integer start, offset, right;
    const char16_t *left, *first, *rightText;
  };
  // start is dxStartIndent and offset is dxOffset. Left shows start + offset, and First line shows
  // start − Left. For example, start 1440 with offset 360 shows Left 1800 twips (1.25'') and First
  // line -0.25''.
  const Case cases[] = {
      {"hanging indent", 0, 720, 360, u"0.5''", u"-0.5''", u"0.25''"},
      {"first-line indent", 720, -720, 0, u"0''", u"0.5''", u"0''"},
      {"both", 1440, 360, 1440, u"1.25''", u"-0.25''", u"1''"},
  };
  for (const Case& c : cases) {
    auto* e = edit(u"第一行很長的段落\r\n");
    using O = TqxRichEditParaOption;
    // SetParaFormat takes offset, right and start in that order.
    e->SetParaFormat({O::rpoLeftIndent, O::rpoFirstLineIndent, O::rpoRightIndent}, u"", false, c.offset, c.right,
                     c.start);
    whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
      EXPECT_EQ(d->LeftEdit->Text(), c.left) << c.name;
      EXPECT_EQ(d->FirstLineEdit->Text(), c.first) << c.name;
      EXPECT_EQ(d->RightEdit->Text(), c.rightText) << c.name;
      EXPECT_EQ(d->ClientWidth(), 331);
      EXPECT_EQ(d->ClientHeight(), 229);
      click(d->OKBtn);
    }});
    ASSERT_TRUE(e->ExecuteParagraphDialog()) << c.name;
    const PARAFORMAT2 f = para(e);
    EXPECT_EQ(f.dxStartIndent, c.start) << c.name;
    EXPECT_EQ(f.dxOffset, c.offset) << c.name;
    EXPECT_EQ(f.dxRightIndent, c.right) << c.name;
    e->Free();
  }
}

TEST_F(QxRichEditDialogsTest, TheOffsetIsLimitedToLeftAndEmptyFieldsAreZero) {
  auto* e = edit(u"段落");
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    d->LeftEdit->SetText(u"0.5");
    // A First line of -1'' under a Left of 0.5 gives a start of 0.5 − 1 = -0.5 inch (-720). The
    // offset of 1 inch is capped at Left's 720.
    d->FirstLineEdit->SetText(u"-1''");
    d->RightEdit->SetText(u"");
    d->BeforeParagraphEdit->SetText(u"");
    d->AfterParagraphEdit->SetText(u"0.1");
    click(d->OKBtn);
  }});
  ASSERT_TRUE(e->ExecuteParagraphDialog());
  const PARAFORMAT2 f = para(e);
  EXPECT_EQ(f.dxOffset, 720) << "limited to Left";
  EXPECT_EQ(f.dxStartIndent, -720);
  EXPECT_EQ(f.dxRightIndent, 0);
  EXPECT_EQ(f.dySpaceBefore, 0);
  // 0.1 inch is 144 twips, and the empty fields read as 0.
  EXPECT_EQ(f.dySpaceAfter, 144);
}

TEST_F(QxRichEditDialogsTest, LengthsThatAreNoLengthTakeTheFocusInOrderAndTheDialogStaysOpen) {
  auto* e = edit(u"段落");
  struct Case {
    const char* name;
    std::function<void(TqxRichParagraphDialog*)> type;
    std::function<TWinControl*(TqxRichParagraphDialog*)> focused;
  };
  using D = TqxRichParagraphDialog;
  // OK must refuse each bad value and focus the first bad field in the dialog's checking order.
  // With both bad, First line is checked before Right. Items 4 and 5 of the spacing list are the
  // Exactly and Multiple rules.
  const Case cases[] = {
      {"a suffix alone in Left", [](D* d) { d->LeftEdit->SetText(u"cm"); }, [](D* d) { return d->LeftEdit; }},
      {"First line before Right",
       [](D* d) {
         d->RightEdit->SetText(u"x");
         d->FirstLineEdit->SetText(u"''");
       },
       [](D* d) { return d->FirstLineEdit; }},
      {"Right beyond 22 inches", [](D* d) { d->RightEdit->SetText(u"22.5"); }, [](D* d) { return d->RightEdit; }},
      {"Before", [](D* d) { d->BeforeParagraphEdit->SetText(u"1,5"); },
       [](D* d) { return d->BeforeParagraphEdit; }},
      {"After", [](D* d) { d->AfterParagraphEdit->SetText(u" CM"); },
       [](D* d) { return d->AfterParagraphEdit; }},
      {"At under Exactly",
       [](D* d) {
         d->LineSpacingComboBox->SetItemIndex(4);
         d->WithinParagraphEdit->SetText(u"''");
       },
       [](D* d) { return d->WithinParagraphEdit; }},
      {"At under Multiple: a suffix alone",
       [](D* d) {
         d->LineSpacingComboBox->SetItemIndex(5);
         d->WithinParagraphEdit->SetText(u"cm");
       },
       [](D* d) { return d->WithinParagraphEdit; }},
  };
  for (const Case& c : cases) {
    whileUp<D>({[&](D* d) {
                  c.type(d);
                  click(d->OKBtn);
                },
                [&](D* d) {
                  EXPECT_EQ(d->ActiveControl(), c.focused(d)) << c.name;
                  click(d->CancelBtn);
                }});
    EXPECT_FALSE(e->ExecuteParagraphDialog()) << c.name;
  }
}

TEST_F(QxRichEditDialogsTest, LineSpacingRulesAndAt) {
  auto* e = edit(u"行距");
  using O = TqxRichEditParaOption;
  // Exactly a quarter inch: rule 4 with its length.
  e->SetParaFormat({O::rpoLineSpacing}, u"", false, 0, 0, 0, 0, nullptr, 0, 0, 360, 4);
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    EXPECT_EQ(d->LineSpacingComboBox->ItemIndex(), 4);
    EXPECT_EQ(d->LineSpacingComboBox->Items()->Strings(0), u"Single");
    EXPECT_EQ(d->LineSpacingComboBox->Items()->Strings(5), u"Multiple");
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"0.25''");
    // Choosing a rule proposes its value.
    d->LineSpacingComboBox->SetItemIndex(3);
    // SetItemIndex alone does not fire the change event, so the handler is called directly.
    d->LineSpacingComboBoxChange(d->LineSpacingComboBox);
    // Rule 3 proposes a sixth of an inch, shown as 0.16''.
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"0.16''");
    d->LineSpacingComboBox->SetItemIndex(5);
    d->LineSpacingComboBoxChange(d->LineSpacingComboBox);
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"1");
    d->LineSpacingComboBox->SetItemIndex(1);
    d->LineSpacingComboBoxChange(d->LineSpacingComboBox);
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"");
    // Typing into At under 1.5 lines switches to multiple, At as typed.
    click(d->WithinParagraphEdit);
    // Typing into At while item 1 is chosen switches to Multiple and keeps the typed 3.
    type(u"3");
  },
  [&](TqxRichParagraphDialog* d) {
    EXPECT_EQ(d->LineSpacingComboBox->ItemIndex(), 5);
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"3");
    click(d->OKBtn);
  }});
  ASSERT_TRUE(e->ExecuteParagraphDialog());
  EXPECT_EQ(para(e).bLineSpacingRule, 5);
  // Multiple is stored at 20 per line, so 3 lines become 60.
  EXPECT_EQ(para(e).dyLineSpacing, 60);

  // Multiple shows lines; an empty At under multiple is single spacing.
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"3");
    d->WithinParagraphEdit->SetText(u"");
    click(d->OKBtn);
  }});
  ASSERT_TRUE(e->ExecuteParagraphDialog());
  const PARAFORMAT2 f = para(e);
  // Either stored form of single spacing is accepted: Multiple at 20, or rule 0.
  EXPECT_TRUE((f.bLineSpacingRule == 5 && f.dyLineSpacing == 20) || f.bLineSpacingRule == 0)
      << int(f.bLineSpacingRule) << " " << f.dyLineSpacing;

  // In centimetres at least proposes a sixth of an inch in them.
  e->SetMeasurementUnits(TqxMeasurementUnits::muCentimeters);
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    d->LineSpacingComboBox->SetItemIndex(3);
    d->LineSpacingComboBoxChange(d->LineSpacingComboBox);
    // 2.54 / 6 ≈ 0.423 cm, shown as 0.42 cm.
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"0.42 cm");
    click(d->CancelBtn);
  }});
  EXPECT_FALSE(e->ExecuteParagraphDialog());
}

TEST_F(QxRichEditDialogsTest, VersionOneHasNoSpacing) {
  auto* e = edit(u"舊版");
  e->SetRichEditVersion(1);
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    // Under version 1 the spacing fields are fixed and disabled, but indents are still written
    // back: 1 inch is 1440.
    EXPECT_EQ(d->BeforeParagraphEdit->Text(), u"0");
    EXPECT_EQ(d->AfterParagraphEdit->Text(), u"0");
    EXPECT_EQ(d->WithinParagraphEdit->Text(), u"");
    EXPECT_EQ(d->LineSpacingComboBox->ItemIndex(), 0);
    for (TWinControl* c : std::initializer_list<TWinControl*>{d->BeforeParagraphEdit, d->AfterParagraphEdit,
                                                              d->WithinParagraphEdit, d->LineSpacingComboBox})
      EXPECT_FALSE(c->Enabled());
    d->LeftEdit->SetText(u"1");
    click(d->OKBtn);
  }});
  ASSERT_TRUE(e->ExecuteParagraphDialog());
  EXPECT_EQ(para(e).dxStartIndent, 1440);
}

TEST_F(QxRichEditDialogsTest, AlignmentItemsAndTextsComeFromTheSettings) {
  auto* e = edit(u"對齊");
  // These texts are changed in the global settings and stay changed across both cases.
  TqxRichEditParagraphDlg* t = qxGlobalIntl->RichEdit()->ParagraphDialog();
  t->SetAlignRight(u"靠右");
  t->SetParagraphDlgCaption(u"段落");
  t->SetSpacingDouble(u"兩倍行高");
  t->SetHelpContext(4711);
  qxGlobalIntl->SetDialogFontStyle({TFontStyle::fsBold});
  struct Case {
    const char* name;
    bool justify;
    std::vector<String> items;
  };
  const Case cases[] = {
      {"without justify", false, {u"Left", u"Center", u"靠右"}},
      {"with justify", true, {u"Left", u"Center", u"靠右", u"Justify"}},
  };
  for (const Case& c : cases) {
    TqxRichEditOptions options = e->EditorOptions();
    // The Justify item appears only with reoShowJustifyButton.
    if (c.justify)
      options.Include(TqxRichEditOption::reoShowJustifyButton);
    else
      options.Exclude(TqxRichEditOption::reoShowJustifyButton);
    e->SetEditorOptions(options);
    whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
      std::vector<String> items;
      for (Integer i = 0; i < d->AlignmentCombo->Items()->Count(); ++i)
        items.push_back(d->AlignmentCombo->Items()->Strings(i));
      EXPECT_EQ(items, c.items) << c.name;
      EXPECT_EQ(d->Caption(), u"段落");
      EXPECT_EQ(d->HelpContext(), 4711);
      EXPECT_EQ(d->Font()->Style(), TFontStyles{TFontStyle::fsBold});
      EXPECT_EQ(d->LineSpacingComboBox->Items()->Strings(2), u"兩倍行高");
      EXPECT_EQ(d->ActiveControl(), d->AlignmentCombo);
      EXPECT_EQ(d->AlignmentCombo->Text(), u"Left");
      d->AlignmentCombo->SetText(u"靠右");
      click(d->OKBtn);
    }});
    ASSERT_TRUE(e->ExecuteParagraphDialog()) << c.name;
    // The settings' right-align text maps to PFA_RIGHT. The reset that follows gives the next case
    // its Left start.
    EXPECT_EQ(para(e).wAlignment, PFA_RIGHT) << c.name;
    e->SetParaFormat({TqxRichEditParaOption::rpoAlignment}, u"Left", false, 0);
  }
}

}  // namespace

namespace {

// The two dialogs over Chinese settings texts, written where
// FERROWICK_SHOT_DIR says (docs/screenshots keeps them).
TEST_F(QxRichEditDialogsTest, TheDialogsAsAPersonSeesThem) {
  const char* shots = std::getenv("FERROWICK_SHOT_DIR");
  // The screenshots are written only when FERROWICK_SHOT_DIR is set.
  if (!shots) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  const std::string dir(shots);
  auto* e = edit(u"段落文字");
  TqxRichEditOptions options = e->EditorOptions();
  options.Include(TqxRichEditOption::reoShowJustifyButton);
  e->SetEditorOptions(options);
  TqxRichEditParagraphDlg* p = qxGlobalIntl->RichEdit()->ParagraphDialog();
  p->SetParagraphDlgCaption(u"段落");
  p->SetIndentationGroupBoxCaption(u"縮排");
  p->SetSpacingGroupCaption(u"間距");
  const Integer tabs[] = {720, 1440, 2160};
  // Stops are set at 0.5'', 1'' and 1.5'', with 360 twips for both the offset and the start.
  e->SetParaFormat({TqxRichEditParaOption::rpoTabs, TqxRichEditParaOption::rpoLeftIndent,
                    TqxRichEditParaOption::rpoFirstLineIndent},
                   u"", false, 360, 0, 360, 3, tabs);
  whileUp<TqxRichTabDialog>({[&](TqxRichTabDialog* d) {
                               d->Edit1->SetText(u"2.25''");
                               d->ListBox1->SetSelected(1, true);
                             },
                             [&](TqxRichTabDialog* d) {
                               EXPECT_TRUE(screenshot(d, Utf8ToString(dir + "/richedit-tab-dialog.png")));
                               click(d->Button3);
                             }});
  // Both dialogs end with Cancel, so their results are not checked.
  e->ExecuteTabDialog();
  whileUp<TqxRichParagraphDialog>({[&](TqxRichParagraphDialog* d) {
    EXPECT_TRUE(screenshot(d, Utf8ToString(dir + "/richedit-paragraph-dialog.png")));
    click(d->CancelBtn);
  }});
  e->ExecuteParagraphDialog();
}

}  // namespace
