// TDataSetProvider: hands the rows of a data set (its DataSet, usually a
// TSQLDataSet or TSQLQuery) to client data sets, and writes their changes
// back.
//
// Rows. A client's Open resets the source: the client's CommandText (when
// not empty, and only with poAllowCommandText; else "CommandText changes are
// not allowed") replaces the source's statement, the client's Params are
// copied to the source's parameters of the same names, and the source is
// opened anew. Rows go out in packets of the client's PacketRecords; the
// source is closed again once its last row has gone out.
//
// Changes (ApplyUpdates). With an SQL source (TCustomSQLDataSet) and
// ResolveToDataSet off, each changed row becomes one INSERT, UPDATE or DELETE
// on the single table the result comes from, values always bound as
// parameters, all in one transaction of the source's connection (unless one
// is active already, which is then left to its owner). Which columns take
// part follows the source fields' ProviderFlags and UpdateMode:
//   - key columns: fields with pfInKey, else the table's primary key;
//   - WHERE: upWhereAll every pfInWhere column, upWhereChanged the key and
//     the changed pfInWhere columns, upWhereKeyOnly the key; NULL old values
//     compare with IS NULL; blobs never take part;
//   - SET / INSERT: the pfInUpdate columns (changed ones for UPDATE, those
//     with a value for INSERT).
// poUseQuoteChar puts the table and column names in double quotes. An UPDATE
// or DELETE that touches no row fails with "Record not found or changed by
// another user", one that touches several (without poAllowMultiRecordUpdates)
// with "Update affected more than one record.". Each failure goes to
// OnUpdateError with the server's text; when more rows fail than MaxErrors
// allows (-1: no limit) the transaction is rolled back, else committed.
// Other sources (or ResolveToDataSet on) are changed through the data set
// itself: the row is found by Locate on its key (or on all its old values),
// then edited, deleted, or a new row appended.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Components.h"
#include "platform/core/Events.h"
#include "platform/db/DB.h"

class TClientDataSet;
class TDataSetProvider;

enum class TUpdateKind { ukModify, ukInsert, ukDelete };
DECLARE_ENUM_INFO(TUpdateKind)

enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };
DECLARE_ENUM_INFO(TUpdateMode)

enum class TProviderOption {
  poFetchBlobsOnDemand, poFetchDetailsOnDemand, poIncFieldProps, poCascadeDeletes, poCascadeUpdates,
  poReadOnly, poAllowMultiRecordUpdates, poDisableInserts, poDisableEdits, poDisableDeletes, poNoReset,
  poAutoRefresh, poPropogateChanges, poAllowCommandText, poRetainServerOrder, poUseQuoteChar
};
DECLARE_ENUM_INFO(TProviderOption)
using TProviderOptions = TSet<TProviderOption>;

enum class TResolverResponse { rrSkip, rrAbort, rrMerge, rrApply, rrIgnore };
DECLARE_ENUM_INFO(TResolverResponse)

// The failure of one row in ApplyUpdates: Message is the server's (or the
// resolver's) text, Context the original exception's class name.
class EUpdateError : public EDatabaseError {
  DECLARE_CLASS(EUpdateError, EDatabaseError)
 public:
  EUpdateError() = default;
  EUpdateError(const String& Msg, const String& AContext, Integer AErrorCode)
      : EDatabaseError(Msg), Context(AContext), ErrorCode(AErrorCode) {}
  String Context;
  Integer ErrorCode = 0;
};

// DataSet is the source data set (positioned nowhere in particular); the
// handler may set Response (rrSkip counts the error, rrAbort stops the whole
// update and rolls back, rrIgnore counts the row as written).
using TResolverErrorEvent = TEvent<void(TObject* Sender, TDataSet* DataSet, EUpdateError* E, TUpdateKind UpdateKind,
                                        TResolverResponse& Response)>;

namespace fw::cds {
class TStore;
struct TProviderMeta;
struct TDelta;
// Receives the rows of a packet, one at a time, values in field order.
class TRowSink {
 public:
  virtual ~TRowSink() = default;
  virtual void AddRow(const std::vector<Variant>& Values) = 0;
};
}  // namespace fw::cds

class TDataSetProvider : public TComponent {
  DECLARE_CLASS(TDataSetProvider, TComponent)
 public:
  explicit TDataSetProvider(TComponent* AOwner);
  ~TDataSetProvider() override;

  TDataSet* DataSet() const { return dataSet_; }
  // Takes a free notification from the data set.
  void SetDataSet(TDataSet* Value);
  TProviderOptions Options() const { return options_; }
  void SetOptions(TProviderOptions Value) { options_ = Value; }
  TUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(TUpdateMode Value) { updateMode_ = Value; }
  bool ResolveToDataSet() const { return resolveToDataSet_; }
  void SetResolveToDataSet(bool Value) { resolveToDataSet_ = Value; }

  TResolverErrorEvent OnUpdateError;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TClientDataSet;
  // Opens the source anew with the command text and parameters, and
  // describes its fields (and where they come from) in Meta.
  void Reset(const String& CommandText, TParams* Params, fw::cds::TProviderMeta& Meta);
  // Sends up to Count rows (-1: all) from where the last packet ended;
  // answers whether rows remain.
  bool GetRecords(Integer Count, fw::cds::TRowSink& Sink);
  // Writes the changes; answers the number of rows that failed. Rows
  // written are marked in Delta.
  Integer ApplyUpdates(fw::cds::TDelta& Delta, Integer MaxErrors);
  Integer ResolveSql(fw::cds::TDelta& Delta, Integer MaxErrors);
  Integer ResolveDataSet(fw::cds::TDelta& Delta, Integer MaxErrors);
  void CheckDataSet() const;

  TDataSet* dataSet_ = nullptr;
  TProviderOptions options_;
  TUpdateMode updateMode_ = TUpdateMode::upWhereAll;
  bool resolveToDataSet_ = false;
  Integer nextRow_ = 0;  // position in the source of the next row to send
};
