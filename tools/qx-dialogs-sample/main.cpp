// Draws the data-aware dialogs and writes PNGs into the folder given
// (default "."), with one export of each format beside them:
//   qx-dialogs-filter-value.png    the filter form on its value page: a
//                                  criterion on a text field, the "Searched"
//                                  tab, Chinese field labels;
//   qx-dialogs-filter-range.png    the same form on a date field's range
//                                  page with its two date pickers;
//   qx-dialogs-summary.png         the search summary of both criteria;
//   qx-dialogs-prompt-value.png    the title menu's value prompt;
//   qx-dialogs-prompt-range.png    the title menu's range prompt (dates);
//   qx-dialogs-title-menu.png      the title menu open over a grid from a
//                                  date column's title, its date submenu
//                                  open and "This Month" checked;
//   qx-dialogs-export.csv, qx-dialogs-export.txt, qx-dialogs-export.htm,
//   qx-dialogs-export.slk          the grid exported as delimited text,
//                                  fixed-width text, HTML and SYLK (files in
//                                  the ANSI code page, Big5 here).
// Headless unless FERROWICK_UI names another back end (gtk under Xvfb,
// where the pictures are read from the X server's screen).
#include <X11/keysym.h>
#include <glib.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "platform/core/DateUtils.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/headless/Headless.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxexport.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"
#include "tools/grids-sample/GridsSample.h"

namespace {

bool Gtk() {
  const char* ui = std::getenv("FERROWICK_UI");
  return ui && std::string(ui) == "gtk";
}

// Lets the queued messages and input run (paints included).
void Pump() {
  for (int i = 0; i < 5; ++i) {
    Application->ProcessMessages();
    Application->DoIdle();
  }
}

std::string folder = ".";
bool allWritten = true;

void Report(bool Ok, const std::string& File) {
  (Ok ? std::cout : std::cerr) << (Ok ? "wrote " : "qx-dialogs-sample: could not write ") << File << "\n";
  allWritten = allWritten && Ok;
}

std::string Png(const char* Name) { return folder + "/" + Name + ".png"; }

// The shown form's picture: headless the form's window with the top-level
// windows over it (an open menu), under GTK the server's screen.
void Picture(TCustomForm* Form, const char* Name) {
  Pump();
  const std::string file = Png(Name);
  bool ok;
  if (Gtk()) {
    ok = gtktest::WriteServerPicture(Form, Utf8ToString(file));
  } else if (auto* f = DynCast<TForm>(Form)) {
    TBitmap shot;
    ok = gridssample::WritePictureWithPopUps(f, shot, file);
  } else {
    ok = SaveWindowToPng(Form->Handle(), Utf8ToString(file));
  }
  Report(ok, file);
}

// Step runs once the modal loop about to start waits for input (headless),
// or after Delay milliseconds of the server's main loop (GTK).
void Later(std::function<void()> Step, unsigned Delay = 300) {
  if (!Gtk()) {
    ui::HeadlessBackend()->WhenIdle(nullptr, std::move(Step));
    return;
  }
  auto* held = new std::function<void()>(std::move(Step));
  g_timeout_add(
      Delay,
      [](gpointer p) -> gboolean {
        auto* s = static_cast<std::function<void()>*>(p);
        (*s)();
        delete s;
        return G_SOURCE_REMOVE;
      },
      held);
}

// The first component of class T that Owner holds.
template <class T>
T* Held(TComponent* Owner) {
  for (Integer i = 0; Owner && i < Owner->ComponentCount(); ++i)
    if (auto* c = DynCast<T>(Owner->Components(i))) return c;
  return nullptr;
}

// Once the modal form of class T that Owner holds is up: its picture, and
// the form closed with Result.
template <class T>
void PictureWhenUp(TComponent* Owner, const char* Name, TModalResult Result) {
  Later([=] {
    if (T* f = Held<T>(Owner)) {
      Picture(f, Name);
      f->SetModalResult(Result);
    } else {
      Report(false, Png(Name));
    }
  });
}

// ---- The data --------------------------------------------------------------------------------------

// Orders of customers with Chinese labels and values: ORDER_NO, CUSTOMER,
// CITY, ORDERED (date), AMOUNT (currency), UPDATED (date-time), NOTE.
TClientDataSet* Orders(TComponent* Owner) {
  auto* cds = new TClientDataSet(Owner);
  struct {
    const char16_t* Name;
    TFieldType Type;
    Integer Size;
    const char16_t* Label;
  } const fields[] = {
      {u"ORDER_NO", TFieldType::ftInteger, 0, u"訂單編號"}, {u"CUSTOMER", TFieldType::ftString, 20, u"客戶名稱"},
      {u"CITY", TFieldType::ftString, 10, u"城市"},         {u"ORDERED", TFieldType::ftDate, 0, u"訂購日"},
      {u"AMOUNT", TFieldType::ftCurrency, 0, u"金額"},      {u"UPDATED", TFieldType::ftDateTime, 0, u"更新時間"},
      {u"NOTE", TFieldType::ftString, 30, u"備註"}};
  for (const auto& f : fields) cds->FieldDefs()->Add(f.Name, f.Type, f.Size);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  const char16_t* const names[] = {u"王小明", u"李大同", u"陳美麗", u"林志玲", u"張三豐", u"黃飛鴻"};
  const char16_t* const cities[] = {u"臺北", u"高雄", u"臺中", u"花蓮"};
  const char16_t* const notes[] = {u"急件", u"", u"請於週五前送達", u"分兩批; \"含稅\""};
  for (Integer i = 0; i < 6; ++i)
    cds->AppendRecord({Variant(1001 + i), Variant(String(names[i])), Variant(String(cities[i % 4])),
                       Variant(EncodeDate(2012, 10, 1 + i * 5)), Variant(1250.5 * (i + 1)),
                       Variant(EncodeDate(2012, 10, 2 + i * 5) + (9 + i) / 24.0), Variant(String(notes[i % 4]))});
  cds->First();
  for (const auto& f : fields) cds->FieldByName(f.Name)->SetDisplayLabel(f.Label);
  return cds;
}

TForm* NewForm(Integer Width, Integer Height, const String& Caption) {
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetBounds(40, 40, Width, Height);
  f->SetCaption(Caption);
  return f;
}

// A grid over the orders on Form, its title menu on (with grouping).
TqxDBGrid* OrdersGrid(TForm* Form, TClientDataSet* Data, const TRect& Bounds) {
  auto* source = new TDataSource(Form);
  source->SetDataSet(Data);
  auto* grid = new TqxDBGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  grid->SetDataSource(source);
  auto* attributes = DynCast<TqxTitleMenuAttributes>(grid->TitleMenuAttributesObject());
  attributes->SetMenuEnabled(true);
  attributes->SetOptions(attributes->Options() + TqxSortFilterOption::sfoGrouping);
  return grid;
}

// ---- The filter form and its summary -----------------------------------------------------------------

void FilterForm() {
  TForm* owner = NewForm(400, 300, u"訂單");
  TClientDataSet* data = Orders(owner);
  auto* source = new TDataSource(owner);
  source->SetDataSet(data);
  auto* dialog = new TqxFilterDialog(owner);
  dialog->SetDataSource(source);
  TqxFieldInfo* name = dialog->AddFieldInfo();
  name->DisplayLabel = u"客戶名稱";
  name->MatchType = TqxFilterMatchType::fdMatchStart;
  name->FilterValue = u"王 or 李";

  // Opened as Execute opens it, but not modally: it shows the searched
  // field's criterion on the value page.
  TqxFilterDlg* form = TqxFilterDlg::CreateDlg(Application, dialog);
  dialog->Form = form;
  form->RefreshFieldList(true);
  form->Show();
  Pump();
  Picture(form, "qx-dialogs-filter-value");

  // The "All" tab, then the order date: its range page with the pickers.
  form->FieldTabSet->SetTabIndex(0);
  form->FieldTabSetChange(form->FieldTabSet);
  Pump();
  const Integer at = form->FieldsListBox->Items()->IndexOf(u"訂購日");
  form->FieldsListBox->SetItemIndex(at);
  form->FieldsListBoxClick(form->FieldsListBox);
  form->MinDateEdit->SetDateTime(EncodeDate(2012, 10, 1));
  form->MaxDateEdit->SetDateTime(EncodeDate(2012, 10, 31));
  Pump();
  Picture(form, "qx-dialogs-filter-range");
  dialog->Form = nullptr;
  form->Free();

  // The summary of a value criterion and a date range.
  TqxFieldInfo* range = dialog->AddFieldInfo();
  range->DisplayLabel = u"訂購日";
  range->MatchType = TqxFilterMatchType::fdMatchRange;
  range->MinValue = u"2012/10/1";
  range->MaxValue = u"2012/10/31";
  PictureWhenUp<TqxFilterDialogView>(Application, "qx-dialogs-summary", mrOk);
  qxShowFilterDialogView(dialog, dialog->FieldInfo());
  owner->Free();
}

// ---- The title menu's prompts ---------------------------------------------------------------------------

void Prompts() {
  TForm* owner = NewForm(400, 300, u"訂單");
  TClientDataSet* data = Orders(owner);
  owner->Show();
  Pump();
  String value = u"王";
  PictureWhenUp<TqxInputStringForm>(owner, "qx-dialogs-prompt-value", mrCancel);
  qxInputFilterValue(owner, data->FieldByName(u"CUSTOMER"), u"客戶名稱 contains", value);
  String low = u"2012/10/1", high = u"2012/10/31";
  PictureWhenUp<TqxInputTwoStringForm>(owner, "qx-dialogs-prompt-range", mrCancel);
  qxInputFilterRange(owner, data->FieldByName(u"ORDERED"), u"訂購日 between", u"Smallest", u"Largest", low, high);
  owner->Free();
}

// ---- The title menu ---------------------------------------------------------------------------------------

// The screen rectangle of Item in its open menu (empty when the menu is
// not up): hidden items take no place in the menu the window layer shows.
RECT ShownItemRect(TMenuItem* Item) {
  TMenuItem* level = Item->Parent();
  UINT shown = 0;
  for (Integer i = 0; i < level->Count() && level->Items(i) != Item; ++i) shown += level->Items(i)->Visible() ? 1 : 0;
  RECT r{};
  GetMenuItemRect(0, level->Handle(), shown, &r);
  return r;
}

// A pointer click at a screen point: through the window layer's input
// queue headless, through the X server under GTK.
void ClickAt(TPoint At) {
  if (Gtk()) {
    static gtktest::XPointer x;
    x.MoveTo(At.X, At.Y);
    x.Click();
    return;
  }
  for (auto what :
       {ui::TInputEvent::Kind::MouseMove, ui::TInputEvent::Kind::MouseDown, ui::TInputEvent::Kind::MouseUp}) {
    ui::TInputEvent e;
    e.What = what;
    e.Pos = At;
    ui::EnqueueInput(e);
  }
}

void CloseMenus() {
  for (int i = 0; i < 2; ++i) {
    if (Gtk()) {
      static gtktest::XPointer x;
      x.Key(XK_Escape);
    } else {
      ui::TInputEvent e;
      e.Vk = VK_ESCAPE;
      e.What = ui::TInputEvent::Kind::KeyDown;
      ui::EnqueueInput(e);
      e.What = ui::TInputEvent::Kind::KeyUp;
      ui::EnqueueInput(e);
    }
  }
}

void TitleMenu() {
  // Tall enough for the date submenu below the grid.
  TForm* form = NewForm(760, 580, u"訂單");
  TClientDataSet* data = Orders(form);
  TqxDBGrid* grid = OrdersGrid(form, data, TRect{8, 8, 744, 200});
  TqxFormGridFilterTypes* menu = Held<TqxFormGridFilterTypes>(grid);
  // This month's orders are filtered: the title's image shows it and the
  // menu checks "This Month".
  TqxFieldInfo* month = menu->FilterDialog()->AddFieldInfo();
  month->FieldName = u"ORDERED";
  month->MatchType = TqxFilterMatchType::fdMatchRange;
  month->MinValue = u"2012/10/1";
  month->MaxValue = u"2012/10/31";
  month->Tag = 118;
  form->Show();
  Pump();
  const Integer col = 3 + (grid->Options().Contains(TqxDBGridOption::dgIndicator) ? 1 : 0);
  const TRect image = grid->GetTitleImageRect(col);
  if (image.Width() <= 0) {
    Report(false, Png("qx-dialogs-title-menu"));
    form->Free();
    return;
  }
  HMENU dates = menu->MenuItems()->DateFilters1->Handle();
  auto up = [](const RECT& r) { return r.Right > r.Left; };
  // Once the menu is up: a click on "Date Filters"; once its submenu is up:
  // the picture, and both menus closed. Under GTK each waits for the
  // server, at most about ten seconds.
  std::function<void(int)> openDates, shoot;
  openDates = [&](int Tries) {
    const RECT r = ShownItemRect(menu->MenuItems()->DateFilters1);
    if (!up(r)) {
      if (Tries > 0) Later([&, Tries] { openDates(Tries - 1); }, 50);
      else CloseMenus();
      return;
    }
    ClickAt({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Later([&] { shoot(200); }, 50);
  };
  shoot = [&](int Tries) {
    RECT r{};
    GetMenuItemRect(0, dates, 0, &r);
    if (!up(r) && Tries > 0) {
      Later([&, Tries] { shoot(Tries - 1); }, 50);
      return;
    }
    Picture(form, "qx-dialogs-title-menu");
    CloseMenus();
  };
  Later([&] { openDates(200); });
  ClickAt(grid->ClientToScreen({(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2}));
  Pump();
  if (Gtk()) {
    // The menu runs its own loop inside the click's handling; wait for the
    // steps to have closed it.
    for (int i = 0; i < 500 && !menu->MenuItems()->ThisMonth1->Checked(); ++i) Application->ProcessMessages();
    for (int i = 0; i < 200; ++i) {
      Application->ProcessMessages();
      g_usleep(10000);
    }
  }
  form->Free();
}

// ---- The exports ------------------------------------------------------------------------------------------

void Exports() {
  TForm* form = NewForm(760, 300, u"訂單");
  TClientDataSet* data = Orders(form);
  TqxDBGrid* grid = OrdersGrid(form, data, TRect{8, 8, 744, 280});
  form->Show();
  Pump();
  auto* options = DynCast<TqxExportOptions>(grid->ExportOptions());
  options->SetTitleName(u"訂單一覽");
  using T = TqxGridExportType;
  const struct {
    T Type;
    const char16_t* Delimiter;
    const char* File;
  } runs[] = {{T::qxgetTxt, u",", "qx-dialogs-export.csv"},
              {T::qxgetTxt, u"", "qx-dialogs-export.txt"},
              {T::qxgetHTML, u",", "qx-dialogs-export.htm"},
              {T::qxgetSYLK, u",", "qx-dialogs-export.slk"}};
  for (const auto& run : runs) {
    const std::string file = folder + "/" + run.File;
    options->SetExportType(run.Type);
    options->SetDelimiter(run.Delimiter);
    options->SetOptions(options->Options() + TqxExportSaveOption::esoShowHeader);
    options->SetFileName(Utf8ToString(file));
    bool ok = true;
    try {
      options->Save();
    } catch (const Exception& e) {
      std::cerr << "qx-dialogs-sample: " << StringToUtf8(e.Message) << "\n";
      ok = false;
    }
    Report(ok && FileExists(Utf8ToString(file)), file);
  }
  form->Free();
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("FERROWICK_UI")) setenv("FERROWICK_UI", "headless", 1);
  if (argc > 1) folder = argv[1];
  RegisterUiClasses();
  RegisterDBClasses();
  Application->Initialize();
  InitializeQxDialogs();
  InitializeQxIntl();
  InitializeQxEdits();
  RegisterQxGridClasses();
  FilterForm();
  Prompts();
  TitleMenu();
  Exports();
  FinalizeQxEdits();
  FinalizeQxIntl();
  FinalizeQxDialogs();
  if (!allWritten) std::cerr << "qx-dialogs-sample: a file could not be written\n";
  return allWritten ? 0 : 1;
}
