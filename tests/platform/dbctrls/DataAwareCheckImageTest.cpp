// The data-aware check box and image over a Firebird table read through an
// SQL data set, a provider and a client data set: the boxes show Boolean
// and coded text columns (grey for null and unknown codes), a click writes
// the field, the image shows a stored picture, pasting and clearing write
// the blob, and after ApplyUpdates an attachment of its own reads back what
// the operator did. A layout holds both controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DBGridFixture.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/db/fb/FbClient.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using S = TCheckBoxState;

class DataAwareCheckImage : public DBGridFixture {
 protected:
  void SetUp() override {
    DBGridFixture::SetUp();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(
        u"create table SETTING (ID integer not null primary key, ACTIVE boolean, FLAG varchar(3), "
        u"NAME varchar(20), PHOTO blob sub_type 0);"
        u"insert into SETTING (ID, ACTIVE, FLAG, NAME) values (1, true, 'Y', '甲');"
        u"insert into SETTING (ID, ACTIVE, FLAG, NAME) values (2, false, 'n', '乙');"
        u"insert into SETTING (ID, ACTIVE, FLAG, NAME) values (3, null, null, '丙');"
        u"insert into SETTING (ID, ACTIVE, FLAG, NAME) values (4, true, 'yes', '丁');"
        u"insert into SETTING (ID, ACTIVE, FLAG, NAME) values (5, false, 'X', '戊');"
        u"insert into SETTING (ID, NAME, PHOTO) values (6, '己', 'not a picture at all');");
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    auto* connection = new TSQLConnection(form);
    connection->SetDriverName(u"Firebird");
    connection->SetLoginPrompt(false);
    fbtest::SetLoginParams(connection->Params(), db->Database());
    auto* query = new TSQLDataSet(form);
    query->SetSQLConnection(connection);
    query->SetCommandText(u"select ID, ACTIVE, FLAG, NAME, PHOTO from SETTING order by ID");
    auto* provider = new TDataSetProvider(form);
    provider->SetName(u"SettingProvider");
    provider->SetDataSet(query);
    cds = new TClientDataSet(form);
    cds->SetProviderName(u"SettingProvider");
    cds->Open();
    source->SetDataSet(cds);
  }

  TDBCheckBox* box(const String& Field, Integer Top) {
    auto* b = new TDBCheckBox(form);
    b->SetBounds(10, Top, 120, 20);
    b->SetCaption(Field);
    b->SetParent(form);
    b->SetDataSource(source);
    b->SetDataField(Field);
    return b;
  }

  TDBImage* image(Integer Left) {
    auto* i = new TDBImage(form);
    i->SetBounds(Left, 150, 60, 60);
    i->SetParent(form);
    i->SetDataSource(source);
    i->SetDataField(u"PHOTO");
    return i;
  }

  void go(Integer Id) { ASSERT_TRUE(cds->Locate(u"ID", Variant(Id), {})); }

  // A Width x Height bitmap: red, with a blue first column.
  static std::unique_ptr<TBitmap> Picture(Integer Width, Integer Height) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf24bit);
    b->SetWidth(Width);
    b->SetHeight(Height);
    for (Integer y = 0; y < Height; ++y)
      for (Integer x = 0; x < Width; ++x) b->Canvas()->SetPixels(x, y, x == 0 ? clBlue : clRed);
    return b;
  }

  // Puts a bitmap on the clipboard as another program would: a device-
  // independent bitmap.
  static void OnClipboard(TBitmap* Bitmap) {
    Word format = 0;
    HANDLE block = 0;
    HPALETTE palette = nullptr;
    Bitmap->SaveToClipboardFormat(format, block, palette);
    Clipboard()->SetAsHandle(format, block);
  }

  // One text per column of the first row of an SQL read on an attachment
  // of its own ("NULL" for null).
  std::vector<String> Outside(const String& Sql) {
    auto att = db->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, Sql, {});
    tr.Commit();
    std::vector<String> row;
    if (rs.Rows.empty()) return row;
    for (const auto& v : rs.Rows.front()) row.push_back(v.IsNull() ? String(u"NULL") : v.AsText());
    return row;
  }

  // "some" when the server holds a picture blob of more than a bitmap
  // file's headers for the record, "none" for null.
  String StoredPhoto(Integer Id) {
    const std::vector<String> row = Outside(
        u"select iif(PHOTO is null, 'none', iif(octet_length(PHOTO) > 54, 'some', 'tiny')) from SETTING "
        u"where ID = " +
        IntToStr(Id));
    return row.empty() ? String(u"no row") : row.front();
  }

  std::unique_ptr<fbtest::TempDatabase> db;
};

TEST_F(DataAwareCheckImage, CheckBoxesShowBooleansAndCodesAndGreyForNullOrUnknownCodes) {
  TDBCheckBox* active = box(u"ACTIVE", 10);
  TDBCheckBox* flag = box(u"FLAG", 40);
  flag->SetValueChecked(u"Y;yes");
  flag->SetValueUnchecked(u"N; no");
  show(form);
  ASSERT_EQ(cds->FieldByName(u"ACTIVE")->DataType(), TFieldType::ftBoolean);
  struct Case {
    Integer id;
    S active, flag;
  };
  const Case cases[] = {
      {1, S::cbChecked, S::cbChecked},  {2, S::cbUnchecked, S::cbUnchecked},  // "n": letter case ignored
      {3, S::cbGrayed, S::cbGrayed},    {4, S::cbChecked, S::cbChecked},      // "yes": a later item
      {5, S::cbUnchecked, S::cbGrayed},                                       // "X": in neither list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    go(c.id);
    EXPECT_EQ(active->State(), c.active);
    EXPECT_EQ(flag->State(), c.flag);
  }
  // New lists apply at once.
  go(5);
  flag->SetValueUnchecked(u"X");
  EXPECT_EQ(flag->State(), S::cbUnchecked);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse) << "showing changes nothing";
}

TEST_F(DataAwareCheckImage, AClickWritesTheFieldAtOnceAndApplyUpdatesStoresIt) {
  TDBCheckBox* active = box(u"ACTIVE", 10);
  TDBCheckBox* flag = box(u"FLAG", 40);
  flag->SetValueChecked(u"Y;yes");
  flag->SetValueUnchecked(u"N;no");
  show(form);
  struct Case {
    Integer id;
    TDBCheckBox* control;
    const char16_t* field;
    S after;
    const char16_t* stored;  // as the server reads it back
  };
  const Case cases[] = {
      {2, active, u"ACTIVE", S::cbChecked, u"TRUE"},
      {2, flag, u"FLAG", S::cbChecked, u"Y"},    // the first checked item
      {3, flag, u"FLAG", S::cbChecked, u"Y"},    // grey: a click checks
      {4, flag, u"FLAG", S::cbUnchecked, u"N"},  // "yes" checked: the first unchecked item
      {1, active, u"ACTIVE", S::cbUnchecked, u"FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    go(c.id);
    click(c.control);
    EXPECT_EQ(c.control->State(), c.after);
    EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(cds->FieldByName(c.field)->Text(), c.after == S::cbChecked ? (c.control == active ? u"True" : u"Y")
                                                                         : (c.control == active ? u"False" : u"N"));
    cds->Post();
  }
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  for (const Case& c : cases)
    EXPECT_EQ(Outside(u"select cast(" + String(c.field) + u" as varchar(5)) from SETTING where ID = " + IntToStr(c.id)),
              std::vector<String>{c.stored})
        << c.id << " " << StringToUtf8(c.field);
}

TEST_F(DataAwareCheckImage, AReadOnlyBoxOrTableKeepsTheValueAndEscPutsItBack) {
  TDBCheckBox* active = box(u"ACTIVE", 10);
  show(form);
  go(1);
  active->SetReadOnly(true);
  click(active);
  EXPECT_EQ(active->State(), S::cbChecked);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  active->SetReadOnly(false);
  cds->SetReadOnly(true);
  click(active);
  EXPECT_EQ(active->State(), S::cbChecked);
  EXPECT_TRUE(cds->FieldByName(u"ACTIVE")->AsBoolean());
  cds->SetReadOnly(false);
  // Space toggles; the field follows; Esc in the box does not lose the
  // written value (it is the field's now), and Cancel restores the record.
  go(1);
  active->SetFocus();
  key(VK_SPACE);
  EXPECT_EQ(active->State(), S::cbUnchecked);
  EXPECT_FALSE(cds->FieldByName(u"ACTIVE")->AsBoolean());
  key(VK_ESCAPE);
  EXPECT_EQ(active->State(), S::cbUnchecked);
  cds->Cancel();
  EXPECT_EQ(active->State(), S::cbChecked);
}

TEST_F(DataAwareCheckImage, APastedPictureIsStoredAndShownAgainAndClearingStoresNull) {
  TDBImage* photo = image(200);
  photo->SetStretch(true);
  show(form);
  go(1);
  EXPECT_EQ(photo->Picture()->Graphic(), nullptr) << "a null blob shows nothing";
  auto picture = Picture(8, 6);
  OnClipboard(picture.get());
  photo->SetFocus();
  key('V', {ssCtrl});
  ASSERT_NE(photo->Picture()->Graphic(), nullptr);
  EXPECT_EQ(photo->Picture()->Width(), 8);
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_FALSE(cds->FieldByName(u"PHOTO")->IsNull());
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(StoredPhoto(1), u"some");

  // Read again from the server: the same picture, stretched over the control.
  cds->Close();
  cds->Open();
  go(1);
  ASSERT_NE(photo->Picture()->Graphic(), nullptr);
  TBitmap* shown = photo->Picture()->Bitmap();
  EXPECT_EQ(shown->Width(), 8);
  EXPECT_EQ(shown->Height(), 6);
  EXPECT_EQ(shown->Canvas()->Pixels(0, 3), clBlue);
  EXPECT_EQ(shown->Canvas()->Pixels(5, 3), clRed);
  pump();
  const Integer w = photo->ClientWidth(), h = photo->ClientHeight();
  EXPECT_EQ(pixel(photo, w - 2, h - 2), static_cast<COLORREF>(clRed)) << "stretched to the corner";
  EXPECT_EQ(pixel(photo, 1, h / 2), static_cast<COLORREF>(clBlue)) << "the first column widened";
  photo->SetStretch(false);
  pump();
  EXPECT_EQ(pixel(photo, w / 2, h / 2), static_cast<COLORREF>(clRed)) << "centred";
  EXPECT_NE(pixel(photo, 1, 1), static_cast<COLORREF>(clRed));

  // Delete clears the picture and stores null.
  photo->SetFocus();
  key(VK_DELETE);
  EXPECT_EQ(photo->Picture()->Graphic(), nullptr);
  EXPECT_TRUE(cds->FieldByName(u"PHOTO")->IsNull());
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(StoredPhoto(1), u"none");
}

TEST_F(DataAwareCheckImage, CopyAndCutCarryAPictureToAnotherRecordAndReadOnlyRefusesChanges) {
  TDBImage* photo = image(200);
  show(form);
  go(2);
  auto picture = Picture(5, 4);
  OnClipboard(picture.get());
  photo->SetFocus();
  key(VK_INSERT, {ssShift});
  cds->Post();
  // Ctrl+C, then Ctrl+V on another record: the same bytes.
  Clipboard()->Clear();
  key('C', {ssCtrl});
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  const String stored = cds->FieldByName(u"PHOTO")->AsString();
  go(3);
  key('V', {ssCtrl});
  EXPECT_EQ(cds->FieldByName(u"PHOTO")->AsString(), stored);
  cds->Post();
  // Shift+Del cuts: on the clipboard, gone from the record.
  Clipboard()->Clear();
  key(VK_DELETE, {ssShift});
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  EXPECT_TRUE(cds->FieldByName(u"PHOTO")->IsNull());
  cds->Post();
  // Read-only: neither pasting nor clearing changes the record.
  go(2);
  photo->SetReadOnly(true);
  key(VK_DELETE);
  key('V', {ssCtrl});
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->FieldByName(u"PHOTO")->AsString(), stored);
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(StoredPhoto(3), u"none");
  EXPECT_EQ(StoredPhoto(2), u"some");
}

TEST_F(DataAwareCheckImage, BytesThatAreNoPictureShowNothingAndStayAsTheyAre) {
  TDBImage* photo = image(200);
  show(form);
  go(6);
  EXPECT_EQ(photo->Picture()->Graphic(), nullptr);
  pump();
  go(1);
  go(6);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Outside(u"select cast(PHOTO as varchar(40)) from SETTING where ID = 6"),
            std::vector<String>{u"not a picture at all"});
}

TEST_F(DataAwareCheckImage, ALayoutHoldsBothControlsWithTheirSettings) {
  RegisterClasses({TDataSource::StaticClass()});
  auto* root = new TForm(nullptr);
  root->SetName(u"Settings");
  cds->SetName(u"SettingSet");
  ReadLayout(root, R"(object Settings: TForm
  object SettingSource: TDataSource
  end
  object ActiveBox: TDBCheckBox
    Left = 8
    Top = 8
    Width = 120
    Caption = '啟用'
    DataSource = SettingSource
    DataField = 'FLAG'
    ValueChecked = 'Y;yes'
    ValueUnchecked = 'N'
    ReadOnly = True
  end
  object Photo: TDBImage
    Left = 8
    Top = 40
    Width = 80
    Height = 80
    DataSource = SettingSource
    DataField = 'PHOTO'
    Stretch = True
    Center = False
  end
end
)",
             u"Settings.layout");
  auto* checkBox = DynCast<TDBCheckBox>(root->FindComponent(u"ActiveBox"));
  auto* photo = DynCast<TDBImage>(root->FindComponent(u"Photo"));
  ASSERT_NE(checkBox, nullptr);
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(checkBox->ValueChecked(), u"Y;yes");
  EXPECT_EQ(checkBox->ValueUnchecked(), u"N");
  EXPECT_TRUE(checkBox->ReadOnly());
  EXPECT_TRUE(photo->Stretch());
  EXPECT_FALSE(photo->Center());
  DynCast<TDataSource>(root->FindComponent(u"SettingSource"))->SetDataSet(cds);
  go(4);
  EXPECT_EQ(checkBox->State(), S::cbChecked);
  EXPECT_EQ(checkBox->Field(), cds->FieldByName(u"FLAG"));
  EXPECT_EQ(photo->Field(), cds->FieldByName(u"PHOTO"));
  root->Free();
}

}  // namespace
