// The sample's page of check boxes, pictures and image indexes:
//   qxcells-checkbox-<look>-<themed|classic>.png  a Boolean column and a
//       "Y;N" text column (read-only) in each of the four check-box looks;
//   qxcells-fitmodes.png   one picture (48 x 32) in the four fit modes;
//   qxcells-copymodes.png  a picture copied onto a teal grid in the eight
//       copy modes;
//   qxcells-imageindex.png image-list cells on an integer, a float (rounded),
//       a large-integer column (nothing) and "Shrink To Fit".
#include <vector>

#include "platform/core/Streams.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tools/grids-sample/GridsSample.h"
#include "tools/qxdbgrid-cells-sample/CellsSample.h"

namespace {

// One column for NewSet. Name is only a pointer, so the text it points at must outlive the NewSet
// call; CopyModes keeps its names vector alive for this reason.
struct FieldSpec {
  const char16_t* Name;
  TFieldType Type;
  Integer Size;
};

// The set is owned by Owner, so it goes when the form is freed. Change logging is turned off after
// CreateDataSet, so the appended rows are not kept in a change log.
TClientDataSet* NewSet(TComponent* Owner, const std::vector<FieldSpec>& Fields) {
  auto* cds = new TClientDataSet(Owner);
  for (const FieldSpec& f : Fields) cds->FieldDefs()->Add(f.Name, f.Type, f.Size);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  return cds;
}

// A 48 x 32 picture: sky, a sun and a striped ground, as BMP bytes.
TBytes Picture() {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(48, 32);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(static_cast<TColor>(RGB(120, 180, 240)));
  c->FillRect(TRect{0, 0, 48, 32});
  c->Brush()->SetColor(clYellow);
  c->Pen()->SetColor(static_cast<TColor>(RGB(230, 120, 0)));
  c->Ellipse(30, 3, 44, 17);
  // Four 3-pixel stripes from y = 20 in alternating colours, brown first. For example, i = 0 fills
  // rows 20 to 22 and i = 3 fills rows 29 to 31, which end at the picture's bottom edge.
  for (Integer i = 0; i < 4; ++i) {
    c->Brush()->SetColor(i % 2 ? static_cast<TColor>(RGB(40, 140, 40)) : static_cast<TColor>(RGB(90, 60, 30)));
    c->FillRect(TRect{0, 20 + i * 3, 48, 23 + i * 3});
  }
  // The bitmap is saved as BMP into the stream, and only the first Size bytes of its buffer are
  // copied out.
  TBytesStream s;
  b.SaveToStream(&s);
  return TBytes(s.Bytes().Data(), static_cast<std::size_t>(s.Size()));
}

// The form is owned by Application and left hidden; Shoot shows it.
TForm* NewForm(Integer W, Integer H, const char16_t* Caption) {
  auto* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(W);
  f->SetClientHeight(H);
  f->SetCaption(Caption);
  return f;
}

// Selected entries are tab-separated and ControlType entries semicolon-separated, as the callers
// spell them. Each entry starts with its field name. The data source gets the set only after the
// grid is parented and its lists are filled.
TqxDBGrid* NewGrid(TForm* F, TDataSet* Set, Integer Top, Integer W, Integer H,
                   std::initializer_list<const char16_t*> Selected, std::initializer_list<const char16_t*> Types) {
  auto* source = new TDataSource(F);
  auto* g = new TqxDBGrid(F);
  g->SetBounds(4, Top, W, H);
  for (const char16_t* l : Selected) g->Selected()->Add(l);
  for (const char16_t* l : Types) g->ControlType()->Add(l);
  g->SetParent(F);
  source->SetDataSet(Set);
  g->SetDataSource(source);
  return g;
}

// ProcessMessages after Show lets the form paint before it is captured. Release only queues the
// form's destruction, so the second ProcessMessages lets the form go before the next page builds
// its own. The result is the write's success.
bool Shoot(TForm* F, const std::string& Folder, const char* Name) {
  F->Show();
  Application->ProcessMessages();
  const bool ok = gridssample::WritePicture(F, Folder + "/" + Name);
  F->Release();
  Application->ProcessMessages();
  return ok;
}

// Eight pictures: four looks, each themed and classic. The global check-box style, new-style flag
// and theme scheme are changed for each picture and put back at the end.
bool CheckBoxes(const std::string& Folder) {
  using S = TqxCheckBoxInGridStyle;
  const struct {
    const char* Name;
    S Style;
    bool NewStyle;
  } looks[] = {{"auto", S::cbStyleAuto, true},
               {"checkmark", S::cbStyleCheckmark, true},
               {"xmark", S::cbStyleXmark, true},
               {"checkmark-flat", S::cbStyleCheckmarkFlat, true}};
  bool ok = true;
  for (const auto& look : looks) {
    for (bool themed : {true, false}) {
      // These settings are made before the form and grid are created, so the grid is built under
      // them.
      qxGlobalIntl->SetCheckBoxInGridStyle(look.Style);
      SetNewStyleControls(look.NewStyle);
      SetThemeScheme(themed ? std::optional<TThemeScheme>(TThemeScheme::NormalColor) : std::nullopt);
      TForm* f = NewForm(300, 150, u"核取方塊");
      TClientDataSet* set = NewSet(f, {{u"NAME", TFieldType::ftWideString, 10},
                                       {u"PAID", TFieldType::ftBoolean, 0},
                                       {u"SENT", TFieldType::ftWideString, 1}});
      const struct {
        const char16_t* Name;
        bool Paid;
        const char16_t* Sent;
      } rows[] = {{u"臺北", true, u"Y"}, {u"臺中", false, u"n"}, {u"高雄", true, u"y"}, {u"花蓮", false, u"N"}};
      for (const auto& r : rows) set->AppendRecord({Variant(r.Name), Variant(r.Paid), Variant(r.Sent)});
      set->First();
      // PAID is mapped with T;F and SENT with Y;N.
      NewGrid(f, set, 4, 292, 142, {u"NAME\t8\t城市", u"PAID\t8\t已付", u"SENT\t8\t已寄（唯讀）\tT"},
              {u"PAID;CheckBox;T;F", u"SENT;CheckBox;Y;N"});
      // Shoot is evaluated before ok, so every picture is tried even after an earlier failure.
      ok = Shoot(f, Folder,
                 (std::string("qxcells-checkbox-") + look.Name + (themed ? "-themed" : "-classic") + ".png").c_str()) &&
           ok;
    }
  }
  // Restores the defaults: no theme scheme, new-style controls and the automatic check-box style.
  // Later pages then draw under them.
  SetThemeScheme(std::nullopt);
  SetNewStyleControls(true);
  qxGlobalIntl->SetCheckBoxInGridStyle(S::cbStyleAuto);
  return ok;
}

// Three rows, each holding the same picture in all four blob columns. Each column's control type
// names a different fit mode.
bool FitModes(const std::string& Folder) {
  TForm* f = NewForm(560, 150, u"圖片");
  TClientDataSet* set = NewSet(f, {{u"ORIGINAL", TFieldType::ftBlob, 0},
                                   {u"STRETCH", TFieldType::ftBlob, 0},
                                   {u"HEIGHT", TFieldType::ftBlob, 0},
                                   {u"WIDTH", TFieldType::ftBlob, 0}});
  const TBytes picture = Picture();
  for (Integer i = 0; i < 3; ++i) {
    set->Append();
    // The cast holds because NewSet made all four fields ftBlob.
    for (Integer k = 0; k < 4; ++k) static_cast<TBlobField*>(set->Fields()->Fields(k))->SetAsBytes(picture);
    set->Post();
  }
  set->First();
  TqxDBGrid* g = NewGrid(f, set, 4, 552, 142,
                         {u"ORIGINAL\t14\tOriginal Size", u"STRETCH\t14\tStretch To Fit", u"HEIGHT\t14\tFit Height",
                          u"WIDTH\t14\tFit Width"},
                         {u"ORIGINAL;Bitmap;Original Size", u"STRETCH;Bitmap;Stretch To Fit",
                          u"HEIGHT;Bitmap;Fit Height", u"WIDTH;Bitmap;Fit Width"});
  // Rows at twice the normal height, so the cells are taller than one text line.
  g->SetRowHeightPercent(200);
  return Shoot(f, Folder, "qxcells-fitmodes.png");
}

// Eight blob columns, M1 to M8, each holding the same picture. Every column draws it at original
// size with one copy mode from kModes. The grid's teal colour is what the modes combine with.
bool CopyModes(const std::string& Folder) {
  static const char16_t* const kModes[] = {u"Source Copy",   u"Source Paint",    u"Source And",
                                           u"Source Invert", u"Source Erase",    u"Not Source Copy",
                                           u"Not Source Erase", u"Merge Paint"};
  TForm* f = NewForm(720, 110, u"複製模式");
  std::vector<FieldSpec> fields;
  // The names are built completely before any pointer is taken. No later push_back can then move a
  // string whose c_str a FieldSpec holds.
  std::vector<String> names;
  for (Integer i = 0; i < 8; ++i) names.push_back(u"M" + IntToStr(i + 1));
  for (const String& n : names) fields.push_back({n.c_str(), TFieldType::ftBlob, 0});
  TClientDataSet* set = NewSet(f, fields);
  const TBytes picture = Picture();
  set->Append();
  for (Integer k = 0; k < 8; ++k) static_cast<TBlobField*>(set->Fields()->Fields(k))->SetAsBytes(picture);
  set->Post();
  set->First();
  auto* source = new TDataSource(f);
  auto* g = new TqxDBGrid(f);
  g->SetBounds(4, 4, 712, 102);
  for (Integer k = 0; k < 8; ++k) {
    // For k = 0 this gives "M1\t11\tSource Copy" and "M1;Bitmap;Original Size;Source Copy".
    g->Selected()->Add(names[static_cast<std::size_t>(k)] + u"\t11\t" + kModes[k]);
    g->ControlType()->Add(names[static_cast<std::size_t>(k)] + u";Bitmap;Original Size;" + kModes[k]);
  }
  g->SetColor(static_cast<TColor>(RGB(0, 128, 128)));
  g->SetRowHeightPercent(200);
  // The grid is built here rather than by NewGrid, because its lists come from String values built
  // in a loop. It follows the same order: lists, colour and row height first, then parent, then
  // data source.
  g->SetParent(f);
  source->SetDataSet(set);
  g->SetDataSource(source);
  return Shoot(f, Folder, "qxcells-copymodes.png");
}

// Four 24 x 24 circles in an image list give indexes 0 to 3. AddMasked with clWhite masks out each
// bitmap's white background.
bool ImageIndexes(const std::string& Folder) {
  TForm* f = NewForm(440, 170, u"影像索引");
  auto* images = new TImageList(f);
  images->SetWidth(24);
  images->SetHeight(24);
  const TColor colours[] = {clRed, clLime, clBlue, clFuchsia};
  for (Integer i = 0; i < 4; ++i) {
    TBitmap b;
    b.SetSize(24, 24);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect{0, 0, 24, 24});
    b.Canvas()->Brush()->SetColor(colours[i]);
    b.Canvas()->Ellipse(1, 1, 23, 23);
    images->AddMasked(&b, clWhite);
  }
  images->SetDrawingStyle(TDrawingStyle::dsTransparent);
  TClientDataSet* set = NewSet(f, {{u"IDX", TFieldType::ftInteger, 0},
                                   {u"ROUNDED", TFieldType::ftFloat, 0},
                                   {u"LARGE", TFieldType::ftLargeint, 0},
                                   {u"SHRUNK", TFieldType::ftInteger, 0}});
  const double floats[] = {0.4, 1.5, 2.5, 3.6, -1};
  // Row values for i = 0 to 4: IDX is 0, 1, 2, 3 and then 9, past the four images. ROUNDED takes
  // the floats 0.4, 1.5, 2.5, 3.6 and -1. LARGE holds 0 to 4. SHRUNK is i % 4, which gives 0, 1,
  // 2, 3, 0.
  for (Integer i = 0; i < 5; ++i)
    set->AppendRecord({Variant(i == 4 ? 9 : i), Variant(floats[i]), Variant(static_cast<Int64>(i)), Variant(i % 4)});
  set->First();
  TqxDBGrid* g = NewGrid(f, set, 4, 432, 162,
                         {u"IDX\t9\t整數", u"ROUNDED\t9\t四捨五入", u"LARGE\t9\t大整數", u"SHRUNK\t9\tShrink"},
                         {u"IDX;ImageIndex;", u"ROUNDED;ImageIndex;", u"LARGE;ImageIndex;",
                          u"SHRUNK;ImageIndex;Shrink To Fit"});
  // The one image list is attached to the grid, and all four ImageIndex columns draw from it.
  g->SetImageList(images);
  g->PaintOptions()->SetAlternatingRowColor(static_cast<TColor>(RGB(255, 248, 220)));
  return Shoot(f, Folder, "qxcells-imageindex.png");
}

}  // namespace

// Every page runs even if an earlier one failed; the result is true only if all four succeeded.
bool WritePainterPictures(const std::string& Folder) {
  bool ok = CheckBoxes(Folder);
  ok = FitModes(Folder) && ok;
  ok = CopyModes(Folder) && ok;
  ok = ImageIndexes(Folder) && ok;
  return ok;
}
