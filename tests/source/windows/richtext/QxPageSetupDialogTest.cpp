// The rich edit's page setup: the platform's page-setup dialog over the
// rich edit's margins in its units, the paper and orientation handed to
// the printer on OK, nothing changed on Cancel, the dialog placed by its
// hook, the paper only offered when the text is laid out at the printer's
// width.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/PrintDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/QxRichEditPrintSupport.h"

namespace {

class QxPageSetupDialogTest : public QxRichEditPrintFixture {
 protected:
  TqxDBRichEdit* richEdit(TqxMeasurementUnits Units, TqxRichEditWidth Width, double Margin) {
    TqxDBRichEdit* e = edit(u"版面設定");
    e->SetMeasurementUnits(Units);
    e->SetEditWidth(Width);
    for (auto set :
         {&TqxPrintMargins::SetLeft, &TqxPrintMargins::SetTop, &TqxPrintMargins::SetRight, &TqxPrintMargins::SetBottom})
      (e->PrintMargins()->*set)(Margin);
    return e;
  }
  bool run(TqxCustomRichEdit* e) {
    TqxPageSetupDialog d(form);
    d.RichEdit1 = e;
    return d.Execute();
  }
  // The printer's device mode now.
  DEVMODEW printerMode() {
    String device, driver, port;
    THandle mode = 0;
    printer->GetPrinter(device, driver, port, mode);
    DEVMODEW m;
    if (auto* p = static_cast<DEVMODEW*>(GlobalLock(reinterpret_cast<HGLOBAL>(mode)))) {
      m = *p;
      GlobalUnlock(reinterpret_cast<HGLOBAL>(mode));
    }
    return m;
  }
  TCustomForm* dialog() { return Screen->ActiveCustomForm(); }
};

TEST_F(QxPageSetupDialogTest, MarginsGoToTheDialogInTheRichEditsUnitAndComeBack) {
  struct Case {
    const char* Name;
    TqxMeasurementUnits Units;
    double Margin;
    const char16_t* Shown;  // the left margin as the window shows it at the end
    const char16_t* Script;
    double Left, Top, Right, Bottom;
  } cases[] = {
      // 0.75 inch is 750 thousandths: the window shows 0.75 inch.
      {"inches kept", TqxMeasurementUnits::muInches, 0.75, u"Left=0.75;", u"", 0.75, 0.75, 0.75, 0.75},
      {"inches changed", TqxMeasurementUnits::muInches, 0.75, u"Left=0.5;", u"Left=0.5;Right=1.25;Top=2", 0.5, 2.0,
       1.25, 0.75},
      // 1.5 cm is 1500 hundredths of a millimetre: the window shows 15 mm.
      {"centimetres kept", TqxMeasurementUnits::muCentimeters, 1.5, u"Left=15;", u"", 1.5, 1.5, 1.5, 1.5},
      {"centimetres changed", TqxMeasurementUnits::muCentimeters, 1.5, u"Left=20;", u"Left=20;Bottom=12.5", 2.0, 1.5,
       1.5, 1.25},
  };
  for (const Case& c : cases) {
    TqxDBRichEdit* e = richEdit(c.Units, TqxRichEditWidth::rewWindowSize, c.Margin);
    answerNext(mrOk, u"PageSetupDlg", c.Script);
    EXPECT_TRUE(run(e)) << c.Name;
    ASSERT_FALSE(dialogLog().empty());
    EXPECT_EQ(dialogLog().back().Kind, u"PageSetupDlg");
    const String shown = dialogLog().back().Value;
    EXPECT_NE(shown.find(c.Shown), String::npos) << c.Name << ": " << StringToUtf8(shown);
    EXPECT_DOUBLE_EQ(e->PrintMargins()->Left(), c.Left) << c.Name;
    EXPECT_DOUBLE_EQ(e->PrintMargins()->Top(), c.Top) << c.Name;
    EXPECT_DOUBLE_EQ(e->PrintMargins()->Right(), c.Right) << c.Name;
    EXPECT_DOUBLE_EQ(e->PrintMargins()->Bottom(), c.Bottom) << c.Name;
  }
}

TEST_F(QxPageSetupDialogTest, PaperAndOrientationGoBackToTheRichEditAndThePrinter) {
  TqxDBRichEdit* e = richEdit(TqxMeasurementUnits::muInches, TqxRichEditWidth::rewPrinterSize, 1.0);
  // The rich edit's paper, not yet handed to the printer (still on A4): set
  // while the edit lays out at the window's width, which hands nothing on.
  e->SetEditWidth(TqxRichEditWidth::rewWindowSize);
  e->SetPrintPageSize(DMPAPER_LETTER);
  e->SetEditWidth(TqxRichEditWidth::rewPrinterSize);
  ASSERT_EQ(printerMode().dmPaperSize, DMPAPER_A4);
  // The dialog starts from the rich edit's paper.
  short shown = 0;
  answerNext(mrNone, u"PageSetupDlg");
  whenIdle({[&] {
    auto* combo = dynamic_cast<TComboBox*>(dialog()->FindComponent(u"PaperCombo"));
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->ItemIndex(), 0);
    shown = PaperSizes()[static_cast<std::size_t>(combo->ItemIndex())].Code;
    key(VK_ESCAPE);
  }});
  EXPECT_FALSE(run(e));
  EXPECT_EQ(shown, DMPAPER_LETTER);
  answerNext(mrOk, u"PageSetupDlg", u"Paper=5;Orientation=2");
  ASSERT_TRUE(run(e));
  EXPECT_EQ(e->PrintPageSize(), DMPAPER_LEGAL);
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poLandscape);
  const DEVMODEW m = printerMode();
  EXPECT_EQ(m.dmPaperSize, DMPAPER_LEGAL);
  EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
  // Legal (8.5 x 14 inches) turned, at 100 pixels an inch.
  EXPECT_EQ(printer->PageWidth(), 1400);
  EXPECT_EQ(printer->PageHeight(), 850);
}

TEST_F(QxPageSetupDialogTest, CancelOrNoPrinterChangesNothing) {
  TqxDBRichEdit* e = richEdit(TqxMeasurementUnits::muCentimeters, TqxRichEditWidth::rewPrinterSize, 2.0);
  e->SetPrintPageSize(DMPAPER_A4);
  const Integer width = printer->PageWidth();
  answerNext(mrCancel, u"PageSetupDlg", u"Paper=8;Orientation=2;Left=5");
  EXPECT_FALSE(run(e));
  EXPECT_DOUBLE_EQ(e->PrintMargins()->Left(), 2.0);
  EXPECT_EQ(e->PrintPageSize(), DMPAPER_A4);
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_EQ(printerMode().dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(printer->PageWidth(), width);
  // Without a printer the printer's error, and the margins stay.
  SetPrinterOutput(u"none");
  EXPECT_THROW(run(e), EPrinter);
  SetPrinterOutput(u"recording");
  EXPECT_DOUBLE_EQ(e->PrintMargins()->Left(), 2.0);
  EXPECT_EQ(e->PrintPageSize(), DMPAPER_A4);
}

TEST_F(QxPageSetupDialogTest, TheDialogIsCentredAcrossAtAThirdOfTheFreeHeightAndOffersPaperOnlyAtPrinterWidth) {
  struct Case {
    const char* Name;
    TqxRichEditWidth Width;
    bool Paper;
  } cases[] = {
      {"window width", TqxRichEditWidth::rewWindowSize, false},
      {"printer width", TqxRichEditWidth::rewPrinterSize, true},
  };
  for (const Case& c : cases) {
    TqxDBRichEdit* e = richEdit(TqxMeasurementUnits::muInches, c.Width, 1.0);
    RECT shown{};
    bool paper = !c.Paper;
    answerNext(mrNone, u"PageSetupDlg");
    whenIdle({[&] {
      GetWindowRect(dialog()->Handle(), &shown);
      auto* combo = dynamic_cast<TComboBox*>(dialog()->FindComponent(u"PaperCombo"));
      ASSERT_NE(combo, nullptr);
      paper = combo->Enabled();
      key(VK_ESCAPE);
    }});
    EXPECT_FALSE(run(e)) << c.Name;
    EXPECT_EQ(paper, c.Paper) << c.Name;
    EXPECT_EQ(shown.Left, (GetSystemMetrics(SM_CXSCREEN) - shown.Width()) / 2) << c.Name;
    EXPECT_EQ(shown.Top, (GetSystemMetrics(SM_CYSCREEN) - shown.Height()) / 3) << c.Name;
  }
}

}  // namespace
