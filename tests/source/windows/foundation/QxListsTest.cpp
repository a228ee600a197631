// The per-field list formats: selected fields (through a stub of the grid's
// column seam), control types, picture masks and regular expressions, the
// data-set sources, and the field-name look-ups; an edit over a library
// table's own picture.
#include <gtest/gtest.h>

#include "QxListHolder.h"
#include "QxTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/qxdbedit.h"

using qxtest::Lines;
using qxtest::List;
using qxtest::Make;

namespace {

// A data set that keeps the lists itself.
class TListedDataSet : public TClientDataSet {
  DECLARE_CLASS(TListedDataSet, TClientDataSet)
 public:
  // The two lists are published under the names the library looks up. Once the holder's
  // ControlInfoInDataSet or PictureMaskFromDataSet flag is set, the library answers from these
  // lists instead of the holder's own.
  explicit TListedDataSet(TComponent* AOwner) : TClientDataSet(AOwner) {
    ControlType = Create<TStringList>();
    PictureMasks = Create<TStringList>();
  }
  ~TListedDataSet() override {
    ControlType->Free();
    PictureMasks->Free();
  }
  TStringList* ControlType;
  TStringList* PictureMasks;
};
// This publishes only ControlType and PictureMasks. A plain TClientDataSet has neither property,
// which is why the source look-ups at 388 keep the component for it.
void PublishListed(TClassInfo& ci) {
  TClassBuilder<TListedDataSet> b(ci);
  b.Property(u"ControlType", &TListedDataSet::ControlType);
  b.Property(u"PictureMasks", &TListedDataSet::PictureMasks);
}
IMPLEMENT_CLASS_WITH(TListedDataSet, TClientDataSet, PublishListed)

// Named as the library's own table, which keeps pictures of its own.
class TqxTable : public TClientDataSet {
  DECLARE_CLASS(TqxTable, TClientDataSet)
 public:
  explicit TqxTable(TComponent* AOwner) : TClientDataSet(AOwner) { PictureMasks = Create<TStringList>(); }
  ~TqxTable() override { PictureMasks->Free(); }
  // This answers only the "GetDBPicture" call, and only for field NAME, with "AAA". Any other name
  // or field gives an empty string, so qxGetDBPicture reads "" for MISSING and for CODE.
  void GetVariableWithParams(const String& Name, const Variant& Param, Variant& Result) {
    Result = Name == u"GetDBPicture" && VarToStr(Param) == u"NAME" ? Variant(u"AAA") : Variant(String());
  }
  TStringList* PictureMasks;
};
void PublishTable(TClassInfo& ci) {
  TClassBuilder<TqxTable> b(ci);
  b.Property(u"PictureMasks", &TqxTable::PictureMasks);
  // The method must be published by name, because the library reaches the table's own picture only
  // through this registration.
  b.Method(u"GetVariableWithParams", &TqxTable::GetVariableWithParams);
}
IMPLEMENT_CLASS_WITH(TqxTable, TClientDataSet, PublishTable)

// The grid's column seam: what each field's column shows.
class TColumnStub : public IqxSelectedColumnInfo {
 public:
  // Each asked name is recorded so a test can check that the grid is consulted once per added
  // line. The column always has width 12 and the same title, and it is read-only only for field
  // "ID".
  TqxSelectedColumn SelectedColumnInfo(const String& FieldName) override {
    Asked.push_back(FieldName);
    return {12, u"顧客~名稱", FieldName == u"ID"};
  }
  std::vector<String> Asked;
};

}  // namespace

TEST(QxSelectedFields, ReadsItemsByKindWithAsciiCaseMatching) {
  // Items are tab-separated as name, width, title, read-only and group. "Name" and "NAME" match
  // the same field regardless of case; the look-ups below find index 1, so the first matching line
  // wins.
  auto list = List({u"id\t8\tCode", u"Name\t20\tCustomer~name\tT\tMain", u"NAME\t5\tSecond"});
  struct Case {
    const char16_t* Field;
    Integer Kind;
    String Value;
  } cases[] = {
      {u"ID", qxsaFieldName, u"id"},     {u"ID", qxsaWidth, u"8"},      {u"ID", qxsaTitle, u"Code"},
      {u"ID", qxsaReadOnly, u"F"},       {u"ID", qxsaGroup, u""},       {u"name", qxsaTitle, u"Customer~name"},
      {u"name", qxsaReadOnly, u"T"},     {u"name", qxsaGroup, u"Main"}, {u"Missing", qxsaWidth, u""},
  };
  // A missing read-only item reads as "F" and a missing group as "". An unlisted field gives ""
  // for every kind.
  for (const Case& c : cases)
    EXPECT_EQ(qxGetSelectedAttribute(list.get(), c.Field, c.Kind), c.Value) << StringToUtf8(c.Field) << c.Kind;
  // The index starts at 42 to show that a failed search leaves the output untouched.
  Integer index = 42;
  EXPECT_FALSE(qxFindSelectedEntry(nullptr, u"ID", index));
  EXPECT_FALSE(qxFindSelectedEntry(list.get(), u"Missing", index));
  EXPECT_EQ(index, 42);
  EXPECT_TRUE(qxFindSelectedEntry(list.get(), u"NAME", index));
  EXPECT_EQ(index, 1);
}

TEST(QxSelectedFields, WritersRewriteTheLineInItsFiveItemForm) {
  struct Case {
    String Line;
    Integer Kind;
    String Value;
    String After;
  } cases[] = {
      {u"ID\t8\tCode", qxsaTitle, u"編號", u"ID\t8\t編號\tF"},
      {u"ID\t8\tCode", qxsaWidth, u"10", u"ID\t10\tCode\tF"},
      {u"ID\t8\tCode\t\tGroup", qxsaReadOnly, u"T", u"ID\t8\tCode\tT\tGroup"},
      {u"ID\t8\tCode\tT\tGroup", qxsaGroup, u"", u"ID\t8\tCode\tT"},
      {u"ID\t8\tCode\tT\tGroup\textra\tmore", qxsaGroup, u"G2", u"ID\t8\tCode\tT\tG2"},
      {u"ID", qxsaTitle, u"Code", u"ID\t\tCode\tF"},
      // Kind 6 on an existing line (without a grid) only rewrites it.
      {u"ID\t8\tCode", qxsaAddRemove, u"F", u"ID\t8\tCode\tF"},
  };
  // A decoy line is placed first so the rewritten line sits at index 1 and the test can also check
  // that "X" is left alone. Every result keeps at most five items: an empty width stays empty, a
  // missing read-only becomes "F", an empty group is dropped and items past the fifth are cut.
  for (const Case& c : cases) {
    auto list = List({u"X\t1\tx", c.Line});
    // "id" matches "ID" regardless of case. The index -1 means the field name picks the line.
    qxSetSelectedAttribute(list.get(), u"id", c.Value, c.Kind, -1);
    EXPECT_EQ(Lines(list.get()), (std::vector<String>{u"X\t1\tx", c.After})) << StringToUtf8(c.Line);
  }
}

TEST(QxSelectedFields, KindSixAddsFromTheGridColumnAndDeletesWithF) {
  TColumnStub grid;
  auto list = List({u"ID\t8\tCode"});
  // There is no NAME line and the value is "F", so nothing is added and the grid is never asked.
  qxSetGridSelectedAttribute(&grid, list.get(), u"NAME", u"F", qxsaAddRemove, -1);  // no line: nothing
  EXPECT_EQ(Lines(list.get()), (std::vector<String>{u"ID\t8\tCode"}));
  // The value "T" with no existing line asks the grid and appends the line. Its read-only item
  // comes from the column ("F" for NAME), not from the value.
  qxSetGridSelectedAttribute(&grid, list.get(), u"NAME", u"T", qxsaAddRemove, -1);
  // Now the line exists, so it is only rewritten and the grid is not asked again. Grid.Asked
  // therefore holds NAME once.
  qxSetGridSelectedAttribute(&grid, list.get(), u"NAME", u"T", qxsaAddRemove, -1);  // has a line: rewritten
  EXPECT_EQ(Lines(list.get()), (std::vector<String>{u"ID\t8\tCode", u"NAME\t12\t顧客~名稱\tF"}));
  EXPECT_EQ(grid.Asked, (std::vector<String>{u"NAME"}));
  // "F" deletes the existing line, and "id" finds "ID" regardless of case.
  qxSetGridSelectedAttribute(&grid, list.get(), u"id", u"F", qxsaAddRemove, -1);
  EXPECT_EQ(Lines(list.get()), (std::vector<String>{u"NAME\t12\t顧客~名稱\tF"}));
  // A re-added field goes to the end of the list. Its read-only item is "T" because the stub marks
  // only "ID" read-only.
  qxSetGridSelectedAttribute(&grid, list.get(), u"ID", u"T", qxsaAddRemove, -1);
  EXPECT_EQ(Lines(list.get()).back(), u"ID\t12\t顧客~名稱\tT");
}

TEST(QxSelectedFields, KindFiveMovesTheLineAsAListMove) {
  auto list = List({u"A\t1\ta", u"B\t1\tb", u"C\t1\tc", u"D\t1\td"});
  // The value is the target index. "A" moves from index 0 to index 2, giving B, C, A, D.
  qxSetSelectedAttribute(list.get(), u"A", u"2", qxsaMove, -1);
  EXPECT_EQ(Lines(list.get()), (std::vector<String>{u"B\t1\tb", u"C\t1\tc", u"A\t1\ta", u"D\t1\td"}));
  // An explicit index of 3 overrides the field name, so "D" moves from index 3 to index 0.
  qxSetSelectedAttribute(list.get(), u"ignored", u"0", qxsaMove, 3);
  EXPECT_EQ(Lines(list.get()).front(), u"D\t1\td");
  // A value that is not a number raises EConvertError, and a target outside the list raises
  // EStringListError.
  EXPECT_THROW(qxSetSelectedAttribute(list.get(), u"A", u"two", qxsaMove, -1), EConvertError);
  EXPECT_THROW(qxSetSelectedAttribute(list.get(), u"A", u"9", qxsaMove, -1), EStringListError);
  // An explicit index outside the list raises an error for any kind, not only for moves. The
  // failed calls change nothing, so the count stays 4.
  EXPECT_THROW(qxSetSelectedAttribute(list.get(), u"A", u"1", qxsaTitle, 7), EStringListError);
  EXPECT_EQ(list->Count(), 4);
}

class QxSelectedFieldsOnData : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    form = newForm();
    // There are three fields and a single record, so every test here starts with all fields
    // visible in the order ID, NAME, CITY.
    cds = qxtest::MakeDataSet(form, {{u"ID", TFieldType::ftInteger}, {u"NAME", TFieldType::ftString, 20},
                                     {u"CITY", TFieldType::ftString, 10}},
                              {{Variant(1), Variant(u"甲"), Variant(u"台北")}});
  }
  // This returns each visible field as name:width:label, in field order. That shows both which
  // fields are visible and the order the apply step gave them.
  std::vector<String> Visible() {
    std::vector<String> v;
    for (Integer i = 0; i < cds->FieldCount(); ++i) {
      TField* f = cds->Fields()->Fields(i);
      if (f->Visible()) v.push_back(f->FieldName() + u":" + IntToStr(f->DisplayWidth()) + u":" + f->DisplayLabel());
    }
    return v;
  }
  TForm* form = nullptr;
  TClientDataSet* cds = nullptr;
};

TEST_F(QxSelectedFieldsOnData, ApplyShowsTheListedFieldsInLineOrder) {
  auto list = List({u"city\t6\t城市", u"Unknown\t9\tskipped", u"ID\t4\t編~號"});
  // "city" matches CITY regardless of case, the line for the unknown field is skipped, and NAME
  // has no line, so it is hidden. The visible fields follow the list's order and take its width
  // and title, with the "~" kept as written.
  qxApplySelectedFields(cds, list.get());
  EXPECT_EQ(Visible(), (std::vector<String>{u"CITY:6:城市", u"ID:4:編~號"}));
  EXPECT_EQ(cds->FieldByName(u"ID")->Index(), 2);
  // The apply step disables the data set's controls while it works and enables them again before
  // it returns.
  EXPECT_FALSE(cds->ControlsDisabled());

  auto built = Make<TStringList>();
  // Building writes the visible fields back in three-item form, using the data set's own spelling
  // of each name ("CITY", not "city").
  qxBuildSelectedFields(cds, built.get());
  EXPECT_EQ(Lines(built.get()), (std::vector<String>{u"CITY\t6\t城市", u"ID\t4\t編~號"}));
}

TEST_F(QxSelectedFieldsOnData, ApplyRaisesOnABadLineAndEnablesControlsAgain) {
  struct Case {
    String Line;
    bool Convert;
  } cases[] = {{u"NAME\twide\tName", true}, {u"NAME\t12", false}, {u"NAME", false}};
  for (const Case& c : cases) {
    auto list = List({c.Line});
    if (c.Convert) {
      EXPECT_THROW(qxApplySelectedFields(cds, list.get()), EConvertError) << StringToUtf8(c.Line);
    } else {
      EXPECT_THROW(qxApplySelectedFields(cds, list.get()), EStringListError) << StringToUtf8(c.Line);
    }
    // The controls are enabled again even after the exception.
    EXPECT_FALSE(cds->ControlsDisabled());
  }
  // Without a list every field is hidden.
  qxApplySelectedFields(cds, nullptr);
  EXPECT_TRUE(Visible().empty());
}

TEST_F(QxSelectedFieldsOnData, FieldNamesAreFoundByAsciiCaseAndByDisplayLabel) {
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"Customer~Name");
  // Names are compared regardless of ASCII case but must match in full, so "NAMES" fails. A form
  // is not a data set and answers false.
  EXPECT_TRUE(qxHasFieldNamed(cds, u"name"));
  EXPECT_FALSE(qxHasFieldNamed(cds, u"NAMES"));
  EXPECT_FALSE(qxHasFieldNamed(form, u"NAME"));
  EXPECT_FALSE(qxHasFieldNamed(nullptr, u"NAME"));
  // A display label matches regardless of case and with "~" read as a space, so "customer name"
  // finds "Customer~Name". CITY keeps its own name as its label.
  EXPECT_EQ(qxFieldNameByDisplayLabel(cds, u"customer name"), u"NAME");
  EXPECT_EQ(qxFieldNameByDisplayLabel(cds, u"CUSTOMER~NAME"), u"NAME");
  EXPECT_EQ(qxFieldNameByDisplayLabel(cds, u"city"), u"CITY");
  EXPECT_EQ(qxFieldNameByDisplayLabel(cds, u"nowhere"), u"");
  auto list = List({u"Alpha", u"beta"});
  // This is a case-insensitive search of the list's text. It gives -1 when nothing matches or when
  // there is no list.
  EXPECT_EQ(qxIndexOfTextCI(list.get(), u"BETA"), 1);
  EXPECT_EQ(qxIndexOfTextCI(list.get(), u"gamma"), -1);
  EXPECT_EQ(qxIndexOfTextCI(nullptr, u"x"), -1);
}

TEST(QxControlTypes, InfoTakesTheLastExactLineAndCutsParameters) {
  auto holder = Make<TListHolder>(nullptr);
  // The 300-character parameter string shows the cut to 255 characters.
  const String longParams(300, u'p');
  struct Case {
    std::vector<String> Lines;
    String Field, Type, Params;
  } cases[] = {
      {{u"PAID;CheckBox;T;F", u"PAID;Combo;cbPaid"}, u"PAID", u"Combo", u"cbPaid"},
      {{u"PAID;CheckBox;T;F"}, u"paid", u"", u""},
      {{u"NOTE;RichEdit"}, u"NOTE", u"RichEdit", u""},
      {{u"NOTE;RichEdit;"}, u"NOTE", u"RichEdit", u""},
      {{u"PAID;CheckBox;Yes;No;Maybe"}, u"PAID", u"CheckBox", u"Yes;No;Maybe"},
      {{u"PAID"}, u"PAID", u"", u""},
      {{u"PAID;CustomEdit;" + longParams}, u"PAID", u"CustomEdit", longParams.substr(0, 255)},
  };
  for (const Case& c : cases) {
    holder->ControlType->Clear();
    for (const String& l : c.Lines) holder->ControlType->Add(l);
    // Both outputs start as "junk" so the test can see them cleared when no line matches.
    String type = u"junk", params = u"junk";
    qxGetControlInfo(holder.get(), c.Field, type, params);
    EXPECT_EQ(type, c.Type) << StringToUtf8(c.Lines[0]);
    EXPECT_EQ(params, c.Params) << StringToUtf8(c.Lines[0]);
  }
  String type = u"junk", params = u"junk";
  // Without a holder, both outputs are cleared.
  qxGetControlInfo(nullptr, u"PAID", type, params);
  EXPECT_EQ(type + params, u"");
}

TEST(QxControlTypes, SetReplacesDeletesOrAppendsByLowerCaseName) {
  auto holder = Make<TListHolder>(nullptr);
  holder->ControlType->Add(u"Paid;CheckBox;T;F");
  // The existing line is found regardless of case and keeps its own spelling "Paid"; only the type
  // and parameters are replaced.
  qxSetControlType(holder.get(), u"PAID", u"Combo", u"cbPaid");
  EXPECT_EQ(Lines(holder->ControlType), (std::vector<String>{u"Paid;Combo;cbPaid"}));
  // Type "FIELD" given for an existing line deletes that line.
  qxSetControlType(holder.get(), u"paid", u"FIELD", u"");
  EXPECT_TRUE(holder->ControlType->Count() == 0);
  // A name with no line is appended as "name;type;params". An empty type or empty parameters still
  // leave both separators in place.
  qxSetControlType(holder.get(), u"NEW", u"Field", u"");
  qxSetControlType(holder.get(), u"NEW2", u"", u"x");
  EXPECT_EQ(Lines(holder->ControlType), (std::vector<String>{u"NEW;Field;", u"NEW2;;x"}));
  // The edit-type test ignores case: the look-up combo and the rich edit count as edits, and the
  // check box does not.
  EXPECT_TRUE(qxIsEditControlType(u"lookupcombo"));
  EXPECT_TRUE(qxIsEditControlType(u"RICHEDIT"));
  EXPECT_FALSE(qxIsEditControlType(u"CheckBox"));
}

class QxFieldControls : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    form = newForm();
    // The data set carries its own lists, so the ControlInfoInDataSet flag can redirect look-ups
    // to it through the holder's DataSource.
    data = new TListedDataSet(form);
    data->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo);
    data->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
    data->CreateDataSet();
    source = new TDataSource(form);
    source->SetDataSet(data);
    grid = new TListHolder(form);
    grid->DataSource = source;
    // The edit is named edNote so that the third item of a control line can point to it.
    editor = new TBoundEdit(form);
    editor->SetName(u"edNote");
    editor->DataSource = source;
    editor->DataField = u"NOTE";
  }
  TForm* form = nullptr;
  TListedDataSet* data = nullptr;
  TDataSource* source = nullptr;
  TListHolder* grid = nullptr;
  TBoundEdit* editor = nullptr;
};

TEST_F(QxFieldControls, FindFieldControlUsesTheListTheSettingsPointTo) {
  TField* note = data->FieldByName(u"NOTE");
  // The holder's line is lower case, yet it finds field NOTE, and its third item names the control
  // on the form.
  grid->ControlType->Add(u"note;richedit;edNote");
  TWinControl* found = nullptr;
  EXPECT_TRUE(qxFindFieldControl(grid, form, note, found));
  EXPECT_EQ(found, editor);
  // Kept in the data set: its list answers (empty here).
  grid->ControlInfoInDataSet = true;
  found = nullptr;
  // With the flag set, the data set's list answers. It is empty, so nothing is found.
  EXPECT_FALSE(qxFindFieldControl(grid, form, note, found));
  data->ControlType->Add(u"NOTE;CustomEdit;edNote");
  EXPECT_TRUE(qxFindFieldControl(grid, form, note, found));
  // A missing form or a missing field answers false.
  EXPECT_FALSE(qxFindFieldControl(grid, nullptr, note, found));
  EXPECT_FALSE(qxFindFieldControl(grid, form, nullptr, found));
}

TEST_F(QxFieldControls, FindFieldControlAnswersFalseForALineWithoutAControlName) {
  TField* note = data->FieldByName(u"NOTE");
  // These four lines give no control: no third item, an empty third item, a name not on the form,
  // and a check-box line that names an existing control.
  for (const String& line : {String(u"NOTE;CustomEdit"), String(u"NOTE;RichEdit;"), String(u"NOTE;Combo;edMissing"),
                             String(u"NOTE;CheckBox;edNote")}) {
    grid->ControlType->Clear();
    grid->ControlType->Add(line);
    TWinControl* found = nullptr;
    EXPECT_FALSE(qxFindFieldControl(grid, form, note, found)) << StringToUtf8(line);
    EXPECT_EQ(found, nullptr);
  }
}

TEST_F(QxFieldControls, ClearControlTypesUnbindsTheNamedEditsAndEmptiesTheList) {
  grid->ControlType->Add(u"NOTE;RichEdit;edNote");
  grid->ControlType->Add(u"CODE;CustomEdit");
  grid->ControlType->Add(u"PAID;CheckBox;T;F");
  // edNote loses its DataSource and DataField. The lines with no control name are passed over, and
  // the whole list is emptied.
  qxClearControlTypes(grid);
  EXPECT_EQ(editor->DataSource, nullptr);
  EXPECT_EQ(editor->DataField, u"");
  EXPECT_EQ(grid->ControlType->Count(), 0);
}

TEST_F(QxFieldControls, ListSourcesFollowTheFlagsAndTheDataSetsLists) {
  // Each flag independently moves its look-up from the holder to the data set behind the holder's
  // DataSource.
  EXPECT_EQ(qxControlInfoSource(grid, nullptr), grid);
  grid->ControlInfoInDataSet = true;
  EXPECT_EQ(qxControlInfoSource(grid, nullptr), data);
  EXPECT_EQ(qxPictureMaskSource(grid, nullptr), grid);
  grid->PictureMaskFromDataSet = true;
  EXPECT_EQ(qxPictureMaskSource(grid, nullptr), data);
  // A component without the flag counts it as set; a data set without the
  // list keeps the component.
  auto bare = Make<TComponent>(nullptr);
  // The data set is given as the second argument, and it is used because the bare component lacks
  // the flag.
  EXPECT_EQ(qxPictureMaskSource(bare.get(), data), data);
  auto plain = qxtest::MakeDataSet(form, {{u"X", TFieldType::ftInteger}});
  EXPECT_EQ(qxPictureMaskSource(bare.get(), plain), bare.get());
}

// List a decides which index is stale, and that index is removed from list b as well. List c is
// checked on its own.
TEST_F(QxFieldControls, StaleEntriesLeaveParallelListsInStep) {
  auto a = List({u"NOTE;x", u"GONE;y", u"code;z"});
  auto b = List({u"link note", u"link gone"});
  auto c = List({u"OLD;CheckBox", u"CODE;Combo;cb"});
  // "GONE" at index 1 of a takes "link gone" at index 1 of b with it. "code;z" survives because
  // names are matched regardless of case, and "OLD" is dropped from c.
  qxRemoveStaleFieldEntries(data, a.get(), b.get(), c.get());
  EXPECT_EQ(Lines(a.get()), (std::vector<String>{u"NOTE;x", u"code;z"}));
  EXPECT_EQ(Lines(b.get()), (std::vector<String>{u"link note"}));
  EXPECT_EQ(Lines(c.get()), (std::vector<String>{u"CODE;Combo;cb"}));
  // A missing list is skipped and does not raise.
  qxRemoveStaleFieldEntries(data, nullptr, b.get(), nullptr);
}

TEST(QxPictureMasks, GetGivesFlagsByLineAndTrueWithoutOne) {
  auto holder = Make<TListHolder>(nullptr);
  // Mask lines read "field\tmask\tAutoFill\tuse".
  holder->PictureMasks->Add(u"Phone\t###-####\tT\tF");
  holder->PictureMasks->Add(u"ZIP\t#####");
  struct Case {
    const char16_t* Field;
    String Mask;
    bool AutoFill, Use;
  } cases[] = {{u"PHONE", u"###-####", true, false}, {u"zip", u"#####", false, false}, {u"NONE", u"", true, true}};
  for (const Case& c : cases) {
    String mask = u"junk";
    bool autoFill = false, use = false;
    qxGetPictureMask(holder.get(), c.Field, true, mask, autoFill, use);
    EXPECT_EQ(mask, c.Mask) << StringToUtf8(c.Field);
    EXPECT_EQ(autoFill, c.AutoFill) << StringToUtf8(c.Field);
    EXPECT_EQ(use, c.Use) << StringToUtf8(c.Field);
  }
}

TEST(QxPictureMasks, SetChangesOnlyWhatItsFlagsSay) {
  auto holder = Make<TListHolder>(nullptr);
  // The grid's mask setter on a new field, then its AutoFill setter.
  qxSetPictureMask(holder.get(), u"Phone", u"###", true, true, true, false, false);
  // The second call rewrites the whole line, so the name takes the spelling "PHONE" and the flags
  // become "F" and "T".
  qxSetPictureMask(holder.get(), u"PHONE", u"", false, true, false, true, false);
  EXPECT_EQ(Lines(holder->PictureMasks), (std::vector<String>{u"PHONE\t###\tF\tT"}));
  // The AutoFill setter never adds a line; an edit's line carries "F" use.
  qxSetPictureMask(holder.get(), u"ZIP", u"", false, true, false, true, false);
  // The ZIP line is appended only here, with "T" for AutoFill and "F" for use.
  qxSetPictureMask(holder.get(), u"ZIP", u"#####", true, false, true, true, false);
  EXPECT_EQ(Lines(holder->PictureMasks).back(), u"ZIP\t#####\tT\tF");
  // An empty mask deletes the line.
  qxSetPictureMask(holder.get(), u"phone", u"", true, true, true, false, false);
  EXPECT_EQ(Lines(holder->PictureMasks), (std::vector<String>{u"ZIP\t#####\tT\tF"}));
  // Without a list nothing happens; a plain data set has no own picture.
  qxSetPictureMask(nullptr, u"X", u"#", true, true, true, true, true);
  auto cds = Make<TClientDataSet>(nullptr);
  EXPECT_EQ(qxGetDBPicture(cds.get(), u"X"), u"");
  qxNotifyDesignerModified(holder.get());
}

TEST(QxPictureMasks, TheLibraryTablesOwnPictureWinsAndIsWrittenIntoItsLine) {
  auto owner = Make<TComponent>(nullptr);
  auto* table = new TqxTable(owner.get());
  table->FieldDefs()->Add(u"NAME", TFieldType::ftString, 10);
  table->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
  table->CreateDataSet();
  table->PictureMasks->Add(u"NAME\t###\tT\tT");
  String mask;
  bool autoFill = false, use = false;
  // With the third argument false, the mask comes from the list line, "###".
  qxGetPictureMask(table, u"NAME", false, mask, autoFill, use);
  EXPECT_EQ(mask, u"###");
  // With the third argument true, the table's own picture "AAA" replaces the line's mask. The
  // line's flags are kept.
  qxGetPictureMask(table, u"NAME", true, mask, autoFill, use);
  EXPECT_EQ(mask, u"AAA");
  EXPECT_EQ(Lines(table->PictureMasks), (std::vector<String>{u"NAME\tAAA\tT\tT"}));
  EXPECT_EQ(qxGetDBPicture(table, u"NAME"), u"AAA");
  EXPECT_EQ(qxGetDBPicture(table, u"MISSING"), u"");
  // Setting a mask on the table's field keeps the table's own picture.
  qxSetPictureMask(table, u"NAME", u"999", true, true, true, false, false);
  EXPECT_EQ(Lines(table->PictureMasks), (std::vector<String>{u"NAME\tAAA\tT\tT"}));
  // CODE has no picture of its own, so a new line is appended with use "F".
  qxSetPictureMask(table, u"CODE", u"999", true, false, true, false, false);
  EXPECT_EQ(Lines(table->PictureMasks).back(), u"CODE\t999\tT\tF");
}

class QxTablePictureEdit : public QxFixture {};

TEST_F(QxTablePictureEdit, AnEditWarnsAndKeepsThePictureTheLibraryTableHoldsForItsField) {
  TForm* form = newForm(300, 120);
  auto* table = new TqxTable(form);
  table->FieldDefs()->Add(u"NAME", TFieldType::ftString, 10);
  table->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
  table->CreateDataSet();
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  auto bound = [&](const String& Field) {
    auto* e = new TqxDBEdit(form);
    e->SetParent(form);
    e->SetDataSource(source);
    e->SetDataField(Field);
    return e;
  };
  TqxDBEdit* name = bound(u"NAME");
  // NAME has a table picture, so the edit shows exactly one dialog and keeps "AAA" instead of
  // "###".
  name->Picture()->SetPictureMask(u"###");
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Kind, u"MessageDlg");
  EXPECT_EQ(dialogLog()[0].Text, u"Picture mask already defined in Paradox table. ");
  EXPECT_EQ(name->Picture()->PictureMask(), u"AAA") << "the table's own picture stays";
  // A field the table keeps no picture for takes the edit's into its list.
  TqxDBEdit* code = bound(u"CODE");
  code->Picture()->SetPictureMask(u"999");
  // The dialog count is still 1, so CODE raised no warning.
  EXPECT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(code->Picture()->PictureMask(), u"999");
  // The first nine characters are "CODE", a tab, "999" and a tab (4+1+3+1). The flags after them
  // are not checked.
  EXPECT_EQ(Lines(table->PictureMasks).back().substr(0, 9), u"CODE\t999\t");
}

TEST(QxRegexMasks, LinesAreReadReplacedDeletedAndAppended) {
  auto grid = Make<TListHolder>(nullptr);
  String expr = u"junk", message = u"junk";
  bool caseSensitive = false;
  // With no line, the expression and message are empty and case sensitivity defaults to true.
  qxGetRegexMask(grid.get(), u"CODE", expr, caseSensitive, message);
  EXPECT_EQ(expr + message, u"");
  EXPECT_TRUE(caseSensitive);

  qxSetRegexMask(grid.get(), u"CODE", u"", false, u"ignored");  // nothing for an empty expression
  EXPECT_EQ(grid->RegexMasks->Count(), 0);
  // Lines read "field\texpression\tT/F\tmessage", and the name is kept as given ("Code").
  qxSetRegexMask(grid.get(), u"Code", u"[A-Z]\\d+", false, u"Bad code");
  qxSetRegexMask(grid.get(), u"NAME", u".+", true, u"");
  EXPECT_EQ(Lines(grid->RegexMasks), (std::vector<String>{u"Code\t[A-Z]\\d+\tF\tBad code", u"NAME\t.+\tT\t"}));
  grid->RegexMasks->Add(u"NOTE\tx\tT\tmessage\twith a tab");
  // Everything after the third tab is the message, tabs included.
  qxGetRegexMask(grid.get(), u"note", expr, caseSensitive, message);
  EXPECT_EQ(message, u"message\twith a tab");
  // "CODE" finds "Code" regardless of case.
  qxGetRegexMask(grid.get(), u"CODE", expr, caseSensitive, message);
  EXPECT_EQ(expr, u"[A-Z]\\d+");
  EXPECT_FALSE(caseSensitive);
  EXPECT_EQ(message, u"Bad code");
  // An empty expression deletes the existing Code line, so the three lines become two.
  qxSetRegexMask(grid.get(), u"code", u"", true, u"");
  EXPECT_EQ(grid->RegexMasks->Count(), 2);
}
