// Dialogs: default buttons and scripted answers of message dialogs with
// their log, the form under a dialog activated again, the dialog form's
// own buttons and keys, input prompts (the default on cancel), file dialogs
// (FileName kept on cancel, the default extension, several files, the back
// end's chooser) and filter strings.
#include "MenuTestSupport.h"
#include "platform/core/PlatformTexts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/headless/Headless.h"

namespace {

// Tests run on the form fixture, with the UI classes registered, and read results from the dialog
// log, where each dialog call in these tests leaves an entry.
class DialogsTest : public FormFixture {
 protected:
  // The base fixture's set-up runs first, so the form and its handles exist before the UI classes
  // are registered.
  void SetUp() override {
    FormFixture::SetUp();
    RegisterUiClasses();
  }
  // Records a failure when nothing has been logged yet, then gives the newest entry; the tests
  // call it right after the dialog they check.
  const ui::TDialogRecord& lastLog() {
    EXPECT_FALSE(dialogLog().empty());
    return dialogLog().back();
  }
};

// With no scripted answer queued, MessageDlg returns at once with the box's default button and
// logs it as unscripted. For Abort, Retry and Ignore that is Retry, not the first button.
TEST_F(DialogsTest, UnscriptedMessageDialogsTakeTheirDefaultButton) {
  struct TCase {
    TMsgDlgButtons buttons;
    Integer result;
  };
  const TCase cases[] = {
      {mbOKCancel, mrOk},
      {TMsgDlgButtons{mbYes, mbNo}, mrYes},
      {mbYesNoCancel, mrYes},
      {mbAbortRetryIgnore, mrRetry},
      {mbAbortIgnore, mrAbort},  // no usual default: the first button
      {TMsgDlgButtons{}, mrOk},  // no buttons: an OK button
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(MessageDlg(u"Go on?", mtConfirmation, c.buttons, 0), c.result);
    EXPECT_EQ(lastLog().Kind, u"MessageDlg");
    EXPECT_EQ(lastLog().Result, c.result);
    EXPECT_FALSE(lastLog().Scripted);
  }
}

// Each standard type brings its own caption and MB_ICON flag. mtCustom takes the application's
// title and sets no icon flag.
TEST_F(DialogsTest, TitlesByDialogType) {
  Application->SetTitle(u"客戶資料");
  struct TCase {
    TMsgDlgType type;
    const char16_t* title;
    UINT icon;
  };
  const TCase cases[] = {{mtWarning, u"Warning", MB_ICONWARNING},
                         {mtError, u"Error", MB_ICONERROR},
                         {mtInformation, u"Information", MB_ICONINFORMATION},
                         {mtConfirmation, u"Confirm", MB_ICONQUESTION},
                         {mtCustom, u"客戶資料", 0}};
  for (const TCase& c : cases) {
    MessageDlg(u"找不到該條件資料!", c.type, TMsgDlgButtons{mbOK}, 0);
    EXPECT_EQ(lastLog().Caption, c.title);
    EXPECT_EQ(lastLog().Text, u"找不到該條件資料!");
    EXPECT_EQ(lastLog().Flags, c.icon);
  }
  // ShowMessage is logged under the MessageDlg kind, with the application's title as its caption,
  // like an mtCustom box.
  ShowMessage(u"資料轉入完成..!");
  EXPECT_EQ(lastLog().Kind, u"MessageDlg");
  EXPECT_EQ(lastLog().Caption, u"客戶資料");
}

// The program's language, put back to English whatever happens.
struct TLanguage {
  // The language is selected in the constructor and restored in the destructor, so a failed ASSERT
  // that leaves the test early still puts English back for the next test.
  explicit TLanguage(TPlatformLanguage L) { SelectPlatformLanguage(L); }
  ~TLanguage() { SelectPlatformLanguage(TPlatformLanguage::English); }
};

TEST_F(DialogsTest, UnderTraditionalChineseTheBoxesSpeakIt) {
  TLanguage chinese(TPlatformLanguage::TraditionalChinese);
  const struct {
    TMsgDlgType Type;
    const char16_t* Title;
  } titles[] = {{mtWarning, u"警告"}, {mtError, u"錯誤"}, {mtInformation, u"資訊"}, {mtConfirmation, u"確認"}};
  for (const auto& t : titles) {
    MessageDlg(u"條件內無資料!", t.Type, TMsgDlgButtons{mbOK}, 0);
    EXPECT_EQ(lastLog().Caption, t.Title);
  }
  // CreateMessageDialog builds the form without showing it. Its buttons keep the component names
  // Yes, No and Cancel while their captions follow the language, and Cancel's caption carries no
  // accelerator.
  TForm* f = CreateMessageDialog(u"確定由Excel檔異動資料. ?", mtConfirmation, mbYesNoCancel);
  std::vector<String> captions;
  for (const char16_t* name : {u"Yes", u"No", u"Cancel"})
    captions.push_back(static_cast<TControl*>(f->FindComponent(name))->Caption());
  EXPECT_EQ(captions, (std::vector<String>{u"是(&Y)", u"否(&N)", u"取消"}));
  f->Free();
}

// The title bar (drawn by the window manager with its icon and buttons
// beside the caption, in a font of its own) never cuts a short box's
// caption: the box leaves the caption half as much room again as the bold
// GUI font needs, beside room for an icon and three buttons (openbox's
// layout cut "Ferrowick" to "Fe…ick" in a box sized to the bold font and
// four buttons). The types' own captions and the program's title alike.
TEST_F(DialogsTest, ABoxIsWideEnoughForItsCaption) {
  // Measures the caption in a bold copy of DEFAULT_GUI_FONT on the screen DC. It asks for one and
  // a half times that width plus six caption-button widths; a 60-pixel caption with SM_CXSIZE 18
  // needs 90 + 108 = 198 pixels of client width.
  auto roomFor = [](const String& title) {
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, bold);
    SIZE caption{};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &caption);
    // The previous font goes back into the DC before the bold font is deleted and the DC released.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    DeleteObject(bold);
    return caption.cx * 3 / 2 + 6 * GetSystemMetrics(SM_CXSIZE);
  };
  // A known title, so the mtCustom box, whose caption is the application's title, can be checked
  // by value.
  Application->SetTitle(u"Ferrowick");
  for (TPlatformLanguage language : {TPlatformLanguage::English, TPlatformLanguage::TraditionalChinese}) {
    TLanguage selected(language);
    for (TMsgDlgType type : {mtWarning, mtError, mtInformation, mtConfirmation, mtCustom}) {
      // A one-character message adds little width, so the caption decides how wide the box must
      // be.
      TForm* f = CreateMessageDialog(u"!", type, TMsgDlgButtons{mbOK});
      const String title = f->Caption();
      if (type == mtCustom) {
        EXPECT_EQ(title, u"Ferrowick");
      }
      EXPECT_GE(f->ClientWidth(), roomFor(title)) << StringToUtf8(title);
      f->Free();
    }
  }
}

// A modal form belongs to the form that was active under it, else to the
// main form, while it is up: the back end keeps it above that window.
TEST_F(DialogsTest, AModalFormBelongsToTheFormUnderItWhileItIsUp) {
  // The second form is shown and pumped, so it has a window that SetActiveWindow can make active.
  TForm* second = newForm(200, 100);
  second->Show();
  pump();
  // Each form is made active in turn. The dialog's owner, read through GetWindow and through the
  // headless back end's window parameters, must be that form.
  for (TForm* under : {form, second}) {
    SetActiveWindow(under->Handle());
    TForm* f = CreateMessageDialog(u"Save changes?", mtConfirmation, mbYesNoCancel);
    HWND owner = 0, backendOwner = 0;
    // The owner only exists while the dialog is modal, so it is read inside whenModal. Escape then
    // ends the loop so ShowModal returns.
    whenModal(f, {[&] {
                owner = GetWindow(f->Handle(), GW_OWNER);
                backendOwner = headless().WindowInfo(f->Handle())->Params.Owner;
                key(VK_ESCAPE);
              }});
    f->ShowModal();
    EXPECT_EQ(owner, under->Handle());
    EXPECT_EQ(backendOwner, under->Handle());
    EXPECT_EQ(GetWindow(f->Handle(), GW_OWNER), 0u) << "the form belongs to nobody once it is down";
    f->Free();
  }
}

// Answers are matched by kind, not by order: MessageDlg passes over the queued InputBox answer and
// takes its own, and the InputBox answer stays pending until InputBox runs.
TEST_F(DialogsTest, AScriptedAnswerOfItsKindIsTakenAndLogged) {
  answerNext(IDOK, u"InputBox", u"typed");
  answerNext(mrNo, u"MessageDlg");
  EXPECT_EQ(MessageDlg(u"Save?", mtConfirmation, mbYesNoCancel, 0), mrNo);
  EXPECT_TRUE(lastLog().Scripted);
  EXPECT_EQ(headless().PendingAnswers(), 1u);  // the prompt's answer waits for its prompt
  EXPECT_EQ(InputBox(u"Find", u"Keyword", u"x"), u"typed");
  EXPECT_EQ(headless().PendingAnswers(), 0u);
}

TEST_F(DialogsTest, TheFormUnderAMessageDialogIsActivatedAgain) {
  struct TAct : TObject {
    int n = 0;
    void Activate(TObject*) { ++n; }
  } act;
  // Counts OnActivate calls; exactly one is expected once the dialog has closed and the messages
  // are pumped.
  form->OnActivate = TNotifyEvent(&act, &TAct::Activate);
  ASSERT_EQ(GetActiveWindow(), form->Handle());
  MessageDlg(u"Done", mtInformation, TMsgDlgButtons{mbOK}, 0);
  pump();
  EXPECT_EQ(act.n, 1);
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // Focus returns to the same control inside the form, not just to the form.
  EXPECT_EQ(GetFocus(), probe->Handle());
}

TEST_F(DialogsTest, TheDialogFormAnswersItsButtonsAndKeys) {
  struct TCase {
    const char* name;
    TMsgDlgButtons buttons;
    std::function<void(TForm*)> act;
    TModalResult result;
  };
  // Without a Cancel button, Escape falls to No.
  const TCase cases[] = {
      {"click No", mbYesNoCancel,
       [this](TForm* f) { click(static_cast<TControl*>(f->FindComponent(u"No"))); }, mrNo},
      {"enter presses the default", mbYesNoCancel, [this](TForm*) { key(VK_RETURN); }, mrYes},
      {"escape presses Cancel", mbYesNoCancel, [this](TForm*) { key(VK_ESCAPE); }, mrCancel},
      {"escape presses No without Cancel", TMsgDlgButtons{mbYes, mbNo}, [this](TForm*) { key(VK_ESCAPE); }, mrNo},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TForm* f = CreateMessageDialog(u"Save changes?", mtConfirmation, c.buttons);
    // The action runs once the form is modal, and each action ends the modal loop with the result
    // under test.
    whenModal(f, {[&] { c.act(f); }});
    EXPECT_EQ(f->ShowModal(), c.result);
    f->Free();
  }
}

// Boxes of the error, warning and information types draw a coloured mark at the left and push the
// message label to at least 42 pixels. The mtCustom box keeps the label at 10.
TEST_F(DialogsTest, TheDialogShowsTheMarkOfItsTypeLeftOfTheText) {
  struct TCase {
    TMsgDlgType type;
    COLORREF mark;  // at the mark's left, clear of its glyph
  };
  const TCase cases[] = {{mtError, RGB(200, 0, 0)}, {mtWarning, RGB(230, 170, 0)}, {mtInformation, RGB(0, 102, 204)}};
  for (const TCase& c : cases) {
    TForm* f = CreateMessageDialog(u"找不到該條件資料!", c.type, TMsgDlgButtons{mbOK});
    COLORREF got = 0;
    Integer textLeft = 0;
    whenModal(f, {[&] {
      // The pixel is read while the box is up, in the form's own coordinates.
      got = pixel(f, 14, 26);
      textLeft = static_cast<TControl*>(f->FindComponent(u"Message"))->Left();
      key(VK_RETURN);
    }});
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(got, c.mark);
    EXPECT_GE(textLeft, 42);
    f->Free();
  }
  TForm* plain = CreateMessageDialog(u"x", mtCustom, TMsgDlgButtons{mbOK});
  EXPECT_EQ(static_cast<TControl*>(plain->FindComponent(u"Message"))->Left(), 10);
  plain->Free();
}

TEST_F(DialogsTest, InputPromptsGiveTheDefaultOnCancel) {
  struct TCase {
    const char* name;
    bool scripted;
    Integer result;
    const char16_t* typed;
    const char16_t* box;  // InputBox's answer
    bool query;           // InputQuery's answer
    const char16_t* value;  // InputQuery's value afterwards
  };
  // An unscripted prompt answers OK with the value it was given. On cancel, InputBox returns the
  // default and InputQuery returns false with its value unchanged.
  const TCase cases[] = {
      {"unscripted: OK with the value as it was", false, 0, u"", u"def", true, u"def"},
      {"OK with a text", true, mrOk, u"新值", u"新值", true, u"新值"},
      {"OK with an empty text", true, mrOk, u"", u"", true, u""},
      {"cancel", true, mrCancel, u"ignored", u"def", false, u"def"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each scripted answer is used up by one prompt, so the answer is queued again before
    // InputQuery.
    if (c.scripted) answerNext(c.result, u"InputBox", c.typed);
    EXPECT_EQ(InputBox(u"Custom Filter", u"equals", u"def"), c.box);
    if (c.scripted) answerNext(c.result, u"InputBox", c.typed);
    String v = u"def";
    EXPECT_EQ(InputQuery(u"Custom Filter", u"equals", v), c.query);
    EXPECT_EQ(v, c.value);
    // InputQuery is logged under the InputBox kind, with the prompt as its text and mrOk or
    // mrCancel as its result.
    EXPECT_EQ(lastLog().Kind, u"InputBox");
    EXPECT_EQ(lastLog().Text, u"equals");
    EXPECT_EQ(lastLog().Result, c.query ? mrOk : mrCancel);
  }
}

TEST_F(DialogsTest, FileDialogsKeepFileNameOnCancelAndAddTheDefaultExtension) {
  auto* save = new TSaveDialog(form);
  save->SetFilter(u"Microsoft Excel文件|*.xls|Microsoft Word文件|*.doc");
  save->SetFileName(u"old.xls");
  save->SetFilterIndex(2);

  // With no script and no chooser, Execute returns false and leaves FileName as it was. The log
  // keeps the whole filter string as its text.
  EXPECT_FALSE(save->Execute());  // unscripted, no chooser: cancelled
  EXPECT_EQ(save->FileName(), u"old.xls");
  EXPECT_EQ(lastLog().Kind, u"SaveDialog");
  EXPECT_EQ(lastLog().Text, save->Filter());

  // On a scripted cancel, the answered name and the filter index are both ignored.
  answerNext(mrCancel, u"SaveDialog", u"/tmp/ignored.xls");
  EXPECT_FALSE(save->Execute());
  EXPECT_EQ(save->FileName(), u"old.xls");
  EXPECT_EQ(save->FilterIndex(), 2);

  answerNext(mrOk, u"SaveDialog", u"");  // OK without a name is no choice
  EXPECT_FALSE(save->Execute());
  EXPECT_EQ(save->FileName(), u"old.xls");

  // The default extension is added only to a name without one: /tmp/list becomes /tmp/list.xls,
  // while /tmp/list.csv is kept as typed.
  save->SetDefaultExt(u"xls");
  answerNext(mrOk, u"SaveDialog", u"/tmp/list");
  EXPECT_TRUE(save->Execute());
  EXPECT_EQ(save->FileName(), u"/tmp/list.xls");
  answerNext(mrOk, u"SaveDialog", u"/tmp/list.csv");
  EXPECT_TRUE(save->Execute());
  EXPECT_EQ(save->FileName(), u"/tmp/list.csv");
  EXPECT_EQ(lastLog().Value, u"/tmp/list.csv");

  // A multi-select answer is split at CRLF or LF, a trailing line break adds no empty entry, and
  // FileName is the first file. Without the option, only one file is kept.
  auto* open = new TOpenDialog(form);
  open->SetOptions(open->Options() + TOpenOption::ofAllowMultiSelect);
  answerNext(mrOk, u"OpenDialog", u"/d/a.xls\r\n/d/b.xls\n");
  EXPECT_TRUE(open->Execute());
  EXPECT_EQ(open->FileName(), u"/d/a.xls");
  ASSERT_EQ(open->Files()->Count(), 2);
  EXPECT_EQ(open->Files()->Strings(1), u"/d/b.xls");
  open->SetOptions(open->Options() - TOpenOption::ofAllowMultiSelect);
  answerNext(mrOk, u"OpenDialog", u"/d/a.xls\n/d/b.xls");
  EXPECT_TRUE(open->Execute());
  EXPECT_EQ(open->Files()->Count(), 1);
}

// A file-dialog procedure for these tests: it keeps each request in seen and, depending on answer,
// either declines or returns one file with filter index 3. Proc is static, so its address can be
// passed to SetFileDialogProc.
struct TChooser {
  static inline ui::TFileDialogRequest seen;
  static inline bool answer = true;
  static bool Proc(const ui::TFileDialogRequest& r, ui::TFileDialogAnswer& a) {
    seen = r;
    if (!answer) return false;
    a.Files = {u"/home/u/import.xls"};
    a.FilterIndex = 3;
    return true;
  }
};

TEST_F(DialogsTest, TheBackEndsChooserGetsTheRequestAndGivesTheChoice) {
  // The previous procedure is kept so it can be put back at the end.
  auto previous = ui::SetFileDialogProc(&TChooser::Proc);
  auto* open = new TOpenDialog(form);
  open->SetFilter(u"Microsoft Excel文件|*.xls|Microsoft Word文件|*.doc|所有檔案|*.*");
  open->SetFilterIndex(7);  // out of range: the chooser shows the first
  open->SetFileName(u"keep.xls");
  open->SetTitle(u"匯入");
  TChooser::answer = false;
  // When the chooser declines, FileName and the out-of-range index 7 stay as they were, although
  // the chooser was sent index 1.
  EXPECT_FALSE(open->Execute());
  EXPECT_EQ(open->FileName(), u"keep.xls");
  EXPECT_EQ(open->FilterIndex(), 7);
  EXPECT_FALSE(TChooser::seen.Save);
  EXPECT_EQ(TChooser::seen.FilterIndex, 1);
  ASSERT_EQ(TChooser::seen.Filters.size(), 3u);
  EXPECT_EQ(TChooser::seen.Filters[2].Pattern, u"*.*");
  EXPECT_EQ(TChooser::seen.Title, u"匯入");
  EXPECT_EQ(TChooser::seen.Owner, form->Handle());
  // Without a title of its own, the system's words for what it is for.
  open->SetTitle(u"");
  open->Execute();
  EXPECT_EQ(TChooser::seen.Title, u"Open");
  auto* save = new TSaveDialog(form);
  save->Execute();
  EXPECT_EQ(TChooser::seen.Title, u"Save As");
  {
    TLanguage chinese(TPlatformLanguage::TraditionalChinese);
    open->Execute();
    EXPECT_EQ(TChooser::seen.Title, u"開啟舊檔");
    save->Execute();
    EXPECT_EQ(TChooser::seen.Title, u"另存新檔");
  }
  TChooser::answer = true;
  // When the chooser accepts, its file and filter index are taken, and the log marks the call as
  // unscripted because no script answered it.
  EXPECT_TRUE(open->Execute());
  EXPECT_EQ(open->FileName(), u"/home/u/import.xls");
  EXPECT_EQ(open->FilterIndex(), 3);
  EXPECT_FALSE(lastLog().Scripted);
  ui::SetFileDialogProc(previous);
}

// Filters are read as description and pattern pairs. A description left without a pattern is
// dropped, "Excel|" gives an empty pattern, "|||" gives two empty pairs, and semicolons stay
// inside the pattern.
TEST_F(DialogsTest, FilterStringsOfAnyShapeParseWithoutTrouble) {
  struct TCase {
    const char16_t* filter;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
  };
  const TCase cases[] = {
      {u"", {}},
      {u"Excel|*.xls", {{u"Excel", u"*.xls"}}},
      {u"Excel|*.xls|Word|*.doc", {{u"Excel", u"*.xls"}, {u"Word", u"*.doc"}}},
      {u"Excel", {}},
      {u"Excel|", {{u"Excel", u""}}},
      {u"A|*.a|B", {{u"A", u"*.a"}}},
      {u"|||", {{u"", u""}, {u"", u""}}},
      {u"Text|*.txt;*.log", {{u"Text", u"*.txt;*.log"}}},
  };
  for (const TCase& c : cases) {
    auto r = ParseFileFilter(c.filter);
    std::vector<std::pair<std::u16string, std::u16string>> got;
    for (auto& f : r) got.push_back({f.Description, f.Pattern});
    EXPECT_EQ(got, c.pairs) << StringToUtf8(c.filter);
  }
}

// A scripted IDNO answers MessageBoxW under the MessageBox kind. Unscripted, MB_DEFBUTTON2 makes
// No, the second of Yes and No, the answer.
TEST_F(DialogsTest, MessageBoxesStayTheLayersOwnWhenHeadless) {
  answerNext(IDNO, u"MessageBox");
  EXPECT_EQ(MessageBoxW(form->Handle(), u"Really?", u"Ask", MB_YESNO), IDNO);
  EXPECT_EQ(lastLog().Kind, u"MessageBox");
  EXPECT_EQ(MessageBoxW(form->Handle(), u"Really?", u"Ask", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_FALSE(lastLog().Scripted);
}

}  // namespace
