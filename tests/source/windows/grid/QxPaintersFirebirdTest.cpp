// Pictures kept in a Firebird table (BLOB SUB_TYPE 0), written through a
// provider-fed client data set, read back from the server and painted by
// the grid's "Bitmap" column: a BMP with and without the graphic header, a
// JPEG, and damaged bytes that show the background only.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Jpeg.h"
#include "tests/support/FbTestDatabase.h"

namespace {

// With Header, eight bytes go in front of the saved stream: 1, 0, 0, 1 and then its length low
// byte first, so a 500-byte stream (0x1F4) is preceded by F4 01 00 00.
TBytes Saved(TGraphic* G, bool Header) {
  TBytesStream s;
  G->SaveToStream(&s);
  std::vector<Byte> b;
  if (Header) {
    const auto n = static_cast<std::uint32_t>(s.Size());
    b = {1, 0, 0, 1, static_cast<Byte>(n), static_cast<Byte>(n >> 8), static_cast<Byte>(n >> 16),
         static_cast<Byte>(n >> 24)};
  }
  const std::size_t at = b.size(), n = static_cast<std::size_t>(s.Size());
  b.resize(at + n);
  for (std::size_t i = 0; i < n; ++i) b[at + i] = s.Bytes()[i];
  return TBytes(std::move(b));
}

// A 12 x 12 24-bit bitmap filled with one colour. The JPEG case assigns it to a TJPEGImage and
// saves that instead.
TBytes Picture(TColor Colour, bool Jpeg, bool Header) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(12, 12);
  b.Canvas()->Brush()->SetColor(Colour);
  b.Canvas()->FillRect(TRect{0, 0, 12, 12});
  if (!Jpeg) return Saved(&b, Header);
  TJPEGImage j;
  j.Assign(&b);
  return Saved(&j, Header);
}

class QxPaintersFirebird : public QxGridFixture {};

TEST_F(QxPaintersFirebird, BlobPicturesFromTheServerArePaintedInTheBitmapColumn) {
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(u"create table PICS (ID integer not null primary key, TITLE varchar(20), PIC blob sub_type 0);");
  providerSet(db.Database(), u"select ID, TITLE, PIC from PICS order by ID", 100);
  const struct {
    const char16_t* Title;
    TBytes Data;
  } rows[] = {
      {u"點陣圖", Picture(clRed, false, false)},
      {u"含標頭", Picture(clBlue, false, true)},
      {u"相片", Picture(clLime, true, false)},
      {u"損壞", TBytes{0x42, 0x4D, 0x10, 0x00}},
  };
  Integer id = 0;
  for (const auto& r : rows) {
    cds->Append();
    cds->FieldByName(u"ID")->SetAsInteger(++id);
    cds->FieldByName(u"TITLE")->SetAsString(r.Title);
    static_cast<TBlobField*>(cds->FieldByName(u"PIC"))->SetAsBytes(r.Data);
    cds->Post();
  }
  // ApplyUpdates(0) returns the number of errors, so 0 means all four rows reached the server;
  // closing and reopening reads them back from there.
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  cds->Close();
  cds->Open();
  ASSERT_EQ(cds->RecordCount(), 4);

  auto* g = new TqxDBGrid(form);
  g->SetBounds(0, 0, 600, 300);
  // The entry gives column PIC the Bitmap painter with Original Size, so the picture is drawn
  // unscaled.
  g->ControlType()->Add(u"PIC;Bitmap;Original Size");
  g->SetParent(form);
  g->SetDataSource(source);
  show(form);
  pump();
  const Integer pic = 3;
  ASSERT_EQ(g->FieldName(pic), u"PIC");
  // The probe at (6, 6) in the cell falls inside a 12 x 12 picture drawn from the cell's corner.
  auto at = [&](Integer row) {
    const TRect r = g->CellRect(pic, row);
    return pixel(g, r.Left + 6, r.Top + 6);
  };
  EXPECT_EQ(at(1), RGB(255, 0, 0));
  EXPECT_EQ(at(2), RGB(0, 0, 255)) << "the graphic header is skipped";
  const COLORREF photo = at(3);
  // JPEG is lossy, so the green is checked against bounds rather than an exact value.
  EXPECT_GT(GetGValue(photo), 200) << "the JPEG's green";
  EXPECT_LT(GetRValue(photo) + GetBValue(photo), 60);
  EXPECT_EQ(at(4), ColorToRGB(clWindow)) << "damaged bytes leave the background";
  EXPECT_EQ(errorBoxes(), 0);
}

}  // namespace
