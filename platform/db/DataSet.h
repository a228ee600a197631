// TDataSet: the framework's data set. It owns the state machine (browse,
// edit, insert...), the field list, the edit buffer, filters, bookmarks,
// Locate/Lookup, events and the notifications sent to data sources and links.
//
// ---------------------------------------------------------------------------
// The cursor interface: how a descendant makes a data set
// ---------------------------------------------------------------------------
// A descendant supplies its records as an ordered sequence (positions
// 0..CursorRecordCount()-1), each record carrying a stable record id
// (TRecordId, never reused within the data set object's lifetime), and the
// values of a record by id and field number. Everything else (states,
// buffers, calculated and lookup fields, the Filter text and OnFilterRecord,
// bookmarks, Locate, Lookup, events) is done here.
//
//   class TMySet : public TDataSet {
//    protected:
//     void InternalOpen() override;        // ready the records; fill FieldDefs()
//                                          // when they are not given already
//     void InternalClose() override;
//     bool IsCursorOpen() const override;
//     Integer CursorRecordCount() const override;
//     TRecordId CursorRecordId(Integer Position) const override;
//     Integer CursorPosition(TRecordId Id) const override;   // -1: not present
//     Variant CursorGetValue(TRecordId Id, Integer FieldNo) const override;
//     // Only for modifiable sets:
//     bool CursorCanModify() const override { return true; }
//     TRecordId CursorInsert(TRecordId Before, const TRecordValues& R) override;
//     void CursorUpdate(TRecordId Id, const TRecordValues& R) override;
//     void CursorDelete(TRecordId Id) override;
//     void CursorRefresh() override;       // re-read from the source
//     ~TMySet() override { CloseOnDestroy(); }
//   };
//
// Field numbers are 1-based positions in FieldDefs(). Values are Variants of
// the canonical kinds described in Fields.h; Null for NULL.
// Position lookups (CursorRecordId, CursorPosition) should be O(1) or
// O(log N): bookmarks, RecNo and the buffer window rely on them.
// CursorInsert places the new record where the descendant's order puts it
// (before the record Before, or at the end for NoRecordId, when it has no
// order of its own) and answers its id. After a change of order or contents
// that did not come through these calls (a new sort order, a range, a
// refetch), the descendant calls CursorChanged(). SetUniDirectional(true)
// makes the set forward-only: moves back, bookmarks and Locate raise
// "Operation not allowed on a unidirectional dataset".
//
// ---------------------------------------------------------------------------
// The buffer window
// ---------------------------------------------------------------------------
// Each data link asks for BufferCount records and sees a window of that many
// consecutive records of the (filtered) sequence that contains the current
// record. The window moves as little as possible when the current record
// moves, and is kept full whenever there are enough records. A link may set
// its ActiveRecord to any row of its window: field reads and GetBookmark then
// see that record without a move, until the next move or change (links set it
// back after use, as the framework's grids do).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Events.h"
#include "platform/core/FreeWatch.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

class TDataSource;
class TDataLink;
class TStream;
class TStrings;
namespace fw {
class TFilterExpr;
}

enum class TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue,
  dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};
DECLARE_ENUM_INFO(TDataSetState)

enum class TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord,
  deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl, deParentScroll,
  deConnectChange, deReconcileError, deDisabledStateChange
};
DECLARE_ENUM_INFO(TDataEvent)

enum class TLocateOption { loCaseInsensitive, loPartialKey };
DECLARE_ENUM_INFO(TLocateOption)
using TLocateOptions = TSet<TLocateOption>;

enum class TFilterOption { foCaseInsensitive, foNoPartialCompare };
DECLARE_ENUM_INFO(TFilterOption)
using TFilterOptions = TSet<TFilterOption>;

enum class TResyncModeItem { rmExact, rmCenter };
DECLARE_ENUM_INFO(TResyncModeItem)
using TResyncMode = TSet<TResyncModeItem>;

enum class TDataAction { daFail, daAbort, daRetry };
DECLARE_ENUM_INFO(TDataAction)

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
DECLARE_ENUM_INFO(TBlobStreamMode)

using TDataSetNotifyEvent = TEvent<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = TEvent<void(TDataSet* DataSet, EDatabaseError* E, TDataAction& Action)>;
using TFilterRecordEvent = TEvent<void(TDataSet* DataSet, bool& Accept)>;

// The values of one record handed to CursorInsert / CursorUpdate: one Variant
// per field definition (index FieldNo - 1), and which of them were assigned
// during the edit.
struct TRecordValues {
  std::vector<Variant> Values;
  std::vector<bool> Assigned;
};

class TDataSet : public TComponent {
  DECLARE_CLASS(TDataSet, TComponent)
 public:
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
  void BeforeDestruction() override;

  // ---- Opening and state ----------------------------------------------------
  void Open();
  void Close();
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool Value);
  TDataSetState State() const { return state_; }

  // ---- Status -------------------------------------------------------------------
  // At the first record after First/Open, or after a move that tried to go
  // before it; Eof likewise at the end. Both are true on an empty set.
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool IsEmpty() const;
  bool Modified() const { return modified_; }
  virtual bool CanModify() const;
  virtual bool IsSequenced() const { return true; }
  // Records of the filtered sequence (a record being inserted not counted).
  virtual Integer RecordCount() const;
  // 1-based position of the current record; -1 for a record being inserted
  // or when closed. Setting it moves there (values outside 1..RecordCount
  // are ignored).
  virtual Integer RecNo() const;
  virtual void SetRecNo(Integer Value);
  bool IsUniDirectional() const { return uniDirectional_; }
  bool DefaultFields() const { return defaultFields_; }

  // ---- Moves ------------------------------------------------------------------
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Answers the distance actually moved.
  Integer MoveBy(Integer Distance);

  // ---- Editing -----------------------------------------------------------------
  // Insert puts a new record before the current one; Append at the end.
  void Insert();
  void Append();
  // Edit on an empty set inserts.
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void Refresh();
  // Posts (modified) or cancels (unmodified) a pending edit.
  void CheckBrowseMode();
  // Asks the data-aware controls to write pending changes (deUpdateRecord).
  void UpdateRecord();
  // The cursor always stands on the current record here; kept for callers.
  void UpdateCursorPos();
  void CursorPosChanged() {}
  // Re-reads the buffer window; rmExact requires the current record to
  // still exist (raises "Record not found"), rmCenter centres it in each
  // link's window.
  void Resync(TResyncMode Mode);
  void ClearFields();
  // Assigns Values to the fields in field order (Null clears, Empty skips).
  void SetFields(const std::vector<Variant>& Values);
  void InsertRecord(const std::vector<Variant>& Values);
  void AppendRecord(const std::vector<Variant>& Values);
  // "A;B" gives a variant array of the fields' values, one name its value.
  Variant FieldValues(const String& FieldNames) const;
  void SetFieldValues(const String& FieldNames, const Variant& Value);

  // ---- Fields ------------------------------------------------------------------
  TFields* Fields() const { return fields_.get(); }
  TFieldDefs* FieldDefs() const { return fieldDefs_; }
  Integer FieldCount() const { return fields_->Count(); }
  TField* FindField(StringView FieldName) const { return fields_->FindField(FieldName); }
  // Raises "Field '%s' not found" (prefixed with the set's name).
  TField* FieldByName(StringView FieldName) const { return fields_->FieldByName(FieldName); }
  // Fields named in "A;B", in that order (raises for an unknown name).
  std::vector<TField*> GetFieldList(const String& FieldNames) const;
  void GetFieldNames(TStrings* List) const;
  std::vector<String> FieldNames() const;

  // ---- Search ------------------------------------------------------------------
  // KeyFields "A;B"; KeyValues one value or a variant array of them. Moves to
  // the first matching record and answers true; on no match nothing moves.
  // A search of one text field ignoring case keeps that field's upper-cased
  // texts (AnsiUpperCase, one per record, made as the searches reach them)
  // for the next such search, until a record is posted or deleted, the
  // cursor reports a change, or the set is refreshed, resynchronised,
  // closed or loses a field; the next search of another field replaces them.
  virtual bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  // The ResultFields ("A;B" gives an array) of the first matching record,
  // without moving; Null when none matches.
  virtual Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);

  // ---- Blobs -------------------------------------------------------------------
  // A stream over the blob of the active record. bmWrite starts empty and
  // stores the content into the field when the stream is freed (the set
  // must be in edit or insert state); bmRead gives the current content.
  // The caller frees the stream.
  virtual TStream* CreateBlobStream(TField* Field, TBlobStreamMode Mode);

  // ---- Bookmarks -----------------------------------------------------------------
  // The active record's bookmark (empty on an empty set, a pending insert or
  // a unidirectional set).
  virtual TBookmark GetBookmark();
  TBookmark Bookmark() { return GetBookmark(); }
  void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
  // Raises "Invalid bookmark" for an empty, foreign or malformed bookmark and
  // "Record not found" for a deleted or filtered-out record.
  void GotoBookmark(const TBookmark& Bookmark);
  // True when the bookmark is this set's and its record is in the sequence.
  virtual bool BookmarkValid(const TBookmark& Bookmark);
  void FreeBookmark(TBookmark& Bookmark) { Bookmark = TBookmark(); }
  // -1, 0 or 1 by record id (an empty bookmark sorts first); a foreign or
  // malformed bookmark raises "Invalid bookmark".
  virtual Integer CompareBookmarks(const TBookmark& A, const TBookmark& B);
  // The record id a bookmark of this set holds (raises as GotoBookmark).
  TRecordId BookmarkToRecordId(const TBookmark& Bookmark) const;
  TBookmark RecordIdToBookmark(TRecordId Id) const;

  // ---- Filters -----------------------------------------------------------------
  const String& Filter() const { return filterText_; }
  // A text that does not parse raises EDatabaseError; the previous filter
  // stays in force and the set stays usable.
  void SetFilter(const String& Value);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return filterOptions_; }
  void SetFilterOptions(TFilterOptions Value);
  const TFilterRecordEvent& OnFilterRecord() const { return onFilterRecord_; }
  void SetOnFilterRecord(const TFilterRecordEvent& Value);
  bool AutoCalcFields() const { return autoCalcFields_; }
  void SetAutoCalcFields(bool Value) { autoCalcFields_ = Value; }

  // ---- Data-aware controls ---------------------------------------------------------
  // Nests; links hear nothing meanwhile. The outermost EnableControls sends
  // one deUpdateState when the state changed and one deDataSetChange (or
  // deLayoutChange when the layout changed).
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  bool IsLinkedTo(TDataSource* DataSource) const;

  // ---- Events --------------------------------------------------------------------
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;

  // ---- Layouts: persistent fields are children ----------------------------------------
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- For data links and fields ------------------------------------------------------
  // Sends a notification to the data sources (unless controls are disabled).
  virtual void DataEvent(TDataEvent Event, NativeInt Info);
  // Position (0-based) of the current record in the filtered sequence, -1
  // when closed or empty.
  Integer CurrentPosition() const { return curPos_; }
  // Position of the active buffer's record (CurrentPosition unless a link
  // switched ActiveRecord).
  Integer ActivePosition() const { return activePos_; }
  // Makes the record at Position the active buffer (no move, no events).
  void SetActivePosition(Integer Position);
  // The record id at a position of the filtered sequence (NoRecordId for a
  // pending insert).
  TRecordId RecordIdAt(Integer Position) const;
  // Position of a record id in the filtered sequence, -1 when not there.
  Integer PositionOfRecord(TRecordId Id) const;
  // The value of Field in the record Id without moving (calculated and
  // lookup fields are computed).
  Variant RecordValue(TRecordId Id, TField* Field);
  // The value of Field for the active buffer (what TField::GetData reads).
  // Descendants with states of their own (dsSetKey key buffers) override
  // both and call these for every other state.
  virtual Variant GetFieldValue(const TField* Field);
  // Stores Value for Field in the active buffer (what TField::SetData does).
  virtual void SetFieldValue(TField* Field, const Variant& Value);
  // Largest BufferCount of the linked data links (at least 1).
  Integer BufferCount() const { return bufferCount_; }
  // Raises "Cannot perform this operation on a closed dataset" when closed.
  void CheckActive() const;
  void CheckInactive() const;
  // Raises "Operation not allowed on a unidirectional dataset".
  void CheckBiDirectional() const;

 protected:
  // ---- The cursor interface (see the top of this file) -------------------------------
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual bool IsCursorOpen() const = 0;
  // Fills FieldDefs() from the source without opening (FieldDefs.Update).
  virtual void InternalInitFieldDefs() {}
  virtual Integer CursorRecordCount() const = 0;
  virtual TRecordId CursorRecordId(Integer Position) const = 0;
  virtual Integer CursorPosition(TRecordId Id) const = 0;
  virtual Variant CursorGetValue(TRecordId Id, Integer FieldNo) const = 0;
  virtual bool CursorCanModify() const { return false; }
  // The defaults raise "Cannot modify a read-only dataset".
  virtual TRecordId CursorInsert(TRecordId Before, const TRecordValues& Values);
  virtual void CursorUpdate(TRecordId Id, const TRecordValues& Values);
  virtual void CursorDelete(TRecordId Id);
  virtual void CursorRefresh() {}
  // Records that arrive in packets (a client data set reading through a
  // provider): asked before a move or search needs records past the last one
  // the cursor has; Count is how many more are wanted (-1: all). The
  // descendant adds them to its sequence and answers whether any came; the
  // data set then rebuilds its view, keeping the current record.
  virtual bool CursorFetchMore(Integer Count) {
    (void)Count;
    return false;
  }
  // Called by a descendant after its sequence changed by itself: rebuilds
  // the filtered sequence and the windows, keeping the current record when
  // it is still there (else the same position), and notifies the links.
  void CursorChanged();
  void SetUniDirectional(bool Value) { uniDirectional_ = Value; }
  // Closes without events while the object is being freed: BeforeDestruction
  // calls it; a descendant freed with plain delete calls it first thing in its
  // destructor (while its cursor still exists). Calling it again does nothing.
  void CloseOnDestroy();

  // ---- Hooks ----------------------------------------------------------------------
  // Evaluates Filter and OnFilterRecord for a record (state dsFilter).
  bool RecordAccepted(TRecordId Id);
  // Fires OnCalcFields (state dsCalcFields) after computing lookup fields.
  virtual void CalculateFields(TRecordId Id);
  // Checks that required data fields have values before a post.
  virtual void CheckRequiredFields();
  // Creates the default fields from FieldDefs (when there are no persistent
  // fields) and binds persistent fields to their definitions.
  virtual void CreateFields();
  virtual void BindFields(bool Binding);
  void SetState(TDataSetState Value);
  void SetModified(bool Value) { modified_ = Value; }
  void CheckCanModify() const;

 private:
  friend class TField;
  friend class TFields;
  friend class TFieldDefs;
  friend class TDataSource;
  friend class TDataLink;
  struct TImpl;
  struct TTempRecord;
  // How links move their windows on deDataSetChange / deDataSetScroll /
  // deLayoutChange (the Info of those events).
  enum : NativeInt { wpMinimal = 0, wpKeepOffset = 1, wpCenter = 2 };

  // Internals in DataSet.cpp.
  void DoOpen();
  void DoClose();
  void CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent);
  void InternalPostOp();
  void InternalDeleteOp();
  void InternalEditOp();
  void BeginInsertAppend();
  void EndInsertAppend();
  void StartInsert(bool Append);
  void FreeEditBuffer();
  void RebuildView();
  void Announce(TDataEvent Event, NativeInt Policy, Integer OldCur);
  void Fire(const TDataSetNotifyEvent& E) {
    if (E) E(this);
  }
  void ClearCalcCache();
  void InitEditBuffer();
  void RecalcEditRecord();
  void ViewInsert(TRecordId Id);
  void ViewRemove(TRecordId Id);
  Integer BasePosition(TRecordId Id) const;
  void UpdateBufferCount();
  void AddDataSource(TDataSource* DataSource);
  void RemoveDataSource(TDataSource* DataSource);
  void AddField(TField* Field);
  void RemoveField(TField* Field);
  void FieldListChanged();
  Integer ViewCount() const;
  const std::vector<Variant>& CalcValues(TRecordId Id);
  void ComputeCalc(TRecordId Id, bool UseEdit, std::vector<Variant>& Values);
  Variant LookupValue(TField* Field, TRecordId Id);
  Integer FindRecord(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                     Integer From);
  // The first position from From whose upper-cased text of the data field
  // Field equals Key (Partial: begins with it); -1 when none.
  Integer FindFolded(TField* Field, const String& Key, bool Partial, Integer From);
  void DropFoldedTexts();
  void ApplyFilterText(const String& Text, TFilterOptions Options);
  void RaiseUnidirectional() const;
  bool FetchMore(Integer Count);

  TDataSetState state_ = TDataSetState::dsInactive;
  std::unique_ptr<TFields> fields_;
  TFieldDefs* fieldDefs_ = nullptr;
  std::vector<TDataSource*> dataSources_;
  bool bof_ = true, eof_ = true;
  bool modified_ = false;
  bool uniDirectional_ = false;
  bool defaultFields_ = false;
  bool autoCalcFields_ = true;
  bool streamedActive_ = false;
  bool filtered_ = false;
  String filterText_;
  TFilterOptions filterOptions_;
  TFilterRecordEvent onFilterRecord_;
  Integer curPos_ = -1;
  Integer activePos_ = -1;
  Integer bufferCount_ = 1;
  Integer disableCount_ = 0;
  TDataSetState disableState_ = TDataSetState::dsInactive;
  TDataEvent enableEvent_ = TDataEvent::deDataSetChange;
  Integer eventOldCur_ = -1;  // current position before the change being announced
  std::unique_ptr<TImpl> impl_;
};

// A data set's controls off for a scope: DisableControls at construction,
// EnableControls on every way out, an exception's included. When the work
// raised and EnableControls raises as well, the work's error is the one that
// reaches the caller (the second is dropped); on a normal exit an error of
// EnableControls reaches it. Scopes nest as DisableControls does. A null data
// set, or one freed within the scope, is left alone: DataSet() answers it,
// nullptr once freed.
class TControlsOff {
 public:
  explicit TControlsOff(TDataSet* DataSet);
  ~TControlsOff() noexcept(false);
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;
  TDataSet* DataSet() const { return watch_.Watched(); }

 private:
  TFreeWatch<TDataSet> watch_;
  int unwinding_;
};
