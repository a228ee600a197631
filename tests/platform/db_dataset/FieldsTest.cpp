// Field values, conversions, formats, calculated and lookup fields, blobs.
#include "DbTestSupport.h"

#include "platform/core/StringList.h"
#include "platform/core/Streams.h"

using namespace dbtest;

namespace {

// Builds one field of each tested type in an empty set and leaves it appending a new record, so
// tests can write fields without calling Edit. S has size 5, which is why the conversion table
// expects "abcdefgh" to come back as "abcde". Tests that Post later end this append.
std::unique_ptr<TMemDataSet> Typed() {
  auto ds = std::make_unique<TMemDataSet>(nullptr);
  ds->FieldDefs()->Add(u"I", TFieldType::ftInteger);
  ds->FieldDefs()->Add(u"S", TFieldType::ftWideString, 5);
  ds->FieldDefs()->Add(u"F", TFieldType::ftFloat);
  ds->FieldDefs()->Add(u"C", TFieldType::ftCurrency);
  ds->FieldDefs()->Add(u"D", TFieldType::ftDate);
  ds->FieldDefs()->Add(u"DT", TFieldType::ftDateTime);
  ds->FieldDefs()->Add(u"B", TFieldType::ftBoolean);
  ds->FieldDefs()->Add(u"SI", TFieldType::ftSmallint);
  ds->FieldDefs()->Add(u"L", TFieldType::ftLargeint);
  ds->FieldDefs()->Add(u"M", TFieldType::ftMemo);
  ds->FieldDefs()->Add(u"WM", TFieldType::ftWideMemo);
  ds->FieldDefs()->Add(u"BL", TFieldType::ftBlob);
  ds->FieldDefs()->Add(u"BCD", TFieldType::ftBCD);
  ds->CreateDataSet();
  ds->Append();
  return ds;
}

// Runs fn and returns "ClassName: Message" for a thrown Exception, or "none" when nothing was
// thrown. The tests compare this string with fixed texts, so both the exception class and the
// exact message wording are checked.
std::string ErrorText(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Exception& e) {
    return U8(e.ClassName()) + ": " + U8(e.Message);
  }
  return "none";
}

}  // namespace

TEST(Fields, TextConversionsAndTheirErrors) {
  TLocaleGuard guard;
  FixLocale();
  auto ds = Typed();
  struct Case {
    const char16_t* field;
    const char16_t* text;
    const char* asString;  // AsString afterwards, or the error
  };
  // Blank text on I, F or D gives a null field, shown as "". " 7 " is trimmed to 7. SI rejects
  // 40000 because of its 16-bit range. S truncates to its size of 5.
  const Case cases[] = {
      {u"I", u"42", "42"},
      {u"I", u" 7 ", "7"},
      {u"I", u"", ""},
      {u"I", u"abc", "EConvertError: 'abc' is not a valid integer value"},
      {u"I", u"1.5", "EConvertError: '1.5' is not a valid integer value"},
      {u"SI", u"40000", "ERangeError: 40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
      {u"L", u"9000000000", "9000000000"},
      {u"F", u"2.5", "2.5"},
      {u"F", u"x", "EConvertError: 'x' is not a valid floating point value"},
      {u"F", u"", ""},
      {u"D", u"2024/3/9", "2024/3/9"},
      {u"D", u"", ""},
      {u"D", u"32/1/2024", "EConvertError: '32/1/2024' is not a valid date"},
      {u"DT", u"2024/3/9 10:20:30", "2024/3/9 10:20:30"},
      {u"DT", u"soon", "EConvertError: 'soon' is not a valid date and time"},
      {u"B", u"true", "True"},
      {u"B", u"F", "False"},
      {u"B", u"maybe", "EConvertError: 'maybe' is not a valid boolean value"},
      {u"S", u"abcdefgh", "abcde"},
      {u"BCD", u"12.3456", "12.3456"},
  };
  for (const Case& c : cases) {
    TField* f = ds->FieldByName(c.field);
    // Clearing first keeps each case independent of the value the previous case left in the same
    // field.
    f->Clear();
    std::string err = ErrorText([&] { f->SetAsString(c.text); });
    // When the assignment raised, the error text stands in for the value, so a single expected
    // column covers both outcomes.
    std::string got = err == "none" ? U8(f->AsString()) : err;
    EXPECT_EQ(got, c.asString) << U8(c.field) << " <- " << U8(c.text);
  }
  TField* i = ds->FieldByName(u"I");
  // Empty text stores null. A null integer reads as 0 through AsInteger and as a null variant.
  i->SetAsString(u"");
  EXPECT_TRUE(i->IsNull());
  EXPECT_EQ(i->AsInteger(), 0);
  EXPECT_TRUE(i->AsVariant().IsNull());
  // A float written to an integer field is rounded, not truncated: 2.6 gives 3.
  i->SetAsFloat(2.6);
  EXPECT_EQ(i->AsInteger(), 3);
  // A string field converts its text when read as an integer. "12" gives 12, while "1x" raises
  // EConvertError quoting the text.
  ds->FieldByName(u"S")->SetAsString(u"12");
  EXPECT_EQ(ds->FieldByName(u"S")->AsInteger(), 12);
  ds->FieldByName(u"S")->SetAsString(u"1x");
  EXPECT_EQ(ErrorText([&] { ds->FieldByName(u"S")->AsInteger(); }), "EConvertError: '1x' is not a valid integer value");
  // A boolean field refuses DateTime access with EDatabaseError, not EConvertError.
  EXPECT_EQ(ErrorText([&] { ds->FieldByName(u"B")->AsDateTime(); }),
            "EDatabaseError: Cannot access field 'B' as type DateTime");
  // Valid characters of the edit controls.
  EXPECT_TRUE(i->IsValidChar(u'5'));
  // The integer field rejects '.', the float field accepts it, and the wide string field accepts
  // any character, including CJK.
  EXPECT_FALSE(i->IsValidChar(u'.'));
  EXPECT_TRUE(ds->FieldByName(u"F")->IsValidChar(u'.'));
  EXPECT_TRUE(ds->FieldByName(u"S")->IsValidChar(u'中'));
}

// The decimal field's bounds are texts, the float field's numbers: the same
// bounds keep out the same values, written as text, as a number or as a
// variant.
TEST(Fields, DecimalFieldKeepsToItsBoundsAsTheFloatFieldDoes) {
  TLocaleGuard guard;
  FixLocale();
  auto ds = std::make_unique<TMemDataSet>(nullptr);
  ds->FieldDefs()->Add(u"F", TFieldType::ftFloat);
  ds->FieldDefs()->Add(u"N", TFieldType::ftFMTBcd);
  ds->CreateDataSet();
  ds->Append();
  auto* f = static_cast<TFloatField*>(ds->FieldByName(u"F"));
  auto* n = static_cast<TFMTBCDField*>(ds->FieldByName(u"N"));
  enum class Way { Text, Number, Variant };
  const struct {
    const char16_t* min;
    const char16_t* max;
    double value;
    Way way;
    const char* error;  // for N, "" when the value is kept
  } cases[] = {
      {u"", u"", -1e9, Way::Text, ""},
      {u"1", u"10", 10, Way::Text, ""},
      {u"1", u"10", 1, Way::Number, ""},
      {u"1", u"10", 10.5, Way::Text, "10.5 is not a valid value for field 'N'. The allowed range is 1 to 10"},
      {u"1", u"10", 0.5, Way::Number, "0.5 is not a valid value for field 'N'. The allowed range is 1 to 10"},
      {u"-2.5", u"2.5", -3, Way::Variant, "-3 is not a valid value for field 'N'. The allowed range is -2.5 to 2.5"},
      {u"", u"100", -1, Way::Number, "-1 is not a valid value for field 'N'. The allowed range is 0 to 100"},
      {u"", u"100", 100, Way::Variant, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.min) + ".." + U8(c.max) + " <- " + std::to_string(c.value));
    // N takes its bounds as text. F takes them through StrToFloatDef with a default of 0, so an
    // empty bound is 0 for F. Worked example: "" and "100" give F the range 0..100, and the
    // expected message for -1 shows N also reads the empty min as 0. With both bounds empty, both
    // are 0, and the case expects -1e9 to be kept, so 0..0 means no bound.
    n->SetMinValue(c.min);
    n->SetMaxValue(c.max);
    f->SetMinValue(StrToFloatDef(c.min, 0));
    f->SetMaxValue(StrToFloatDef(c.max, 0));
    // Each case runs on N first, then on F, with the same value and way of writing.
    for (TField* field : {static_cast<TField*>(n), static_cast<TField*>(f)}) {
      field->Clear();
      const std::string error = ErrorText([&] {
        switch (c.way) {
          // The Text way formats the value with the fixed locale's '.' separator, so 10.5 arrives
          // as "10.5".
          case Way::Text: field->SetAsString(FloatToStr(c.value)); break;
          case Way::Number: field->SetAsFloat(c.value); break;
          case Way::Variant: field->SetAsVariant(Variant(c.value)); break;
        }
      });
      // An empty error means the value must be accepted and read back exactly as a float.
      if (*c.error == 0) {
        EXPECT_EQ(error, "none") << U8(field->FieldName());
        EXPECT_EQ(field->AsFloat(), c.value) << U8(field->FieldName());
      } else {
        std::string expected = std::string("ERangeError: ") + c.error;
        if (field == f) expected.replace(expected.find("'N'"), 3, "'F'");
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(field->IsNull()) << U8(field->FieldName());
      }
    }
  }
  // A bound text that is not a number is refused when set, with EConvertError.
  EXPECT_EQ(ErrorText([&] { n->SetMaxValue(u"ten"); }), "EConvertError: 'ten' is not a valid floating point value");
}

TEST(Fields, DisplayAndEditFormatsInAFixedLocale) {
  TLocaleGuard guard;
  FixLocale();
  auto ds = Typed();
  // These casts rely on the field classes that Typed's definitions produce. The currency field C
  // is handled as a TFloatField.
  auto* f = static_cast<TFloatField*>(ds->FieldByName(u"F"));
  auto* c = static_cast<TFloatField*>(ds->FieldByName(u"C"));
  auto* i = static_cast<TIntegerField*>(ds->FieldByName(u"I"));
  auto* d = static_cast<TDateTimeField*>(ds->FieldByName(u"D"));
  auto* dt = static_cast<TDateTimeField*>(ds->FieldByName(u"DT"));
  f->SetAsFloat(1234.5);
  c->SetAsFloat(-1234.5);
  i->SetAsInteger(1234567);
  d->SetAsDateTime(EncodeDate(2024, 3, 9));
  dt->SetAsDateTime(EncodeDate(2024, 3, 9) + EncodeTime(8, 5, 0, 0));
  struct Case {
    TField* field;
    const char16_t* display;
    const char16_t* edit;
    const char* displayText;
    const char* text;
  };
  // An empty edit format makes Text follow the display format (second row). An empty display
  // format on the currency field uses CurrencyString, NegCurrFormat 1 and CurrencyDecimals 2,
  // giving "-NT$1,234.50", while its Text has no symbol. Date fields have no edit format, so their
  // Text always uses ShortDateFormat and LongTimeFormat whatever the display format.
  const Case cases[] = {
      {f, u"", u"", "1234.5", "1234.5"},
      {f, u"#,##0.00", u"", "1,234.50", "1,234.50"},
      {f, u"#,##0.00", u"0.000", "1,234.50", "1234.500"},
      {c, u"", u"", "-NT$1,234.50", "-1234.50"},
      {c, u"0.0", u"", "-1234.5", "-1234.5"},
      {i, u"#,##0", u"0", "1,234,567", "1234567"},
      {d, u"", nullptr, "2024/3/9", "2024/3/9"},
      {d, u"yyyy-mm-dd", nullptr, "2024-03-09", "2024/3/9"},
      {dt, u"", nullptr, "2024/3/9 08:05:00", "2024/3/9 08:05:00"},
      {dt, u"hh:nn", nullptr, "08:05", "2024/3/9 08:05:00"},
  };
  for (const Case& k : cases) {
    // Only numeric fields take both formats. The date and time fields get a display format only.
    if (auto* n = DynCast<TNumericField>(k.field)) {
      n->SetDisplayFormat(k.display);
      n->SetEditFormat(k.edit);
    } else {
      static_cast<TDateTimeField*>(k.field)->SetDisplayFormat(k.display);
    }
    EXPECT_EQ(U8(k.field->DisplayText()), k.displayText) << U8(k.field->FieldName()) << " " << U8(k.display);
    EXPECT_EQ(U8(k.field->Text()), k.text) << U8(k.field->FieldName()) << " " << U8(k.display);
  }
  // A null float field shows an empty text both for display and through AsString.
  f->Clear();
  EXPECT_EQ(f->DisplayText(), u"");
  EXPECT_EQ(f->AsString(), u"");
  // A string field's display width follows its size of 5.
  EXPECT_EQ(ds->FieldByName(u"S")->DisplayWidth(), 5);
  EXPECT_EQ(f->Alignment(), TAlignment::taRightJustify);
  // The label defaults to the field name, and DisplayName follows the label once it is set.
  EXPECT_EQ(f->DisplayLabel(), u"F");
  f->SetDisplayLabel(u"Amount");
  EXPECT_EQ(f->DisplayName(), u"Amount");
}

TEST(Fields, GetTextSetTextValidateAndChangeEvents) {
  auto ds = Typed();
  struct Handlers : TObject {
    std::vector<std::string> log;
    // The two prefixes let the test tell DisplayText (display true, "<") from Text (display false,
    // "[").
    void GetText(TField* f, String& text, bool display) { text = (display ? u"<" : u"[") + f->AsString() + u">"; }
    // The handler stores the text with "!" appended through SetAsString, so validation sees "ok!"
    // and "bad!", not the raw input.
    void SetText(TField* f, const String& text) { f->SetAsString(text + u"!"); }
    void Validate(TField* f) {
      log.push_back("validate " + U8(f->AsString()));
      // Throwing from OnValidate rejects the value before it is stored, and OnChange is not
      // called.
      if (f->AsString() == u"bad!") throw EDatabaseError(u"rejected");
    }
    void Change(TField* f) { log.push_back("change " + U8(f->AsString())); }
  } h;
  TField* s = ds->FieldByName(u"S");
  s->OnGetText = TFieldGetTextEvent(&h, &Handlers::GetText);
  s->OnSetText = TFieldSetTextEvent(&h, &Handlers::SetText);
  s->OnValidate = TFieldNotifyEvent(&h, &Handlers::Validate);
  s->OnChange = TFieldNotifyEvent(&h, &Handlers::Change);
  s->SetText(u"ok");
  EXPECT_EQ(s->AsString(), u"ok!");
  EXPECT_EQ(s->DisplayText(), u"<ok!>");
  EXPECT_EQ(s->Text(), u"[ok!>");
  EXPECT_THROW(s->SetText(u"bad"), EDatabaseError);
  EXPECT_EQ(s->AsString(), u"ok!");  // a rejected value is not stored
  // The log pins the order: validation comes before the change, and a rejected value produces only
  // a validate entry.
  EXPECT_EQ(h.log, (std::vector<std::string>{"validate ok!", "change ok!", "validate bad!"}));
}

TEST(Fields, CalculatedAndLookupFields) {
  auto classes = std::make_unique<TMemDataSet>(nullptr);
  classes->FieldDefs()->Add(u"CODE", TFieldType::ftWideString, 4);
  classes->FieldDefs()->Add(u"TITLE", TFieldType::ftWideString, 20);
  classes->AppendRow({u"A", u"Agents"});
  classes->AppendRow({u"B", u"Buyers"});
  classes->Open();

  // The persistent fields ID, NAME and CITY are all wide strings, so the rows are appended as
  // texts. ID is converted when read with AsInteger in the calc handler.
  auto ds = MakeSet(0);
  TComponent form(nullptr);
  for (const char16_t* name : {u"ID", u"NAME", u"CITY"}) {
    auto* f = Create<TWideStringField>(&form);
    f->SetFieldName(name);
    f->SetDataSet(ds.get());
  }
  auto* dbl = Create<TIntegerField>(&form);
  dbl->SetFieldName(u"TWICE");
  // A calculated field has no stored value. It is filled by OnCalcFields, here with twice the ID.
  dbl->SetFieldKind(TFieldKind::fkCalculated);
  dbl->SetDataSet(ds.get());
  auto* title = Create<TWideStringField>(&form);
  title->SetFieldName(u"CLASSTITLE");
  title->SetFieldKind(TFieldKind::fkLookup);
  title->SetLookupDataSet(classes.get());
  // The lookup matches this set's CITY against CODE in classes and shows TITLE. A CITY with no
  // matching CODE, like "Z", gives null.
  title->SetKeyFields(u"CITY");
  title->SetLookupKeyFields(u"CODE");
  title->SetLookupResultField(u"TITLE");
  title->SetDataSet(ds.get());
  struct Calc : TObject {
    int calls = 0;
    // A null ID leaves TWICE unset. Otherwise, ID "1" gives 2.
    void On(TDataSet* d) {
      ++calls;
      TField* id = d->FieldByName(u"ID");
      if (!id->IsNull()) d->FieldByName(u"TWICE")->SetAsInteger(id->AsInteger() * 2);
    }
  } calc;
  ds->OnCalcFields = TDataSetNotifyEvent(&calc, &Calc::On);
  ds->Open();
  // The rows are ID 1 in city A, 2 in B and 3 in Z. The third has no matching class.
  ds->AppendRecord({u"1", u"Ann", u"A"});
  ds->AppendRecord({u"2", u"Bob", u"B"});
  ds->AppendRecord({u"3", u"Cy", u"Z"});
  ds->First();
  EXPECT_EQ(dbl->AsInteger(), 2);
  EXPECT_EQ(title->AsString(), u"Agents");
  // A calculated field reports that it cannot be modified.
  EXPECT_FALSE(dbl->CanModify());
  ds->Next();
  EXPECT_EQ(title->AsString(), u"Buyers");
  ds->Next();
  EXPECT_TRUE(title->IsNull());
  // While editing, changing a key recalculates.
  ds->Edit();
  // Setting ID to "21" gives TWICE 42 at once, and setting CITY to "A" gives the title before
  // Post.
  ds->FieldByName(u"ID")->SetAsString(u"21");
  ds->FieldByName(u"CITY")->SetAsString(u"A");
  EXPECT_EQ(dbl->AsInteger(), 42);
  EXPECT_EQ(title->AsString(), u"Agents");
  ds->Post();
  EXPECT_EQ(dbl->AsInteger(), 42);
  // A changed lookup table shows after the next move.
  classes->First();
  classes->Edit();
  classes->FieldByName(u"TITLE")->SetAsString(u"Agencies");
  classes->Post();
  ds->First();
  EXPECT_EQ(title->AsString(), u"Agencies");
  ds->Last();
  // Calculated fields are set only in OnCalcFields or while editing.
  EXPECT_THROW(dbl->SetAsInteger(1), EDatabaseError);
  // Filters and Locate see calculated values.
  EXPECT_TRUE(ds->Locate(u"TWICE", 4, {}));
  EXPECT_EQ(ds->FieldByName(u"NAME")->AsString(), u"Bob");
  // Rows 1 and 3 now both have CITY A with the title "Agencies", so the filter on the lookup field
  // keeps two rows.
  ds->SetFilter(u"CLASSTITLE = 'Agencies'");
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_GT(calc.calls, 0);
  // Incomplete lookup information stops the open.
  ds->Close();
  // An empty result field makes the lookup definition incomplete, so Open raises.
  title->SetLookupResultField(u"");
  EXPECT_THROW(ds->Open(), EDatabaseError);
  // The set is released here, while form, the owner of the fields, still exists.
  ds.reset();
}

TEST(Fields, BlobStreamsTextsAndDisplay) {
  auto ds = Typed();
  auto* m = static_cast<TBlobField*>(ds->FieldByName(u"M"));
  auto* wm = static_cast<TBlobField*>(ds->FieldByName(u"WM"));
  auto* bl = static_cast<TBlobField*>(ds->FieldByName(u"BL"));
  EXPECT_EQ(m->DisplayText(), u"(Memo)");
  EXPECT_EQ(wm->DisplayText(), u"(WideMemo)");
  EXPECT_EQ(bl->DisplayText(), u"(Blob)");
  {
    // The block ends the write stream before BlobSize is read.
    std::unique_ptr<TStream> w(ds->CreateBlobStream(bl, TBlobStreamMode::bmWrite));
    const Byte data[] = {0, 1, 2, 250};
    w->WriteBuffer(data, 4);
  }
  EXPECT_EQ(bl->BlobSize(), 4);
  EXPECT_EQ(bl->DisplayText(), u"(BLOB)");
  TStringList lines;
  lines.Add(u"第一行");
  lines.Add(u"second");
  wm->Assign(&lines);
  EXPECT_EQ(wm->DisplayText(), u"(WIDEMEMO)");
  m->SetAsString(u"plain");
  ds->Post();

  std::unique_ptr<TStream> r(ds->CreateBlobStream(bl, TBlobStreamMode::bmRead));
  ASSERT_EQ(r->Size(), 4);
  Byte back[4] = {};
  r->ReadBuffer(back, 4);
  EXPECT_EQ(back[3], 250);
  EXPECT_THROW(ds->CreateBlobStream(bl, TBlobStreamMode::bmWrite), EDatabaseError);  // not editing
  TStringList out;
  out.Assign(wm);
  EXPECT_EQ(out.Count(), 2);
  EXPECT_EQ(out.Strings(0), u"第一行");
  // The memo's text equals the list's Text: the lines joined with line breaks.
  EXPECT_EQ(wm->AsString(), lines.Text());

  // Save to a stream and load into another field.
  TMemoryStream ms;
  wm->SaveToStream(&ms);
  // SaveToStream writes two bytes per char16_t of the text, so the size is the length times 2.
  EXPECT_EQ(ms.Size(), static_cast<Int64>(wm->AsString().size() * 2));
  // Edit is needed before loading. The target is the same WM field, cleared and then loaded back
  // from the saved bytes.
  ds->Edit();
  ms.SetPosition(0);
  auto* copyTarget = static_cast<TBlobField*>(ds->FieldByName(u"WM"));
  copyTarget->Clear();
  copyTarget->LoadFromStream(&ms);
  EXPECT_EQ(copyTarget->AsString(), lines.Text());
  {
    // Read-write streams keep the content and append.
    std::unique_ptr<TStream> rw(ds->CreateBlobStream(bl, TBlobStreamMode::bmReadWrite));
    rw->Seek(0, TSeekOrigin::soEnd);
    const Byte more = 7;
    rw->WriteBuffer(&more, 1);
  }
  EXPECT_EQ(bl->BlobSize(), 5);
  ds->Post();
  EXPECT_EQ(bl->AsBytes()[4], 7);
  // Asking for a blob stream on a non-blob field raises EDatabaseError.
  EXPECT_THROW(ds->CreateBlobStream(ds->FieldByName(u"I"), TBlobStreamMode::bmRead), EDatabaseError);
}

// FindField answers the first field whose name matches ignoring case
// (AnsiSameText), as a walk of the list from its start does, whatever was
// done to the list since the last look-up: a long list is looked up through
// a name index, which must follow every change. Each step below changes the
// list (or the collation), then every name of the table is looked up and
// compared with the walk.
TEST(Fields, FindFieldAnswersTheFirstMatchThroughEveryChangeOfTheList) {
  TLocaleGuard guard;
  FormatSettings().CollationLocale = u"zh_TW";
  TMemDataSet ds(nullptr);
  auto add = [&](const String& name) {
    auto* f = new TStringField(nullptr);
    f->SetFieldName(name);
    f->SetDataSet(&ds);
    return f;
  };
  // There are 38 fields in all. The last check cuts the list to 10, which is below the indexed
  // length.
  for (int i = 0; i < 30; ++i) add(u"F" + IntToStr(i));
  for (const char16_t* name : {u"名稱", u"Straße", u"A_B", u"AB", u"F01", u"RDB$X", u"x\u0001y", u"ÄB"}) add(name);
  // The names mix exact hits, case variants, misses and Unicode. The walk decides the expected
  // answer for each.
  const String names[] = {u"F0",      u"f0",  u"F7",       u"f07", u"F29",   u"F30",   u"名稱",  u"Straße",
                          u"STRASSE", u"A_B", u"ab",       u"F01", u"f1",    u"F001",  u"rdb$x", u"RDBX",
                          u"XY",      u"äb",  u"A\u200BB", u"",    u"Seven", u"SEVEN", u"later", u"LATER"};
  // This is the reference answer: the first field in list order whose name matches under
  // AnsiSameText.
  auto walk = [&](const String& name) -> TField* {
    for (TField* f : *ds.Fields())
      if (AnsiSameText(name, f->FieldName())) return f;
    return nullptr;
  };
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    for (const String& name : names) EXPECT_EQ(ds.FindField(name), walk(name)) << U8(name);
  };
  check("as made");
  TField* f7 = ds.FindField(u"F7");
  ASSERT_NE(f7, nullptr);
  // The rename, and the rename back in another case, must replace the old key in the index, not
  // add a second one.
  f7->SetFieldName(u"Seven");
  check("F7 renamed");
  f7->SetFieldName(u"f7");
  check("renamed back in other case");
  ds.FindField(u"F3")->Free();
  check("F3 freed");
  add(u"F3");
  add(u"Later");
  check("two added at the end");
  // F01 moves to position 0, so under numeric collation it is the first field equal to F1, F001
  // and F01.
  ds.FindField(u"F0")->SetIndex(25);
  ds.FindField(u"F01")->SetIndex(0);
  check("two moved");
  // Digits read as numbers: F01, F001 and F1 are one name, and the first
  // of them in the list wins; punctuation ignored: A_B is AB.
  FormatSettings().CollationLocale = u"en@colNumeric=yes";
  check("numbers in names compared as numbers");
  EXPECT_EQ(ds.FindField(u"F001"), ds.FindField(u"F01"));
  FormatSettings().CollationLocale = u"th";
  check("punctuation ignored");
  FormatSettings().CollationLocale = u"zh_TW";
  // Clearing leaves every name unmatched. The list is then rebuilt with 20 new fields.
  ds.Fields()->Clear();
  check("cleared");
  for (int i = 0; i < 20; ++i) add(u"f" + IntToStr(i));
  check("made again");
  // After the "x" suffix, none of the names in the table should match except through the walk's
  // own answer.
  for (TField* f : *ds.Fields()) f->SetFieldName(f->FieldName() + u"x");
  check("every field renamed");
  while (ds.Fields()->Count() > 10) ds.Fields()->Fields(ds.Fields()->Count() - 1)->Free();
  check("shortened below the indexed length");
}
