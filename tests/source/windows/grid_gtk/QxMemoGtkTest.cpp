// The grid's memo dialog under the GTK back end on a real X server: F2 on a
// memo cell opens the modal memo form, an input method's Chinese commit
// lands in its memo, and OK writes the text to the field. The steps inside
// the modal loop run from a toolkit timer, since that loop waits for the
// X server's events. With FERROWICK_SHOT_DIR set, the grid and the dialog
// are saved as the server shows them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "QxGridGtkFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

class QxMemoGtkTest : public QxGridGtkFixture {};

// The memo form of the grid's popup, handed over when it is shown, and the
// steps run on it one per timer tick while the modal loop waits; a step
// answers false to be tried again on the next tick.
struct MemoSteps : TObject {
  TqxMemoDlg* Form = nullptr;
  std::vector<std::function<bool(TqxMemoDlg*)>> Steps;
  std::size_t Next = 0;
  int Ticks = 0;
  guint Timer = 0;
  // The timer goes with the steps: a tick after the test would find them gone.
  ~MemoSteps() override {
    if (Timer) g_source_remove(Timer);
  }
  void Open(TqxDBGrid*, TqxMemoDialog* d) { d->OnInitDialog = TqxOnInitMemoDlgEvent(this, &MemoSteps::Init); }
  void Init(TqxMemoDlg* f) {
    Form = f;
    if (!Timer) Timer = g_timeout_add(50, &MemoSteps::Tick, this);
  }
  static gboolean Tick(gpointer self) {
    auto* s = static_cast<MemoSteps*>(self);
    if (s->Next >= s->Steps.size()) return s->Stop();
    if (++s->Ticks > 200) {
      // Given up: the form closes unchanged so that the test fails and ends.
      s->Form->Memo->SetModified(false);
      s->Form->SetModalResult(mrCancel);
      return s->Stop();
    }
    if (s->Steps[s->Next](s->Form)) ++s->Next;
    return G_SOURCE_CONTINUE;
  }
  gboolean Stop() {
    Timer = 0;
    return G_SOURCE_REMOVE;
  }
};

TEST_F(QxMemoGtkTest, F2OnAMemoCellOpensTheDialogWhoseChineseCommitOkWritesToTheField) {
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 520, 260);
  form->SetCaption(u"客戶備註");
  auto* cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(u"C1001"), Variant(u"客戶來電詢問交貨日期。")});
  cds->AppendRecord({Variant(u"C1002"), Variant(u"已付款")});
  cds->First();
  cds->FieldByName(u"CORP_ID")->SetDisplayLabel(u"客戶編號");
  cds->FieldByName(u"NOTE")->SetDisplayLabel(u"備註");
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* grid = new TqxDBGrid(form);
  grid->SetParent(form);
  grid->SetBounds(8, 8, 500, 240);
  grid->SetDataSource(source);
  MemoSteps steps;
  grid->OnMemoOpen = TqxMemoOpenEvent(&steps, &MemoSteps::Open);
  showAndWait(form);
  grid->SetFocus();
  grid->SetActiveField(u"NOTE");
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused() && grid->SelectedField() == cds->FieldByName(u"NOTE"); }));
  saveShot(form, "qxmemo-grid-gtk");

  const String typed = u"已聯絡客戶，週三送達";
  steps.Steps = {
      // Shown, mapped and focused on its memo: the input method commits.
      [&](TqxMemoDlg* f) {
        if (!f->Visible() || !f->Memo->Focused()) {
          if (f->Visible()) f->Memo->SetFocus();
          return false;
        }
        GtkIMContext* im = gtk().ImContext(f->Handle());
        if (!im) return false;
        g_signal_emit_by_name(im, "preedit-start");
        g_signal_emit_by_name(im, "commit", "已聯絡客戶，週三送達");
        g_signal_emit_by_name(im, "preedit-end");
        return true;
      },
      // The text is in and OK enabled: picture, then OK pressed.
      [&](TqxMemoDlg* f) {
        if (f->Memo->Text().find(typed) == String::npos || !f->OKBtn->Enabled()) return false;
        saveShot(f, "qxmemo-dialog-gtk");
        const TPoint ok = f->OKBtn->ClientToScreen({f->OKBtn->Width() / 2, f->OKBtn->Height() / 2});
        putButton(f, ok, true);
        putButton(f, ok, false);
        return true;
      }};
  putKey(form, GDK_KEY_F2, true);
  putKey(form, GDK_KEY_F2, false);
  EXPECT_TRUE(pumpUntil([&] { return cds->FieldByName(u"NOTE")->AsString().find(typed) != String::npos; }))
      << StringToUtf8(cds->FieldByName(u"NOTE")->AsString());
  EXPECT_EQ(steps.Next, steps.Steps.size()) << "the steps inside the dialog";
  EXPECT_NE(cds->FieldByName(u"NOTE")->AsString().find(u"客戶來電詢問交貨日期。"), String::npos);
}

}  // namespace
