// The lookup combo's values and binding: the duplicate-source error, a
// lookup field list naming a missing field, two value fields,
// accepting and cancelling for a plain field, a platform lookup field and
// an unbound combo, typed text that is in no record (written, or refused by
// OnNotInList), a data set that refuses edit state, a write that raises, a
// closed lookup table, LookupRecordDiffers, RefreshDisplay, the navigator
// mode, and the library table's master source and search bracket.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/db/DBConsts.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

class QxLookupValues : public QxLookupBindingFixture {
 protected:
  TClientDataSet* o = nullptr;
  TWatchedSet* t = nullptr;
  // Customers, orders bound to source, and a combo over the customers
  // bound to the orders' Field.
  TLookupProbe* bound(const String& Field, const String& Fields = u"CUST_NO", const String& Display = u"NAME") {
    t = customers();
    o = orders(t);
    TLookupProbe* c = combo(t, Fields, Display);
    bind(c, source, Field);
    return c;
  }
  String order(const char16_t* Field) { return o->FieldByName(Field)->AsString(); }
  static String message(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message;
    }
    return u"<nothing raised>";
  }
};

TEST_F(QxLookupValues, ADataSourceOnTheLookupTableIsRefusedByEachSetter) {
  TLookupProbe* cb = bound(u"CUST_NO");
  auto* onLookup = new TDataSource(form);
  onLookup->SetDataSet(t);
  const String duplicate = u"Unable to use duplicate DataSource and LookupSource";
  EXPECT_EQ(message([&] { cb->SetDataSource(onLookup); }), duplicate);
  EXPECT_EQ(cb->DataSource(), source);
  EXPECT_EQ(message([&] { cb->SetLookupTable(o); }), duplicate);
  EXPECT_EQ(cb->LookupTable(), t);
  // Both links active on one data set (joined behind the setters' backs).
  cb->FieldLink()->SetDataSource(onLookup);
  EXPECT_EQ(message([&] { cb->SetValue(u"1002"); }), duplicate);
}

TEST_F(QxLookupValues, AMissingValueFieldRaisesWithTheWholeFieldListQuoted) {
  TLookupProbe* cb = bound(u"CUST_NO");
  EXPECT_EQ(message([&] { cb->SetLookupField(u"CUST_ID;BRANCH"); }), u"Field 'CUST_ID;BRANCH' not found");
  // Missing second and third fields are left out.
  cb->SetLookupField(u"CUST_NO;NO_SUCH;BRANCH");
  EXPECT_EQ(cb->Grid()->ValueFld(), t->FieldByName(u"CUST_NO"));
  EXPECT_EQ(cb->Grid()->ValueFld2(), nullptr);
  EXPECT_EQ(cb->Grid()->ValueFld3(), t->FieldByName(u"BRANCH"));
}

TEST_F(QxLookupValues, TwoValueFieldsGiveValueAndValue2AndBothAreWritten) {
  TLookupProbe* cb = bound(u"CUST_NO", u"CUST_NO;BRANCH");
  EXPECT_EQ(cb->LookupValue(), u"1001");
  EXPECT_EQ(cb->Value2(), u"01");
  o->Next();
  EXPECT_EQ(cb->LookupValue(), u"1003");
  EXPECT_EQ(cb->Value2(), u"02");

  open(cb);
  ASSERT_TRUE(highlight(cb, u"BRANCH", u"05"));
  EXPECT_FALSE(cb->LookupRecordDiffers());
  key(VK_RETURN);
  EXPECT_EQ(order(u"CUST_NO"), u"1003");
  EXPECT_EQ(order(u"BRANCH"), u"05");
  EXPECT_EQ(cb->LookupValue(), u"1003");
  EXPECT_EQ(cb->Value2(), u"05");
  EXPECT_EQ(cb->Text(), u"李小龍");
}

TEST_F(QxLookupValues, LookupRecordDiffersComparesEveryValueFieldThatExists) {
  TLookupProbe* cb = bound(u"CUST_NO", u"CUST_NO;BRANCH");
  o->Next();  // 1003/02
  const struct {
    const char16_t *No, *Branch;
    bool Differs;
  } cases[] = {{u"1003", u"02", false}, {u"1003", u"05", true}, {u"1001", u"01", true}};
  for (const auto& c : cases) {
    t->Locate(u"CUST_NO;BRANCH", VarArrayOf({Variant(String(c.No)), Variant(String(c.Branch))}), {});
    EXPECT_EQ(cb->LookupRecordDiffers(), c.Differs) << StringToUtf8(String(c.No) + u"/" + c.Branch);
  }
  // A single value field compares only that one.
  cb->SetLookupField(u"CUST_NO");
  t->Locate(u"CUST_NO;BRANCH", VarArrayOf({Variant(String(u"1003")), Variant(String(u"05"))}), {});
  EXPECT_FALSE(cb->LookupRecordDiffers());
}

TEST_F(QxLookupValues, AcceptingWritesAndCancellingDoesNotForAPlainFieldALookupFieldAndUnbound) {
  const struct {
    const char16_t* What;
    const char16_t* Field;  // empty: unbound
    bool Accept;
    const char16_t *No, *Branch, *Shown, *Value;
  } cases[] = {
      {u"plain field, accepted", u"CUST_NO", true, u"1005", u"01", u"王大同", u"1005"},
      {u"plain field, cancelled", u"CUST_NO", false, u"1001", u"01", u"張三豐", u"1001"},
      // The lookup field's key fields take Value and Value2.
      {u"lookup field, accepted", u"CUST_NAME", true, u"1005", u"03", u"王大同", u"1005"},
      // (A data change gives the grid the lookup field's own text as value.)
      {u"lookup field, cancelled", u"CUST_NAME", false, u"1001", u"01", u"張三豐", nullptr},
      {u"unbound, accepted", u"", true, u"1001", u"01", u"王大同", u"1005"},
      {u"unbound, cancelled", u"", false, u"1001", u"01", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = bound(c.Field);
    if (!*c.Field) cb->SetDataSource(nullptr);
    if (String(c.Field) == u"CUST_NAME") {
      EXPECT_EQ(cb->LookupField(), u"CUST_NO;BRANCH");
    }
    open(cb);
    ASSERT_TRUE(highlight(cb, u"CUST_NO", u"1005"));
    key(c.Accept ? VK_RETURN : VK_ESCAPE);
    if (!c.Accept && *c.Field) o->Cancel();
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_EQ(order(u"CUST_NO"), c.No);
    EXPECT_EQ(order(u"BRANCH"), c.Branch);
    if (c.Shown) {
      EXPECT_EQ(cb->Text(), c.Shown);
    }
    if (c.Value) {
      EXPECT_EQ(cb->LookupValue(), c.Value);
    }
    EXPECT_EQ(cb->Modified(), c.Accept);
    if (*c.Field) o->Cancel();
    cb->Free();
  }
}

TEST_F(QxLookupValues, TypedTextInNoRecordIsWrittenWhenTheDisplayFieldIsTheValueField) {
  TLookupProbe* cb = bound(u"CUST_NO", u"CUST_NO", u"");
  ASSERT_EQ(cb->Grid()->DisplayFld(), cb->Grid()->ValueFld());
  open(cb);
  cb->SelectAll();
  type(u"9999");
  advance(200);
  EXPECT_FALSE(cb->InList);
  key(VK_RETURN);
  EXPECT_EQ(order(u"CUST_NO"), u"9999");
  EXPECT_EQ(cb->Text(), u"9999");
  EXPECT_EQ(cb->LookupValue(), u"9999");
}

struct TNotInList : TObject {
  std::vector<String> Asked;
  bool Accept = false, Raise = false;
  void Handle(TObject*, TDataSet*, String NewValue, bool& Accepted) {
    Asked.push_back(NewValue);
    if (Raise) throw EDatabaseError(u"不在清單中");
    Accepted = Accept;
  }
};

TEST_F(QxLookupValues, RefusedTextInADropDownListGoesBackToThePreviousTextAndValue) {
  for (bool raises : {false, true}) {
    SCOPED_TRACE(raises);
    TLookupProbe* cb = bound(u"CUST_NO");
    cb->SetStyle(TqxDBLookupComboStyle::csDropDownList);
    TNotInList h;
    h.Raise = raises;
    cb->OnNotInList = TNotInListEvent(&h, &TNotInList::Handle);
    Application->SetShowHint(true);
    open(cb);
    EXPECT_FALSE(Application->ShowHint());
    cb->SelectAll();
    imeCommit(u"無此客戶");
    advance(200);
    EXPECT_FALSE(cb->InList);
    const Integer boxes = errorBoxes();
    key(VK_RETURN);
    EXPECT_EQ(errorBoxes(), boxes + (raises ? 1 : 0));
    EXPECT_EQ(h.Asked, std::vector<String>{u"無此客戶"});
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_FALSE(cb->ProcessingNotInList);
    EXPECT_FALSE(cb->InCloseUpEvent);
    if (!raises) {
      EXPECT_EQ(cb->Text(), u"張三豐");
      EXPECT_EQ(cb->LookupValue(), u"1001");
    }
    EXPECT_EQ(order(u"CUST_NO"), u"1001");
    o->Cancel();
    cb->Free();
  }
}

TEST_F(QxLookupValues, ADataSetThatCannotEnterEditStateIsNotWritten) {
  const struct {
    const char16_t* What;
    std::function<void(TLookupProbe*)> Refuse;
  } cases[] = {
      {u"no AutoEdit", [&](TLookupProbe*) { source->SetAutoEdit(false); }},
      {u"read-only data set", [&](TLookupProbe*) { o->SetReadOnly(true); }},
      {u"read-only combo", [&](TLookupProbe* cb) { cb->SetReadOnly(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = bound(u"CUST_NO");
    source->SetAutoEdit(true);
    c.Refuse(cb);
    open(cb);
    clickRow(cb, 4);  // 1005
    EXPECT_EQ(o->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(order(u"CUST_NO"), u"1001");
    EXPECT_FALSE(cb->Modified());
    EXPECT_FALSE(cb->GetDroppedDown());
    cb->Free();
  }
}

struct TRefusingField : TObject {
  void Validate(TField*) { throw EDatabaseError(u"客戶已停用"); }
};

TEST_F(QxLookupValues, AWriteThatRaisesClosesTheDropDownCleanlyAndReachesTheErrorBoxOnce) {
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    TLookupProbe* cb = bound(u"CUST_NO");
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 100, 100, 25);
    TRefusingField refuse;
    o->FieldByName(u"CUST_NO")->OnValidate = TFieldNotifyEvent(&refuse, &TRefusingField::Validate);
    Application->SetShowHint(true);
    const Integer boxes = errorBoxes();
    open(cb);
    ASSERT_TRUE(highlight(cb, u"CUST_NO", u"1005"));
    if (focused) {
      key(VK_RETURN);
    } else {
      // Leaving the combo accepts.
      other->SetFocus();
      pump();
    }
    // The error reaches the error box once.
    EXPECT_EQ(errorBoxes(), boxes + 1);
    EXPECT_FALSE(cb->GetDroppedDown());
    EXPECT_TRUE(Application->ShowHint());
    EXPECT_FALSE(cb->InCloseUpEvent);
    EXPECT_FALSE(cb->ChangingFromLink);
    // The combo still has the focus while the write runs (also while it is
    // told it loses it), so it keeps the choice for the user to correct.
    EXPECT_EQ(cb->Text(), u"王大同");
    EXPECT_EQ(cb->LookupValue(), u"1005");
    EXPECT_EQ(order(u"CUST_NO"), u"1001");
    o->Cancel();
    cb->Free();
    other->Free();
  }
}

struct TCustomByCode : TObject {
  std::vector<String> Calls;
  void Search(TObject*, TDataSet*, String Field, String Value, bool PerformLookup, bool& Found) {
    Calls.push_back(Field + u"=" + Value + (PerformLookup ? u" lookup" : u""));
    Found = true;
  }
};

TEST_F(QxLookupValues, AClosedLookupTableShowsTheValueItselfUnlessACustomSearchLooksItUp) {
  t = customers();
  t->Close();
  TLookupProbe* cb = combo(t);
  cb->SetValue(u"1003");
  EXPECT_EQ(cb->Text(), u"1003");

  TCustomByCode h;
  cb->OnPerformCustomSearch = TqxPerformSearchEvent(&h, &TCustomByCode::Search);
  cb->SetValue(u"1005");
  EXPECT_EQ(h.Calls, std::vector<String>{u"CUST_NO=1005 lookup"});
  EXPECT_EQ(cb->Text(), u"1003");  // the text is not changed
  EXPECT_FALSE(cb->InCustomSearch);
  EXPECT_FALSE(cb->SkipDataChange);

  // Without a lookup table the text is the value; with only a LookupField
  // nothing changes.
  TLookupProbe* bare = new TLookupProbe(form);
  bare->SetParent(form);
  bare->SetValue(u"甲");
  EXPECT_EQ(bare->Text(), u"甲");
}

TEST_F(QxLookupValues, RefreshDisplayReadsTheDisplayTextAgainAndNavigatorModeFollowsTheTable) {
  TLookupProbe* cb = bound(u"CUST_NO");
  ASSERT_EQ(cb->Text(), u"張三豐");
  t->Locate(u"CUST_NO", Variant(String(u"1001")), {});
  t->Edit();
  t->FieldByName(u"NAME")->SetAsString(u"張真人");
  t->Post();
  cb->RefreshDisplay();
  EXPECT_EQ(cb->Text(), u"張真人");
  EXPECT_EQ(cb->LookupValue(), u"1001");

  // Navigator mode: an unbound combo follows the lookup table's record.
  TLookupProbe* nav = combo(t);
  nav->SetNavigator(true);
  t->Locate(u"CUST_NO", Variant(String(u"1005")), {});
  EXPECT_EQ(nav->Text(), u"王大同");
  EXPECT_EQ(nav->LookupValue(), u"1005");
  nav->SetNavigator(false);
  t->Locate(u"CUST_NO", Variant(String(u"1002")), {});
  EXPECT_EQ(nav->Text(), u"王大同");
}

TEST_F(QxLookupValues, ALibraryTableWithAMasterSourceTakesOnlyTheLastKeyAndIsBracketedAroundTheWrite) {
  auto* table = customers<TqxTable>();
  o = orders(table);
  TLookupProbe* cb = combo(table, u"CUST_NO");
  bind(cb, source, u"CUST_NAME");
  auto* master = new TDataSource(form);
  table->SetMasterSource(master);
  table->Variables[u"masterFields"] = Variant(String(u"CUST_NO"));
  ASSERT_TRUE(cb->LookupTableHasMasterSource());
  open(cb);
  ASSERT_TRUE(highlight(cb, u"CUST_NO", u"1005"));
  table->Calls.clear();
  key(VK_RETURN);
  EXPECT_EQ(order(u"CUST_NO"), u"1001");  // the master's key stays
  EXPECT_EQ(order(u"BRANCH"), u"03");
  EXPECT_EQ(table->CallsWith(u"INFINDRECORDCOUNT"),
            (std::vector<String>{u"set INFINDRECORDCOUNT_INC", u"set INFINDRECORDCOUNT_DEC"}));
  EXPECT_EQ(table->InFindRecordCount, 0);
  o->Cancel();
}

// Acts on the one target it handles, noting each call.
class TTargetAction : public TContainedAction {
 public:
  TTargetAction(TComponent* AOwner, TObject* Target) : TContainedAction(AOwner), target_(Target) {}
  std::vector<String> Calls;
  bool HandlesTarget(TObject* Target) override { return Target == target_; }
  void ExecuteTarget(TObject*) override { Calls.push_back(u"execute"); }
  void UpdateTarget(TObject*) override { Calls.push_back(u"update"); }

 private:
  TObject* target_;
};

TEST_F(QxLookupValues, TheDataLinkIsAnsweredActionsReachItsSourceAndFreedComponentsAreLetGo) {
  TLookupProbe* cb = bound(u"CUST_NO");
  // An action for the combo itself, then one for its data source.
  for (TObject* target : {static_cast<TObject*>(cb), static_cast<TObject*>(source)}) {
    auto* action = new TTargetAction(form, target);
    EXPECT_TRUE(cb->ExecuteAction(action));
    EXPECT_TRUE(cb->UpdateAction(action));
    EXPECT_EQ(action->Calls, (std::vector<String>{u"execute", u"update"}));
  }
  auto* elsewhere = new TTargetAction(form, form);
  EXPECT_FALSE(cb->ExecuteAction(elsewhere));
  EXPECT_TRUE(elsewhere->Calls.empty());
  // A controller hands over its frame; freeing it lets the combo go.
  auto* controller = new TqxController(form);
  controller->Frame()->SetEnabled(true);
  cb->SetController(controller);
  EXPECT_TRUE(cb->Frame()->Enabled());
  EXPECT_TRUE(cb->HandleAllocated());
  controller->Free();
  EXPECT_EQ(cb->Controller(), nullptr);
  EXPECT_EQ(SendMessage(cb->Handle(), CM_GETDATALINK, 0, 0),
            reinterpret_cast<LRESULT>(static_cast<TDataLink*>(cb->FieldLink())));
  source->Free();
  source = nullptr;
  EXPECT_EQ(cb->DataSource(), nullptr);
}

}  // namespace

namespace {

// A data-aware grid that shows whether it is keeping its controls.
class TKeepingGrid : public TqxDBGrid {
 public:
  explicit TKeepingGrid(TComponent* AOwner) : TqxDBGrid(AOwner) {}
  bool keeping() const { return SkipHideControls; }
};

struct TEditWatch : TObject {
  TKeepingGrid* Grid = nullptr;
  TLookupProbe* Combo = nullptr;
  std::vector<String> Seen;
  bool Raise = false;
  void BeforeEdit(TDataSet*) {
    Seen.push_back(String(Grid->keeping() ? u"grid keeps" : u"grid hides") +
                   (Combo->SkipDataChange ? u", no data change" : u", data change"));
    if (Raise) throw EDatabaseError(u"記錄已鎖定");
  }
};

TEST_F(QxLookupValues, EditFieldInsideAGridKeepsItsControlsAndClearsBothFlagsOnEveryExit) {
  for (bool raises : {false, true}) {
    SCOPED_TRACE(raises);
    t = customers();
    o = orders(t);
    auto* grid = new TKeepingGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetDataSource(source);
    auto* cb = new TLookupProbe(form);
    cb->SetParent(grid);
    cb->SetBounds(5, 20, 150, 22);
    cb->SetLookupTable(t);
    cb->SetLookupField(u"CUST_NO");
    bind(cb, source, u"CUST_NO");
    show(form);
    TEditWatch watch;
    watch.Grid = grid;
    watch.Combo = cb;
    watch.Raise = raises;
    o->BeforeEdit = TDataSetNotifyEvent(&watch, &TEditWatch::BeforeEdit);
    if (raises) {
      EXPECT_THROW(cb->EditField(), EDatabaseError);
    } else {
      cb->EditField();
    }
    EXPECT_EQ(watch.Seen, std::vector<String>{u"grid keeps, no data change"});
    EXPECT_EQ(o->State(), raises ? TDataSetState::dsBrowse : TDataSetState::dsEdit);
    EXPECT_FALSE(grid->keeping());
    EXPECT_FALSE(cb->SkipDataChange);
    o->Cancel();
    cb->Free();
    grid->Free();
  }
}

TEST_F(QxLookupValues, TypedTextCheckedWhileClosedIsOfferedToOnNotInListOrGoesBack) {
  const struct {
    const char16_t* What;
    bool Handler, Accept;
    const char16_t* Shown;
  } cases[] = {
      {u"refused", true, false, u"張三豐"},
      {u"accepted", true, true, u"無此客戶"},
      // Without a handler a drop-down style combo whose display field is not
      // the value field goes back to the text of its value.
      {u"no handler", false, false, u"張三豐"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = bound(u"CUST_NO");
    TNotInList h;
    h.Accept = c.Accept;
    if (c.Handler) cb->OnNotInList = TNotInListEvent(&h, &TNotInList::Handle);
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 100, 100, 25);
    // Showing its matches, the combo searches as the commit's key is released.
    cb->SetShowMatchText(true);
    cb->SetFocus();
    pump();
    cb->SelectAll();
    imeCommit(u"無此客戶");
    EXPECT_FALSE(cb->InList);  // the typed text is in no record
    EXPECT_FALSE(cb->GetDroppedDown());
    other->SetFocus();  // leaving checks the closed combo's text
    pump();
    EXPECT_EQ(h.Asked, c.Handler ? std::vector<String>{u"無此客戶"} : std::vector<String>{});
    EXPECT_EQ(cb->Text(), c.Shown);
    EXPECT_EQ(cb->LookupValue(), u"1001");
    EXPECT_FALSE(cb->ProcessingNotInList);
    o->Cancel();
    other->Free();
    cb->Free();
  }
}

}  // namespace

namespace {

TEST_F(QxLookupValues, PostingWritesWhatTheClosedComboHolds) {
  const struct {
    const char16_t* What;
    const char16_t* Display;
    const char16_t* Typed;
    const char16_t* Written;
  } cases[] = {
      // The display field is the value field: the typed text is the value.
      {u"value shown", u"", u"1005", u"1005"},
      // Otherwise the value of the record the text names.
      {u"name shown", u"NAME", u"王大同", u"1005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = bound(u"CUST_NO", u"CUST_NO", c.Display);
    cb->SetShowMatchText(true);
    cb->SetFocus();
    pump();
    cb->SelectAll();
    if (c.Typed[0] < 0x80) type(c.Typed);
    else imeCommit(c.Typed);
    o->Post();
    EXPECT_EQ(order(u"CUST_NO"), c.Written);
    EXPECT_EQ(cb->LookupValue(), c.Written);
    cb->Free();
  }
}

TEST_F(QxLookupValues, AComboOnTheMasterOfItsLibraryTableWaitsUntilTheTableHasFollowed) {
  auto* table = customers<TqxTable>();
  table->SetIndexFieldNames(u"CUST_NO");
  o = orders(table);
  table->SetMasterSource(source);
  table->Variables[u"masterFields"] = Variant(String(u"CUST_NO"));
  table->Locate(u"CUST_NO", Variant(String(u"1001")), {});
  TLookupProbe* cb = combo(table, u"CUST_NO");
  bind(cb, source, u"CUST_NO");
  EXPECT_EQ(cb->Text(), u"張三豐");
  // The order moves on; the table still stands on the old master record.
  table->Variables[u"inFindRecordCount"] = Variant(1);  // (the table is busy following)
  o->Next();
  EXPECT_EQ(cb->Text(), u"張三豐");
  table->Variables.erase(u"inFindRecordCount");
  // Once it has followed, the combo shows the new record.
  table->Locate(u"CUST_NO", Variant(String(u"1003")), {});
  cb->DataChange(cb);
  EXPECT_EQ(cb->Text(), u"李小龍");
  EXPECT_EQ(cb->LookupValue(), u"1003");
}

}  // namespace

namespace {

TEST_F(QxLookupValues, PostingWithARowHighlightedWritesTheValueAndTheSecondValueField) {
  TLookupProbe* cb = bound(u"CUST_NO", u"CUST_NO;BRANCH");
  open(cb);
  ASSERT_TRUE(highlight(cb, u"BRANCH", u"05"));
  o->Post();
  EXPECT_EQ(order(u"CUST_NO"), u"1003");
  EXPECT_EQ(order(u"BRANCH"), u"05");
  key(VK_ESCAPE);
}

}  // namespace

namespace {

TEST_F(QxLookupValues, CanEditFollowsTheBindingTheStyleAndReadOnly) {
  const struct {
    const char16_t* What;
    const char16_t* Field;  // empty: unbound
    std::function<void(TLookupProbe*)> Arrange;
    bool CanEdit;
  } cases[] = {
      {u"unbound", u"", [](TLookupProbe*) {}, true},
      {u"plain field in browse state", u"CUST_NO", [](TLookupProbe*) {}, false},
      {u"plain field being edited", u"CUST_NO", [](TLookupProbe* c) { c->EditField(); }, true},
      {u"lookup field, AutoEdit", u"CUST_NAME", [](TLookupProbe*) {}, true},
      {u"lookup field, no AutoEdit", u"CUST_NAME", [this](TLookupProbe*) { source->SetAutoEdit(false); }, false},
      {u"list style, closed", u"", [](TLookupProbe* c) { c->SetStyle(TqxDBLookupComboStyle::csDropDownList); }, false},
      {u"list style with AutoDropDown", u"",
       [](TLookupProbe* c) {
         c->SetStyle(TqxDBLookupComboStyle::csDropDownList);
         c->SetAutoDropDown(true);
       },
       true},
      {u"read-only", u"", [](TLookupProbe* c) { c->SetReadOnly(true); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = bound(c.Field);
    source->SetAutoEdit(true);
    if (!*c.Field) cb->SetDataSource(nullptr);
    c.Arrange(cb);
    EXPECT_EQ(cb->CanEdit(), c.CanEdit);
    // The edit's own read-only state follows when the link's editing changes.
    if (*c.Field) {
      o->Edit();
      EXPECT_EQ(cb->TCustomEdit::ReadOnly(), !cb->CanEdit());
    }
    o->Cancel();
    cb->Free();
  }
}

}  // namespace
