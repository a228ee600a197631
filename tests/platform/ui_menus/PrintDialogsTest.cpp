// The print dialog and the page-setup dialog: scripted answers and the log,
// the windows driven by clicks and keys (the page range check that keeps
// the dialog open, the printer choice), options and flags that disable
// parts, the texts in both languages, the page-setup hook, the record and
// its device blocks written back on OK and untouched on Cancel.
#include <cstdlib>
#include <cstring>

#include "MenuTestSupport.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

namespace {

// The program's language, put back to English whatever happens.
struct TLanguage {
  // Switches the platform texts for as long as this object lives, so a loop that creates one per
  // pass gives each pass its own language.
  explicit TLanguage(TPlatformLanguage L) { SelectPlatformLanguage(L); }
  // Setting English back unconditionally keeps a failed expectation in a Chinese pass from leaving
  // Chinese texts for later tests.
  ~TLanguage() { SelectPlatformLanguage(TPlatformLanguage::English); }
};

class PrintDialogsTest : public FormFixture {
 protected:
  // Dialog classes are registered and the output set to the recording one before a fresh TPrinter
  // goes in, so each test starts from the same printer list.
  void SetUp() override {
    FormFixture::SetUp();
    RegisterDialogClasses();
    SetPrinterOutput(u"recording");
    // SetPrinter hands back the printer it replaces; that one is kept for TearDown.
    saved = SetPrinter(new TPrinter);
  }
  void TearDown() override {
    // Reinstalls the saved printer and deletes the one SetUp installed, which SetPrinter returns.
    delete SetPrinter(saved);
    SetPrinterOutput(String());
    FormFixture::TearDown();
  }
  // The dialog window up now and one of its parts.
  TCustomForm* dialog() { return Screen->ActiveCustomForm(); }
  template <class T>
  T* part(const char16_t* name) {
    // Finds the part by component name on the active dialog and checks its class, so a wrong name
    // and a wrong type both fail here with the name in the message; the caller then gets null.
    auto* c = dynamic_cast<T*>(dialog()->FindComponent(name));
    EXPECT_NE(c, nullptr) << StringToUtf8(name);
    return c;
  }
  // Replaces an edit's text as a user does: click, select it all by keys,
  // type. Inside a modal step the input is taken after the step returns.
  void retype(const char16_t* name, const String& text) {
    click(part<TEdit>(name));
    // Home, then Shift+End, selects the whole text, so the typed text replaces it instead of being
    // inserted.
    key(VK_HOME);
    key(VK_END, {ssShift});
    type(text);
  }
  const ui::TDialogRecord& lastLog() {
    // The newest record belongs to the most recent dialog or message box; an empty log fails the
    // test here.
    EXPECT_FALSE(dialogLog().empty());
    return dialogLog().back();
  }
  // With FERROWICK_SHOT_DIR set, the dialog up now as a PNG there.
  void shoot(const std::string& name) {
    // Without the variable nothing is written, so ordinary runs take no screenshots.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(static_cast<TForm*>(dialog()), Utf8ToString(std::string(dir) + "/" + name + ".png")));
    }
  }
  TPrinter* saved = nullptr;
};

// ---- The print dialog ----

TEST_F(PrintDialogsTest, UnscriptedHeadlessThePrintDialogTakesOkWithItsValues) {
  TPrintDialog d(form);
  d.SetOptions({TPrintDialogOption::poPageNums});
  d.SetMinPage(1);
  d.SetMaxPage(9);
  d.SetFromPage(2);
  d.SetToPage(4);
  d.SetPrintRange(TPrintRange::prPageNums);
  d.SetCollate(true);
  // No answer is scripted, so the headless run takes OK and writes back the values the dialog was
  // given.
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.PrintRange(), TPrintRange::prPageNums);
  EXPECT_EQ(d.FromPage(), 2);
  EXPECT_EQ(d.ToPage(), 4);
  EXPECT_EQ(d.Copies(), 1);  // 0 shows as one copy
  EXPECT_TRUE(d.Collate());
  EXPECT_EQ(lastLog().Kind, u"PrintDialog");
  EXPECT_EQ(lastLog().Caption, u"Print");
  EXPECT_EQ(lastLog().Result, mrOk);
  EXPECT_FALSE(lastLog().Scripted);
  // The logged value lists printer, range, pages, copies, collation and print-to-file in this
  // order, with 1 and 0 for the flags.
  EXPECT_EQ(lastLog().Value, u"Printer=Recording;Range=Pages;From=2;To=4;Copies=1;Collate=1;ToFile=0");
}

// Each case scripts one answer with semicolon-separated key=value overrides and checks what
// Execute writes back to the dialog and the printer.
TEST_F(PrintDialogsTest, ScriptedAnswersSetTheChoiceOrLeaveEverythingAsItWas) {
  struct TCase {
    const char* Name;
    Integer Answer;
    const char16_t* Script;
    bool Result;
    TPrintRange Range;
    Integer From, To, Copies, PrinterIndex;
    bool Collate;
  } cases[] = {
      {"pages, copies, collation", mrOk, u"Range=Pages;From=3;To=5;Copies=2;Collate=1", true, TPrintRange::prPageNums, 3,
       5, 2, 2, true},
      {"another printer", mrOk, u"Printer=PNG", true, TPrintRange::prAllPages, 1, 1, 1, 1, false},
      {"the selection", mrOk, u"Range=Selection", true, TPrintRange::prSelection, 1, 1, 1, 2, false},
      {"cancel keeps everything", mrCancel, u"Range=Pages;From=3;To=5;Copies=7;Printer=PDF", false,
       TPrintRange::prAllPages, 1, 1, 0, 2, false},
      // A scripted OK runs OK's check; failing it answers Cancel.
      {"a page past the last", mrOk, u"Range=Pages;From=3;To=12", false, TPrintRange::prAllPages, 1, 1, 0, 2, false},
      {"from after to", mrOk, u"Range=Pages;From=5;To=3", false, TPrintRange::prAllPages, 1, 1, 0, 2, false},
      {"no copies", mrOk, u"Copies=0", false, TPrintRange::prAllPages, 1, 1, 0, 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every pass starts from printer index 2; only the PNG case moves it, to 1.
    Printer()->SetPrinterIndex(2);
    TPrintDialog d(form);
    d.SetOptions({TPrintDialogOption::poPageNums, TPrintDialogOption::poSelection});
    d.SetMinPage(1);
    d.SetMaxPage(10);
    d.SetFromPage(1);
    d.SetToPage(1);
    // The log size before this pass separates its records from those of earlier passes.
    const std::size_t logged = dialogLog().size();
    answerNext(c.Answer, u"PrintDialog", c.Script);
    EXPECT_EQ(d.Execute(), c.Result);
    EXPECT_EQ(d.PrintRange(), c.Range);
    EXPECT_EQ(d.FromPage(), c.From);
    EXPECT_EQ(d.ToPage(), c.To);
    EXPECT_EQ(d.Copies(), c.Copies);
    EXPECT_EQ(d.Collate(), c.Collate);
    EXPECT_EQ(Printer()->PrinterIndex(), c.PrinterIndex);
    // Only answers that succeed must be marked as scripted; a failed check answers Cancel.
    EXPECT_TRUE(lastLog().Scripted || !c.Result);
    EXPECT_EQ(lastLog().Kind, u"PrintDialog");
    // A failed check showed its error box before the dialog gave up.
    const bool boxed = dialogLog().size() == logged + 2;
    // Two new records are the error box and the dialog's own; a scripted Cancel or a passing OK
    // adds only one.
    EXPECT_EQ(boxed, c.Answer == mrOk && !c.Result);
  }
}

// Drives the window itself: an out-of-range page keeps it open, then a corrected range and a
// printer picked by keys are written back.
TEST_F(PrintDialogsTest, APageOutsideTheRangeGetsAnErrorBoxAndTheDialogStaysOpen) {
  TPrintDialog d(form);
  d.SetOptions({TPrintDialogOption::poPageNums});
  d.SetMinPage(1);
  d.SetMaxPage(5);
  d.SetFromPage(1);
  d.SetToPage(5);
  answerNext(mrNone, u"PrintDialog");  // no answer: the window waits for the user
  TCustomForm* first = nullptr;
  // The steps run in order, each at an idle moment of the modal loop inside Execute, so they are
  // queued before Execute is called and each sees the effects of the one before.
  whenIdle({[&] {
              first = dialog();
              EXPECT_EQ(first->ClassName(), u"TPrintDialogForm");
              click(part<TRadioButton>(u"PagesRadio"));
              // 7 lies past the maximum page, 5.
              retype(u"ToEdit", u"7");
              click(part<TButton>(u"OKButton"));
            },
            [&] {
              // Still open, with the box's text naming the bounds and the
              // focus back in the edit at fault.
              EXPECT_EQ(dialog(), first);
              EXPECT_EQ(lastLog().Kind, u"MessageDlg");
              EXPECT_NE(lastLog().Text.find(u"between 1 and 5"), String::npos) << StringToUtf8(lastLog().Text);
              // The focus goes back to ToEdit, the edit holding the bad value.
              EXPECT_EQ(GetFocus(), part<TEdit>(u"ToEdit")->Handle());
              retype(u"FromEdit", u"2");
              retype(u"ToEdit", u"3");
              // The printer by keys: the label's accelerator, then from
              // Recording up to PNG.
              key('N', {ssAlt});
              // Alt+N focuses the printer combo; one entry up is PNG.
              key(VK_UP);
            },
            [&] {
              EXPECT_EQ(part<TComboBox>(u"PrinterCombo")->Text(), u"PNG");
              retype(u"CopiesEdit", u"3");
              click(part<TCheckBox>(u"CollateCheck"));
              click(part<TButton>(u"OKButton"));
            }});
  // Execute returns only after the third step's OK passes the check.
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.PrintRange(), TPrintRange::prPageNums);
  EXPECT_EQ(d.FromPage(), 2);
  EXPECT_EQ(d.ToPage(), 3);
  EXPECT_EQ(d.Copies(), 3);
  EXPECT_TRUE(d.Collate());
  // PNG is printer index 1; the dialog's OK made it the printer's current one.
  EXPECT_EQ(Printer()->PrinterIndex(), 1);
  EXPECT_EQ(lastLog().Value, u"Printer=PNG;Range=Pages;From=2;To=3;Copies=3;Collate=1;ToFile=0");
}

// Changes made in the window and then cancelled by Escape must not reach the dialog's properties.
TEST_F(PrintDialogsTest, CancelByKeyChangesNothing) {
  TPrintDialog d(form);
  d.SetCopies(2);
  answerNext(mrNone, u"PrintDialog");
  whenIdle({[&] {
    click(part<TCheckBox>(u"CollateCheck"));
    retype(u"CopiesEdit", u"5");
    // Escape closes with Cancel, dropping the collation and copies changed above.
    key(VK_ESCAPE);
  }});
  EXPECT_FALSE(d.Execute());
  // Still the 2 from SetCopies, not the 5 typed.
  EXPECT_EQ(d.Copies(), 2);
  EXPECT_FALSE(d.Collate());
  EXPECT_EQ(lastLog().Result, mrCancel);
}

// Each option set is checked against which range radios, edits and the print-to-file box are
// enabled or shown.
TEST_F(PrintDialogsTest, OptionsDecideWhichPartsAreOffered) {
  struct TCase {
    TPrintDialogOptions Options;
    bool Pages, Selection, ToFileShown, ToFileEnabled;
  } cases[] = {
      {{}, false, false, false, true},
      {{TPrintDialogOption::poPageNums}, true, false, false, true},
      {{TPrintDialogOption::poSelection}, false, true, false, true},
      {{TPrintDialogOption::poPrintToFile}, false, false, true, true},
      {{TPrintDialogOption::poPrintToFile, TPrintDialogOption::poDisablePrintToFile}, false, false, true, false},
  };
  for (const TCase& c : cases) {
    TPrintDialog d(form);
    d.SetOptions(c.Options);
    answerNext(mrNone, u"PrintDialog");
    whenIdle({[&] {
      EXPECT_EQ(part<TRadioButton>(u"PagesRadio")->Enabled(), c.Pages);
      EXPECT_EQ(part<TEdit>(u"FromEdit")->Enabled(), c.Pages);
      EXPECT_EQ(part<TRadioButton>(u"SelectionRadio")->Enabled(), c.Selection);
      EXPECT_EQ(part<TCheckBox>(u"PrintToFileCheck")->Visible(), c.ToFileShown);
      EXPECT_EQ(part<TCheckBox>(u"PrintToFileCheck")->Enabled(), c.ToFileEnabled);
      // The box is ticked only where it can be, so PrintToFile after OK is true exactly for the
      // shown and enabled cases.
      if (c.ToFileShown && c.ToFileEnabled) click(part<TCheckBox>(u"PrintToFileCheck"));
      // Enter confirms with OK, so Execute returns true in every case.
      key(VK_RETURN);
    }});
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.PrintToFile(), c.ToFileShown && c.ToFileEnabled);
  }
}

// Both dialogs are opened once per language and their captions compared with the platform texts.
TEST_F(PrintDialogsTest, TheDialogsSpeakTheProgramsLanguage) {
  for (TPlatformLanguage language : {TPlatformLanguage::English, TPlatformLanguage::TraditionalChinese}) {
    // Lives for one pass; its destructor sets English back before the next.
    TLanguage chosen(language);
    const bool zh = language == TPlatformLanguage::TraditionalChinese;
    TPrintDialog d(form);
    d.SetOptions({TPrintDialogOption::poPageNums, TPrintDialogOption::poPrintToFile});
    d.SetMinPage(1);
    d.SetMaxPage(3);
    answerNext(mrNone, u"PrintDialog");
    whenIdle({[&] {
      EXPECT_EQ(dialog()->Caption(), zh ? u"列印" : u"Print");
      EXPECT_EQ(part<TGroupBox>(u"RangeGroup")->Caption(), zh ? u"列印範圍" : u"Print range");
      EXPECT_EQ(part<TCheckBox>(u"CollateCheck")->Caption(), zh ? u"自動分頁(&O)" : u"C&ollate");
      EXPECT_EQ(part<TButton>(u"CancelButton")->Caption(), zh ? u"取消" : u"Cancel");
      shoot(zh ? "print-dialog-zh" : "print-dialog");
      key(VK_ESCAPE);
    }});
    EXPECT_FALSE(d.Execute());

    // A zero-filled record with only its size and the unit flag; PSD_MARGINS is not set.
    PAGESETUPDLGW r{};
    r.lStructSize = sizeof(r);
    r.Flags = PSD_INTHOUSANDTHSOFINCHES;
    answerNext(mrNone, u"PageSetupDlg");
    whenIdle({[&] {
      EXPECT_EQ(dialog()->Caption(), zh ? u"版面設定" : u"Page Setup");
      EXPECT_EQ(part<TGroupBox>(u"MarginsGroup")->Caption(), zh ? u"邊界 (英吋)" : u"Margins (inches)");
      EXPECT_EQ(part<TRadioButton>(u"LandscapeRadio")->Caption(), zh ? u"橫向(&A)" : u"L&andscape");
      shoot(zh ? "page-setup-zh" : "page-setup");
      key(VK_ESCAPE);
    }});
    // Escape cancels, so PageSetupDlg returns false.
    EXPECT_FALSE(PageSetupDlg(&r));
  }
}

TEST_F(PrintDialogsTest, WithoutAPrinterBothDialogsShowTheErrorAndAnswerNo) {
  // With no printer output both dialogs fail before any window of theirs shows.
  SetPrinterOutput(u"none");
  TPrintDialog d(form);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(lastLog().Kind, u"MessageDlg");
  EXPECT_EQ(lastLog().Text, u"There is no default printer currently selected");
  PAGESETUPDLGW r{};
  r.lStructSize = sizeof(r);
  dialogLog();
  EXPECT_FALSE(PageSetupDlg(&r));
  EXPECT_EQ(lastLog().Text, u"There is no default printer currently selected");
  // No device-mode block is handed back when the dialog is refused.
  EXPECT_EQ(r.hDevMode, 0u);
}

// ---- Page setup ----

PAGESETUPDLGW InchRecord(LONG margin) {
  // Zero-filled record whose four margins are the given thousandths of an inch; PSD_MARGINS makes
  // the dialog start from them.
  PAGESETUPDLGW r{};
  r.lStructSize = sizeof(r);
  r.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
  r.rtMargin = RECT{margin, margin, margin, margin};
  return r;
}

// Copies the device mode out of the block between lock and unlock, so the value stays readable
// after the block is freed.
DEVMODEW ModeOf(HGLOBAL block) {
  DEVMODEW m;
  if (auto* p = static_cast<DEVMODEW*>(GlobalLock(block))) {
    m = *p;
    GlobalUnlock(block);
  }
  return m;
}

// Each case opens the dialog twice: unanswered, to see the margin shown in the record's unit, then
// with a scripted OK whose answer is written back.
TEST_F(PrintDialogsTest, PageSetupWritesMarginsPaperAndNewBlocksBackOnOk) {
  struct TCase {
    const char* Name;
    DWORD UnitFlag;
    LONG Margin;
    const char16_t* Script;
    const char16_t* Shown;  // the left margin's edit
    short Paper, Orientation;
    POINT PaperSize;
    LONG Left;
  } cases[] = {
      {"inches as they are", PSD_INTHOUSANDTHSOFINCHES, 750, u"", u"0.75", DMPAPER_A4, DMORIENT_PORTRAIT, {8268, 11693},
       750},
      {"millimetres", PSD_INHUNDREDTHSOFMILLIMETERS, 1905, u"", u"19.05", DMPAPER_A4, DMORIENT_PORTRAIT,
       {21000, 29700}, 1905},
      {"Letter turned", PSD_INTHOUSANDTHSOFINCHES, 1000, u"Paper=1;Orientation=2;Left=0.5", u"1", DMPAPER_LETTER,
       DMORIENT_LANDSCAPE, {11000, 8500}, 500},
      {"A3 in millimetres", PSD_INHUNDREDTHSOFMILLIMETERS, 1000, u"Paper=8;Left=25", u"10", DMPAPER_A3,
       DMORIENT_PORTRAIT, {29700, 42000}, 2500},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    PAGESETUPDLGW r{};
    r.lStructSize = sizeof(r);
    // The unit flag decides how margins are shown and written back: 750 thousandths of an inch
    // shows as 0.75, 1905 hundredths of a millimetre as 19.05.
    r.Flags = PSD_MARGINS | c.UnitFlag;
    r.rtMargin = RECT{c.Margin, c.Margin, c.Margin, c.Margin};
    // The window shows the margin in the unit; then the scripted choice.
    answerNext(mrNone, u"PageSetupDlg");
    whenIdle({[&] {
      EXPECT_EQ(part<TEdit>(u"LeftEdit")->Text(), c.Shown);
      key(VK_ESCAPE);
    }});
    // The first run is cancelled by Escape, so it only checks the display and leaves the record as
    // it was.
    EXPECT_FALSE(PageSetupDlg(&r));
    answerNext(mrOk, u"PageSetupDlg", c.Script);
    EXPECT_TRUE(PageSetupDlg(&r));
    // Script values are in the record's unit: Left=0.5 inch becomes 500 thousandths, Left=25 mm
    // becomes 2500 hundredths; without Left the margin stays.
    EXPECT_EQ(r.rtMargin.Left, c.Left);
    // Top is never scripted, so it keeps the starting margin.
    EXPECT_EQ(r.rtMargin.Top, c.Margin);
    // The paper size comes back in the record's unit and turned with the orientation, as Letter in
    // landscape gives 11000 by 8500.
    EXPECT_EQ(r.ptPaperSize, c.PaperSize);
    // The record came without blocks, so OK allocates device-mode and device-names blocks for the
    // caller.
    ASSERT_NE(r.hDevMode, 0u);
    const DEVMODEW m = ModeOf(r.hDevMode);
    EXPECT_EQ(m.dmPaperSize, c.Paper);
    EXPECT_EQ(m.dmOrientation, c.Orientation);
    EXPECT_TRUE((m.dmFields & DM_PAPERSIZE) && (m.dmFields & DM_ORIENTATION));
    String driver, device, port;
    EXPECT_TRUE(ReadDevNames(r.hDevNames, driver, device, port));
    EXPECT_EQ(device, u"Recording");
    EXPECT_EQ(driver, u"Ferrowick");
    // The printer itself is not changed: the caller hands the blocks on.
    EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poPortrait);
    // The blocks belong to the caller, so each pass frees its own.
    GlobalFree(r.hDevMode);
    GlobalFree(r.hDevNames);
  }
}

// The record carries the caller's own blocks; OK changes them and the caller then applies them to
// the printer.
TEST_F(PrintDialogsTest, PageSetupUpdatesGivenBlocksAndTheCallerHandsThemToThePrinter) {
  // The caller's copy of the printer's device mode, as a page-setup
  // component makes it.
  String device, driver, port;
  THandle mode = 0;
  Printer()->GetPrinter(device, driver, port, mode);
  // A movable, zeroed block of the same size, filled with a byte copy of the printer's mode.
  HGLOBAL copy = GlobalAlloc(GHND, GlobalSize(mode));
  std::memcpy(GlobalLock(copy), GlobalLock(mode), GlobalSize(mode));
  GlobalUnlock(copy);
  GlobalUnlock(mode);
  PAGESETUPDLGW r = InchRecord(1000);
  r.hDevMode = copy;
  r.hDevNames = MakeDevNames(u"Ferrowick", u"PNG", String());
  answerNext(mrOk, u"PageSetupDlg", u"Paper=5;Orientation=2");
  ASSERT_TRUE(PageSetupDlg(&r));
  EXPECT_EQ(r.hDevMode, copy);  // changed in place
  ReadDevNames(r.hDevNames, driver, device, port);
  EXPECT_EQ(device, u"PNG");  // the names given name an output: kept
  // Applying the updated names and mode selects PNG, index 1, in the landscape orientation
  // scripted above.
  Printer()->SetPrinter(device, driver, port, r.hDevMode);
  GlobalFree(r.hDevNames);
  EXPECT_EQ(Printer()->PrinterIndex(), 1);
  EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::poLandscape);
  // In landscape the paper's long side lies across: 14 inches of printer pixels.
  EXPECT_EQ(GetDeviceCaps(Printer()->Handle(), PHYSICALWIDTH), 14 * GetDeviceCaps(Printer()->Handle(), LOGPIXELSX));
}

TEST_F(PrintDialogsTest, PageSetupTakesOddBlocksAndNamesThatNameNoOutput) {
  PAGESETUPDLGW r = InchRecord(1000);
  r.hDevMode = GlobalAlloc(GHND, 8);  // too small for a device mode
  r.hDevNames = MakeDevNames(u"Other", u"Fax", u"LPT1:");
  answerNext(mrOk, u"PageSetupDlg", u"Paper=11");
  ASSERT_TRUE(PageSetupDlg(&r));
  // The too-small block is replaced or grown so that a whole device mode fits, and dmSize records
  // that full size.
  EXPECT_GE(GlobalSize(r.hDevMode), sizeof(DEVMODEW));
  // Paper=11 arrives in the new block as A5.
  EXPECT_EQ(ModeOf(r.hDevMode).dmPaperSize, DMPAPER_A5);
  EXPECT_EQ(ModeOf(r.hDevMode).dmSize, sizeof(DEVMODEW));
  String driver, device, port;
  ASSERT_TRUE(ReadDevNames(r.hDevNames, driver, device, port));
  EXPECT_EQ(device, u"Recording");  // not an output: the printer's own
  EXPECT_EQ(driver, u"Ferrowick");
  GlobalFree(r.hDevMode);
  GlobalFree(r.hDevNames);
}

// Cancel must leave every byte of the record as it was, and a malformed record must be refused
// outright.
TEST_F(PrintDialogsTest, PageSetupCancelledOrRefusedChangesNothing) {
  PAGESETUPDLGW r = InchRecord(750);
  // A custom value among the compared bytes shows that nothing in the record is rewritten on
  // Cancel.
  r.lCustData = 42;
  const PAGESETUPDLGW before = r;
  answerNext(mrNone, u"PageSetupDlg");
  whenIdle({[&] {
    retype(u"LeftEdit", u"2");
    click(part<TRadioButton>(u"LandscapeRadio"));
    click(part<TButton>(u"CancelButton"));
  }});
  EXPECT_FALSE(PageSetupDlg(&r));
  // A byte comparison of the whole record: margins, flags, handles and custom data are unchanged
  // although the left margin and orientation were edited in the window.
  EXPECT_EQ(std::memcmp(&r, &before, sizeof(r)), 0);
  EXPECT_EQ(lastLog().Result, mrCancel);
  // A record of another size is refused before anything shows.
  const std::size_t logged = dialogLog().size();
  // Eight bytes short of the record's size.
  r.lStructSize = sizeof(r) - 8;
  EXPECT_FALSE(PageSetupDlg(&r));
  // The refusal comes before any window or box, so the log does not grow.
  EXPECT_EQ(dialogLog().size(), logged);
  // A null record is refused as well.
  EXPECT_FALSE(PageSetupDlg(nullptr));
}

// Two refused OKs keep the same window up; the third, with margins that fit, closes it.
TEST_F(PrintDialogsTest, MarginsThatAreNotNumbersOrLeaveNoRoomKeepThePageSetupOpen) {
  PAGESETUPDLGW r = InchRecord(1000);
  answerNext(mrNone, u"PageSetupDlg");
  TCustomForm* first = nullptr;
  whenIdle({[&] {
              first = dialog();
              // Not a number, so OK shows an error box and the window stays.
              retype(u"LeftEdit", u"abc");
              click(part<TButton>(u"OKButton"));
            },
            [&] {
              EXPECT_EQ(dialog(), first);
              EXPECT_EQ(lastLog().Kind, u"MessageDlg");
              // The focus returns to the edit with the bad text.
              EXPECT_EQ(GetFocus(), part<TEdit>(u"LeftEdit")->Handle());
              // 4 + 4.3 inches on A4's 8.27.
              retype(u"LeftEdit", u"4");
              retype(u"RightEdit", u"4.3");
              // 4 plus 4.3 is 8.3 inches, more than the page's width, so this OK is refused too.
              click(part<TButton>(u"OKButton"));
            },
            [&] {
              EXPECT_EQ(dialog(), first);
              // 4 plus 0.5 inches leaves room, so this OK closes the dialog.
              retype(u"RightEdit", u"0.5");
              click(part<TButton>(u"OKButton"));
            }});
  EXPECT_TRUE(PageSetupDlg(&r));
  // Left 4 and right 0.5 inches in thousandths; top and bottom keep the starting 1000.
  EXPECT_EQ(r.rtMargin, (RECT{4000, 1000, 500, 1000}));
  // OK allocated these blocks although the record came without them.
  GlobalFree(r.hDevMode);
  GlobalFree(r.hDevNames);
}

// Each flag disables only its own part; with no flag all three are enabled.
TEST_F(PrintDialogsTest, FlagsDisablePartsOfThePageSetup) {
  struct TCase {
    DWORD Flags;
    bool Paper, Orientation, Margins;
  } cases[] = {
      {0, true, true, true},
      {PSD_DISABLEPAPER, false, true, true},
      {PSD_DISABLEORIENTATION, true, false, true},
      {PSD_DISABLEMARGINS, true, true, false},
  };
  for (const TCase& c : cases) {
    PAGESETUPDLGW r = InchRecord(1000);
    r.Flags |= c.Flags;
    answerNext(mrNone, u"PageSetupDlg");
    whenIdle({[&] {
      // The flags value goes out with any failure to tell the cases apart.
      EXPECT_EQ(part<TComboBox>(u"PaperCombo")->Enabled(), c.Paper) << c.Flags;
      EXPECT_EQ(part<TRadioButton>(u"PortraitRadio")->Enabled(), c.Orientation) << c.Flags;
      EXPECT_EQ(part<TEdit>(u"TopEdit")->Enabled(), c.Margins) << c.Flags;
      key(VK_ESCAPE);
    }});
    EXPECT_FALSE(PageSetupDlg(&r));
  }
}

// What a hook saw of the window it was given.
struct THookSeen {
  // Counts hook calls; the other fields keep only the last call's message, parameter and window
  // state.
  int Calls = 0;
  UINT Msg = 0;
  LPARAM LParam = 0;
  // Starts true, so a hook that never ran cannot pass the not-visible check.
  bool Visible = true;
  RECT Before{};
};
// Global because the hook is a plain function with no context; the test that uses it resets it
// first.
THookSeen hookSeen;

// Centres the dialog across and puts it at a third of the free height, as
// the rich text page setup does, without activating, sizing or reordering.
UINT_PTR PlacingHook(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
  ++hookSeen.Calls;
  hookSeen.Msg = msg;
  hookSeen.LParam = lParam;
  hookSeen.Visible = IsWindowVisible(dialog);
  // The rectangle before the move, compared later with where the window shows.
  GetWindowRect(dialog, &hookSeen.Before);
  const int w = hookSeen.Before.Width(), h = hookSeen.Before.Height();
  // SWP_NOSIZE ignores the zero width and height, so the size is kept and the shown width matches
  // the one seen here.
  SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 3, 0, 0,
               SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
  return 0;
}

TEST_F(PrintDialogsTest, TheHookGetsTheWindowBeforeItShowsAndMayPlaceIt) {
  // Reset so that counts from an earlier run cannot remain.
  hookSeen = THookSeen{};
  PAGESETUPDLGW r = InchRecord(1000);
  r.Flags |= PSD_ENABLEPAGESETUPHOOK;
  // The hook is called only while PSD_ENABLEPAGESETUPHOOK is set.
  r.lpfnPageSetupHook = &PlacingHook;
  RECT shown{};
  answerNext(mrNone, u"PageSetupDlg");
  whenIdle({[&] {
    GetWindowRect(dialog()->Handle(), &shown);
    key(VK_ESCAPE);
  }});
  EXPECT_FALSE(PageSetupDlg(&r));
  EXPECT_EQ(hookSeen.Calls, 1);
  EXPECT_EQ(hookSeen.Msg, static_cast<UINT>(WM_INITDIALOG));
  // The hook's parameter is the address of the caller's own record.
  EXPECT_EQ(hookSeen.LParam, reinterpret_cast<LPARAM>(&r));
  // The window is still hidden when the hook runs, so the move happens before it shows.
  EXPECT_FALSE(hookSeen.Visible);
  EXPECT_EQ(shown.Width(), hookSeen.Before.Width());
  // The shown position is the hook's: centred across, a third of the free height down.
  EXPECT_EQ(shown.Left, (GetSystemMetrics(SM_CXSCREEN) - shown.Width()) / 2);
  EXPECT_EQ(shown.Top, (GetSystemMetrics(SM_CYSCREEN) - shown.Height()) / 3);
  // Without the flag the hook is not called.
  r.Flags &= ~PSD_ENABLEPAGESETUPHOOK;
  answerNext(mrCancel, u"PageSetupDlg");
  // With the flag cleared the hook is not called again, so the count stays at 1.
  PageSetupDlg(&r);
  EXPECT_EQ(hookSeen.Calls, 1);
}

TEST_F(PrintDialogsTest, ThePagePictureFollowsPaperAndOrientation) {
  PAGESETUPDLGW r = InchRecord(1000);
  answerNext(mrNone, u"PageSetupDlg");
  // The white sheet's extent across the picture's middle row and down its
  // middle column.
  auto sheet = [&](bool across) {
    auto* picture = part<TImage>(u"PagePicture");
    TBitmap* bmp = picture->Picture()->Bitmap();
    const Integer w = bmp->Width(), h = bmp->Height();
    Integer n = 0;
    for (Integer i = 0; i < (across ? w : h); ++i) {
      // Across samples the bitmap's middle row, down its middle column.
      const COLORREF c = GetPixel(bmp->Canvas()->Handle(), across ? i : w / 2, across ? h / 2 : i);
      // Both white and light grey pixels count as the sheet.
      n += c == RGB(255, 255, 255) || c == RGB(192, 192, 192);
    }
    return n;
  };
  Integer portraitWide = 0, portraitTall = 0, landscapeWide = 0, landscapeTall = 0;
  whenIdle({[&] {
              portraitWide = sheet(true);
              portraitTall = sheet(false);
              // The new orientation is measured in the next step.
              click(part<TRadioButton>(u"LandscapeRadio"));
            },
            [&] {
              landscapeWide = sheet(true);
              landscapeTall = sheet(false);
              key(VK_ESCAPE);
            }});
  // The result is not checked; Escape cancels the window.
  PageSetupDlg(&r);
  EXPECT_GT(portraitTall, portraitWide);
  EXPECT_GT(landscapeWide, landscapeTall);
  // More than 40 pixels wide, so the comparisons cannot pass on a nearly empty picture.
  EXPECT_GT(portraitWide, 40);
}

}  // namespace
