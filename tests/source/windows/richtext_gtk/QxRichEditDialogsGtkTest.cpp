// The rich edit's dialogs on a real X server (Xvfb under ctest), each over
// a rich edit holding Traditional Chinese text: the paragraph, tab and font
// dialogs inside their modal loops, the find and replace dialogs as the
// modeless windows they are. Each is put up once headless and once under
// GTK, and what the X server shows of it is held against the headless
// picture. With FERROWICK_SHOT_DIR set the pictures are saved there
// (richedit-*-dialog-headless.png and -gtk.png), and the find dialog over
// its rich edit as the screen shows them (richedit-find-over-text-gtk.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "QxRichTextGtkFixture.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"

namespace {

class QxRichEditDialogsGtkTest : public QxRichTextGtkFixture {};

// A shown form with a rich edit of Chinese text, its first word selected
// (an open one, its find dialogs in reach).
TqxDBRichEdit* MakeEdit() {
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetPosition(TPosition::poDesigned);
  form->SetBounds(40, 40, 520, 300);
  form->SetCaption(u"客戶備註");
  auto* e = new richtest::TOpenRichEdit(form);
  e->SetBounds(8, 8, 490, 250);
  static_cast<TControl*>(e)->SetParent(form);
  e->Lines()->SetText(
      u"客戶資料：臺北市中正區重慶南路一段，聯絡人陳先生。\r\n"
      u"訂單已於本週寄出，請於收到後回覆確認。\r\n"
      u"備註：客戶希望下次以掛號郵件寄送發票。");
  form->Show();
  e->SetSelStart(0);
  e->SetSelLength(2);
  return e;
}

void Cancel(TqxDBRichEdit*, TCustomForm* f) { f->SetModalResult(mrCancel); }

TCustomForm* UpOrNull(TFindDialog* d) {
  TForm* f = d ? d->Form() : nullptr;
  return f && f->Visible() ? f : nullptr;
}

TEST_F(QxRichEditDialogsGtkTest, EachDialogShowsOnTheServerAsItDrawsHeadless) {
  const TModalCase cases[] = {
      {"richedit-paragraph-dialog", MakeEdit, [](TqxDBRichEdit* e) { e->ExecuteParagraphDialog(); },
       [](TqxDBRichEdit*) { return formOfClass(u"TqxRichParagraphDialog"); }, Cancel},
      {"richedit-tab-dialog", MakeEdit,
       [](TqxDBRichEdit* e) {
         const Integer tabs[] = {720, 1440, 2880};
         e->SetParaFormat({TqxRichEditParaOption::rpoTabs}, u"", false, 0, 0, 0, 3, tabs);
         e->ExecuteTabDialog();
       },
       [](TqxDBRichEdit*) { return formOfClass(u"TqxRichTabDialog"); }, Cancel},
      {"richedit-font-dialog",
       MakeEdit,
       [](TqxDBRichEdit* e) { e->ExecuteFontDialog(); },
       [](TqxDBRichEdit*) { return formOfClass(u"TFontForm"); },
       Cancel,
       {},
       u"FontDialog"},
      {"richedit-find-dialog", MakeEdit, [](TqxDBRichEdit* e) { e->ExecuteFindDialog(); },
       [](TqxDBRichEdit* e) { return UpOrNull(richtest::Opened(e)->FindDialog1); },
       [](TqxDBRichEdit* e, TCustomForm*) { richtest::Opened(e)->FindDialog1->CloseDialog(); },
       [this](TqxDBRichEdit* e, TCustomForm* d) {
         const TRect a = static_cast<TCustomForm*>(e->Owner())->BoundsRect(), b = d->BoundsRect();
         saveScreenArea(TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                              std::max(a.Bottom, b.Bottom)},
                        "richedit-find-over-text-gtk");
       }},
      {"richedit-replace-dialog", MakeEdit, [](TqxDBRichEdit* e) { e->ExecuteReplaceDialog(); },
       [](TqxDBRichEdit* e) { return UpOrNull(richtest::Opened(e)->ReplaceDialog1); },
       [](TqxDBRichEdit* e, TCustomForm*) { richtest::Opened(e)->ReplaceDialog1->CloseDialog(); }},
  };
  for (const TModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectAlike(compareModal(c), 100);
  }
}

}  // namespace
