// Small products of the grid's picker and rich-edit entries, so that every
// picker and rich-edit path of the cell controls runs before the date/time
// and rich-text controls exist. QxCellControlsFixture installs both for its
// tests (withoutEntries() takes them away again) and offers a memo / blob
// data set. Nothing here imitates those controls beyond what the seam
// names.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "QxGridTestSupport.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"

// A plain window control publishing what the grid sets by name.
class TTestPicker : public TCustomControl, public IqxGridDateTimePicker {
  DECLARE_CLASS(TTestPicker, TCustomControl)
 public:
  explicit TTestPicker(TComponent* AOwner) : TCustomControl(AOwner) {}
  TWinControl* Control() override { return this; }
  // A stand-in, not the picker's class: the grid hands nil on as the typed
  // picker and works through Control() alone.
  TqxDBCustomDateTimePicker* Picker() override { return nullptr; }
  void SetReadOnly(bool Value) override { ReadOnlyValue = Value; }

  TDataSource* GetDataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value) {
    FDataSource = Value;
    ++DataSourceWrites;
  }
  String GetDataField() const { return FDataField; }
  void SetDataField(const String& Value) {
    FDataField = Value;
    ++DataFieldWrites;
  }
  bool Ctl3DValue = true;
  Integer BorderStyleValue = 1;
  bool ReadOnlyValue = false;
  Integer DataSourceWrites = 0, DataFieldWrites = 0, SizeMessages = 0;
  static Integer Made;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_SIZE && Message.WParam == 0 && Message.LParam == 0) ++SizeMessages;
    TCustomControl::WndProc(Message);
  }

 private:
  TDataSource* FDataSource = nullptr;
  String FDataField;
};

// The platform's rich edit behind the rich-edit seam; it counts the loads
// and remembers whether the protect handler was attached during them.
class TTestRichEdit : public TRichEdit, public IqxGridRichEdit {
  DECLARE_CLASS(TTestRichEdit, TRichEdit)
 public:
  explicit TTestRichEdit(TComponent* AOwner) : TRichEdit(AOwner) {}
  TWinControl* Control() override { return this; }
  void LoadBlobStart(TField* Field, Integer Mode) override {
    Loads.push_back(u"start " + IntToStr(Mode));
    LoadBlob(Field);
  }
  void CopyRichEditFromBlob(TField* Field) override {
    Loads.push_back(u"copy");
    LoadBlob(Field);
  }
  void LoadLinesFromStream(TStream* Stream) override {
    Loads.push_back(u"stream");
    Note();
    Lines()->LoadFromStream(Stream);
  }
  void AssignLinesFromField(TField* Field) override {
    Loads.push_back(u"assign");
    Note();
    Lines()->Assign(Field);
  }
  String Text() override { return TRichEdit::Text(); }
  void SetOnProtectChange(const TqxRichProtectChangeEvent& Handler) override { Protect = Handler; }

  std::vector<String> Loads;
  bool LoadedWithoutHandler = false;
  TqxRichProtectChangeEvent Protect;

 private:
  void Note() {
    bool allow = false;
    if (Protect) Protect(this, 0, 1, allow);
    if (!allow) LoadedWithoutHandler = true;
  }
  // A wide memo's blob holds UTF-16 code units: its text is read as text.
  void LoadBlob(TField* Field) {
    Note();
    if (Field->DataType() == TFieldType::ftWideMemo) {
      Lines()->SetText(Field->AsString());
      return;
    }
    TFreePtr<TStream> s(
        Field->DataSet()->CreateBlobStream(Field, TBlobStreamMode::bmRead));
    Lines()->LoadFromStream(s.get());
  }
};

class QxCellControlsFixture : public QxGridFixture {
 protected:
  void SetUp() override {
    QxGridFixture::SetUp();
    SetQxGridDateTimePickerCreator(&MakePicker);
    SetQxGridRichEditCreator(&MakeRichEdit);
    TTestPicker::Made = 0;
  }
  void TearDown() override {
    withoutEntries();
    QxGridFixture::TearDown();
  }
  // A control of class T on the form under Name.
  template <class T>
  T* named(const String& Name) {
    auto* c = new T(form);
    c->SetName(Name);
    c->SetParent(form);
    return c;
  }
  static void withoutEntries() {
    SetQxGridDateTimePickerCreator(nullptr);
    SetQxGridRichEditCreator(nullptr);
  }
  static IqxGridDateTimePicker* MakePicker(TqxDBGrid* Grid) {
    ++TTestPicker::Made;
    return new TTestPicker(Grid);
  }
  static IqxGridRichEdit* MakeRichEdit(TqxDBGrid* Grid) { return new TTestRichEdit(Grid); }

  // ID (integer), NOTE (wide memo), BODY (blob) and TXT (memo), one record
  // per row of Values (note, body bytes as text, memo).
  TClientDataSet* blobs(const std::vector<std::array<String, 3>>& Values) {
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    cds->FieldDefs()->Add(u"BODY", TFieldType::ftBlob, 0);
    cds->FieldDefs()->Add(u"TXT", TFieldType::ftMemo, 0);
    cds->CreateDataSet();
    cds->SetLogChanges(false);
    Integer id = 1;
    for (const auto& v : Values) {
      cds->Append();
      cds->FieldByName(u"ID")->SetAsInteger(id++);
      cds->FieldByName(u"NOTE")->SetAsString(v[0]);
      const std::string bytes = StringToUtf8(v[1]);
      DynCast<TBlobField>(cds->FieldByName(u"BODY"))->SetAsBytes(TBytes(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
      cds->FieldByName(u"TXT")->SetAsString(v[2]);
      cds->Post();
    }
    cds->First();
    source->SetDataSet(cds);
    return cds;
  }
};
