// The lookup combo's class: what construction sets, the button settings,
// the popup grid's window, the registration by name, and the lookup list's
// fields resolved from the field list with its errors.
#include "platform/core/Events.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"

namespace {

using LO = TqxDBLookupListOption;
using SSO = TqxSeqSearchOption;

class QxLookupComboClass : public QxLookupFixture {};

// Checks the defaults on a bare TLookupProbe, before combo() sets any lookup table, field list or
// options.
TEST_F(QxLookupComboClass, ConstructionSetsThePropertyDefaultsAndMakesItsParts) {
  auto* c = new TLookupProbe(form);
  EXPECT_EQ(c->Style(), TqxDBLookupComboStyle::csDropDown);
  EXPECT_EQ(c->DropDownCount(), 8);
  EXPECT_EQ(c->DropDownWidth(), 0);
  EXPECT_EQ(c->SearchDelay(), 0);
  EXPECT_EQ(c->SeqSearchOptions(), TqxSeqSearchOptions{SSO::ssoEnabled});
  EXPECT_TRUE(c->OrderByDisplay());
  EXPECT_TRUE(c->UseTFields());
  EXPECT_TRUE(c->ControlInfoInDataset());
  EXPECT_FALSE(c->ShowMatchText());
  EXPECT_FALSE(c->AutoDropDown());
  EXPECT_FALSE(c->AllowClearKey());
  EXPECT_FALSE(c->Navigator());
  EXPECT_EQ(c->ButtonStyle(), TqxComboButtonStyle::cbsDownArrow);
  EXPECT_EQ(c->ButtonWidth(), 0);
  EXPECT_FALSE(c->ButtonGlyphIsStored());
  EXPECT_TRUE(c->ShowButton());
  EXPECT_EQ(c->Options(), TqxDBLookupListOptions{});
  // 25 is the height construction gives. The fixture's combo() sets the same height through
  // SetBounds.
  EXPECT_EQ(c->Height(), 25);
  EXPECT_EQ(c->ExtraHeight, 0);
  EXPECT_TRUE(c->InList);
  EXPECT_TRUE(c->FLastSearchKey.empty());
  EXPECT_TRUE(c->ControlStyle().Contains(TControlStyleItem::csReplicatable));
  // The drop-down grid options.
  EXPECT_EQ(c->DropDownGridOptions()->TitleLines(), 1);
  EXPECT_EQ(c->DropDownGridOptions()->Color(), clWindow);
  EXPECT_EQ(c->DropDownGridOptions()->TitleAlignment(), TAlignment::taLeftJustify);
  // The search timer: 200 ms, stopped.
  ASSERT_NE(c->SearchTimer(), nullptr);
  EXPECT_FALSE(c->SearchTimer()->Enabled());
  EXPECT_EQ(c->SearchTimer()->Interval(), 200u);
  // The button host and its button.
  qxedits::TBtnWinControl* host = c->BtnControl();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->Parent(), c);
  // The button host starts 17 pixels high, and its width comes from the same default helper the
  // tests use for comparison.
  EXPECT_EQ(host->Height(), 17);
  EXPECT_EQ(host->Width(), qxedits::qxDefaultHostWidth());
  EXPECT_TRUE(host->ControlStyle().Contains(TControlStyleItem::csReplicatable));
  EXPECT_EQ(c->Button()->Parent(), host);
  EXPECT_EQ(c->Button()->Width(), qxedits::qxDefaultButtonWidth());
  // The hidden grid, the combo's own.
  TqxPopupGrid* g = c->Grid();
  EXPECT_EQ(g->Combo(), c);
  EXPECT_EQ(g->Parent(), c);
  EXPECT_FALSE(g->Visible());
  EXPECT_EQ(g->Height(), 0);
  EXPECT_FALSE(g->TabStop());
  EXPECT_EQ(g->PadColumnStyle(), TqxPadColumnStyle::pcsPlain);
  EXPECT_TRUE(g->ControlStyle().Contains(TControlStyleItem::csNoDesignVisible));
  EXPECT_TRUE(g->ControlStyle().Contains(TControlStyleItem::csReplicatable));
  EXPECT_EQ(g->HiliteRow(), -1);
  EXPECT_NE(g->LookupSource(), nullptr);
  // The qualified call reads the base grid's own option set, not the combo's list options. Row
  // selection must be on and the grid titles off.
  EXPECT_TRUE(g->TqxCustomDBGrid::Options().Contains(TqxDBGridOption::dgRowSelect));
  EXPECT_FALSE(g->TqxCustomDBGrid::Options().Contains(TqxDBGridOption::dgTitles));
}

TEST_F(QxLookupComboClass, TheButtonSettingsFollowStyleWidthEffectsAndVisibility) {
  TqxDBCustomLookupCombo* c = combo();
  show(form);
  // Width 0 is the system's scroll-bar width, at least 15.
  c->SetButtonWidth(30);
  EXPECT_EQ(c->Button()->Width(), 30);
  c->SetButtonWidth(0);
  EXPECT_EQ(c->Button()->Width(), qxedits::qxDefaultButtonWidth());
  // The flat down arrow takes the "QXDROPDOWN" glyph; a custom glyph stays.
  EXPECT_TRUE(c->ButtonGlyph()->Empty());
  // With the default down-arrow style, turning flat on fills the empty ButtonGlyph. The style is
  // switched to custom below before a glyph of one's own is set.
  c->ButtonEffects()->SetFlat(true);
  EXPECT_FALSE(c->ButtonGlyph()->Empty());
  TBitmap mine;
  mine.SetWidth(6);
  mine.SetHeight(6);
  c->SetButtonStyle(TqxComboButtonStyle::cbsCustom);
  c->SetButtonGlyph(&mine);
  EXPECT_TRUE(c->ButtonGlyphIsStored());
  EXPECT_EQ(c->ButtonGlyph()->Width(), 6);
  // Turning flat off and on again is the step that reloads the down-arrow glyph for the default
  // style. The custom 6-pixel glyph must survive it.
  c->ButtonEffects()->SetFlat(false);
  c->ButtonEffects()->SetFlat(true);
  EXPECT_EQ(c->ButtonGlyph()->Width(), 6) << "a custom glyph is never replaced";
  // ShowButton is the host's visibility.
  c->SetShowButton(false);
  EXPECT_FALSE(c->BtnControl()->Visible());
  EXPECT_FALSE(c->ShowButton());
  c->SetShowButton(true);
  EXPECT_TRUE(c->BtnControl()->Visible());
}

TEST_F(QxLookupComboClass, TheOpenGridIsABorderedToolWindowOnTheDesktopAboveAStayOnTopForm) {
  // Runs once for a normal form and once for a stay-on-top form. Each pass makes its own combo,
  // closes it and frees it, so nothing carries over.
  for (const bool stayOnTop : {false, true}) {
    SCOPED_TRACE(stayOnTop);
    form->SetFormStyle(stayOnTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
    TqxDBCustomLookupCombo* c = combo();
    open(c);
    ASSERT_TRUE(isOpen(c));
    const HWND g = c->Grid()->Handle();
    // The grid's window has no parent window, which places it on the desktop. Its control Parent,
    // checked next, is still the combo.
    EXPECT_EQ(GetParent(g), static_cast<HWND>(0)) << "its window is on the desktop";
    EXPECT_EQ(c->Grid()->Parent(), c) << "the control stays the combo's";
    EXPECT_TRUE(GetWindowLongW(g, GWL_STYLE) & WS_BORDER);
    // With WS_EX_TOPMOST masked out, the extended style must be exactly WS_EX_TOOLWINDOW, so any
    // other extended bit fails. The topmost bit is checked on the next line and must follow the
    // form style.
    EXPECT_EQ(GetWindowLongW(g, GWL_EXSTYLE) & ~WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOOLWINDOW));
    EXPECT_EQ((GetWindowLongW(g, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, stayOnTop);
    EXPECT_TRUE(GetClassLongW(g, GCL_STYLE) & CS_SAVEBITS);
    EXPECT_EQ(GetFocus(), c->Handle()) << "the combo keeps the keyboard";
    c->CloseUp(false);
    c->Free();
  }
}

TEST_F(QxLookupComboClass, TheUnitRegistersItsClassesAndPublishesOnlyWhatIsReachedByName) {
  // GetClass finds a class only if it was registered by name. The list class must come back
  // nullptr.
  EXPECT_NE(GetClass(u"TqxDBCustomLookupCombo"), nullptr);
  EXPECT_NE(GetClass(u"TqxPopupGrid"), nullptr);
  EXPECT_NE(GetClass(u"TqxDropDownGridOptions"), nullptr);
  EXPECT_EQ(GetClass(u"TqxDBLookupList"), nullptr) << "made only as a combo's drop-down";
  const TClass comboClass = TqxDBCustomLookupCombo::StaticClass();
  // The check goes through the class info, so a property that exists in C++ but is not published
  // fails here. The names in the second list must stay unpublished.
  for (const char16_t* name : {u"DataSource", u"DataField", u"ReadOnly", u"Ctl3D", u"BorderStyle", u"Frame",
                               u"ButtonEffects", u"DisableThemes", u"OnPerformCustomSearch"})
    EXPECT_TRUE(IsPublishedProp(comboClass, name)) << StringToUtf8(name);
  for (const char16_t* name : {u"LookupTable", u"LookupField", u"Style", u"Selected", u"DropDownCount"})
    EXPECT_FALSE(IsPublishedProp(comboClass, name)) << StringToUtf8(name) << " stays public";
  EXPECT_TRUE(IsPublishedProp(TqxPopupGrid::StaticClass(), u"ControlType"));
  for (const char16_t* name : {u"TitleLines", u"Color", u"TitleAlignment"})
    EXPECT_TRUE(IsPublishedProp(TqxDropDownGridOptions::StaticClass(), name)) << StringToUtf8(name);
  EXPECT_EQ(EventTypeName(TNotifyCloseUpEvent::StaticSignature()), u"TNotifyCloseUpEvent");
  EXPECT_EQ(EventTypeName(TNotInListEvent::StaticSignature()), u"TNotInListEvent");
  EXPECT_EQ(EventTypeName(TqxPerformSearchEvent::StaticSignature()), u"TqxPerformSearchEvent");
  // The published data binding works by name.
  TqxDBCustomLookupCombo* c = combo();
  // Sets DataSource through the published property by name. Reading it back through the C++ getter
  // shows that both routes reach the same value.
  SetObjectProp(c, u"DataSource", source);
  EXPECT_EQ(c->DataSource(), source);
}

// Each case gives a LookupField text split on ';' and the lines of Selected. The value field is
// the first name in the list, and value2 is the second one if the table has it. The display field
// is the field the first Selected line names before its tab, or the value field when that line
// names none. The count is how many value fields were found. For example, "CUST_NO;CITY" with a
// first line "NAME\t10\t..." gives CUST_NO, CITY, NAME and 2.
TEST_F(QxLookupComboClass, TheFieldListGivesTheValueFieldsAndSelectedTheDisplayField) {
  struct Case {
    const char* what;
    String fieldList;
    std::vector<String> selected;
    const char16_t* value;
    const char16_t* value2;
    const char16_t* display;
    Integer count;
  };
  const Case cases[] = {
      {"one field, no columns", u"CUST_NO", {}, u"CUST_NO", nullptr, u"CUST_NO", 1},
      {"two fields", u"CUST_NO;CITY", {u"NAME\t10\t客戶名稱"}, u"CUST_NO", u"CITY", u"NAME", 2},
      {"a second field that is missing", u"CUST_NO;分店", {u"NAME\t10"}, u"CUST_NO", nullptr, u"NAME", 1},
      {"a first line without a tab", u"CUST_NO", {u"NAME"}, u"CUST_NO", nullptr, u"CUST_NO", 1},
      {"a first line naming no field", u"CUST_NO", {u"地址\t10\t地址"}, u"CUST_NO", nullptr, u"CUST_NO", 1},
      {"an empty line", u"CUST_NO", {u""}, u"CUST_NO", nullptr, u"CUST_NO", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TqxDBCustomLookupCombo* cb = combo();
    // combo() has already added two Selected lines and set "CUST_NO". These are replaced so that
    // only the case's own lines and list apply.
    cb->Selected()->Clear();
    for (const String& line : c.selected) cb->Selected()->Add(line);
    // The list is emptied first, and the fields are read only after it is set to the case's text.
    cb->SetLookupField(u"");
    cb->SetLookupField(c.fieldList);
    TqxPopupGrid* g = cb->Grid();
    // A missing field shows as "(none)", so a nullptr can be compared as text.
    auto name = [](TField* f) { return f ? f->FieldName() : String(u"(none)"); };
    EXPECT_EQ(name(g->ValueFld()), c.value);
    EXPECT_EQ(name(g->ValueFld2()), c.value2 ? String(c.value2) : String(u"(none)"));
    EXPECT_EQ(name(g->DisplayFld()), c.display);
    EXPECT_EQ(g->LookupFieldCount(), c.count);
    cb->Free();
  }
}

TEST_F(QxLookupComboClass, AMissingValueFieldRaisesWithTheWholeFieldList) {
  TqxDBCustomLookupCombo* cb = combo();
  // One combo serves all three lists. For ";CITY" the empty first name is the missing field, yet
  // the message still quotes the whole text: "Field ';CITY' not found".
  for (const String& fieldList : {String(u"客戶;CITY"), String(u";CITY"), String(u"NOPE")}) {
    SCOPED_TRACE(StringToUtf8(fieldList));
    try {
      cb->SetLookupField(fieldList);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message, u"Field '" + fieldList + u"' not found");
    }
  }
}

// The grid refuses, with one message, any data source whose data set is its lookup table,
// including its own LookupSource. Once it is bound to source, it also refuses source's data set as
// the lookup table and source itself as LookupSource.
TEST_F(QxLookupComboClass, TheListRefusesTheLookupTableAsItsOwnDataSourceAndTheOtherWayRound) {
  TqxDBCustomLookupCombo* cb = combo();
  TqxPopupGrid* g = cb->Grid();
  auto* tableSource = new TDataSource(form);
  tableSource->SetDataSet(table);
  const String message = u"Unable to use duplicate DataSource and LookupSource";
  auto expectDuplicate = [&](const std::function<void()>& step) {
    try {
      step();
      ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message, message);
    }
  };
  expectDuplicate([&] { g->SetDataSource(tableSource); });
  expectDuplicate([&] { g->SetDataSource(g->LookupSource()); });
  // With the list bound to the orders, the orders cannot become its lookup table.
  TClientDataSet* orders = qxtest::MakeDataSet(form, {{u"CUST_NO", TFieldType::ftInteger}}, {{Variant(1001)}});
  source->SetDataSet(orders);
  g->SetDataSource(source);
  expectDuplicate([&] { g->SetLookupTable(orders); });
  expectDuplicate([&] { g->SetLookupSource(source); });
  // After the four refusals the lookup table is still the fixture's table.
  EXPECT_EQ(g->LookupTable(), table) << "nothing changed";
}

// With LookupSource freed, setting a table shows exactly one dialog and leaves LookupTable
// nullptr. In this path the grid does not throw.
TEST_F(QxLookupComboClass, WithoutItsLookupSourceTheListSaysSoAndKeepsItsTable) {
  TqxDBCustomLookupCombo* cb = combo();
  TqxPopupGrid* g = cb->Grid();
  g->LookupSource()->Free();
  EXPECT_EQ(g->LookupSource(), nullptr);
  g->SetLookupTable(table);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"Lookup Source is not created");
  EXPECT_EQ(g->LookupTable(), nullptr);
}

}  // namespace
