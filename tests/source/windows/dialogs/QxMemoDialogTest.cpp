// The memo dialog: the component, the modal form run through the grid's
// seam, the write-back, and the grid's popup on a memo cell.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

namespace {

// Handlers of the memo events as plain functions.
// Every dialog a test runs fires Init when its form is shown, which hands
// the form to the test's steps (shown).
struct MemoHooks : TObject {
  // Hooks called without a check (shown, close, button1, button2) must be set before their event
  // fires; SetUp sets shown, and each test sets the others it needs.
  std::function<void(TqxMemoDlg*)> init, close, shown;
  std::function<void(TqxMemoDlg*, TMemo*)> button1, button2;
  std::function<void(TqxDBGrid*, TqxMemoDialog*)> open;
  std::function<void(TqxDBGrid*, bool)> closed;
  // The test's own init hook runs first, then shown, which starts the pending steps on this form.
  void Init(TqxMemoDlg* d) {
    if (init) init(d);
    shown(d);
  }
  void Close(TqxMemoDlg* d) { close(d); }
  void Button1(TqxMemoDlg* d, TMemo* m) { button1(d, m); }
  void Button2(TqxMemoDlg* d, TMemo* m) { button2(d, m); }
  // After the test's open hook, the grid's dialog gets this Init as its OnInitDialog, so a form
  // opened from the grid also reaches the pending steps instead of waiting with none.
  void Open(TqxDBGrid* g, TqxMemoDialog* d) {
    if (open) open(g, d);
    d->OnInitDialog = TqxOnInitMemoDlgEvent(this, &MemoHooks::Init);
  }
  void Closed(TqxDBGrid* g, bool cancel) {
    if (closed) closed(g, cancel);
  }
};

class QxMemoDialogTest : public QxGridFixture {
 protected:
  // ID, NOTE (wide memo), BODY (memo blob), TITLE (string) with Chinese text.
  TClientDataSet* memos() {
    // The dataset is owned by the form and kept in cds, which the tests read back after each
    // dialog.
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    cds->FieldDefs()->Add(u"BODY", TFieldType::ftMemo, 0);
    cds->FieldDefs()->Add(u"TITLE", TFieldType::ftString, 40);
    cds->CreateDataSet();
    // The memo values of record 1 hold CR/LF pairs, so comparisons of whole texts go through
    // trimmed.
    cds->AppendRecord({Variant(1), Variant(u"備註第一行\r\n第二行"), Variant(u"內文\r\n兩行"), Variant(u"標題")});
    cds->AppendRecord({Variant(2), Variant(u"另一筆"), Variant(u"內文二"), Variant(u"標題二")});
    cds->First();
    // The popup test expects the grid's dialog caption built from this label to read with a space
    // where the tilde is.
    cds->FieldByName(u"NOTE")->SetDisplayLabel(u"備~註");
    source->SetDataSet(cds);
    return cds;
  }

  void SetUp() override {
    QxGridFixture::SetUp();
    // Each pending step is bound to the form now shown, and pending is cleared before the steps
    // run, so a later form never reuses them; the closures hold copies of the steps because the
    // vector is emptied.
    hooks.shown = [this](TqxMemoDlg* f) {
      std::vector<std::function<void()>> run;
      for (auto& s : pending) run.push_back([f, s] { s(f); });
      pending.clear();
      whenModal(f, run);
    };
  }

  // The dialog is owned by the form, bound to the shared source and one field, and wired to the
  // hooks so its steps run when it opens.
  TqxMemoDialog* dialogOn(const String& Field) {
    auto* d = new TqxMemoDialog(form);
    d->SetDataSource(source);
    d->SetDataField(Field);
    d->OnInitDialog = TqxOnInitMemoDlgEvent(&hooks, &MemoHooks::Init);
    return d;
  }

  // The open memo form (the application owns it while it runs).
  static TqxMemoDlg* memoForm() {
    // Returns the first memo form among the application's components, or nullptr when none is
    // open.
    for (Integer i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxMemoDlg>(Application->Components(i))) return f;
    return nullptr;
  }

  // Steps run one at a time while the next memo form opened waits (input
  // given in a step is handled after it).
  void whileOpen(std::vector<std::function<void(TqxMemoDlg*)>> steps) { pending = std::move(steps); }
  std::vector<std::function<void(TqxMemoDlg*)>> pending;

  std::vector<String> messages() {
    std::vector<String> v;
    for (const auto& r : dialogLog()) v.push_back(r.Text);
    return v;
  }

  // Only trailing CR and LF are dropped: "a\r\n" becomes "a", and an empty string stays empty.
  static String trimmed(String s) {
    while (!s.empty() && (s.back() == u'\n' || s.back() == u'\r')) s.pop_back();
    return s;
  }

  MemoHooks hooks;
};

TEST_F(QxMemoDialogTest, OkStaysDisabledUntilAChangeAndWritesTheTextBackAsItWasRead) {
  memos();
  show(form);
  // The same round trip runs on a wide memo, a memo blob and a plain string field.
  for (const char16_t* field : {u"NOTE", u"BODY", u"TITLE"}) {
    SCOPED_TRACE(StringToUtf8(field));
    TqxMemoDialog* d = dialogOn(field);
    String shown;
    // The first step checks the state as opened and types; the second runs after that input is
    // handled, when OK should have become enabled.
    whileOpen({[&](TqxMemoDlg* f) {
                 EXPECT_EQ(trimmed(f->Memo->Text()), trimmed(cds->FieldByName(field)->AsString()));
                 EXPECT_FALSE(f->OKBtn->Enabled());
                 EXPECT_TRUE(f->CancelBtn->Visible());
                 click(f->Memo);
                 imeCommit(u"新增");
               },
               [&](TqxMemoDlg* f) {
                 EXPECT_TRUE(f->OKBtn->Enabled());
                 shown = f->Memo->Text();
                 click(f->OKBtn);
               }});
    // Execute returns true when the form was closed with OK.
    EXPECT_TRUE(d->Execute());
    EXPECT_NE(shown.find(u"新增"), String::npos);
    EXPECT_EQ(trimmed(cds->FieldByName(field)->AsString()), trimmed(shown));
    // The dialog drops its form once Execute returns.
    EXPECT_EQ(d->Form, nullptr);
    // The record is posted so the next field's dialog starts from stored values.
    cds->Post();
    d->Free();
  }
}

TEST_F(QxMemoDialogTest, WithoutAFieldTheDialogEditsItsOwnLines) {
  show(form);
  // No data source or field is set, so the dialog reads and writes its own Lines.
  auto* d = new TqxMemoDialog(form);
  d->OnInitDialog = TqxOnInitMemoDlgEvent(&hooks, &MemoHooks::Init);
  d->Lines()->Add(u"第一行");
  d->Lines()->Add(u"第二行");
  whileOpen({[&](TqxMemoDlg* f) {
    EXPECT_EQ(f->Memo->Lines()->Count(), 2);
    f->Memo->SetFocus();
    // Ctrl+Home goes to the first line, Down to the second and End to its end, so the typed text
    // lands after "第二行"; Ctrl+Enter then closes with OK.
    key(VK_HOME, {ssCtrl});
    key(VK_DOWN);
    key(VK_END);
    imeCommit(u"完");
    key(VK_RETURN, {ssCtrl});
  }});
  EXPECT_TRUE(d->Execute());
  ASSERT_EQ(d->Lines()->Count(), 2);
  EXPECT_EQ(d->Lines()->Strings(1), u"第二行完");
}

TEST_F(QxMemoDialogTest, CtrlEnterAndF2CloseWithOkAndEscAsksBeforeDroppingChanges) {
  memos();
  show(form);
  struct Case {
    const char* name;
    Word key;
    TShiftState shift;
  };
  // Each closing key runs on a fresh dialog over the TITLE field.
  for (const Case& c : {Case{"Ctrl+Enter", VK_RETURN, {ssCtrl}}, Case{"F2", VK_F2, {}}}) {
    SCOPED_TRACE(c.name);
    TqxMemoDialog* d = dialogOn(u"TITLE");
    whileOpen({[&](TqxMemoDlg* f) {
      click(f->Memo);
      imeCommit(u"甲");
      key(c.key, c.shift);
    }});
    EXPECT_TRUE(d->Execute());
    EXPECT_NE(cds->FieldByName(u"TITLE")->AsString().find(u"甲"), String::npos);
    // Cancel drops the edit so the next case and the Esc part start from the stored title.
    cds->Cancel();
    d->Free();
  }
  // Esc on a modified memo: No keeps the form open, Yes leaves it unsaved.
  const String before = cds->FieldByName(u"TITLE")->AsString();
  TqxMemoDialog* d = dialogOn(u"TITLE");
  // Only log entries added from here are counted.
  const std::size_t mark = dialogLog().size();
  whileOpen({[&](TqxMemoDlg* f) {
               click(f->Memo);
               imeCommit(u"乙");
               // The reply is queued for the confirmation that Esc on the changed memo asks.
               answerNext(mrNo);
               key(VK_ESCAPE);
             },
             [&](TqxMemoDlg* f) {
               EXPECT_TRUE(f->Visible());
               answerNext(mrYes);
               key(VK_ESCAPE);
             }});
  // Execute returns false, since the form was left with the changes dropped.
  EXPECT_FALSE(d->Execute());
  // Two confirmations were shown, one for each Esc.
  ASSERT_EQ(dialogLog().size(), mark + 2);
  EXPECT_EQ(dialogLog()[mark].Text, u"Changes have been made!  Are you sure you wish to cancel?");
  EXPECT_EQ(cds->FieldByName(u"TITLE")->AsString(), before);
  // Unchanged, Esc closes at once.
  whileOpen({[&](TqxMemoDlg*) { key(VK_ESCAPE); }});
  EXPECT_FALSE(d->Execute());
  EXPECT_EQ(dialogLog().size(), mark + 2);
}

TEST_F(QxMemoDialogTest, AReadOnlyFieldOrViewOnlyShowsOneCentredOkAndAReadOnlyMemo) {
  memos();
  show(form);
  for (bool viewOnly : {false, true}) {
    SCOPED_TRACE(viewOnly ? "mViewOnly" : "read-only field");
    // The first pass makes the field read-only; the second leaves it writable and sets mViewOnly
    // on the dialog instead.
    cds->FieldByName(u"NOTE")->SetReadOnly(!viewOnly);
    TqxMemoDialog* d = dialogOn(u"NOTE");
    if (viewOnly) d->SetMemoAttributes(d->MemoAttributes() + TqxMemoAttribute::mViewOnly);
    whileOpen({[&](TqxMemoDlg* f) {
      EXPECT_FALSE(f->CancelBtn->Visible());
      EXPECT_TRUE(f->OKBtn->Visible());
      EXPECT_TRUE(f->OKBtn->Enabled());
      EXPECT_TRUE(f->Memo->ReadOnly());
      // OK is centred under the memo: with the memo at 8 and 545 wide and OK 89 wide, its left is
      // 8 + (545 - 89) / 2 = 236.
      EXPECT_EQ(f->OKBtn->Left(), f->Memo->Left() + (f->Memo->Width() - f->OKBtn->Width()) / 2);
      click(f->OKBtn);
    }});
    EXPECT_TRUE(d->Execute());
    // Closing a view-only form with OK writes nothing, so the dataset stays in browse state.
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    d->Free();
  }
}

TEST_F(QxMemoDialogTest, UserButtonsArePlacedByTheirCaptionsAndCallTheirEvents) {
  memos();
  show(form);
  struct Case {
    String caption1, caption2;
    bool shown1, shown2;
    Integer left2, panelWidth;
  };
  // The widths are made of a 10 margin, 89-wide buttons and a 15 gap: button 2 alone sits at 15,
  // and with both it sits at 10 + 89 + 15 = 114 in a panel 213 wide.
  const Case cases[] = {
      {u"列印", String(), true, false, 0, 10 + 89 + 10},
      {String(), u"清除", false, true, 15, 15 + 89 + 10},
      {u"列印", u"清除", true, true, 10 + 89 + 15, 10 + 89 + 15 + 89 + 10},
  };
  for (const Case& c : cases) {
    TqxMemoDialog* d = dialogOn(u"TITLE");
    d->SetUserButton1Caption(c.caption1);
    d->SetUserButton2Caption(c.caption2);
    std::vector<std::string> calls;
    hooks.button1 = [&](TqxMemoDlg* f, TMemo* m) {
      EXPECT_EQ(m, f->Memo);
      calls.push_back("1");
    };
    hooks.button2 = [&](TqxMemoDlg*, TMemo*) { calls.push_back("2"); };
    d->OnUserButton1Click = TqxMemoUserButtonEvent(&hooks, &MemoHooks::Button1);
    d->OnUserButton2Click = TqxMemoUserButtonEvent(&hooks, &MemoHooks::Button2);
    whileOpen({[&](TqxMemoDlg* f) {
      EXPECT_TRUE(f->UserButtonPanel->Visible());
      // The panel sits 2 pixels below the memo.
      EXPECT_EQ(f->UserButtonPanel->Top(), f->Memo->Top() + f->Memo->Height() + 2);
      EXPECT_EQ(f->UserButton1->Visible(), c.shown1);
      EXPECT_EQ(f->UserButton2->Visible(), c.shown2);
      if (c.shown1) {
        EXPECT_EQ(f->UserButton1->Left(), 10);
      }
      if (c.shown2) {
        EXPECT_EQ(f->UserButton2->Left(), c.left2);
      }
      EXPECT_EQ(f->UserButtonPanel->Width(), c.panelWidth);
      if (c.shown1) click(f->UserButton1);
      if (c.shown2) click(f->UserButton2);
      key(VK_ESCAPE);
    }});
    EXPECT_FALSE(d->Execute());
    // Each visible button's event runs once for its click.
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(c.shown1 + c.shown2));
    d->Free();
  }
}

TEST_F(QxMemoDialogTest, TheBoundsPlaceTheFormAndTheEventsSeeItOpen) {
  memos();
  show(form);
  struct Case {
    Integer left, top;
    Integer width, height;
    bool centred;
  };
  // With left and top both 0 the form is expected centred; 561 by 396 is used there and 40, 30,
  // 500, 300 gives an explicit place.
  for (const Case& c : {Case{0, 0, 561, 396, true}, Case{40, 30, 500, 300, false}}) {
    TqxMemoDialog* d = dialogOn(u"TITLE");
    d->SetDlgLeft(c.left);
    d->SetDlgTop(c.top);
    d->SetDlgWidth(c.width);
    d->SetDlgHeight(c.height);
    d->SetCaption(u"備註編輯");
    std::vector<std::string> events;
    hooks.init = [&](TqxMemoDlg* f) {
      EXPECT_EQ(d->Form, f);
      events.push_back("init");
    };
    hooks.close = [&](TqxMemoDlg* f) {
      EXPECT_EQ(d->Form, f);
      EXPECT_FALSE(f->Visible());
      events.push_back("close");
    };
    d->OnInitDialog = TqxOnInitMemoDlgEvent(&hooks, &MemoHooks::Init);
    d->OnCloseDialog = TqxOnInitMemoDlgEvent(&hooks, &MemoHooks::Close);
    whileOpen({[&](TqxMemoDlg* f) {
      EXPECT_EQ(f->Width(), c.width);
      EXPECT_EQ(f->Height(), c.height);
      EXPECT_EQ(f->Caption(), u"備註編輯");
      if (c.centred) {
        // Centred means left = (screen width - form width) / 2; on a 1920-wide screen a 561-wide
        // form gets left 679.
        EXPECT_EQ(f->Left(), (Screen->Width() - f->Width()) / 2);
      } else {
        EXPECT_EQ(f->Left(), c.left);
        EXPECT_EQ(f->Top(), c.top);
      }
      key(VK_ESCAPE);
    }});
    d->Execute();
    // Init comes before close, and close fires only once the form is hidden.
    EXPECT_EQ(events, (std::vector<std::string>{"init", "close"}));
    EXPECT_EQ(d->Form, nullptr);
    d->Free();
  }
}

TEST_F(QxMemoDialogTest, AWriteBackTheDataSetRefusesKeepsTheFormOpenWithTheText) {
  memos();
  show(form);
  // A read-only dataset makes the write-back on OK fail.
  cds->SetReadOnly(true);
  TqxMemoDialog* d = dialogOn(u"NOTE");
  const String before = cds->FieldByName(u"NOTE")->AsString();
  // The error box count is taken before the form opens so exactly one new box can be checked.
  const std::size_t errorsBefore = static_cast<std::size_t>(errorBoxes());
  whileOpen({[&](TqxMemoDlg* f) {
               click(f->Memo);
               imeCommit(u"重要");
               click(f->OKBtn);
             },
             [&](TqxMemoDlg* f) {
               // The error was shown and the text is still there.
               EXPECT_EQ(static_cast<std::size_t>(errorBoxes()), errorsBefore + 1);
               EXPECT_TRUE(f->Visible());
               EXPECT_NE(f->Memo->Text().find(u"重要"), String::npos);
               // With the dataset writable again, the second OK is expected to write the text.
               cds->SetReadOnly(false);
               click(f->OKBtn);  // the retry succeeds
             }});
  EXPECT_TRUE(d->Execute());
  EXPECT_NE(cds->FieldByName(u"NOTE")->AsString().find(u"重要"), String::npos);
  EXPECT_NE(cds->FieldByName(u"NOTE")->AsString(), before);
  d->Free();
}

TEST_F(QxMemoDialogTest, WithoutTheDialogsStartUpExecuteRaisesAClearError) {
  show(form);
  auto* d = new TqxMemoDialog(form);
  // With the dialogs shut down, Execute is expected to throw an error naming the start-up call.
  FinalizeQxDialogs();
  try {
    d->Execute();
    ADD_FAILURE() << "no error";
  } catch (const EqxGridSetupError& e) {
    EXPECT_NE(e.Message.find(u"InitializeQxDialogs()"), String::npos);
  }
  // The dialogs are started again so later tests can open forms.
  InitializeQxDialogs();
}

TEST_F(QxMemoDialogTest, AFormLayoutPlacesAMemoDialogWithItsSettings) {
  memos();
  auto* f = TForm::CreateNew<TForm>(Application);
  // The layout text is read into the new form, creating the dialog with the listed properties.
  ReadLayout(f, R"(object NotesForm: TForm
  object MemoDialog1: TqxMemoDialog
    DataField = 'NOTE'
    MemoAttributes = [mWordWrap, mViewOnly]
    Caption = '備註'
    DlgLeft = 20
    DlgWidth = 600
    UserButton1Caption = '列印'
    Lines.Strings = (
      '第一行')
  end
end
)", u"NotesForm.layout");
  auto* d = DynCast<TqxMemoDialog>(f->FindComponent(u"MemoDialog1"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->DataField(), u"NOTE");
  EXPECT_EQ(d->MemoAttributes(), (TqxMemoAttributes{TqxMemoAttribute::mWordWrap, TqxMemoAttribute::mViewOnly}));
  EXPECT_EQ(d->Caption(), u"備註");
  EXPECT_EQ(d->DlgLeft(), 20);
  EXPECT_EQ(d->DlgWidth(), 600);
  // DlgHeight is not in the layout, so it keeps 396.
  EXPECT_EQ(d->DlgHeight(), 396);
  EXPECT_EQ(d->UserButton1Caption(), u"列印");
  ASSERT_EQ(d->Lines()->Count(), 1);
  EXPECT_EQ(d->Lines()->Strings(0), u"第一行");
  f->Free();
}

// ---- The grid's popup ----

class QxMemoPopupTest : public QxMemoDialogTest {
 protected:
  // Builds the grid on the memo dataset, hooks its open and close events, focuses it on the NOTE
  // cell and handles pending messages before returning.
  TqxDBGrid* memoGrid() {
    memos();
    TqxDBGrid* g = makeGrid();
    g->OnMemoOpen = TqxMemoOpenEvent(&hooks, &MemoHooks::Open);
    g->OnMemoClose = TqxMemoCloseEvent(&hooks, &MemoHooks::Closed);
    show(form);
    g->SetFocus();
    g->SetActiveField(u"NOTE");
    pump();
    return g;
  }
};

TEST_F(QxMemoPopupTest, F2AndADoubleClickOpenTheMemoOfTheCurrentCell) {
  TqxDBGrid* g = memoGrid();
  std::vector<std::string> events;
  hooks.open = [&](TqxDBGrid* grid, TqxMemoDialog* d) {
    EXPECT_EQ(grid, g);
    // The grid creates the dialog as its own component, with DlgLeft -1 and mViewOnly clear on a
    // writable grid.
    EXPECT_EQ(d->Owner(), g);
    EXPECT_EQ(d->DataField(), u"NOTE");
    EXPECT_EQ(d->Caption(), u"備 註");
    EXPECT_EQ(d->DlgLeft(), -1);
    EXPECT_FALSE(d->MemoAttributes().Contains(TqxMemoAttribute::mViewOnly));
    events.push_back("open");
  };
  hooks.closed = [&](TqxDBGrid*, bool cancel) { events.push_back(cancel ? "cancel" : "ok"); };
  // The grid's component count is taken so the popup's dialog can be shown freed afterwards.
  const Integer components = g->ComponentCount();
  whileOpen({[&](TqxMemoDlg* f) {
    EXPECT_NE(f->Memo->Text().find(u"備註第一行"), String::npos);
    key(VK_ESCAPE);
  }});
  // F2 opens the memo of the current cell; Esc on the unchanged text reports a cancel.
  key(VK_F2);
  EXPECT_EQ(events, (std::vector<std::string>{"open", "cancel"}));
  EXPECT_EQ(g->ComponentCount(), components);  // the dialog is freed
  // The popup leaves the grid out of editor mode.
  EXPECT_FALSE(g->EditorMode());
  whileOpen({[&](TqxMemoDlg* f) {
               f->Memo->SetFocus();
               imeCommit(u"雙擊");
             },
             [&](TqxMemoDlg* f) {
               EXPECT_NE(f->Memo->Text().find(u"雙擊"), String::npos);
               EXPECT_TRUE(f->OKBtn->Enabled());
               key(VK_RETURN, {ssCtrl});
             }});
  // A double-click at the centre of the current cell opens the memo again, and Ctrl+Enter writes
  // the typed text to NOTE.
  doubleClick(g, centre(g, g->Col(), g->Row()));
  EXPECT_EQ(events, (std::vector<std::string>{"open", "cancel", "open", "ok"}));
  EXPECT_NE(cds->FieldByName(u"NOTE")->AsString().find(u"雙擊"), String::npos);
}

TEST_F(QxMemoPopupTest, AReadOnlyGridOpensViewOnlyAndDisableDialogOpensNothing) {
  TqxDBGrid* g = memoGrid();
  g->SetReadOnly(true);
  bool viewOnly = false;
  // Records whether the grid opened its dialog view-only.
  hooks.open = [&](TqxDBGrid*, TqxMemoDialog* d) { viewOnly = d->MemoAttributes().Contains(TqxMemoAttribute::mViewOnly); };
  whileOpen({[&](TqxMemoDlg* f) {
    EXPECT_FALSE(f->CancelBtn->Visible());
    key(VK_ESCAPE);
  }});
  key(VK_F2);
  EXPECT_TRUE(viewOnly);
  // mDisableDialog stops both F2 and a double-click from opening a form.
  g->SetMemoAttributes(g->MemoAttributes() + TqxMemoAttribute::mDisableDialog);
  viewOnly = false;
  // A form opened now would wait with no step and fail the test.
  key(VK_F2);
  doubleClick(g, centre(g, g->Col(), g->Row()));
  // No memo form is left in the application, and the open hook never ran.
  EXPECT_EQ(memoForm(), nullptr);
  EXPECT_FALSE(viewOnly);
}

}  // namespace
