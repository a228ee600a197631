// A customer note kept as rich text in a Firebird column, as an operator
// sees it: a throw-away database on the local server gets one customer
// whose NOTE (blob sub_type text) holds RTF in Traditional Chinese with
// bold and coloured runs, a bulleted list, a detected web address and a
// picture; a form shows the customer's name in a label and the note in a
// TqxDBRichEdit bound to the column through a provider-fed client data set.
// Writes into the folder given (default "."), <ui> being the back end
// (headless, or gtk under Xvfb):
//   richedit-<ui>.png             the form's client area, the focus on its
//                                 button;
//   richedit-popup-<ui>.png       the picture right-clicked: selected as an
//                                 object, the rich edit's pop-up menu open
//                                 over the form with the object's items;
//   richedit-properties-<ui>.png  the picture's object-properties sheet
//                                 (General page).
// Headless a picture is the layer's drawing of the form with the windows
// over it; under GTK it is what the X server shows in the form's client
// rectangle. The menu and the sheet are modal: a timer takes their picture
// from inside their loops and closes them with Escape.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichOle.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/support/FbTestDatabase.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/ServerPicture.h"
#include "platform/ui/headless/Headless.h"  // the layer's input queue
#include "tools/grids-sample/GridsSample.h"

namespace {

// RTF's ASCII for a text: characters beyond ASCII as \uN? (N signed 16-bit).
std::string Escaped(const String& Text) {
  std::string out;
  for (Char c : Text) {
    if (c < 0x80) {
      if (c == u'\\' || c == u'{' || c == u'}') out += '\\';
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
  return out;
}

// A small emblem (a blue roundel with an orange bar on white) as PNG bytes
// written in hex, for a \pngblip group.
std::string EmblemHex(const std::string& Folder) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(72, 48);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect{0, 0, 72, 48});
  c->Pen()->SetColor(TColor(0x804000));
  c->Brush()->SetColor(TColor(0xC07020));
  c->Ellipse(4, 4, 44, 44);
  c->Brush()->SetColor(TColor(0x1080F0));
  c->Pen()->SetColor(TColor(0x1080F0));
  c->Rectangle(30, 18, 68, 30);
  const std::string file = Folder + "/emblem.png";
  if (!SaveBitmapToPng(b.Handle(), Utf8ToString(file))) return {};
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string hex;
  char two[3];
  for (unsigned char ch : bytes) {
    std::snprintf(two, sizeof two, "%02x", ch);
    hex += two;
  }
  return hex;
}

// The note: a bold heading with a red district and a blue, bold "important
// customer"; three bulleted lines; a web address the control detects; the
// emblem at 54 x 36 points.
std::string NoteRtf(const std::string& PictureHex) {
  const std::string bullet = "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                             "\\fi-360\\li720 ";
  return "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fnil\\fcharset136 Noto Sans CJK TC;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}}"
         "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green90\\blue170;}"
         "\\pard\\f0\\fs24 {\\b " +
         Escaped(u"客戶備註") + "}" + Escaped(u"：臺北市") + "{\\cf1 " + Escaped(u"信義區") + "}" +
         Escaped(u"，") + "{\\cf2\\b " + Escaped(u"重要客戶") + "}\\par " + bullet +
         Escaped(u"每月五日對帳，款項以匯款支付") + "\\par " + bullet + Escaped(u"聯絡窗口：王小姐（分機 231）") +
         "\\par " + bullet + "{\\b " + Escaped(u"注意") + "}" + Escaped(u"：春節期間暫停出貨") +
         "\\par\\pard " + Escaped(u"網站 ") + "www.example.com.tw\\par "
         "{\\pict\\pngblip\\picw72\\pich48\\picwgoal1080\\pichgoal720 " +
         PictureHex + "}\\par}";
}

TClientDataSet* Notes(TComponent* Owner, const String& Database) {
  RegisterSqlClasses();
  RegisterClientDataSetClasses();
  auto* connection = new TSQLConnection(Owner);
  connection->SetDriverName(u"Firebird");
  connection->SetLoginPrompt(false);
  fbtest::SetLoginParams(connection->Params(), Database);
  auto* query = new TSQLDataSet(Owner);
  query->SetSQLConnection(connection);
  query->SetCommandText(u"select ID, NAME, NOTE from CUSTOMER order by ID");
  auto* provider = new TDataSetProvider(Owner);
  provider->SetName(u"NotesProvider");
  provider->SetDataSet(query);
  auto* cds = new TClientDataSet(Owner);
  cds->SetProviderName(u"NotesProvider");
  cds->Open();
  return cds;
}

bool WritePicture(TForm* Form, const std::string& FileName, const std::string& Ui) {
  Application->ProcessMessages();
  Form->Update();
  Application->ProcessMessages();
  if (Ui == "gtk") return gtktest::WriteServerPicture(Form, Utf8ToString(FileName));
  TBitmap shot;
  return gridssample::WritePictureWithPopUps(Form, shot, FileName);
}

using Kind = ui::TInputEvent::Kind;

void Press(Word Vk) {
  ui::TInputEvent e;
  e.Vk = Vk;
  e.Scan = static_cast<Byte>(MapVirtualKeyW(Vk, MAPVK_VK_TO_VSC));
  for (Kind k : {Kind::KeyDown, Kind::KeyUp}) {
    e.What = k;
    ui::EnqueueInput(e);
  }
}

// A right-button click at a client point of a control, as the pointer gives
// it.
void RightClick(TControl* Control, TPoint At) {
  ui::TInputEvent e;
  e.Pos = Control->ClientToScreen(At);
  e.Button = 1;
  for (Kind k : {Kind::MouseMove, Kind::MouseDown, Kind::MouseUp}) {
    e.What = k;
    ui::EnqueueInput(e);
  }
}

// Runs Step once inside the next modal loop, then presses Escape to end
// it: headless when the loop first waits with nothing to do (the layer's
// clock stands still there), under a real back end a moment after the loop
// began (a timer fires inside it).
class TInsideLoop : public TObject {
 public:
  TInsideLoop(TComponent* Owner, std::function<void()> Step) : step_(std::move(Step)) {
    if (ui::THeadlessBackend* headless = ui::HeadlessBackend()) {
      headless->WhenIdle(nullptr, [this] { Fire(nullptr); });
      return;
    }
    timer_ = new TTimer(Owner);
    timer_->SetInterval(400);
    timer_->SetOnTimer(TNotifyEvent(this, &TInsideLoop::Fire));
  }
  bool Ran() const { return ran_; }

 private:
  void Fire(TObject*) {
    if (timer_) timer_->SetEnabled(false);
    step_();
    ran_ = true;
    Press(VK_ESCAPE);
  }
  std::function<void()> step_;
  TTimer* timer_ = nullptr;
  bool ran_ = false;
};

bool Run(const std::string& Folder, const std::string& Ui) {
  testsupport::TempFolder scratch("richedit-sample");
  const std::string hex = EmblemHex(scratch.Path());
  if (hex.empty()) {
    std::cerr << "richedit-sample: could not make the picture\n";
    return false;
  }
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(u"create table CUSTOMER (ID integer not null primary key, NAME varchar(40), "
               u"NOTE blob sub_type text);");
  {
    auto att = db.Attach();
    fb::Transaction tr = att->StartTransaction();
    att->Execute(tr, u"insert into CUSTOMER values (1, ?, ?)",
                 {fb::Value::Text(u"臺灣精密機械股份有限公司"), fb::Value::Text(Utf8ToString(NoteRtf(hex)))});
    tr.Commit();
  }
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetCaption(u"客戶備註");
  form->SetClientWidth(520);
  form->SetClientHeight(336);
  form->SetColor(clBtnFace);
  auto* source = new TDataSource(form);
  source->SetDataSet(Notes(form, db.Database()));
  auto* name = new TLabel(form);
  name->SetParent(form);
  name->SetBounds(12, 10, 496, 20);
  name->SetCaption(source->DataSet()->FieldByName(u"NAME")->AsString());
  auto* note = new TqxDBRichEdit(form);
  note->SetParent(form);
  note->SetBounds(12, 36, 496, 252);
  note->Font()->SetName(u"Noto Sans CJK TC");
  note->SetAutoURLDetect(true);
  note->SetTitle(u"客戶備註");  // where the properties sheet says the object is
  note->SetDataSource(source);
  note->SetDataField(u"NOTE");
  // The focus on the button, so that the note shows as it reads, without
  // the caret or a selection.
  auto* close = new TButton(form);
  close->SetParent(form);
  close->SetBounds(428, 300, 80, 28);
  close->SetCaption(u"關閉");
  form->Show();
  close->SetFocus();
  bool ok = true;
  const auto written = [&](bool Done, const std::string& File) {
    if (Done) std::cout << File << "\n";
    else std::cerr << "richedit-sample: could not write " << File << "\n";
    ok = ok && Done;
  };
  const std::string plain = Folder + "/richedit-" + Ui + ".png";
  written(WritePicture(form, plain, Ui), plain);
  // The note's only object.
  REOBJECT object;
  if (!note->RichEditOle() || note->RichEditOle()->GetObject(0, &object, REO_GETOBJ_NO_INTERFACES) != S_OK) {
    std::cerr << "richedit-sample: the note holds no picture\n";
    form->Free();
    return false;
  }
  const Integer picture = object.cp;
  POINTL at;
  note->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), picture);
  const std::string popup = Folder + "/richedit-popup-" + Ui + ".png";
  {
    // Room below the note for the menu, which opens down from the click.
    form->SetClientHeight(600);
    note->SetFocus();
    note->SetSelStart(0);
    bool done = false;
    TInsideLoop loop(form, [&] { done = WritePicture(form, popup, Ui); });
    RightClick(note, TPoint{at.x + 20, at.y + 20});
    while (!loop.Ran()) Application->HandleMessage();
    Application->ProcessMessages();
    written(done, popup);
  }
  const std::string sheet = Folder + "/richedit-properties-" + Ui + ".png";
  {
    bool done = false;
    TInsideLoop loop(form, [&] {
      for (Integer i = 0; i < Screen->CustomFormCount(); ++i)
        if (TCustomForm* shown = Screen->CustomForms(i); shown != form && shown->Visible())
          done = Ui == "gtk" ? gtktest::WriteServerPicture(shown, Utf8ToString(sheet))
                             : SaveWindowToPng(shown->Handle(), Utf8ToString(sheet));
    });
    note->SetSelStart(picture);
    note->SetSelLength(1);
    note->ObjectPropertiesDialog();
    written(done && loop.Ran(), sheet);
  }
  form->Free();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  const std::string ui = getenv("FERROWICK_UI");
  const std::string folder = argc > 1 ? argv[1] : ".";
  Application->Initialize();
  Application->SetTitle(u"Ferrowick");
  InitializeQxDialogs();
  InitializeQxRichText();
  InitializeQxIntl();
  bool ok = false;
  try {
    ok = Run(folder, ui);
  } catch (const Exception& e) {
    std::cerr << "richedit-sample: " << StringToUtf8(e.Message) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "richedit-sample: " << e.what() << "\n";
  }
  FinalizeQxIntl();
  FinalizeQxRichText();
  FinalizeQxDialogs();
  return ok ? 0 : 1;
}
