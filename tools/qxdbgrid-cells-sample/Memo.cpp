// The sample's page of the memo dialog, run modally as a grid's memo cell
// runs it, and pictured while it waits:
//   qxmemo-edit.png      an editable memo of Chinese text with the two user
//                        buttons, OK waiting for the first change, Cancel;
//   qxmemo-changed.png   the same after an input-method commit: OK enabled;
//   qxmemo-viewonly.png  a read-only field: the read-only memo and one OK,
//                        right-aligned beside a user button.
#include <functional>
#include <string>

#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

namespace {

// Runs the dialog's form modally; Step runs once while it waits and closes it.
struct MemoRun : TObject {
  std::function<void(TqxMemoDlg*)> Step;
  void Shown(TqxMemoDlg* Form) {
    ui::HeadlessBackend()->WhenIdle([Form](HWND w) { return Form->HandleAllocated() && w == Form->Handle(); },
                                    [this, Form] { Step(Form); });
  }
};

}  // namespace

bool WriteMemoPictures(const std::string& Folder) {
  TForm* host = TForm::CreateNew<TForm>(Application);
  host->SetClientWidth(200);
  host->SetClientHeight(100);
  host->Show();
  auto* cds = new TClientDataSet(host);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
  cds->FieldDefs()->Add(u"LOCKED", TFieldType::ftWideMemo, 0);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(u"客戶來電詢問交貨日期。\r\n已回覆：下週三送達臺北倉庫。\r\n\t備註：請先電話聯絡倉管。"),
                     Variant(u"此欄位為唯讀，只能檢視。")});
  cds->FieldByName(u"LOCKED")->SetReadOnly(true);
  auto* source = new TDataSource(host);
  source->SetDataSet(cds);

  bool ok = true;
  MemoRun run;
  auto* dialog = new TqxMemoDialog(host);
  dialog->SetDataSource(source);
  dialog->SetDataField(u"NOTE");
  dialog->SetCaption(u"備註");
  dialog->SetUserButton1Caption(u"列印");
  dialog->SetUserButton2Caption(u"清除");
  dialog->OnInitDialog = TqxOnInitMemoDlgEvent(&run, &MemoRun::Shown);
  run.Step = [&](TqxMemoDlg* f) {
    Application->ProcessMessages();
    ok = gridssample::WritePicture(f, Folder + "/qxmemo-edit.png") && ok;
    f->Memo->SetFocus();
    f->Memo->SetSelStart(static_cast<Integer>(f->Memo->Text().size()));
    f->Memo->SetSelText(u"\r\n聯絡人：陳先生");
    Application->ProcessMessages();
    ok = gridssample::WritePicture(f, Folder + "/qxmemo-changed.png") && ok;
    f->SetModalResult(mrCancel);
    f->Memo->SetModified(false);
  };
  dialog->Execute();

  dialog->SetDataField(u"LOCKED");
  dialog->SetUserButton2Caption(String());
  run.Step = [&](TqxMemoDlg* f) {
    Application->ProcessMessages();
    ok = gridssample::WritePicture(f, Folder + "/qxmemo-viewonly.png") && ok;
    f->SetModalResult(mrOk);
  };
  dialog->Execute();
  host->Free();
  return ok;
}
