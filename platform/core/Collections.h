// TCollection and TCollectionItem: an ordered list of items of one class
// that a component publishes as one property (grid columns, filter
// conditions, buttons...). Layouts stream a collection as its items, each
// with the published properties of the item class.
//
// Items are made by the collection (Add, Insert) through the item class's
// factory, which passes the collection to the item's constructor:
//
//   class TFilterData : public TCollectionItem {
//     DECLARE_CLASS(TFilterData, TCollectionItem)
//    public:
//     explicit TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}
//     void Assign(TPersistent* Source) override;
//   };
//   IMPLEMENT_COLLECTION_ITEM(TFilterData, TCollectionItem, PublishFilterData)
//
//   auto* c = new TOwnedCollection(grid, TFilterData::StaticClass());
//   auto* item = static_cast<TFilterData*>(c->Add());
//
// An item joins its collection in its constructor; the collection's Notify
// (cnAdded) and Update run from AfterConstruction, when the item is whole, so
// make items with Add/Insert or Create<TItem>(collection), not plain new.
// Likewise an item leaves its collection (cnExtracting) from
// BeforeDestruction when freed with Free.
#pragma once

#include <vector>

#include "platform/core/Persistent.h"

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };
DECLARE_ENUM_INFO(TCollectionNotification)

class TCollectionItem : public TPersistent {
  DECLARE_CLASS(TCollectionItem, TPersistent)
 public:
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TCollection* Collection() const { return collection_; }
  // Moves the item into Value (removing it from its current collection). An
  // item not of Value's item class raises EListError and stays where it is.
  virtual void SetCollection(TCollection* Value);
  // Unique within the collection, never reused there (unless the collection
  // is cleared with ClearAndResetID).
  Integer ID() const { return id_; }
  // Position in the collection, -1 without one. Setting it moves the item;
  // an index outside the collection raises EListError.
  Integer Index() const;
  virtual void SetIndex(Integer Value);
  String DisplayName() { return GetDisplayName(); }
  virtual void SetDisplayName(const String& Value);

  TPersistent* GetOwner() override;
  // The collection's path and the index: "Grid1.Columns[2]".
  String GetNamePath() override;

 protected:
  // The class name unless overridden.
  virtual String GetDisplayName();
  // Tells the collection this item changed (AllItems: all of them did);
  // nothing while the collection is being updated.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  Integer id_ = 0;
  bool announced_ = false;  // cnAdded sent
};

class TCollection : public TPersistent {
  DECLARE_CLASS(TCollection, TPersistent)
 public:
  // ItemClass: TCollectionItem or a descendant with a factory.
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;
  void BeforeDestruction() override;

  // A new item at the end (made by the item class's factory).
  TCollectionItem* Add();
  // A new item at Index (Add, then moved there).
  TCollectionItem* Insert(Integer Index);
  // Notifies cnDeleting, then frees the item.
  void Delete(Integer Index);
  // Frees every item, last first, inside one update.
  void Clear();
  void ClearAndResetID();
  TCollectionItem* FindItemID(Integer ID) const;

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TCollectionItem* Items(Integer Index) const { return GetItem(Index); }
  TCollectionItem* GetItem(Integer Index) const;
  // Assigns Value to the item at Index.
  void SetItem(Integer Index, TCollectionItem* Value);
  TClass ItemClass() const { return itemClass_; }
  TPersistent* Owner() { return GetOwner(); }

  // Updates nest; Update(nullptr) runs once, at the outermost EndUpdate.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer UpdateCount() const { return updateCount_; }

  // Replaces the items with copies of Source's (a TCollection), each made
  // with Add and filled with Assign, inside one update.
  void Assign(TPersistent* Source) override;
  // The owner's path and the property that publishes this collection:
  // "Grid1.Columns"; the class name without an owner.
  String GetNamePath() override;
  // The owner's published property that holds this collection (found
  // through its type information unless set).
  String PropName();
  void SetPropName(const String& Value) { propName_ = Value; }

 protected:
  // Item changed (nullptr: all items or the list itself). Does nothing here.
  virtual void Update(TCollectionItem* Item);
  // Item was added, is being taken out, or is about to be deleted.
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  // Update(nullptr) unless an update is in progress.
  void Changed();
  Integer NextID() const { return nextID_; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void Announce(TCollectionItem* Item);
  void CheckItemClass(TCollectionItem* Item) const;

  TClass itemClass_ = nullptr;
  std::vector<TCollectionItem*> items_;
  Integer updateCount_ = 0;
  Integer nextID_ = 0;
  String propName_;
};

// A collection whose owner (for name paths and layouts) is given at creation.
class TOwnedCollection : public TCollection {
  DECLARE_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
  TPersistent* GetOwner() override { return owner_; }

 private:
  TPersistent* owner_;
};

namespace fw {
// The factory of a collection item class: the argument is the collection.
template <class T>
TObject* CollectionItemFactory(TObject* arg) {
  return Create<T>(As<TCollection>(arg));
}
}  // namespace fw

// Class information for a collection item class (in place of IMPLEMENT_CLASS).
#define IMPLEMENT_COLLECTION_ITEM(T, P, PUBLISH) \
  IMPLEMENT_CLASS_FACTORY(T, P, &fw::CollectionItemFactory<T>, PUBLISH)
