// A Firebird table of notes for the rich edit's field tests, mixed into a
// rich text fixture: NOTE (ID, a text blob WMEMO, a binary blob BBLOB, a
// VARCHAR VC), row 1 holding kNoteRtf in every column and row 2 the same
// plain Chinese text, read by the fixture's client data set. Rows a test
// needs beside them come as a script after the two.
#pragma once

#include <memory>
#include <string>

#include "platform/core/SysUtils.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/support/FbTestDatabase.h"

// 臺北 in bold, then 客戶.
inline constexpr const char16_t* kNoteRtf = u"{\\rtf1\\ansi {\\b \\u33274?\\u21271?} \\u23458?\\u25142?}";

template <class Fixture>
class QxRichEditNoteTable : public Fixture {
 protected:
  void openNotes(const String& MoreRows = String()) {
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(String(u"create table NOTE (ID integer not null primary key, WMEMO blob sub_type text, "
                         u"BBLOB blob sub_type 0, VC varchar(200));"
                         u"insert into NOTE values (1, '") +
                  kNoteRtf + u"', '" + kNoteRtf + u"', '" + kNoteRtf +
                  u"');"
                  u"insert into NOTE values (2, '臺北的客戶', '臺北的客戶', '臺北的客戶');" +
                  MoreRows);
    this->providerSet(db->Database(), u"select ID, WMEMO, BBLOB, VC from NOTE order by ID", 100);
  }
  // A rich edit on the fixture's form bound to Field (an open one, its
  // internal state in reach).
  richtest::TOpenRichEdit* bound(const String& Field, bool AutoDisplay = true, Integer Top = 10) {
    auto* e = new richtest::TOpenRichEdit(this->form);
    e->SetBounds(10, Top, 300, 80);
    e->SetAutoDisplay(AutoDisplay);
    e->SetParent(this->form);
    e->SetDataSource(this->source);
    e->SetDataField(Field);
    return e;
  }
  void toRecord(Integer Id) {
    this->cds->First();
    while (this->cds->FieldByName(u"ID")->AsInteger() != Id) this->cds->Next();
  }
  // What a fresh query reads from the table (a blob as UTF-8 text).
  String stored(Integer Id, const String& Column) {
    auto att = db->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, u"select " + Column + u" from NOTE where ID = ?", {fb::Value::Int(Id)});
    tr.Commit();
    if (rs.Rows.size() != 1) return u"<missing>";
    const fb::Value& v = rs.Rows[0][0];
    if (v.GetKind() != fb::Value::Kind::Bytes) return v.IsNull() ? String() : v.AsText();
    const TBytes& b = v.AsBytes();
    return Utf8ToString(std::string(reinterpret_cast<const char*>(b.Data()), b.Length()));
  }
  std::unique_ptr<fbtest::TempDatabase> db;
};
