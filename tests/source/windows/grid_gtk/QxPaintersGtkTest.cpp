// The control-type painters on a real X server (Xvfb under ctest): a grid
// with a check-box column, a picture column and an embedded edit painting
// its copies into every row shows on the screen exactly what it paints
// headless. With FERROWICK_SHOT_DIR set the screen's picture is saved as
// qxdbgrid-painters-gtk.png.
#include <gtest/gtest.h>

#include "QxGridGtkFixture.h"
#include "platform/core/Streams.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"

namespace {

class QxPaintersGtkTest : public QxGridGtkFixture {
 protected:

  static TBytes Picture(TColor Colour) {
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf24bit);
    b.SetSize(40, 14);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect{0, 0, 40, 14});
    b.Canvas()->Brush()->SetColor(Colour);
    b.Canvas()->Ellipse(2, 1, 38, 13);
    TBytesStream s;
    b.SaveToStream(&s);
    return TBytes(s.Bytes().Data(), static_cast<std::size_t>(s.Size()));
  }

  // Cities, a paid flag as check boxes, a picture per row and the city
  // again through a hidden TqxDBEdit that paints itself into every row.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 520, 220);
    form->SetCaption(u"儲存格");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
    cds->FieldDefs()->Add(u"PAID", TFieldType::ftBoolean, 0);
    cds->FieldDefs()->Add(u"PIC", TFieldType::ftBlob, 0);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideString, 20);
    cds->CreateDataSet();
    cds->SetLogChanges(false);
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    const TColor colours[] = {clRed, clLime, clBlue, clFuchsia};
    for (Integer i = 0; i < 8; ++i) {
      cds->Append();
      cds->FieldByName(u"CITY")->SetAsString(kCities[i % 4]);
      cds->FieldByName(u"PAID")->SetAsBoolean(i % 3 == 0);
      static_cast<TBlobField*>(cds->FieldByName(u"PIC"))->SetAsBytes(Picture(colours[i % 4]));
      cds->FieldByName(u"NOTE")->SetAsString(u"備註 " + IntToStr(i + 1));
      cds->Post();
    }
    cds->First();
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    auto* edit = new TqxDBEdit(form);
    edit->SetName(u"NoteEdit");
    edit->SetDataSource(source);
    edit->SetDataField(u"NOTE");
    auto* grid = new TqxDBGrid(form);
    grid->SetBounds(8, 8, 500, 200);
    grid->ControlType()->Add(u"PAID;CheckBox;T;F");
    grid->ControlType()->Add(u"PIC;Bitmap;Fit Height");
    grid->ControlType()->Add(u"NOTE;CustomEdit;NoteEdit;T");
    grid->SetParent(form);
    edit->SetVisible(false);
    edit->SetParent(grid);
    grid->SetDataSource(source);
    return form;
  }
};

TEST_F(QxPaintersGtkTest, CheckBoxPictureAndEmbeddedEditColumnsShowOnTheScreenAsPaintedHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "qxdbgrid-painters-gtk");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the grid's surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 300) << "the titles, boxes and copies carry ink";
}

}  // namespace
