/*
 * Tests TCollection, TOwnedCollection and TCollectionItem: making items through the item class,
 * IDs, indexes and moves, the order of Notify and Update calls, nested BeginUpdate and EndUpdate,
 * Assign, moving items between collections, and name paths under an owning component. TColumnItem
 * is the item class used throughout. TRecordingCollection appends every Notify and Update it
 * receives to the shared Events log, and the tests compare that log with the exact sequence
 * expected. Captions and Label turn collection state into strings for those comparisons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/core/Components.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"

namespace {

// Shared by all tests; the fixture clears it before each test, and tests clear it again just
// before the step they check.
std::vector<std::string> Events;

std::string Show(StringView s) { return StringToUtf8(s); }

class TColumnItem : public TCollectionItem {
  DECLARE_CLASS(TColumnItem, TCollectionItem)
 public:
  // The caption starts as "new", which is what Notify sees for an item just added, before
  // AddColumn sets the real caption.
  explicit TColumnItem(TCollection* Collection) : TCollectionItem(Collection), Caption(u"new") {}
  // Copies fields only from another TColumnItem; any other source goes to the inherited Assign.
  void Assign(TPersistent* Source) override {
    if (auto* src = DynCast<TColumnItem>(Source)) {
      Caption = src->Caption;
      Width = src->Width;
      return;
    }
    TCollectionItem::Assign(Source);
  }
  void SetCaption(const String& v) {
    Caption = v;
    // Changed(false) reports a change to this item alone; the collection turns it into
    // Update(this), held back while updates are suspended (see UpdatesNest).
    Changed(false);
  }
  String Caption;
  Integer Width = 64;

 protected:
  String GetDisplayName() override { return Caption; }
};
void PublishColumnItem(TClassInfo& ci) {
  TClassBuilder<TColumnItem> b(ci);
  b.Property(u"Caption", &TColumnItem::Caption);
  // Width is published with 64 as its default, matching the field's initial value.
  b.Property(u"Width", &TColumnItem::Width).Default(64);
}
// Registering with a publish function makes TColumnItem's class factory produce items that join
// the collection passed as owner.
IMPLEMENT_COLLECTION_ITEM(TColumnItem, TCollectionItem, PublishColumnItem)

class TOtherItem : public TCollectionItem {
  // An item class of its own with nothing published, used to show that items of another class
  // cannot join a TColumnItem collection.
  DECLARE_CLASS(TOtherItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
};
IMPLEMENT_COLLECTION_ITEM(TOtherItem, TCollectionItem, nullptr)

std::string Label(TCollectionItem* item) { return item ? Show(item->DisplayName()) : std::string("all"); }

// Records Notify and Update, reading each item through its virtual
// DisplayName (so the item must be whole when the collection hears of it).
class TRecordingCollection : public TOwnedCollection {
  DECLARE_CLASS(TRecordingCollection, TOwnedCollection)
 public:
  // Every item it makes is a TColumnItem, which AddColumn and Captions rely on when they
  // static_cast.
  explicit TRecordingCollection(TPersistent* AOwner = nullptr)
      : TOwnedCollection(AOwner, TColumnItem::StaticClass()) {}
  TColumnItem* AddColumn(const char16_t* caption) {
    auto* c = static_cast<TColumnItem*>(Add());
    c->Caption = caption;
    return c;
  }

 protected:
  // Item is null when the whole collection changed, and that case is logged as "all".
  void Update(TCollectionItem* Item) override { Events.push_back("update " + Label(Item)); }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // Indexed by the enum's numeric value, so the names must stay in the order of
    // TCollectionNotification's values.
    static const char* names[] = {"added", "extracting", "deleting"};
    Events.push_back(std::string(names[static_cast<int>(Action)]) + " " + Label(Item));
    // Passed on so the base class still handles each notification after it is logged.
    TOwnedCollection::Notify(Item, Action);
  }
};
IMPLEMENT_CLASS(TRecordingCollection, TOwnedCollection)

std::vector<std::string> Captions(TCollection* c) {
  std::vector<std::string> out;
  // Assumes every item is a TColumnItem; the static_cast is unchecked.
  for (Integer i = 0; i < c->Count(); ++i) out.push_back(Show(static_cast<TColumnItem*>(c->Items(i))->Caption));
  return out;
}

class CollectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Events.clear(); }
};

TEST_F(CollectionsTest, AddMakesItemsOfTheItemClassWithFreshIDs) {
  TCollection coll(TColumnItem::StaticClass());
  TCollectionItem* a = coll.Add();
  TCollectionItem* b = coll.Add();
  ASSERT_TRUE(a->Is<TColumnItem>());
  EXPECT_EQ(coll.Count(), 2);
  EXPECT_EQ(coll.Items(1), b);
  EXPECT_EQ(b->Collection(), &coll);
  EXPECT_EQ(b->GetOwner(), &coll);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  // IDs are not reused after a deletion.
  coll.Delete(0);
  TCollectionItem* c = coll.Add();
  EXPECT_EQ(c->ID(), 2);
  EXPECT_EQ(coll.FindItemID(1), b);
  EXPECT_EQ(coll.FindItemID(0), nullptr);
  // ClearAndResetID empties the collection and restarts the ID counter, so the next item gets ID 0
  // again.
  coll.ClearAndResetID();
  EXPECT_EQ(coll.Count(), 0);
  EXPECT_EQ(coll.Add()->ID(), 0);

  // An index past the end throws EListError whose message carries the bad index, and so does a
  // negative index for Delete.
  try {
    coll.Items(5);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(Show(e.Message), "List index out of bounds (5)");
  }
  EXPECT_THROW(coll.Delete(-1), EListError);
}

TEST_F(CollectionsTest, ItemsMadeThroughTheClassFactoryJoinTheCollection) {
  TRecordingCollection coll;
  // Making an item through the class factory with a collection as owner adds it there with the
  // same added-then-update-all events as Add.
  TObject* made = TColumnItem::StaticClass()->Factory(&coll);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(coll.Count(), 1);
  EXPECT_EQ(coll.Items(0), made);
  EXPECT_EQ(Events, (std::vector<std::string>{"added new", "update all"}));
  // So do items made with Create<T>.
  auto* item = Create<TColumnItem>(&coll);
  EXPECT_EQ(item->Index(), 1);
  // And free-standing items have no index.
  auto* loose = Create<TColumnItem>(nullptr);
  EXPECT_EQ(loose->Index(), -1);
  EXPECT_EQ(loose->GetNamePath(), u"TColumnItem");
  // A loose item has no collection to free it, so the test frees it.
  loose->Free();
}

TEST_F(CollectionsTest, NotifyAndUpdateOrder) {
  auto* coll = new TRecordingCollection;
  coll->AddColumn(u"a");  // Notify ran while the caption was still "new"
  coll->AddColumn(u"b");
  coll->AddColumn(u"c");
  EXPECT_EQ(Events, (std::vector<std::string>{"added new", "update all", "added new", "update all",
                                              "added new", "update all"}));

  Events.clear();
  // Deleting logs deleting, then extracting, then one update for the whole collection.
  coll->Delete(1);
  EXPECT_EQ(Events, (std::vector<std::string>{"deleting b", "extracting b", "update all"}));

  Events.clear();
  static_cast<TColumnItem*>(coll->Items(0))->SetCaption(u"A");
  EXPECT_EQ(Events, (std::vector<std::string>{"update A"}));

  // Freeing an item on its own takes it out first.
  Events.clear();
  coll->Items(0)->Free();
  EXPECT_EQ(Events, (std::vector<std::string>{"extracting A", "update all"}));
  EXPECT_EQ(Captions(coll), (std::vector<std::string>{"c"}));

  // Clear frees last first inside one update.
  coll->AddColumn(u"d");
  Events.clear();
  coll->Clear();
  EXPECT_EQ(Events, (std::vector<std::string>{"extracting d", "extracting c", "update all"}));

  // Freeing the collection lets its items go while it is whole, without updates.
  coll->AddColumn(u"e");
  coll->AddColumn(u"f");
  Events.clear();
  coll->Free();
  EXPECT_EQ(Events, (std::vector<std::string>{"extracting f", "extracting e"}));
}

TEST_F(CollectionsTest, UpdatesNest) {
  TRecordingCollection coll;
  // Two BeginUpdates need two EndUpdates; in between, Notify still runs for every add and delete,
  // but every Update is held back, including the item's own caption change, and the last EndUpdate
  // sends a single update for all.
  coll.BeginUpdate();
  coll.BeginUpdate();
  auto* a = coll.AddColumn(u"a");
  a->SetCaption(u"a2");
  coll.AddColumn(u"b");
  coll.Delete(1);
  EXPECT_EQ(coll.UpdateCount(), 2);
  coll.EndUpdate();
  EXPECT_EQ(Events, (std::vector<std::string>{"added new", "added new", "deleting b", "extracting b"}));
  Events.clear();
  coll.EndUpdate();
  EXPECT_EQ(Events, (std::vector<std::string>{"update all"}));

  // An extra EndUpdate does not silence later updates.
  Events.clear();
  // UpdateCount stays at zero instead of going negative, and this EndUpdate still sends an update
  // for all, after which item changes reach Update again.
  coll.EndUpdate();
  EXPECT_EQ(coll.UpdateCount(), 0);
  a->SetCaption(u"a3");
  EXPECT_EQ(Events, (std::vector<std::string>{"update all", "update a3"}));
}

TEST_F(CollectionsTest, IndexMovesItems) {
  struct Case {
    Integer from, to;
    std::vector<std::string> order;
  };
  // SetIndex moves the item to the target slot and shifts the others between; 1 to 2 and 2 to 1
  // both swap the middle pair, and a move to the same index logs nothing while any real move logs
  // one event.
  const Case cases[] = {
      {0, 3, {"b", "c", "d", "a"}},
      {3, 0, {"d", "a", "b", "c"}},
      {1, 2, {"a", "c", "b", "d"}},
      {2, 1, {"a", "c", "b", "d"}},
      {2, 2, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    TRecordingCollection coll;
    for (auto* s : {u"a", u"b", u"c", u"d"}) coll.AddColumn(s);
    Events.clear();
    coll.Items(c.from)->SetIndex(c.to);
    EXPECT_EQ(Captions(&coll), c.order) << c.from << "->" << c.to;
    EXPECT_EQ(Events.size(), c.from == c.to ? 0u : 1u);
  }

  TCollection coll(TColumnItem::StaticClass());
  coll.Add();
  coll.Add();
  // An out-of-range target throws and leaves the item where it was.
  for (Integer bad : {-1, 2}) {
    EXPECT_THROW(coll.Items(0)->SetIndex(bad), EListError);
    EXPECT_EQ(coll.Items(0)->Index(), 0);
  }
}

// Insert accepts indexes from 0 to Count inclusive, so Insert(4) with four items appends; with
// five items, 6 and -1 throw and the count stays 5.
TEST_F(CollectionsTest, InsertPlacesTheNewItem) {
  TRecordingCollection coll;
  coll.AddColumn(u"a");
  coll.AddColumn(u"b");
  static_cast<TColumnItem*>(coll.Insert(1))->Caption = u"x";
  static_cast<TColumnItem*>(coll.Insert(0))->Caption = u"y";
  static_cast<TColumnItem*>(coll.Insert(4))->Caption = u"z";
  EXPECT_EQ(Captions(&coll), (std::vector<std::string>{"y", "a", "x", "b", "z"}));
  EXPECT_THROW(coll.Insert(6), EListError);
  EXPECT_THROW(coll.Insert(-1), EListError);
  EXPECT_EQ(coll.Count(), 5);
}

TEST_F(CollectionsTest, SetCollectionMovesAnItem) {
  TRecordingCollection from;
  TRecordingCollection to;
  from.AddColumn(u"a");
  auto* b = from.AddColumn(u"b");
  to.AddColumn(u"x");
  to.AddColumn(u"y");
  Events.clear();
  // The item leaves the old collection (extracting, update) and then joins the new one (added,
  // update); it stays the same object but gets a fresh ID from the new collection, 2 after x and y
  // took 0 and 1.
  b->SetCollection(&to);
  EXPECT_EQ(Events, (std::vector<std::string>{"extracting b", "update all", "added b", "update all"}));
  EXPECT_EQ(Captions(&from), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Captions(&to), (std::vector<std::string>{"x", "y", "b"}));
  EXPECT_EQ(b->Collection(), &to);
  EXPECT_EQ(b->ID(), 2);

  // An item of another class cannot join.
  TCollection others(TOtherItem::StaticClass());
  auto* other = others.Add();
  EXPECT_THROW(other->SetCollection(&to), EListError);
  EXPECT_EQ(to.Count(), 3);
  EXPECT_EQ(other->Collection(), &others);
  // Creating a TOtherItem with the TColumnItem collection as owner also throws and adds nothing.
  EXPECT_THROW(Create<TOtherItem>(&to), EListError);
  EXPECT_EQ(to.Count(), 3);
}

TEST_F(CollectionsTest, AssignCopiesItemsThroughItemAssign) {
  TRecordingCollection src;
  src.AddColumn(u"a")->Width = 10;
  src.AddColumn(u"b")->Width = 20;
  TRecordingCollection dest;
  dest.AddColumn(u"old");
  Events.clear();
  // Assign replaces dest's items with new TColumnItems copied through TColumnItem::Assign, all
  // inside one update, so only one "update all" is logged.
  dest.Assign(&src);
  EXPECT_EQ(Captions(&dest), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(static_cast<TColumnItem*>(dest.Items(1))->Width, 20);
  EXPECT_NE(dest.Items(0), src.Items(0));
  EXPECT_EQ(Events.back(), "update all");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), "update all"), 1);

  // Assigning a collection to itself keeps its items.
  dest.Assign(&dest);
  EXPECT_EQ(Captions(&dest), (std::vector<std::string>{"a", "b"}));

  // Item by item through SetItem.
  dest.SetItem(0, src.Items(1));
  EXPECT_EQ(Captions(&dest), (std::vector<std::string>{"b", "b"}));

  TComponent notACollection(nullptr);
  // Assigning from something that is not a collection throws EConvertError and keeps the items.
  EXPECT_THROW(dest.Assign(&notACollection), EConvertError);
}

// A component that publishes a collection, as grids do.
class TColumnsOwner : public TComponent {
  DECLARE_CLASS(TColumnsOwner, TComponent)
 public:
  // The collection is created with this component as its owner, which puts the component's name at
  // the front of the collection's name path; the destructor frees it, and SetColumns copies items
  // in through Assign instead of taking the passed collection.
  explicit TColumnsOwner(TComponent* AOwner) : TComponent(AOwner), columns_(new TOwnedCollection(this, TColumnItem::StaticClass())) {}
  ~TColumnsOwner() override { columns_->Free(); }
  TCollection* GetColumns() const { return columns_; }
  void SetColumns(TCollection* Value) { columns_->Assign(Value); }

 private:
  TCollection* columns_;
};
void PublishColumnsOwner(TClassInfo& ci) {
  TClassBuilder<TColumnsOwner> b(ci);
  // Publishing Columns as a property is what the name-path test relies on for the collection's
  // PropName "Columns".
  b.Property(u"Columns", &TColumnsOwner::GetColumns, &TColumnsOwner::SetColumns);
}
IMPLEMENT_CLASS_WITH(TColumnsOwner, TComponent, PublishColumnsOwner)

TEST_F(CollectionsTest, NamePathsFollowOwnerAndProperty) {
  // Name paths join the owner's name, the property name and the item index in brackets; a
  // collection without an owner falls back to its class name.
  auto* form = new TComponent(nullptr);
  auto* grid = new TColumnsOwner(form);
  grid->SetName(u"Grid1");
  TCollection* cols = grid->GetColumns();
  cols->Add();
  cols->Add();
  EXPECT_EQ(cols->Owner(), grid);
  EXPECT_EQ(cols->PropName(), u"Columns");
  EXPECT_EQ(cols->GetNamePath(), u"Grid1.Columns");
  EXPECT_EQ(cols->Items(1)->GetNamePath(), u"Grid1.Columns[1]");
  EXPECT_EQ(cols->Items(1)->DisplayName(), u"new");

  TCollection plain(TColumnItem::StaticClass());
  EXPECT_EQ(plain.GetNamePath(), u"TCollection");
  EXPECT_EQ(plain.Add()->GetNamePath(), u"TCollection[0]");
  // Freeing the form frees the grid it owns, whose destructor frees the collection.
  form->Free();
}

TEST_F(CollectionsTest, CollectionClassesAreRegistered) {
  // RegisterCoreClasses makes all three collection classes findable by name.
  RegisterCoreClasses();
  for (const char16_t* name : {u"TCollection", u"TCollectionItem", u"TOwnedCollection"})
    EXPECT_NE(GetClass(name), nullptr) << Show(name);
  // A plain TCollectionItem can be made through its factory too.
  TCollection coll(TCollectionItem::StaticClass());
  EXPECT_TRUE(coll.Add()->ClassType() == TCollectionItem::StaticClass());
  EXPECT_EQ(coll.Items(0)->DisplayName(), u"TCollectionItem");
  // A collection without an item class cannot make items.
  TCollection none(nullptr);
  EXPECT_THROW(none.Add(), EInvalidOperation);
}

}  // namespace
