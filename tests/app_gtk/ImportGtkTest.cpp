// The operator's whole way back in, once in a real window (the GTK back end
// on a private Xvfb): the sample list exported by "匯出至Excel", three rows
// added by LibreOffice Calc (tools/lo-append-rows.py), then "匯入從Excel",
// "資料檢測" and "資料回存" clicked with real input. The message dialogs are
// answered by clicking their buttons on the X server, from a timer that
// runs inside their modal loops; the open dialog through the file chooser
// hook. The X server's pixels are written as PNG pictures beside the test
// (gtk-import-question.png, gtk-import-checked.png, gtk-import-done.png,
// gtk-import-saved.png): the question, the checked list in its colours, the
// closing message over the full progress bar, and the list after it. In
// full mode the worksheet shows in the string grid over the list
// (gtk-main-window-full-mode.png), its Chinese text painted on the server,
// and a long sheet is scrolled with the wheel, the keys and the scroll
// bar's thumb by real input (gtk-main-window-full-mode-scrolled.png). Under
// openbox, with the database on a server of the test's own that is ended
// while the save still checks the customers on file, the error box the
// window shows (gtk-save-link-lost.png) gives the lost link as its first
// reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GtkWindowFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/PlatformTexts.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "tests/app/CalcEdit.h"
#include "tests/app/PaintedPositions.h"
#include "tests/app/ServerEndedWhileChecking.h"
#include "tests/support/LibreOffice.h"

#include <X11/keysym.h>

namespace {

// Answers each message dialog once by clicking its button of the given
// result on the X server, after picturing the window under it; or, when
// the dialog itself is pictured, once the server shows it painted.
struct TDialogClicker {
  gtktest::XPointer* X = nullptr;
  TForm* Main = nullptr;
  std::vector<Integer> Answers;       // one per dialog, in order
  std::vector<std::string> Pictures;  // file per dialog ("" for none)
  std::vector<String> Texts;          // the dialogs' labels, as seen
  std::set<TForm*> Answered;
  bool PictureTheDialog = false;
};
TDialogClicker clicker;

// The screen's pixels over the main window, as a PNG file.
bool Picture(gtktest::XPointer& X, TForm* Main, const std::string& File) {
  const TPoint at = Main->ClientToScreen(TPoint(0, 0));
  const int w = Main->ClientWidth(), h = Main->ClientHeight();
  const std::vector<unsigned> pixels = X.Pixels(at.X, at.Y, w, h);
  if (pixels.size() != static_cast<std::size_t>(w) * h) return false;
  TSurface s = TSurface::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixelRGB(x, y, pixels[static_cast<std::size_t>(y) * w + x]);
  return s.SaveToPng(Utf8ToString(File));
}

// Whether the X server shows a form painted: its face colour over most of
// its client area, and the dark ink of its text.
bool PaintedOnServer(gtktest::XPointer& X, TForm* Form) {
  const TPoint at = Form->ClientToScreen(TPoint(0, 0));
  const std::vector<unsigned> pixels = X.Pixels(at.X, at.Y, Form->ClientWidth(), Form->ClientHeight());
  const unsigned c = static_cast<unsigned>(ColorToRGB(Form->Color()));
  const unsigned face = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  std::size_t faced = 0, ink = 0;
  for (unsigned p : pixels) {
    faced += p == face ? 1 : 0;
    ink += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60 ? 1 : 0;
  }
  return faced * 2 > pixels.size() && ink > 20;
}

std::string Shot(const char* Name) { return std::string(FERROWICK_SHOT_DIR "/") + Name; }

TButton* ButtonOf(TWinControl* Parent, Integer Result) {
  for (Integer i = 0; i < Parent->ControlCount(); ++i) {
    if (auto* b = DynCast<TButton>(Parent->Controls(i)); b && b->ModalResult() == Result) return b;
    if (auto* w = DynCast<TWinControl>(Parent->Controls(i)))
      if (TButton* b = ButtonOf(w, Result)) return b;
  }
  return nullptr;
}

void CollectLabels(TWinControl* Parent, String& Text) {
  for (Integer i = 0; i < Parent->ControlCount(); ++i) {
    if (auto* l = DynCast<TLabel>(Parent->Controls(i))) Text += l->Caption();
    if (auto* w = DynCast<TWinControl>(Parent->Controls(i))) CollectLabels(w, Text);
  }
}

void ClickDialogButton(HWND, UINT, UINT_PTR, DWORD) {
  TForm* dialog = Screen->ActiveForm();
  if (!dialog || dialog == clicker.Main || clicker.Answered.count(dialog) || !IsWindowVisible(dialog->Handle())) return;
  const std::size_t n = clicker.Answered.size();
  if (n >= clicker.Answers.size()) return;
  TButton* button = ButtonOf(dialog, clicker.Answers[n]);
  if (!button) return;
  if (clicker.PictureTheDialog && !PaintedOnServer(*clicker.X, dialog)) return;  // again at the next tick
  clicker.Answered.insert(dialog);
  String text;
  CollectLabels(dialog, text);
  clicker.Texts.push_back(text);
  if (!clicker.Pictures[n].empty())
    Picture(*clicker.X, clicker.PictureTheDialog ? dialog : clicker.Main, clicker.Pictures[n]);
  const TPoint centre = button->ClientToScreen(TPoint(button->Width() / 2, button->Height() / 2));
  clicker.X->MoveTo(centre.X, centre.Y);
  clicker.X->Click();
}

class ImportGtkTest : public apptest::GtkWindowFixture {
 protected:
  void SetUp() override {
    GtkWindowFixture::SetUp();
    if (IsSkipped()) return;
    lotest::SkipOrFailWithoutSoffice();
  }

  testsupport::TempFolder out_{"ferrowick-gtk-import"};
};

TEST_F(ImportGtkTest, AWorkbookEditedInLibreOfficeIsImportedCheckedAndSavedInARealWindow) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  ASSERT_EQ(f->CDS_DataMaster->RecordCount(), 4);
  clicker =
      TDialogClicker{&x_, f, {mrYes, mrOk}, {Shot("gtk-import-question.png"), Shot("gtk-import-done.png")}, {}, {}};
  const UINT_PTR timer = SetTimer(0, 0, 100, &ClickDialogButton);

  // The export, edited in Calc.
  ChooseFile(out_.File(u"customers"));
  ASSERT_TRUE(ClickAndWait(f->SpeedButton3, [&] {
    return std::filesystem::exists(out_.File("customers.xls")) && Screen->Cursor() == crDefault;
  }));
  ASSERT_EQ(morvektest::EditInCalc(out_, out_.File("customers.xls")), "");

  // The import: the question answered Yes, the edited workbook chosen.
  ChooseFile(out_.File(u"edited.xlsx"));
  ASSERT_TRUE(ClickAndWait(f->SpeedButton4,
                           [&] { return f->CDS_DataMaster->RecordCount() == 6 && Screen->Cursor() == crDefault; }));
  ASSERT_EQ(clicker.Texts.size(), 1u);
  EXPECT_EQ(clicker.Texts[0], u"確定由Excel檔異動資料. ?");

  // The check; the list shown in its colours.
  ASSERT_TRUE(ClickAndWait(f->SpeedButton6, [&] {
    return f->CDS_DataMaster->Locate(u"CORP_ID", u"N101", {}) &&
           f->CDS_DataMaster->FieldByName(u"CHG_USER")->AsString() == u"*";
  }));
  f->CDS_DataMaster->First();
  PumpUntil([] { return false; }, 10);
  EXPECT_TRUE(Picture(x_, f, Shot("gtk-import-checked.png")));

  // The save: the bar painted at each customer, the closing message answered.
  morvektest::TPaintedPositions painted(f->ProgressBar1);
  ASSERT_TRUE(
      ClickAndWait(f->SpeedButton5, [&] { return clicker.Texts.size() == 2 && Screen->Cursor() == crDefault; }));
  KillTimer(0, timer);
  EXPECT_EQ(clicker.Texts[1], u"資料匯入完成..!");
  EXPECT_EQ(painted.Positions, (std::vector<Integer>{1, 2, 3, 4, 5, 6}));
  PumpUntil([] { return false; }, 10);
  EXPECT_TRUE(Picture(x_, f, Shot("gtk-import-saved.png")));

  auto att = db->Attach();
  fb::Transaction tr = att->StartTransaction();
  fb::ResultSet rs = att->Execute(
      tr,
      u"SELECT C.CORP_ID, C.CR_USER, (SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS A WHERE A.CORP_ID = C.CORP_ID) "
      u"FROM CUSTOMER C WHERE C.CR_USER = 'qimport' ORDER BY C.CORP_ID");
  tr.Commit();
  ASSERT_EQ(rs.Rows.size(), 2u);
  EXPECT_EQ(rs.Rows[0][0].AsText(), u"N101");
  EXPECT_EQ(rs.Rows[1][0].AsText(), u"N102");
  for (const auto& r : rs.Rows) EXPECT_EQ(r[2].AsInt64(), 1) << "one account row each";
}

// Full mode needs no spreadsheet program: the workbook comes from the
// program's own spreadsheet server.
class FullModeGtkTest : public apptest::GtkWindowFixture {
 protected:
  // Rows of two text cells from A1 of "Sheet1".
  String Workbook(const std::vector<std::vector<String>>& Rows) {
    const String file = out_.File(u"full.xlsx");
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    sheet.OlePropertySet(u"Name", u"Sheet1");
    Variant values = VarArrayCreate({1, Integer(Rows.size()), 1, 2}, varVariant);
    for (std::size_t r = 0; r < Rows.size(); ++r)
      for (std::size_t c = 0; c < 2; ++c) values.PutElement(Integer(r + 1), Integer(c + 1), Variant(Rows[r][c]));
    sheet.OlePropertyGet(u"Range", {u"A1:B" + IntToStr(Integer(Rows.size()))}).OlePropertySet(u"Value", values);
    book.OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
    return file;
  }
  // Dark pixels on the X server inside R, a rectangle of Grid's client area.
  Integer InkOnServer(TControl* Grid, const TRect& R) {
    const TPoint at = Grid->ClientToScreen(TPoint(R.Left + 1, R.Top + 1));
    const int w = R.Right - R.Left - 2, h = R.Bottom - R.Top - 2;
    Integer dark = 0;
    for (unsigned p : x_.Pixels(at.X, at.Y, w, h))
      dark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    return dark;
  }
  // Full mode switched on and Rows imported by a real click on
  // "匯入從Excel", the question answered Yes; the grid once it shows them.
  TVynStringGrid* ImportFull(TFormFerrowick* F, const std::vector<std::vector<String>>& Rows) {
    F->CheckBox1->SetCheckedProp(true);
    const String book = Workbook(Rows);
    clicker = TDialogClicker{&x_, F, {mrYes}, {""}, {}, {}};
    const UINT_PTR timer = SetTimer(0, 0, 100, &ClickDialogButton);
    ChooseFile(book);
    TVynStringGrid* g = F->VynStringGrid1;
    EXPECT_TRUE(PointerTo(F->SpeedButton4->ClientToScreen(TPoint(F->SpeedButton4->Width() / 2, 5))));
    x_.Click();
    const String last = Rows.back()[1];
    EXPECT_TRUE(PumpUntil(
        [&] { return g->Visible() && g->Cells(1, Integer(Rows.size()) - 1) == last && Screen->Cursor() == crDefault; },
        3000));
    KillTimer(0, timer);
    EXPECT_EQ(clicker.Texts.size(), 1u);
    return g;
  }
  // The pointer moved to a screen point, once the window layer has it.
  bool PointerTo(TPoint At) {
    x_.MoveTo(At.X, At.Y);
    return PumpUntil([&] { return Mouse->CursorPos() == At; });
  }
  testsupport::TempFolder out_{"ferrowick-gtk-full"};
};

TEST_F(FullModeGtkTest, TheImportedSheetIsPaintedByTheStringGridInARealWindow) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  TVynStringGrid* g = ImportFull(f, {{u"N001", u"全模式客戶"}, {u"N002", u"第二列資料"}});
  ASSERT_EQ(g->RowCount(), 2);
  PumpUntil([] { return false; }, 10);
  EXPECT_TRUE(Picture(x_, f, Shot("gtk-main-window-full-mode.png")));
  // The sheet's cells carry ink, Chinese included; beside its two columns
  // the grid is empty.
  const TRect a = g->CellRect(1, 0), b = g->CellRect(1, 1);
  EXPECT_GT(InkOnServer(g, a), 30);
  EXPECT_GT(InkOnServer(g, b), 30);
  EXPECT_EQ(InkOnServer(g, Rect(b.Right + 4, a.Top, b.Right + 100, b.Bottom)), 0);
}

TEST_F(FullModeGtkTest, ALongSheetScrollsWithTheWheelTheKeysAndTheScrollBarInARealWindow) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < 80; ++r)
    rows.push_back({u"N" + IntToStr(1000 + r), u"大同貿易股份有限公司 第" + IntToStr(r) + u"列"});
  TVynStringGrid* g = ImportFull(f, rows);
  ASSERT_EQ(g->RowCount(), 80);
  const Integer rowCount = g->RowCount();
  auto lastVisible = [&] { return g->TopRow() + g->VisibleRowCount() - 1; };
  // A click focuses the grid on its first cell.
  const TRect first = g->CellRect(1, 0);
  ASSERT_TRUE(PointerTo(g->ClientToScreen(TPoint(first.Left + 5, first.Top + 5))));
  x_.Click();
  ASSERT_TRUE(PumpUntil([&] { return g->Focused(); }));

  // The wheel: twenty notches down, then back to the top.
  for (int i = 0; i < 20; ++i) x_.Click(false, 5);
  ASSERT_TRUE(PumpUntil([&] { return g->TopRow() > 0; }));
  for (int i = 0; i < 40; ++i) x_.Click(false, 4);
  EXPECT_TRUE(PumpUntil([&] { return g->TopRow() == 0; }));

  // The keys: a page down, then the sheet's end and its start.
  x_.Key(XK_Next);
  EXPECT_TRUE(PumpUntil([&] { return g->TopRow() > 0; }));
  x_.Key(XK_End, true);
  EXPECT_TRUE(PumpUntil([&] { return g->Row() == rowCount - 1 && lastVisible() == rowCount - 1; }));
  x_.Key(XK_Home, true);
  EXPECT_TRUE(PumpUntil([&] { return g->Row() == 0 && g->TopRow() == 0; }));

  // The vertical bar's thumb dragged from the top of its track to the
  // middle: the whole drag goes to the server before the bar's own loop
  // runs, as a hand's would.
  RECT wr;
  GetWindowRect(g->Handle(), &wr);
  const Integer barX = wr.Right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  ASSERT_TRUE(PointerTo(TPoint(barX, wr.Top + GetSystemMetrics(SM_CYVSCROLL) + 5)));
  x_.Button(1, true);
  x_.MoveTo(barX, (wr.Top + wr.Bottom) / 2);
  x_.Button(1, false);
  EXPECT_TRUE(
      PumpUntil([&] { return GetCapture() == 0 && g->TopRow() > rowCount / 4 && g->TopRow() < rowCount * 3 / 4; }));
  PumpUntil([] { return false; }, 10);
  EXPECT_TRUE(Picture(x_, f, Shot("gtk-main-window-full-mode-scrolled.png")));
  // The row brought to the top is painted on the server.
  EXPECT_GT(InkOnServer(g, g->CellRect(0, g->TopRow())), 10);
}

// The save of a long sheet shows the busy cursor on the X server at every
// step of its progress bar, the pointer moved over the sheet meanwhile,
// and the normal cursor once the closing message is answered.
TEST_F(FullModeGtkTest, SavingALongSheetShowsTheBusyCursorUntilItsBarIsFull) {
  auto db = morvektest::CreateBaseDatabase();
  TFormFerrowick* f = ShowWindow(*db);
  std::vector<std::vector<String>> rows;
  for (Integer r = 0; r < 200; ++r) rows.push_back({u"N" + IntToStr(2000 + r), u"長表客戶 第" + IntToStr(r) + u"列"});
  TVynStringGrid* g = ImportFull(f, rows);
  ASSERT_EQ(g->RowCount(), 200);

  // The busy cursor as the server shows it over the sheet.
  const TPoint inSheet = g->ClientToScreen(TPoint(g->Width() / 2, g->Height() / 2));
  ASSERT_TRUE(PointerTo(inSheet));
  gtktest::TServerCursor normal, busy;
  ASSERT_TRUE(LearnBusyCursor(normal, busy));

  // At each paint of the bar: the cursor shown; the pointer goes back over
  // the sheet at the first.
  struct TAtPaint : TObject {
    TProgressBar* Bar = nullptr;
    TWndMethod Saved;
    gtktest::XPointer* X = nullptr;
    TPoint Over;
    std::vector<std::pair<Integer, bool>> Seen;  // position, busy shown
    const gtktest::TServerCursor *Busy = nullptr, *Normal = nullptr;
    void Hook(TMessage& M) {
      if (M.Msg == WM_PAINT) {
        if (Seen.empty()) X->MoveTo(Over.X, Over.Y);
        Seen.push_back({Bar->Position(), X->CursorImage().ShowsBusy(*Busy, *Normal)});
      }
      Saved(M);
    }
  } atPaint;
  atPaint.Bar = f->ProgressBar1;
  atPaint.Saved = f->ProgressBar1->WindowProc;
  atPaint.X = &x_;
  atPaint.Over = inSheet;
  atPaint.Busy = &busy;
  atPaint.Normal = &normal;
  f->ProgressBar1->WindowProc = TWndMethod(&atPaint, &TAtPaint::Hook);
  clicker = TDialogClicker{&x_, f, {mrOk}, {""}, {}, {}};
  const UINT_PTR timer = SetTimer(0, 0, 100, &ClickDialogButton);
  EXPECT_TRUE(PointerTo(f->SpeedButton5->ClientToScreen(TPoint(f->SpeedButton5->Width() / 2, 5))));
  x_.Click();
  EXPECT_TRUE(PumpUntil([&] { return clicker.Texts.size() == 1 && Screen->Cursor() == crDefault; }, 3000));
  KillTimer(0, timer);
  f->ProgressBar1->WindowProc = atPaint.Saved;

  ASSERT_FALSE(atPaint.Seen.empty());
  EXPECT_EQ(atPaint.Seen.back().first, 200) << "the bar was not seen full";
  for (const auto& [position, shown] : atPaint.Seen)
    if (position > 0) {
      EXPECT_TRUE(shown) << "no busy cursor at position " << position;
    }
  x_.MoveTo(inSheet.X, inSheet.Y);
  EXPECT_TRUE(PumpUntil([&] { return x_.CursorImage().SameImage(normal); })) << "the normal cursor did not come back";
}

// The save under openbox, its database on a server of the test's own, the
// program's texts in its language.
class SaveServerEndedGtkTest : public apptest::GtkWindowFixture {
 protected:
  void SetUp() override {
    GtkWindowFixture::SetUp();
    if (IsSkipped()) return;
    StartOpenbox();
    SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  }
  void TearDown() override {
    SelectPlatformLanguage(TPlatformLanguage::English);
    GtkWindowFixture::TearDown();
  }
  // Clicks "資料回存" and answers the one box it ends with once the X
  // server shows it painted, picturing it into Picture ("" for none); the
  // box's text.
  String SaveAnsweringTheBox(TFormFerrowick* F, const std::string& Picture) {
    clicker = TDialogClicker{&x_, F, {mrOk}, {Picture}, {}, {}, true};
    const UINT_PTR timer = SetTimer(0, 0, 100, &ClickDialogButton);
    EXPECT_TRUE(
        ClickAndWait(F->SpeedButton5, [&] { return clicker.Texts.size() == 1 && Screen->Cursor() == crDefault; }));
    KillTimer(0, timer);
    return clicker.Texts.empty() ? String() : clicker.Texts[0];
  }
  // Kept past TearDown: the window's connection goes before the server.
  std::unique_ptr<fbtest::PrivateServer> server_;
};

// The server ended while the save checks the customers on file listed
// before the new ones: the box on the screen names the lost link first, at
// the customer on file the save stopped at; nothing is written, and with
// the server back the next save writes every new customer.
TEST_F(SaveServerEndedGtkTest, TheBoxOfASaveWhoseServerEndsWhileCheckingCustomersOnFileNamesTheLostLinkFirst) {
  server_ = std::make_unique<fbtest::PrivateServer>();
  const String database = morvektest::DatabaseWithCustomersOnFile(*server_, "gtk-save.fdb", 3000);
  TFormFerrowick* f = ShowWindow(database);
  ASSERT_EQ(f->CDS_DataMaster->RecordCount(), 3004);
  const std::vector<String> added = morvektest::AppendNewCustomers(f->CDS_DataMaster, 20);
  String box;
  {
    morvektest::TEndServerWhileChecking end(*server_, f->CDS_DataMaster, morvektest::OnFileCode(100),
                                            morvektest::OnFileCode(3000));
    box = SaveAnsweringTheBox(f, Shot("gtk-save-link-lost.png"));
    ASSERT_TRUE(end.Reached());
  }
  EXPECT_TRUE(morvektest::FirstReasonIsTheLostLinkAtACustomerOnFile(box));

  server_->Start();
  EXPECT_TRUE(morvektest::Rows(database, u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID STARTING 'N'").empty());
  EXPECT_EQ(SaveAnsweringTheBox(f, ""), u"資料匯入完成..!");
  EXPECT_EQ(morvektest::NewCustomersWithAccounts(database), added);
}

}  // namespace
