// The font dialog: its face list for each device with and without
// WYSIWYG, the font read in and written back (Cancel changing nothing),
// the window driven by hand (typing a face, a size that is not a number,
// sizes out of the limits, a face that does not exist), the effects, the
// sample in Chinese, scripted answers and the texts in both languages.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "MenuTestSupport.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

namespace {

// The fixture replaces the printer's face list and restores it afterwards.
class FontDialogTest : public FormFixture {
 public:
  TFontDialog* dialog = nullptr;
  std::vector<String> savedPrinterFonts;

  void SetUp() override {
    FormFixture::SetUp();
    RegisterUiClasses();
    dialog = new TFontDialog(form);
    TStrings* pf = Printer()->Fonts();
    // The names are copied now so TearDown can clear the list and add them back.
    for (Integer i = 0; i < pf->Count(); ++i) savedPrinterFonts.push_back(pf->Strings(i));
  }
  void TearDown() override {
    TStrings* pf = Printer()->Fonts();
    pf->Clear();
    for (const String& f : savedPrinterFonts) pf->Add(f);
    SelectPlatformLanguage(TPlatformLanguage::English);
    FormFixture::TearDown();
  }
  // The printer is left with exactly the given faces, so each device case has a known list.
  void setPrinterFonts(std::initializer_list<const char16_t*> faces) {
    TStrings* pf = Printer()->Fonts();
    pf->Clear();
    for (const char16_t* f : faces) pf->Add(f);
  }
  // The dialog on screen (the active form of its modal loop).
  static TForm* shown() { return Screen->ActiveForm(); }
  template <class T>
  static T* part(const char16_t* name) {
    auto* c = shown() ? dynamic_cast<T*>(shown()->FindComponent(name)) : nullptr;
    EXPECT_NE(c, nullptr) << StringToUtf8(name);
    return c;
  }
  // The names are copied into a vector so EXPECT_EQ can compare whole lists.
  static std::vector<String> items(TStrings* s) {
    std::vector<String> out;
    for (Integer i = 0; i < s->Count(); ++i) out.push_back(s->Strings(i));
    return out;
  }
  // Shows the dialog for the user (the steps), whatever the headless default.
  bool runByHand(std::vector<std::function<void()>> steps) {
    // Queuing mrNone makes Execute show the window instead of taking the headless default, which
    // is OK without showing it. The steps run in turn when the loop goes idle. The result is true
    // for OK and false for Cancel.
    answerNext(mrNone, u"FontDialog");
    whenIdle(std::move(steps));
    return dialog->Execute();
  }
  // Clicks a row of a list as the user does.
  void clickRow(TListBox* list, Integer index) {
    // The click lands 5 pixels in from the row's left, at its vertical middle. A row from 40 to 56
    // is clicked at y 48.
    const TRect row = list->ItemRect(index);
    clickAt(list, TPoint{row.Left + 5, (row.Top + row.Bottom) / 2});
  }
  // Input inside a step is taken by the modal loop after the step: what
  // it did is seen in the next step.
  void replaceText(TEdit* e, const String& text) {
    // Home followed by Shift+End selects the whole text, so typing replaces it. An empty text
    // needs Delete, since typing nothing would leave the old text in place.
    click(e);
    key(VK_HOME);
    key(VK_END, {ssShift});
    if (text.empty()) key(VK_DELETE);
    else type(text);
  }
  void shoot(const std::string& name) {
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(shown(), Utf8ToString(std::string(dir) + "/" + name + ".png")));
    }
  }
};

TEST_F(FontDialogTest, FacesComeFromTheDeviceAndWysiwygKeepsThoseOnBoth) {
  setPrinterFonts({u"Arial", u"Plotter Gothic"});
  std::vector<String> screen = items(Screen->Fonts());
  // These pin the setup: Arial is on both devices, and Plotter Gothic is on the printer only.
  ASSERT_TRUE(std::find(screen.begin(), screen.end(), u"Arial") != screen.end());
  ASSERT_TRUE(std::find(screen.begin(), screen.end(), u"Plotter Gothic") == screen.end());
  // The union in the order of a sorted string list (the ANSI code page's).
  TStringList sorted;
  sorted.SetSorted(true);
  for (const String& f : screen) sorted.Add(f);
  sorted.Add(u"Plotter Gothic");
  const std::vector<String> both = items(&sorted);
  struct TCase {
    TFontDialogDevice device;
    bool wysiwyg;
    std::vector<String> faces;
  };
  // With WYSIWYG, only the faces on both screen and printer remain, so every device gives just
  // Arial.
  const TCase cases[] = {
      {fdScreen, false, screen},
      {fdPrinter, false, {u"Arial", u"Plotter Gothic"}},
      {fdBoth, false, both},
      {fdScreen, true, {u"Arial"}},
      {fdPrinter, true, {u"Arial"}},
      {fdBoth, true, {u"Arial"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.device)) + (c.wysiwyg ? " wysiwyg" : ""));
    dialog->SetDevice(c.device);
    dialog->SetOptions(c.wysiwyg ? TFontDialogOptions{fdEffects, fdWysiwyg} : TFontDialogOptions{fdEffects});
    // FaceNames is checked without the window, then the window's face list must match it.
    EXPECT_EQ(dialog->FaceNames(), c.faces);
    std::vector<String> listed;
    runByHand({[&] {
      listed = items(part<TListBox>(u"FaceList")->Items());
      click(part<TButton>(u"CancelButton"));
    }});
    EXPECT_EQ(listed, c.faces);
  }
}

TEST_F(FontDialogTest, TheFontGoesInAndComesBackOut) {
  TFont* f = dialog->Font();
  f->SetName(u"Courier New");
  f->SetSize(11);
  f->SetStyle(TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline});
  f->SetColor(clNavy);
  f->SetCharset(ANSI_CHARSET);
  f->SetPitch(TFontPitch::fpFixed);
  String face, size, style;
  bool underline = false, strike = true;
  // These start values cannot come from the window, so the checks prove each control was read.
  Integer color = -1;
  runByHand({[&] {
    face = part<TEdit>(u"FaceEdit")->Text();
    size = part<TEdit>(u"SizeEdit")->Text();
    style = part<TEdit>(u"StyleEdit")->Text();
    underline = part<TCheckBox>(u"UnderlineCheck")->Checked();
    strike = part<TCheckBox>(u"StrikeOutCheck")->Checked();
    color = part<TComboBox>(u"ColorCombo")->ItemIndex();
    click(part<TButton>(u"OKButton"));
  }});
  EXPECT_EQ(face, u"Courier New");
  EXPECT_EQ(size, u"11");
  // Underline is a check box among the effects, so the style edit shows only "Italic".
  EXPECT_EQ(style, u"Italic");
  EXPECT_TRUE(underline);
  EXPECT_FALSE(strike);
  // The combo lists sixteen colours, and index 4 is navy.
  EXPECT_EQ(color, 4) << "navy, the fifth of the sixteen";
  // OK with nothing changed gives the font back as it came, charset and
  // pitch included.
  EXPECT_EQ(f->Name(), u"Courier New");
  EXPECT_EQ(f->Size(), 11);
  EXPECT_EQ(f->Style(), (TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline}));
  EXPECT_EQ(f->Color(), clNavy);
  EXPECT_EQ(f->Charset(), ANSI_CHARSET);
  EXPECT_EQ(f->Pitch(), TFontPitch::fpFixed);
}

TEST_F(FontDialogTest, ChoicesMadeInTheWindowAreWrittenBack) {
  dialog->Font()->SetName(u"Arial");
  dialog->Font()->SetSize(10);
  dialog->Font()->SetPitch(TFontPitch::fpVariable);
  // The first step types a partial face. Its effect is only visible in the second step, where the
  // list has moved to the full name.
  runByHand({[&] { replaceText(part<TEdit>(u"FaceEdit"), u"新細"); },
             [&] {
               auto* list = part<TListBox>(u"FaceList");
               EXPECT_EQ(list->ItemIndex(), list->Items()->IndexOf(u"新細明體")) << "the list follows what is typed";
               // A click on a row: the edit takes its whole name.
               const Integer at = list->ItemIndex();
               // Clicking the row above and then back makes the edit take the row's whole name in
               // place of the typed prefix.
               clickRow(list, at - 1);
               clickRow(list, at);
               // Row 3 gives Bold plus Italic, as the written-back style shows.
               clickRow(part<TListBox>(u"StyleList"), 3);
               replaceText(part<TEdit>(u"SizeEdit"), u"16");
               click(part<TCheckBox>(u"StrikeOutCheck"));
               // Index 9 of the combo is red.
               part<TComboBox>(u"ColorCombo")->SetItemIndex(9);
             },
             [&] {
               EXPECT_EQ(part<TEdit>(u"FaceEdit")->Text(), u"新細明體");
               // Enter acts as OK.
               key(VK_RETURN);
             }});
  TFont* f = dialog->Font();
  EXPECT_EQ(f->Name(), u"新細明體");
  EXPECT_EQ(f->Size(), 16);
  EXPECT_EQ(f->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsStrikeOut}));
  EXPECT_EQ(f->Color(), clRed);
  EXPECT_EQ(f->Charset(), CHINESEBIG5_CHARSET) << "a Chinese face brings its character set";
  // The fpVariable set before opening is not kept: the written-back font comes out with fpDefault.
  EXPECT_EQ(f->Pitch(), TFontPitch::fpDefault);
  EXPECT_EQ(dialogLog().back().Value, u"Name=新細明體;Size=16;Style=BIS;Color=clRed");
}

TEST_F(FontDialogTest, CancelChangesNothing) {
  dialog->Font()->SetName(u"Tahoma");
  dialog->Font()->SetSize(9);
  // Escape cancels, so Execute returns false. None of the typed face, size or underline reaches
  // the font.
  EXPECT_FALSE(runByHand({[&] {
                           replaceText(part<TEdit>(u"FaceEdit"), u"Arial");
                           replaceText(part<TEdit>(u"SizeEdit"), u"30");
                           click(part<TCheckBox>(u"UnderlineCheck"));
                         },
                         [&] { key(VK_ESCAPE); }}));
  EXPECT_EQ(dialog->Font()->Name(), u"Tahoma");
  EXPECT_EQ(dialog->Font()->Size(), 9);
  EXPECT_TRUE(dialog->Font()->Style().Empty());
  EXPECT_EQ(dialogLog().back().Result, mrCancel);
}

TEST_F(FontDialogTest, RefusedSizesAndFacesKeepTheDialogUpWithTheStandardBox) {
  struct TCase {
    const char* what;
    TFontDialogOptions options;
    const char16_t* face;
    const char16_t* size;
    String message;
    const char16_t* focused;
  };
  const TCase cases[] = {
      {"a size that is no number", {}, u"Arial", u"abc", u"'abc' is not a valid integer value.", u"SizeEdit"},
      {"a size with a fraction", {}, u"Arial", u"10.5", u"'10.5' is not a valid integer value.", u"SizeEdit"},
      {"an empty size", {}, u"Arial", u"", u"'' is not a valid integer value.", u"SizeEdit"},
      {"a size of nought", {}, u"Arial", u"0", u"Size must be between 1 and 1638 points.", u"SizeEdit"},
      {"a size above the limit", {fdLimitSize}, u"Arial", u"30", u"Size must be between 8 and 24 points.",
       u"SizeEdit"},
      {"a size below the limit", {fdLimitSize}, u"Arial", u"7", u"Size must be between 8 and 24 points.",
       u"SizeEdit"},
      {"a face that does not exist", {fdForceFontExist}, u"No Such Face", u"12",
       u"There is no font with that name.\nChoose a font from the list of fonts.", u"FaceEdit"},
  };
  // The limits take effect only with fdLimitSize. Without it, the allowed range is 1 to 1638
  // points, as the nought case's message shows.
  dialog->SetMinFontSize(8);
  dialog->SetMaxFontSize(24);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialog->SetOptions(c.options);
    dialog->Font()->SetName(u"Tahoma");
    dialog->Font()->SetSize(9);
    String box, focused, sizeAfter;
    bool stillUp = false;
    runByHand({[&] {
                 replaceText(part<TEdit>(u"FaceEdit"), c.face);
                 replaceText(part<TEdit>(u"SizeEdit"), c.size);
                 click(part<TButton>(u"OKButton"));
               },
               [&] {
                 // The message box is itself logged, so its text is read from the last record.
                 // Focus must move to the edit that caused the refusal.
                 box = dialogLog().empty() ? String() : dialogLog().back().Text;
                 stillUp = shown() && shown()->FindComponent(u"SizeEdit");
                 if (shown() && shown()->ActiveControl()) focused = shown()->ActiveControl()->Name();
                 sizeAfter = part<TEdit>(u"SizeEdit")->Text();
               },
               [&] { click(part<TButton>(u"CancelButton")); }});
    EXPECT_EQ(box, c.message);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(sizeAfter, c.size) << "the text typed stays to be mended";
    EXPECT_EQ(dialog->Font()->Size(), 9);
  }
}

TEST_F(FontDialogTest, LimitedSizesListOnlyThoseWithin) {
  dialog->SetOptions(TFontDialogOptions{fdLimitSize});
  dialog->SetMinFontSize(10);
  dialog->SetMaxFontSize(20);
  std::vector<String> sizes;
  runByHand({[&] {
    sizes = items(part<TListBox>(u"SizeList")->Items());
    click(part<TButton>(u"CancelButton"));
  }});
  // Only the standard sizes from 10 to 20 inclusive are listed. Sizes 13, 15, 17 and 19 are not
  // among them.
  EXPECT_EQ(sizes, (std::vector<String>{u"10", u"11", u"12", u"14", u"16", u"18", u"20"}));
}

TEST_F(FontDialogTest, WithoutEffectsTheFontKeepsItsUnderlineAndColour) {
  dialog->SetOptions(TFontDialogOptions{});
  dialog->Font()->SetStyle(TFontStyles{TFontStyle::fsUnderline});
  dialog->Font()->SetColor(clTeal);
  bool effectsShown = true;
  runByHand({[&] {
    // Without fdEffects, the effects group is hidden.
    effectsShown = part<TGroupBox>(u"EffectsGroup")->Visible();
    // Row 2 is Bold. The font's underline survives because no check box was shown to clear it.
    part<TListBox>(u"StyleList")->SetItemIndex(2);
    part<TButton>(u"OKButton")->Click();
  }});
  EXPECT_FALSE(effectsShown);
  EXPECT_EQ(dialog->Font()->Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline}));
  EXPECT_EQ(dialog->Font()->Color(), clTeal);
}

TEST_F(FontDialogTest, TheSampleShowsTheChoiceChineseIncluded) {
  struct TCase {
    const char16_t* face;
    TPlatformLanguage language;
    const char16_t* sample;
  };
  const TCase cases[] = {
      {u"Arial", TPlatformLanguage::English, u"AaBbYyZz"},
      {u"新細明體", TPlatformLanguage::English, u"AaBbYyZz 中文"},
      {u"Arial", TPlatformLanguage::TraditionalChinese, u"AaBbYyZz 中文"},
  };
  for (const TCase& c : cases) {
    SelectPlatformLanguage(c.language);
    dialog->Font()->SetName(c.face);
    dialog->Font()->SetSize(14);
    dialog->Font()->SetColor(clBlack);
    String sample, sampleFace;
    Integer sampleSize = 0;
    runByHand({[&] {
      auto* p = part<TPanel>(u"SamplePanel");
      // Running the handler here lets the sample panel take the new colour within this step.
      part<TComboBox>(u"ColorCombo")->SetItemIndex(12);  // blue
      part<TComboBox>(u"ColorCombo")->OnChange(part<TComboBox>(u"ColorCombo"));
      sample = p->Caption();
      sampleFace = p->Font()->Name();
      sampleSize = p->Font()->Size();
      EXPECT_EQ(p->Font()->Color(), clBlue);
      // The file name combines the language and the face, for example
      // "font-dialog-headless-zh-latin".
      shoot(std::string("font-dialog-headless-") +
            (c.language == TPlatformLanguage::English ? "en-" : "zh-") +
            (c.face[0] == u'A' ? "latin" : "chinese"));
      click(part<TButton>(u"CancelButton"));
    }});
    // The Chinese words are added to the sample when the face is Chinese or the language is
    // Chinese.
    EXPECT_EQ(sample, c.sample);
    EXPECT_EQ(sampleFace, c.face);
    EXPECT_EQ(sampleSize, 14);
  }
}

TEST_F(FontDialogTest, ScriptedAnswersAndTheHeadlessDefaultAreLogged) {
  dialog->Font()->SetName(u"Tahoma");
  dialog->Font()->SetSize(9);
  struct TCase {
    const char* what;
    bool script;
    Integer result;
    const char16_t* value;
    bool ok;
    String logged;
  };
  // The cases run in order on the same font. Case three sets only the name, so size 14 and style
  // BU carry over from case two. Case four's log shows Size=20, yet the font keeps 14.
  const TCase cases[] = {
      {"unscripted: OK as it stands", false, 0, u"", true, u"Name=Tahoma;Size=9;Style=;Color=clWindowText"},
      {"a whole font", true, mrOk, u"Name=Arial;Size=14;Style=BU;Color=clRed", true,
       u"Name=Arial;Size=14;Style=BU;Color=clRed"},
      {"values left out keep the font's", true, mrOk, u"Name=Courier New", true,
       u"Name=Courier New;Size=14;Style=BU;Color=clRed"},
      {"cancelled: the log says what the window showed", true, mrCancel, u"Size=20", false,
       u"Name=Courier New;Size=20;Style=BU;Color=clRed"},
      {"a size the dialog refuses cancels", true, mrOk, u"Name=Arial;Size=big", false,
       u"Name=Arial;Size=big;Style=BU;Color=clRed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.script) answerNext(c.result, u"FontDialog", c.value);
    // A refused size makes Execute return false even though the script answered mrOk.
    EXPECT_EQ(dialog->Execute(), c.ok);
    const ui::TDialogRecord& rec = dialogLog().back();
    EXPECT_EQ(rec.Kind, u"FontDialog");
    EXPECT_EQ(rec.Scripted, c.script);
    // The logged result follows the outcome, not the scripted answer.
    EXPECT_EQ(rec.Result, c.ok ? mrOk : mrCancel);
    EXPECT_EQ(rec.Value, c.logged);
  }
  // The font ends as case three left it. Cancelled and refused rounds did not change it.
  EXPECT_EQ(dialog->Font()->Name(), u"Courier New");
  EXPECT_EQ(dialog->Font()->Size(), 14);
}

TEST_F(FontDialogTest, TextsFollowTheProgramsLanguage) {
  struct TCase {
    TPlatformLanguage language;
    const char16_t *caption, *faceLabel, *bold, *strike, *firstColour;
  };
  const TCase cases[] = {
      {TPlatformLanguage::English, u"Font", u"&Font:", u"Bold", u"Stri&keout", u"Black"},
      {TPlatformLanguage::TraditionalChinese, u"字型", u"字型(&F)：", u"粗體", u"刪除線(&K)", u"黑色"},
  };
  for (const TCase& c : cases) {
    SelectPlatformLanguage(c.language);
    runByHand({[&] {
      EXPECT_EQ(shown()->Caption(), c.caption);
      EXPECT_EQ(part<TLabel>(u"FaceLabel")->Caption(), c.faceLabel);
      EXPECT_EQ(part<TListBox>(u"StyleList")->Items()->Strings(2), c.bold);
      EXPECT_EQ(part<TCheckBox>(u"StrikeOutCheck")->Caption(), c.strike);
      EXPECT_EQ(part<TComboBox>(u"ColorCombo")->Items()->Strings(0), c.firstColour);
      // The colour combo always holds sixteen names, in either language.
      EXPECT_EQ(part<TComboBox>(u"ColorCombo")->Items()->Count(), 16);
      click(part<TButton>(u"CancelButton"));
    }});
  }
}

}  // namespace
