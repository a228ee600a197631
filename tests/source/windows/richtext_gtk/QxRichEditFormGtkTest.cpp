// The rich edit's editor window on a real X server (Xvfb under ctest):
// - the window over a customer's note in Traditional Chinese, and its
//   page-setup dialog, put up headless and under GTK, what the server shows
//   held against the headless pictures;
// - the window opened by F2 from a bound rich edit and worked as a person
//   would, with the server's keys and pointer: Chinese committed by the
//   input method, bold from the format bar, red from the owner-drawn colour
//   menu, the find dialog as a real window over it, the preview, a print
//   to a PDF file, and Ctrl+S taking the text back into the field.
// With FERROWICK_SHOT_DIR set the pictures are saved there
// (richedit-editor-window-*.png, richedit-page-setup-dialog-*.png,
// richedit-colour-menu-gtk.png, richedit-editor-find-gtk.png,
// richedit-editor-preview-gtk.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "QxRichTextGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/richtext/qxrich.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/XPointer.h"

namespace {

const char16_t kNote[] =
    u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset136 PMingLiU;}}"
    u"\\pard\\f0\\fs20 \\u23458?\\u25142?\\u36039?\\u26009?\\u65306?\\u33274?\\u21271?\\u24066?"
    u"\\u20013?\\u27491?\\u21312?\\u37325?\\u24950?\\u21335?\\u36335?\\u19968?\\u27573?\\u12290?\\par"
    u"\\pard\\qc\\b \\u35330?\\u21934?\\u24050?\\u23492?\\u20986?\\b0\\par"
    u"\\pard\\fi-360\\li720 \\u20633?\\u35387?\\u65306?\\u35531?\\u22238?\\u35206?\\u30906?\\u35469?\\u12290?\\par}";

class QxRichEditFormGtkTest : public QxRichTextGtkFixture {
 protected:
  // A customer's note (a wide memo holding RTF) in a bound rich edit on a
  // shown form (an open one, so the editor window's rich edit is open too).
  richtest::TOpenRichEdit* makeBound() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetPosition(TPosition::poDesigned);
    form->SetBounds(60, 60, 420, 260);
    form->SetCaption(u"客戶備註");
    notes = new TClientDataSet(form);
    notes->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    notes->CreateDataSet();
    notes->AppendRecord({Variant(String(kNote))});
    auto* source = new TDataSource(form);
    source->SetDataSet(notes);
    auto* e = new richtest::TOpenRichEdit(form);
    e->SetBounds(10, 10, 380, 180);
    static_cast<TControl*>(e)->SetParent(form);
    e->SetDataSource(source);
    e->SetDataField(u"NOTE");
    form->Show();
    return e;
  }

  static TqxRichEditForm* editorWindow() { return static_cast<TqxRichEditForm*>(formOfClass(u"TqxRichEditForm")); }
  bool drawn(TCustomForm* f) {
    return f && gdkWindow(f) && gdk_window_is_viewable(gdkWindow(f)) && !gtk().DrawPending(f->Handle());
  }
  // Moves the server's pointer to the middle of a control and clicks.
  void clickOn(TControl* c) {
    const TPoint at = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
    x.MoveTo(at.X, at.Y);
    x.Click();
  }

  // Execute on the edit with Command run on the editor window once it is up
  // (outside any modal loop's step, so that it may run one of its own), and
  // the window closed when Command is done.
  void executeWith(TqxDBRichEdit* e, const std::function<void(TqxRichEditForm*)>& Command) {
    if (ui::Backend().Headless()) {
      auto isEditor = [](HWND w) {
        TqxRichEditForm* f = editorWindow();
        return f && f->HandleAllocated() && f->Handle() == w;
      };
      ui::HeadlessBackend()->WhenIdle(isEditor, [Command] { Command(editorWindow()); });
      ui::HeadlessBackend()->WhenIdle(isEditor, [] { editorWindow()->SetModalResult(mrCancel); });
      e->Execute();
      return;
    }
    bool done = false;
    gtktest::TTimedSteps steps;
    steps.Until([&] { return drawn(editorWindow()); });
    steps.Then([&] {
      later([&] {
        Command(editorWindow());
        done = true;
      });
    });
    steps.Until([&] { return done; });
    steps.Finally([] {
      if (TqxRichEditForm* w = editorWindow()) w->SetModalResult(mrCancel);
    });
    steps.Start();
    e->Execute();
    EXPECT_TRUE(steps.Done()) << "the editor window came up and the command ran";
  }

  TClientDataSet* notes = nullptr;
  gtktest::XPointer x;
};

TEST_F(QxRichEditFormGtkTest, TheEditorWindowAndItsPageSetupShowOnTheServerAsTheyDrawHeadless) {
  const TModalCase cases[] = {
      {"richedit-editor-window", [this] { return makeBound(); }, [](TqxDBRichEdit* e) { e->Execute(); },
       [](TqxDBRichEdit*) { return static_cast<TCustomForm*>(editorWindow()); },
       [](TqxDBRichEdit*, TCustomForm* f) { f->SetModalResult(mrCancel); }},
      {"richedit-page-setup-dialog",
       [this] { return makeBound(); },
       [this](TqxDBRichEdit* e) { executeWith(e, [](TqxRichEditForm* w) { w->PageSetup1->Click(); }); },
       [](TqxDBRichEdit*) { return formOfClass(u"TPageSetupForm"); },
       [](TqxDBRichEdit*, TCustomForm* f) { f->SetModalResult(mrCancel); },
       {},
       u"PageSetupDlg"},
  };
  for (const TModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectAlike(compareModal(c), 300);
  }
}

TEST_F(QxRichEditFormGtkTest, AnEditorOpenedByF2TakesChineseBoldAColourFindsPreviewsPrintsAndSavesBack) {
  ASSERT_TRUE(x.Open());
  testsupport::TempFolder folder("ferrowick-editor-gtk");
  const std::string pdf = folder.File("note.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + pdf));
  Printer()->SetPrinterIndex(-1);
  TqxDBRichEdit* e = makeBound();
  showAndWait(static_cast<TCustomForm*>(e->Owner()));
  e->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return e->Focused(); }));

  TqxRichEditForm* w = nullptr;
  TCustomForm* find = nullptr;
  TCustomForm* preview = nullptr;
  TCustomForm* print = nullptr;
  Integer findDark = 0, previewDark = 0;
  const TColor red = static_cast<TColor>(0x0000FF);
  Integer redIndex = -1;
  bool foundBold = false, foundRed = false;
  std::string stage = "waiting for the editor window";  // the last step begun
  gtktest::TTimedSteps steps(20, 60000);
  steps.Until([&] { return drawn(w = editorWindow()); });
  // Chinese from the input method at the end of the text.
  steps.Then([&] {
    stage = "typing through the input method";
    w->RichEdit1->SetSelStart(w->RichEdit1->GetTextLen());
    GtkIMContext* im = gtk().ImContext(w->Handle());
    g_signal_emit_by_name(im, "preedit-start");
    g_signal_emit_by_name(im, "commit", "新竹市");
    g_signal_emit_by_name(im, "preedit-end");
  });
  steps.Until([&] { return w->RichEdit1->Text().find(u"新竹市") != String::npos; });
  // Bold from the format bar.
  steps.Then([&] {
    stage = "bold from the format bar";
    // The caret stands after the committed text.
    w->RichEdit1->SetSelStart(w->RichEdit1->SelStart() - 3);
    w->RichEdit1->SetSelLength(3);
    clickOn(w->BoldButton);
  });
  steps.Until(
      [&] { return w->BoldButton->Down() && w->RichEdit1->SelAttributes()->Style().Contains(TFontStyle::fsBold); });
  // Red from the colour menu, chosen with the keys.
  steps.Then([&] {
    stage = "opening the colour menu";
    clickOn(w->ColorButton);
  });
  steps.Until([&] { return MenuLoopActive(); });
  steps.Then([&] {
    stage = "choosing red";
    const TRect r = w->BoundsRect();
    saveScreenArea(TRect{r.Left, r.Top, r.Left + 520, r.Top + 460}, "richedit-colour-menu-gtk");
    for (Integer i = 0; i < w->PopupMenu1->Items()->Count(); ++i)
      if (w->PopupMenu1->Items()->Items(i)->Tag() == 0x0000FF) redIndex = i;
    for (Integer i = 0; i <= redIndex; ++i) x.Key(GDK_KEY_Down);
    x.Key(GDK_KEY_Return);
  });
  steps.Until([&] { return !MenuLoopActive() && w->RichEdit1->SelAttributes()->Color() == red; });
  // The find dialog, a window over the editor's, finds what the input
  // method types into it.
  steps.Then([&] {
    stage = "opening the find dialog";
    // No selection: the dialog opens with the last search text, none.
    w->RichEdit1->SetSelStart(0);
    clickOn(w->FindButton);
  });
  steps.Until([&] {
    TFindDialog* dialog = richtest::Opened(w->RichEdit1)->FindDialog1;
    find = dialog ? dialog->Form() : nullptr;
    return find && find->Visible() && drawn(find);
  });
  steps.Then([&] {
    stage = "typing into the find dialog";
    findDark = darkPixelsShown(find, "richedit-editor-find-dialog-gtk");
    const TRect r = w->BoundsRect();
    saveScreenArea(TRect{r.Left, r.Top, r.Right, r.Bottom}, "richedit-editor-find-gtk");
    GtkIMContext* im = gtk().ImContext(find->Handle());
    g_signal_emit_by_name(im, "commit", "新竹");
  });
  steps.Until([&] { return static_cast<TEdit*>(find->FindComponent(u"FindEdit"))->Text() == u"新竹"; });
  steps.Then([&] {
    stage = "Find Next";
    x.Key(GDK_KEY_Return);
  });
  steps.Until([&] { return w->RichEdit1->GetSelText() == u"新竹"; });
  // The match found is the typed text, bold and red.
  steps.Then([&] {
    foundBold = w->RichEdit1->SelAttributes()->Style().Contains(TFontStyle::fsBold);
    foundRed = w->RichEdit1->SelAttributes()->Color() == red;
  });
  steps.Then([&] {
    stage = "closing the find dialog";
    richtest::Opened(w->RichEdit1)->FindDialog1->CloseDialog();
  });
  // The preview, shown from the toolbar.
  steps.Then([&] {
    stage = "opening the preview";
    clickOn(w->PrintPreviewButton);
  });
  steps.Until([&] { return drawn(preview = formOfClass(u"TqxRtfPreviewForm")); });
  steps.Then([&] {
    stage = "closing the preview";
    previewDark = darkPixelsShown(preview, "richedit-editor-preview-gtk");
    preview->Close();
  });
  steps.Until([&] { return !formOfClass(u"TqxRtfPreviewForm"); });
  // A print to the PDF file, through the print dialog.
  steps.Then([&] {
    stage = "printing";
    clickOn(w->PrintButton);
  });
  steps.Until([&] { return drawn(print = formOfClass(u"TPrintDialogForm")); });
  steps.Then([&] {
    stage = "OK in the print dialog";
    print->SetModalResult(mrOk);
  });
  steps.Until([&] {
    std::error_code ec;
    return !formOfClass(u"TPrintDialogForm") && std::filesystem::file_size(pdf, ec) > 0 && !ec;
  });
  // Ctrl+S: save and exit.
  steps.Then([&] {
    stage = "Ctrl+S";
    x.Key(GDK_KEY_s, true);
  });
  steps.Finally([&] {
    // OK closes without the question that a changed text would ask.
    if (TqxRichEditForm* up = editorWindow()) up->SetModalResult(mrOk);
  });
  steps.Start();
  x.Key(GDK_KEY_F2);
  ASSERT_TRUE(pumpUntil([&] { return steps.Over() && !editorWindow(); }, 6000));
  EXPECT_TRUE(steps.Done()) << "every step ran in time; the last begun: " << stage;
  EXPECT_GE(redIndex, 0) << "the colour menu holds red";
  EXPECT_TRUE(foundBold) << "the typed text is bold";
  EXPECT_TRUE(foundRed) << "the typed text is red";
  EXPECT_GT(findDark, 100) << "the find dialog drawn on the server";
  EXPECT_GT(previewDark, 200) << "the preview's page drawn on the server";

  // The text came back into the control and the field, bold and red.
  EXPECT_NE(e->Text().find(u"新竹市"), String::npos);
  ASSERT_EQ(notes->State(), TDataSetState::dsEdit) << "the copy back put the record in edit mode";
  notes->Post();
  const std::string rtf = StringToUtf8(notes->FieldByName(u"NOTE")->AsString());
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;

  // The printed page holds the new text.
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("pdftotext -enc UTF-8 '" + pdf + "' -").c_str(), "r"), pclose);
  ASSERT_TRUE(p);
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p.get())) > 0;) text.append(buf, n);
  EXPECT_NE(text.find("新竹市"), std::string::npos) << text;
  EXPECT_NE(text.find("客戶資料"), std::string::npos) << text;
}

}  // namespace
