// The editor launch: Execute on controls bound to real Firebird columns
// (a blob not yet loaded, OK without changes, an edit read back by a fresh
// query for a text blob, a binary blob and a VARCHAR), the window's place
// from EditorPosition, the ruler's height by the screen's resolution, and
// the end steps when the window fails, a plain-text control's edit.
#include <gtest/gtest.h>

#include "platform/core/FreeWatch.h"
#include "platform/db/Fields.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxPlatform.h"
#include "tests/source/windows/richtext/QxRichEditNoteTable.h"
#include "tests/source/windows/richtext/QxRichEditorSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxRichEditExecute : public QxRichEditorFixture {};

class QxRichEditExecuteFirebird : public QxRichEditNoteTable<QxRichEditorFixture> {
 protected:
  void SetUp() override {
    QxRichEditorFixture::SetUp();
    openNotes();
  }
  // The plain text of stored rich text.
  String plain(const String& Value) {
    String text = Value;
    qxRtfToPlainText(form, text, reader, stream);
    return text;
  }
  void TearDown() override {
    delete stream;
    QxRichEditorFixture::TearDown();
  }
  TCustomRichEdit* reader = nullptr;  // belongs to the form
  TStringStream* stream = nullptr;
};

TEST_F(QxRichEditExecuteFirebird, ABlobNotYetLoadedIsLoadedSoTheWindowShowsTheStoredText) {
  toRecord(1);
  for (const char16_t* column : {u"WMEMO", u"BBLOB"}) {
    SCOPED_TRACE(StringToUtf8(column));
    auto* e = bound(column, false, 10);
    ASSERT_FALSE(e->IsMemoLoaded());
    String shown;
    bool bold = false;
    EXPECT_FALSE(execute(e, {[&](TqxRichEditForm* f) {
                           shown = f->RichEdit1->TCustomRichEdit::Text();
                           f->RichEdit1->SetSelStart(0);
                           f->RichEdit1->SetSelLength(1);
                           bold = f->RichEdit1->SelAttributes()->Style().Contains(TFontStyle::fsBold);
                           close(f, mrCancel);
                         }}));
    EXPECT_EQ(shown, u"臺北 客戶");
    EXPECT_TRUE(bold) << "the stored rich text, formatted";
    EXPECT_TRUE(e->IsMemoLoaded());
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    delete e;
  }
}

TEST_F(QxRichEditExecuteFirebird, OkWithoutChangesLeavesTheFieldAloneButTakesTheMarginsAndPaper) {
  toRecord(2);
  auto* e = bound(u"WMEMO", true, 10);
  show(form);
  ASSERT_EQ(e->PrintPageSize(), 1);
  EXPECT_TRUE(execute(e, {[&](TqxRichEditForm* f) {
                        f->RichEdit1->PrintMargins()->SetLeft(2.5);
                        f->RichEdit1->PrintMargins()->SetBottom(0.75);
                        f->RichEdit1->SetPrintPageSize(9);
                        close(f, mrOk);
                      }}));
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse) << "no edit started";
  EXPECT_FALSE(e->Modified());
  EXPECT_EQ(cds->FieldByName(u"WMEMO")->AsString(), u"臺北的客戶");
  EXPECT_DOUBLE_EQ(e->PrintMargins()->Left(), 2.5);
  EXPECT_DOUBLE_EQ(e->PrintMargins()->Bottom(), 0.75);
  EXPECT_EQ(e->PrintPageSize(), 9);

  // Cancel takes nothing back, not even the margins.
  EXPECT_FALSE(execute(e, {[&](TqxRichEditForm* f) {
                         f->RichEdit1->PrintMargins()->SetLeft(0.5);
                         close(f, mrCancel);
                       }}));
  EXPECT_DOUBLE_EQ(e->PrintMargins()->Left(), 2.5);
}

// An edit accepted with OK reaches the field: a text blob and a binary blob
// as rich text, a VARCHAR as the text itself (which used to be dropped).
TEST_F(QxRichEditExecuteFirebird, AnEditAcceptedWithOkIsReadBackByAFreshQuery) {
  toRecord(2);
  auto* memo = bound(u"WMEMO", true, 10);
  auto* blob = bound(u"BBLOB", true, 100);
  auto* text = bound(u"VC", true, 190);
  show(form);
  for (auto* e : {memo, blob, text}) {
    SCOPED_TRACE(StringToUtf8(e->DataField()));
    EXPECT_TRUE(execute(e, {[&](TqxRichEditForm* f) {
                              click(f->RichEdit1);
                              key(VK_END, {ssCtrl});
                              imeCommit(u"，已聯絡");
                            },
                            [&](TqxRichEditForm* f) {
                              EXPECT_TRUE(f->RichEdit1->Modified());
                              f->SetModalResult(mrOk);
                            }}));
    EXPECT_TRUE(e->Modified());
    EXPECT_EQ(e->TCustomRichEdit::Text(), u"臺北的客戶，已聯絡");
    EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  }
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(errorBoxes(), 0);
  for (const char16_t* column : {u"WMEMO", u"BBLOB"}) {
    SCOPED_TRACE(StringToUtf8(column));
    const String value = stored(2, column);
    EXPECT_EQ(value.rfind(u"{\\rtf", 0), 0u) << StringToUtf8(value);
    EXPECT_NE(plain(value).find(u"臺北的客戶，已聯絡"), String::npos) << StringToUtf8(plain(value));
  }
  EXPECT_EQ(stored(2, u"VC"), u"臺北的客戶，已聯絡");
}

TEST_F(QxRichEditExecute, EditorPositionCentresTheWindowOrPlacesIt) {
  TRect area;
  qxGetWorkArea(area);
  auto* e = editor();
  struct TCase {
    const char* Name;
    Integer Left, Top, Width, Height;
    bool CentreX, CentreY;
  } const cases[] = {
      {"nothing given: centred at the designed size", 0, 0, 0, 0, true, true},
      {"a place", 40, 30, 0, 0, false, false},
      {"a size, centred", 0, 0, 700, 500, true, true},
      {"a left, a width, the top centred", 15, 0, 640, 0, false, true},
  };
  for (const TCase& c : cases) {
    e->EditorPosition()->SetLeft(c.Left);
    e->EditorPosition()->SetTop(c.Top);
    e->EditorPosition()->SetWidth(c.Width);
    e->EditorPosition()->SetHeight(c.Height);
    TRect placed;
    execute(e, {[&](TqxRichEditForm* f) {
              placed = f->BoundsRect();
              close(f, mrCancel);
            }});
    if (c.Width > 0) {
      EXPECT_EQ(placed.Width(), c.Width) << c.Name;
    }
    if (c.Height > 0) {
      EXPECT_EQ(placed.Height(), c.Height) << c.Name;
    }
    EXPECT_EQ(placed.Left, c.CentreX ? area.Left + (area.Width() - placed.Width()) / 2 : c.Left) << c.Name;
    EXPECT_EQ(placed.Top, c.CentreY ? area.Top + (area.Height() - placed.Height()) / 2 : c.Top) << c.Name;
  }
}

TEST_F(QxRichEditExecute, TheRulerIs25PixelsHighAt96PixelsPerInchAnd27At120) {
  auto* e = editor();
  const Integer saved = Screen->PixelsPerInch();
  struct TCase {
    Integer Ppi, Height;
  } const cases[] = {{96, 25}, {120, 27}};
  for (const TCase& c : cases) {
    Screen->SetPixelsPerInch(c.Ppi);
    Integer height = 0, ppi = 0;
    execute(e, {[&](TqxRichEditForm* f) {
              height = f->RulerPanel->Height();
              ppi = f->PixelsPerInch();
              close(f, mrCancel);
            }});
    EXPECT_EQ(ppi, c.Ppi);
    EXPECT_EQ(height, c.Height) << c.Ppi << " pixels per inch";
  }
  Screen->SetPixelsPerInch(saved);
}

// A window that fails, while it is made, while it is shown or after it
// closed, is freed; the cursor, the hint handler (hints shown or not), the
// caller's user buttons and the control's references are put back.
TEST_F(QxRichEditExecute, TheEndStepsRunWhenTheWindowFails) {
  struct Thrower : TObject {
    void Fail(TForm*) { throw Exception(u"the window failed"); }
    void Hint(TObject*) {}
  } thrower;
  const TNotifyEvent hint = TNotifyEvent(&thrower, &Thrower::Hint);
  const TNotifyEvent savedHint = Application->OnHint;
  Application->OnHint = hint;
  // Failing while shown: an error escaping the window's message loop, with
  // the user buttons lent and the hints taken, and the window not closed.
  struct TCase {
    const char* Name;
    TqxOnRichEditDlgEvent TqxCustomRichEdit::*Event;
    bool Closed, Hints;
  } const cases[] = {
      {"while made", &TqxCustomRichEdit::OnCreateDialog, false, true},
      {"while shown", nullptr, false, true},
      {"while shown, without hints", nullptr, false, false},
      {"after it closed", &TqxCustomRichEdit::OnCloseDialog, true, true},
  };
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  for (const TCase& c : cases) {
    auto* e = editor();
    auto* user = new TSpeedButton(form);
    user->SetParent(panel);
    TFreeWatch<TSpeedButton> userAlive(user);
    e->SetUserSpeedButton1(user);
    TqxRichEditOptions options = qxDefaultRichEditorOptions;
    if (!c.Hints) options -= TqxRichEditOption::reoShowHints;
    e->SetEditorOptions(options);
    if (c.Event) e->*c.Event = TqxOnRichEditDlgEvent(&thrower, &Thrower::Fail);
    Screen->SetCursor(crHandPoint);
    const Integer owned = Application->ComponentCount();
    if (c.Closed) whenIdle({[&] { close(DynCast<TqxRichEditForm>(e->RichEditForm), mrOk); }});
    if (!c.Event) whenIdle({[&] { thrower.Fail(nullptr); }});
    EXPECT_THROW(e->Execute(), Exception) << c.Name;
    EXPECT_EQ(e->RichEditForm, nullptr) << c.Name;
    EXPECT_EQ(e->DialogRichEdit, nullptr) << c.Name;
    EXPECT_EQ(Screen->Cursor(), crHandPoint) << c.Name;
    EXPECT_TRUE(Application->OnHint == hint) << c.Name;
    EXPECT_EQ(Application->ComponentCount(), owned) << c.Name << ": the window is freed";
    EXPECT_EQ(e->Text(), u"臺北的客戶") << c.Name;
    ASSERT_TRUE(userAlive.Watched()) << c.Name << ": the user button went with the window";
    EXPECT_EQ(user->Parent(), panel) << c.Name;
    EXPECT_FALSE(user->Visible()) << c.Name;
    Screen->SetCursor(crDefault);
    delete e;
    delete user;
  }
  Application->OnHint = savedHint;
}

// A plain-text control gets its edit back as text, not as the rich text
// markup of the editor's copy.
TEST_F(QxRichEditExecute, APlainTextControlGetsItsEditBackAsText) {
  auto* e = editor(u"");
  e->SetPlainText(true);
  e->Lines()->SetText(u"臺北的客戶");
  e->SetModified(false);
  show(form);
  EXPECT_TRUE(execute(e, {[&](TqxRichEditForm* f) {
                            click(f->RichEdit1);
                            key(VK_END, {ssCtrl});
                            imeCommit(u"，已聯絡");
                          },
                          [&](TqxRichEditForm* f) { f->SetModalResult(mrOk); }}));
  EXPECT_EQ(e->Lines()->Text(), u"臺北的客戶，已聯絡\r\n");
  EXPECT_TRUE(e->PlainText());
}

}  // namespace
