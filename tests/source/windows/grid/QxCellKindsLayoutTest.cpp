// Every kind of cell the published grid knows, on a grid a form layout
// places: check boxes on a Boolean and on a "Y;N" string field, a picture
// from a blob, an image-list index, a memo, and a data-aware edit and spin
// edit named for two columns that paint their copies into every row. The
// cells are probed pixel by pixel; the embedded edits are typed into
// through the input path; F2 on the memo opens the memo dialog, which
// writes back; and the layout, kept automatically, is written when the
// form goes and read by the next form's grid, in an INI file and in the
// registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QxGridTestSupport.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Layout.h"
#include "platform/core/Registry.h"
#include "platform/core/Streams.h"
#include "platform/graphics/ImgList.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/support/TempFolder.h"

namespace {

// The grid's columns with their widths (characters) and titles, one line
// each: field, width, title, read-only.
std::string FormText(bool Registry) {
  std::string text = R"(object KindsForm: TForm
  ClientWidth = 760
  ClientHeight = 360
  object DataSource1: TDataSource
  end
  object Images1: TImageList
    Width = 8
    Height = 8
  end
  object edName: TqxDBEdit
    Left = 8
    Top = 330
    Width = 100
    PasswordChar = '*'
  end
  object seAmount: TqxDBSpinEdit
    Left = 120
    Top = 330
    Width = 100
  end
  object Grid1: TqxDBGrid
    Width = 740
    Height = 320
    DataSource = DataSource1
    ImageList = Images1
    UseTFields = False
    Selected.Strings = (
      'NAME'#9'10'#9'客戶'#9'F'
      'AMOUNT'#9'8'#9'金額'#9'F'
      'FLAG'#9'4'#9'旗標'#9'F'
      'YN'#9'4'#9'是否'#9'F'
      'PIC'#9'6'#9'圖片'#9'F'
      'IMG'#9'4'#9'圖示'#9'F'
      'NOTE'#9'8'#9'備註'#9'F')
    ControlType.Strings = (
      'FLAG;CheckBox;True;False'
      'YN;CheckBox;Y;N'
      'PIC;Bitmap;Original Size'
      'IMG;ImageIndex;'
      'NAME;CustomEdit;edName;T'
      'AMOUNT;CustomEdit;seAmount;T')
    IniAttributes.Enabled = True
)";
  text += Registry ? "    IniAttributes.FileName = 'Software\\Ferrowick\\Layouts'\n    IniAttributes.SaveToRegistry = True\n"
                   : "    IniAttributes.FileName = 'layout.ini'\n";
  return text + "  end\nend\n";
}

const char16_t* const kNames[] = {u"臺北貿易", u"高雄海運", u"花蓮石材", u"臺中精機"};

// A 4 x 4 red BMP, as a picture blob holds it.
TBytes RedPicture() {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(4, 4);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->FillRect(TRect{0, 0, 4, 4});
  TBytesStream s;
  b.SaveToStream(&s);
  std::vector<Byte> bytes = s.Bytes().ToVector();
  bytes.resize(static_cast<std::size_t>(s.Size()));
  return TBytes(std::move(bytes));
}

// Hands each memo form that opens to the test's steps.
struct MemoSteps : TObject {
  std::function<void(TqxMemoDlg*)> shown;
  void Open(TqxDBGrid*, TqxMemoDialog* d) { d->OnInitDialog = TqxOnInitMemoDlgEvent(this, &MemoSteps::Init); }
  void Init(TqxMemoDlg* f) { shown(f); }
};

class QxCellKindsLayout : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    SetUserConfigFolder(Utf8ToString(folder.Path()));
    ReloadRegistryHives();
  }
  void TearDown() override {
    QxGridFixture::TearDown();
    ReloadRegistryHives();
    SetUserConfigFolder(String());
  }

  // NAME, AMOUNT, FLAG, YN, PIC, IMG, NOTE; four customers whose flags
  // alternate, the first two with a picture.
  TClientDataSet* customerKinds(TComponent* Owner) {
    auto* d = qxtest::MakeDataSet(Owner, {{u"NAME", TFieldType::ftWideString, 20},
                                          {u"AMOUNT", TFieldType::ftFloat, 0},
                                          {u"FLAG", TFieldType::ftBoolean, 0},
                                          {u"YN", TFieldType::ftString, 1},
                                          {u"PIC", TFieldType::ftBlob, 0},
                                          {u"IMG", TFieldType::ftInteger, 0},
                                          {u"NOTE", TFieldType::ftWideMemo, 0}});
    d->SetLogChanges(false);
    const TBytes red = RedPicture();
    for (Integer i = 0; i < 4; ++i) {
      d->Append();
      d->FieldByName(u"NAME")->SetAsString(kNames[i]);
      d->FieldByName(u"AMOUNT")->SetAsFloat(100.0 * (i + 1));
      d->FieldByName(u"FLAG")->SetAsBoolean(i % 2 == 0);
      d->FieldByName(u"YN")->SetAsString(i % 2 == 0 ? u"Y" : u"N");
      if (i < 2) static_cast<TBlobField*>(d->FieldByName(u"PIC"))->SetAsBytes(red);
      d->FieldByName(u"IMG")->SetAsInteger(i % 3);
      d->FieldByName(u"NOTE")->SetAsString(u"備註" + IntToStr(i + 1) + u"\r\n第二行");
      d->Post();
    }
    d->First();
    return d;
  }

  // The form read from its layout, bound to a fresh data set and shown with
  // the grid focused.
  TForm* placed(bool Registry) {
    auto* f = new TForm(Application);
    ReadLayout(f, FormText(Registry), u"KindsForm.layout");
    grid = DynCast<TqxDBGrid>(f->FindComponent(u"Grid1"));
    edit = DynCast<TqxDBEdit>(f->FindComponent(u"edName"));
    spin = DynCast<TqxDBSpinEdit>(f->FindComponent(u"seAmount"));
    auto* images = DynCast<TImageList>(f->FindComponent(u"Images1"));
    EXPECT_TRUE(grid && edit && spin && images);
    EXPECT_EQ(grid->ImageList(), images) << "the image list by its name";
    for (TColor c : {clRed, clLime, clBlue}) {
      TBitmap b;
      b.SetSize(8, 8);
      b.Canvas()->Brush()->SetColor(c);
      b.Canvas()->FillRect(TRect{0, 0, 8, 8});
      images->Add(&b, nullptr);
    }
    cds = customerKinds(f);
    DynCast<TDataSource>(f->FindComponent(u"DataSource1"))->SetDataSet(cds);
    show(f);
    grid->SetFocus();
    pump();
    return f;
  }

  Integer col(const String& Field) const {
    for (Integer c = 1; c < grid->ColCount(); ++c)
      if (grid->FieldName(c) == Field) return c;
    return -1;
  }
  TRect cell(const String& Field, Integer Row) const { return grid->CellRect(col(Field), Row); }
  Integer count(const TRect& r, COLORREF Colour) { return QxGridFixture::count(grid, r, Colour); }
  std::vector<COLORREF> picture(const TRect& r) { return QxGridFixture::picture(grid, r); }
  // The 12 x 12 square around a cell's check box.
  std::vector<COLORREF> box(const String& Field, Integer Row) {
    const TRect c = cell(Field, Row);
    const Integer x = (c.Left + c.Right - 10) / 2, y = (c.Top + c.Bottom - 10) / 2;
    return picture(TRect{x - 1, y - 1, x + 11, y + 11});
  }
  std::vector<String> selected() {
    std::vector<String> v;
    for (Integer i = 0; i < grid->Selected()->Count(); ++i) v.push_back(grid->Selected()->Strings(i));
    return v;
  }

  testsupport::TempFolder folder{"ferrowick-qxkinds"};
  TqxDBGrid* grid = nullptr;
  TqxDBEdit* edit = nullptr;
  TqxDBSpinEdit* spin = nullptr;
};

}  // namespace

TEST_F(QxCellKindsLayout, EachKindOfCellPaintsItsValue) {
  TForm* f = placed(false);
  // The current record is the first: the embedded controls stand on row 1,
  // so rows 2 to 4 show what the grid paints itself.
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), window = ColorToRGB(clWindow);
  EXPECT_NE(box(u"FLAG", 1), box(u"FLAG", 2)) << "true and false look different";
  EXPECT_EQ(box(u"FLAG", 3), box(u"FLAG", 1));
  EXPECT_EQ(box(u"FLAG", 4), box(u"FLAG", 2));
  EXPECT_EQ(box(u"YN", 2), box(u"FLAG", 2)) << "\"N\" is an empty box";
  EXPECT_EQ(box(u"YN", 3), box(u"FLAG", 3)) << "\"Y\" a checked one";

  const TRect pic2 = cell(u"PIC", 2), pic3 = cell(u"PIC", 3);
  EXPECT_EQ(count(TRect{pic2.Left + 1, pic2.Top + 1, pic2.Left + 5, pic2.Top + 5}, red), 16) << "the blob's picture";
  EXPECT_EQ(count(pic3, red), 0) << "no blob, no picture";
  EXPECT_EQ(pixel(grid, pic3.Left + 3, pic3.Top + 3), window);

  // IMG holds 0, 1, 2, 0: the list's red, green, blue and red again.
  const COLORREF images[] = {red, green, blue, red};
  for (Integer row = 1; row <= 4; ++row) {
    const TPoint p = centre(grid, col(u"IMG"), row);
    EXPECT_EQ(pixel(grid, p.X, p.Y), images[row - 1]) << "image-index row " << row;
  }

  const TRect note = cell(u"NOTE", 2);
  EXPECT_GT(note.Width() * note.Height() - count(note, window), 0) << "the memo cell's text";

  // The copies: the edit masks its text, so its copy shows "****" in
  // every other row where the grid's own text would show four different
  // names; the spin edit's buttons stand at the right of each amount.
  const TRect name2 = cell(u"NAME", 2);
  EXPECT_GT(name2.Width() * name2.Height() - count(name2, window), 0) << "the edit's copy";
  for (Integer row = 2; row <= 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(picture(cell(u"NAME", row)), picture(name2)) << "the edit's copy, whatever the name";
    const TRect amount = cell(u"AMOUNT", row);
    EXPECT_GT(count(TRect{amount.Right - 12, amount.Top + 1, amount.Right - 1, amount.Bottom - 1}, ColorToRGB(clBtnFace)),
              0)
        << "the spin edit's copy, buttons at the right";
  }
  EXPECT_EQ(cds->RecNo(), 1) << "the record is put back after the copies";
  f->Free();
}

TEST_F(QxCellKindsLayout, TheEmbeddedEditsEditTheirCellsThroughTheInputPath) {
  TForm* f = placed(false);
  struct Case {
    const char* name;
    const char16_t* field;
    TWinControl* control;
    const char16_t* typed;
    String expected, second;
  };
  // The edit masks its text: the new name is longer, so its copy differs.
  const Case cases[] = {
      {"the edit on NAME", u"NAME", edit, u"新竹科技公司", u"新竹科技公司", kNames[1]},
      {"the spin edit on AMOUNT", u"AMOUNT", spin, u"4321", u"4321", u"200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cds->First();
    grid->SetFocus();
    grid->SetActiveField(c.field);
    pump();
    ASSERT_TRUE(c.control->Visible());
    ASSERT_EQ(c.control->BoundsRect(), grid->CellRect(grid->Col(), grid->Row())) << "on the current cell";
    click(c.control);
    ASSERT_TRUE(c.control->Focused());
    key(VK_HOME);
    key(VK_END, {ssShift});
    type(c.typed);
    // Leaving for another record's cell writes the first record.
    const TRect image = cell(u"IMG", 3);
    clickAt(grid, TPoint{image.Left + 2, image.Top + 2});
    pump();
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(cds->RecNo(), 3);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    cds->First();
    EXPECT_EQ(cds->FieldByName(c.field)->AsString(), c.expected) << "the first record holds what was typed";
    cds->Next();
    EXPECT_EQ(cds->FieldByName(c.field)->AsString(), c.second) << "the next record is untouched";
    cds->SetRecNo(3);
    pump();
    EXPECT_NE(picture(cell(c.field, 1)), picture(cell(c.field, 2))) << "row 1's copy shows the new value";
  }
  f->Free();
}

TEST_F(QxCellKindsLayout, F2OnTheMemoCellOpensTheMemoDialogWhichWritesBack) {
  TForm* f = placed(false);
  MemoSteps steps;
  grid->OnMemoOpen = TqxMemoOpenEvent(&steps, &MemoSteps::Open);
  bool opened = false;
  steps.shown = [&](TqxMemoDlg* d) {
    opened = true;
    whenModal(d, {[&, d] {
                    EXPECT_NE(d->Memo->Text().find(u"備註1"), String::npos);
                    d->Memo->SetFocus();
                    key(VK_END, {ssCtrl});
                    imeCommit(u"已聯絡");
                  },
                  [&] { key(VK_RETURN, {ssCtrl}); }});
  };
  grid->SetActiveField(u"NOTE");
  pump();
  key(VK_F2);
  EXPECT_TRUE(opened);
  const String note = cds->FieldByName(u"NOTE")->AsString();
  EXPECT_NE(note.find(u"備註1"), String::npos);
  EXPECT_NE(note.find(u"已聯絡"), String::npos) << Narrow(note);
  EXPECT_EQ(cds->RecNo(), 1);
  f->Free();
}

TEST_F(QxCellKindsLayout, TheLayoutIsSavedWithTheFormAndRestoredByTheNextGrid) {
  for (bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    TForm* first = placed(registry);
    const std::vector<String> design = selected();
    ASSERT_EQ(design.size(), 7u);
    // The operator's layout: the memo first and the name wider.
    std::vector<String> changed{design[6], u"NAME\t16\t客戶\tF"};
    for (std::size_t i = 1; i < 6; ++i) changed.push_back(design[i]);
    auto lines = qxtest::Make<TStringList>();
    for (const String& l : changed) lines->Add(l);
    grid->SetSelected(lines.get());
    grid->LayoutModified();
    pump();
    first->Free();
    if (registry) {
      ReloadRegistryHives();
      TRegistry r;
      ASSERT_TRUE(r.OpenKeyReadOnly(u"\\Software\\Ferrowick\\Layouts\\KindsFormGrid1"));
      EXPECT_EQ(r.ReadString(u"NAME"), u"16;;客戶;;F");
    } else {
      TMemIniFile ini(Utf8ToString(folder.File("layout.ini")));
      EXPECT_EQ(ini.ReadString(u"KindsFormGrid1", u"NAME", String()), u"16;;客戶;;F");
    }
    TForm* next = placed(registry);
    EXPECT_EQ(selected(), changed);
    EXPECT_EQ(grid->FieldName(1), u"NOTE") << "the columns in the stored order";
    // The restored grid still paints its kinds where they now stand.
    EXPECT_EQ(picture(cell(u"NAME", 2)), picture(cell(u"NAME", 3))) << "the edit's copies";
    EXPECT_NE(box(u"FLAG", 1), box(u"FLAG", 2));
    next->Free();
  }
}
// A grid made in code, not loaded: its named spin edit is taken in only
// when its cell first becomes current. Until then an unbound spin edit
// leaves the cells the field's text (not copies of its own "0"), while
// one bound to the field in code is painted into every row at once.
TEST_F(QxCellKindsLayout, AControlNotYetTakenInIsCopiedOnlyWhenBoundToTheField) {
  for (bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "bound in code" : "unbound");
    customers(5);
    cds->FieldByName(u"CORP_NAME")->SetDisplayWidth(10);  // AMOUNT wholly in view
    auto* amount = new TqxDBSpinEdit(form);
    amount->SetName(u"seAmount");
    amount->SetParent(form);
    if (bound) {
      amount->SetDataSource(source);
      amount->SetDataField(u"AMOUNT");
    }
    grid = makeGrid();
    grid->ControlType()->Add(u"AMOUNT;CustomEdit;seAmount;T");
    show(form);
    grid->RefreshDisplay();
    grid->SetFocus();
    grid->SetActiveField(u"CITY");
    pump();
    ASSERT_NE(amount->Parent(), grid);
    const Integer c = col(u"AMOUNT");
    const TRect r = grid->CellRect(c, 2);
    ASSERT_LT(r.Right, grid->ClientWidth());
    const TRect buttons{r.Right - 12, r.Top + 1, r.Right - 1, r.Bottom - 1};
    EXPECT_EQ(count(buttons, ColorToRGB(clBtnFace)) > 0, bound) << "copies only of the bound spin edit";
    EXPECT_NE(picture(grid->CellRect(c, 2)), picture(grid->CellRect(c, 3))) << "each record's amount";
    if (!bound) {
      grid->SetActiveField(u"AMOUNT");
      grid->SetActiveField(u"CITY");
      grid->Invalidate();
      pump();
      ASSERT_EQ(amount->Parent(), grid) << "taken in by the visit";
      EXPECT_GT(count(buttons, ColorToRGB(clBtnFace)), 0) << "now the copies";
      EXPECT_NE(picture(grid->CellRect(c, 2)), picture(grid->CellRect(c, 3))) << "each copy bound to its record";
    }
    amount->Free();  // before the grid, which frees the children it took in
    grid->Free();
    cds->Free();
  }
}
