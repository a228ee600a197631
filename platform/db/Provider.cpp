// TDataSetProvider: rows of a source data set for client data sets, and the
// resolution of their changes (see Provider.h).
#include "platform/db/Provider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/ClientStore.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBConsts.h"
#include "platform/db/SqlExpr.h"

using namespace fw::cds;

IMPLEMENT_ENUM_INFO(TUpdateKind, u"ukModify", u"ukInsert", u"ukDelete")
IMPLEMENT_ENUM_INFO(TUpdateMode, u"upWhereAll", u"upWhereChanged", u"upWhereKeyOnly")
IMPLEMENT_ENUM_INFO(TProviderOption, u"poFetchBlobsOnDemand", u"poFetchDetailsOnDemand", u"poIncFieldProps",
                    u"poCascadeDeletes", u"poCascadeUpdates", u"poReadOnly", u"poAllowMultiRecordUpdates",
                    u"poDisableInserts", u"poDisableEdits", u"poDisableDeletes", u"poNoReset", u"poAutoRefresh",
                    u"poPropogateChanges", u"poAllowCommandText", u"poRetainServerOrder", u"poUseQuoteChar")
IMPLEMENT_ENUM_INFO(TResolverResponse, u"rrSkip", u"rrAbort", u"rrMerge", u"rrApply", u"rrIgnore")
IMPLEMENT_CLASS(EUpdateError, EDatabaseError)

namespace {

// Messages for the provider's own checks, passed to DatabaseError or thrown as EDatabaseError.
constexpr const char16_t* SCommandTextNotAllowed = u"CommandText changes are not allowed";
constexpr const char16_t* SNoCommandText = u"The data set of the provider takes no command text";
constexpr const char16_t* SNoDataSet = u"Missing DataSet property";
constexpr const char16_t* SNoTableName = u"Unable to resolve records.  Table name not found.";
constexpr const char16_t* SNoKeySpecified = u"Unable to find record.  No key specified.";
constexpr const char16_t* SRecordChanged = u"Record not found or changed by another user";
constexpr const char16_t* STooManyRecordsModified = u"Update affected more than one record.";
constexpr const char16_t* SInsertNotAllowed = u"Inserts not allowed";
constexpr const char16_t* SModifyNotAllowed = u"Modifications not allowed";
constexpr const char16_t* SDeleteNotAllowed = u"Deletes not allowed";

// Throughout the resolver, Null and Empty both count as having no value.
bool IsNullish(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// Whether a column's value differs between the old and the new row.
bool Changed(TKind kind, const Variant& a, const Variant& b) {
  bool na = IsNullish(a), nb = IsNullish(b);
  // When either side has no value, the column counts as changed only if exactly one side is empty;
  // two empty values count as unchanged.
  if (na || nb) return na != nb;
  if (kind == TKind::Bytes) {
    // Byte columns are compared by length first, then by content; memcmp runs only for a non-zero
    // length.
    TBytes x = VariantToBytes(a), y = VariantToBytes(b);
    return x.Length() != y.Length() || (x.Length() && std::memcmp(x.Data(), y.Data(), x.Length()) != 0);
  }
  return !VarSameValue(a, b);
}

// Only fkData fields are kept, in field order. This order gives the column index shared by
// Meta.Columns, Meta.Fields, the delta rows' value vectors and each row sent by GetRecords.
std::vector<TField*> DataFields(TDataSet* ds) {
  std::vector<TField*> r;
  for (TField* f : *ds->Fields())
    if (f->FieldKind() == TFieldKind::fkData) r.push_back(f);
  return r;
}

}  // namespace

// ---- Publishing ---------------------------------------------------------------------------------

static void PublishProvider(TClassInfo& ci) {
  TClassBuilder<TDataSetProvider> b(ci);
  b.Property(u"DataSet", &TDataSetProvider::DataSet, &TDataSetProvider::SetDataSet);
  b.Property(u"Options", &TDataSetProvider::Options, &TDataSetProvider::SetOptions).Default(TProviderOptions{});
  b.Property(u"ResolveToDataSet", &TDataSetProvider::ResolveToDataSet, &TDataSetProvider::SetResolveToDataSet)
      .Default(false);
  b.Property(u"UpdateMode", &TDataSetProvider::UpdateMode, &TDataSetProvider::SetUpdateMode)
      .Default(TUpdateMode::upWhereAll);
  b.Event(u"OnUpdateError", &TDataSetProvider::OnUpdateError);
  RegisterEventTypeName(TResolverErrorEvent::StaticSignature(), u"TResolverErrorEvent");
}
IMPLEMENT_CLASS_WITH(TDataSetProvider, TComponent, PublishProvider)

TDataSetProvider::TDataSetProvider(TComponent* AOwner) : TComponent(AOwner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::SetDataSet(TDataSet* Value) {
  // Moves the free notification to the new source and restarts the row position, so the next
  // packet from a new source starts at its first row.
  if (Value == dataSet_) return;
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = Value;
  if (dataSet_) dataSet_->FreeNotification(this);
  nextRow_ = 0;
}

void TDataSetProvider::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Forgets a source that is being freed, so a later CheckDataSet raises SNoDataSet instead of
  // using the old pointer.
  if (Operation == TOperation::opRemove && AComponent == dataSet_) dataSet_ = nullptr;
}

void TDataSetProvider::CheckDataSet() const {
  if (!dataSet_) DatabaseError(SNoDataSet, const_cast<TDataSetProvider*>(this));
}

// ---- Rows -----------------------------------------------------------------------------------------

void TDataSetProvider::Reset(const String& CommandText, TParams* Params, TProviderMeta& Meta) {
  CheckDataSet();
  TDataSet* ds = dataSet_;
  // This check comes before Close, so a refused command text leaves an open source untouched.
  if (!CommandText.empty() && !options_.Contains(TProviderOption::poAllowCommandText))
    DatabaseError(SCommandTextNotAllowed, this);
  // The source is closed first, so its statement and parameters change while it is inactive and
  // the Open below runs the new query.
  if (ds->Active()) ds->Close();
  if (!CommandText.empty()) {
    // A writable string property CommandText is preferred. Failing that, a TStrings property SQL
    // gets the text. A source with neither raises SNoCommandText.
    if (PPropInfo p = GetPropInfo(ds->ClassType(), u"CommandText", tkStrings); p && p->IsWritable()) {
      SetStrProp(ds, p, CommandText);
    } else if (auto* sql = DynCast<TStrings>(GetPropInfo(ds, u"SQL") ? GetObjectProp(ds, u"SQL") : nullptr)) {
      sql->SetText(CommandText);
    } else {
      DatabaseError(SNoCommandText, this);
    }
  }
  if (Params && Params->Count() > 0) {
    TParams* target = nullptr;
    if (GetPropInfo(ds, u"Params")) target = DynCast<TParams>(GetObjectProp(ds, u"Params"));
    // Client parameters are matched by name, ignoring case, and those the source lacks are
    // skipped. A match takes the whole parameter, its type and Bound flag included.
    if (target)
      for (Integer i = 0; i < Params->Count(); ++i)
        if (TParam* t = target->FindParam(Params->Items(i)->Name())) t->Assign(Params->Items(i));
  }
  ds->Open();
  nextRow_ = 0;

  auto* sql = DynCast<TCustomSQLDataSet>(ds);
  // Meta is rebuilt from scratch; TableName is only filled for a TCustomSQLDataSet source.
  Meta = TProviderMeta();
  if (sql) Meta.TableName = sql->PSGetTableName();
  bool anyKey = false;
  for (TField* f : DataFields(ds)) {
    TColumn c;
    c.Name = f->FieldName();
    c.DataType = f->DataType();
    c.Size = f->Size();
    // CharLength is recorded only when it is set and differs from Size.
    if (f->CharLength() > 0 && f->CharLength() != f->Size()) c.CharLength = f->CharLength();
    if (auto* b = DynCast<TBCDField>(f)) c.Precision = b->Precision();
    if (auto* b = DynCast<TFMTBCDField>(f)) c.Precision = b->Precision();
    c.Required = f->Required();
    c.ReadOnly = f->ReadOnly();
    CheckedKindOf(c.DataType, c.Name);
    TFieldMeta m;
    TProviderFlags flags = f->ProviderFlags();
    m.InKey = flags.Contains(TProviderFlag::pfInKey);
    m.InWhere = flags.Contains(TProviderFlag::pfInWhere);
    m.InUpdate = flags.Contains(TProviderFlag::pfInUpdate);
    m.ReadOnly = f->ReadOnly();
    if (sql) {
      TSQLColumnOrigin o = sql->FieldOrigin(f->FieldName());
      // Only columns whose origin relation matches the table name, ignoring case, get an Origin.
      // Columns from other tables or from expressions keep it empty and are left out of every
      // generated statement and every Locate key.
      if (!o.Column.empty() && SameText(o.Relation, Meta.TableName)) m.Origin = o.Column;
    } else {
      // For a non-SQL source each field is its own origin, so every column can take part in
      // ResolveDataSet.
      m.Origin = f->FieldName();
    }
    anyKey = anyKey || m.InKey;
    Meta.Columns.push_back(c);
    Meta.Fields.push_back(m);
  }
  // Without key flags on the fields, the table's primary key.
  if (!anyKey && sql && !Meta.TableName.empty()) {
    // Primary key names are matched against Origin ignoring case. A key column absent from the
    // result simply marks nothing.
    for (const String& k : SplitNameList(sql->PSGetKeyFields()))
      for (TFieldMeta& m : Meta.Fields)
        if (!m.Origin.empty() && SameText(m.Origin, k)) m.InKey = true;
  }
}

bool TDataSetProvider::GetRecords(Integer Count, TRowSink& Sink) {
  CheckDataSet();
  TDataSet* ds = dataSet_;
  // A closed source, for instance one closed after its last packet, sends nothing and reports no
  // more rows.
  if (!ds->Active()) return false;
  std::vector<TField*> fields = DataFields(ds);
  std::vector<Variant> values(fields.size());
  Integer sent = 0;
  // A negative Count drains the source. For example, Count 10 with 25 rows left sends the rows at
  // positions nextRow_ to nextRow_+9 and answers true.
  while (Count < 0 || sent < Count) {
    TRecordId id = ds->RecordIdAt(nextRow_);
    if (id == NoRecordId) break;
    // The values vector is reused for every row, so a sink must copy whatever it keeps.
    for (std::size_t i = 0; i < fields.size(); ++i) values[i] = ds->RecordValue(id, fields[i]);
    Sink.AddRow(values);
    ++nextRow_;
    ++sent;
  }
  // This looks one position ahead, so a packet that ends exactly at the last row still closes the
  // source.
  bool more = ds->RecordIdAt(nextRow_) != NoRecordId;
  // Every row has gone out: the source is not needed any more.
  if (!more) ds->Close();
  return more;
}

// ---- Changes -------------------------------------------------------------------------------------

namespace {

// Parameters are added in call order and answer the ? marks by position. Every Bind must therefore
// happen in the same order as its mark is written into Text.
struct TStatement {
  String Text;
  std::unique_ptr<TParams> Params = std::make_unique<TParams>();
  void Bind(const TColumn& c, const Variant& v) {
    TParam* p = Params->AddParameter();
    p->SetDataType(c.DataType);
    p->SetParamType(TParamType::ptInput);
    // Decimal columns are kept as doubles; bound as Currency they reach the
    // server as exact scaled numbers, so "= ?" matches the stored value.
    if (c.DataType == TFieldType::ftFMTBcd && !IsNullish(v) && std::fabs(v.AsDouble()) < 9e14)
      p->SetValue(Variant(Currency::FromDouble(v.AsDouble())));
    else
      p->SetValue(v);
  }
};

}  // namespace

Integer TDataSetProvider::ApplyUpdates(TDelta& Delta, Integer MaxErrors) {
  // The SQL resolver is used only for a TCustomSQLDataSet source with ResolveToDataSet off. Every
  // other case writes through the data set's own editing methods.
  CheckDataSet();
  auto* sql = DynCast<TCustomSQLDataSet>(dataSet_);
  if (sql && !resolveToDataSet_) return ResolveSql(Delta, MaxErrors);
  return ResolveDataSet(Delta, MaxErrors);
}

namespace {

void CheckAllowed(TProviderOptions o, TUpdateKind k) {
  // poReadOnly refuses every kind of change. The throw happens inside the caller's per-row try, so
  // it reaches OnUpdateError as that row's failure.
  if (o.Contains(TProviderOption::poReadOnly)) throw EDatabaseError(DBConsts::SDataSetReadOnly);
  if (k == TUpdateKind::ukInsert && o.Contains(TProviderOption::poDisableInserts))
    throw EDatabaseError(SInsertNotAllowed);
  if (k == TUpdateKind::ukModify && o.Contains(TProviderOption::poDisableEdits))
    throw EDatabaseError(SModifyNotAllowed);
  if (k == TUpdateKind::ukDelete && o.Contains(TProviderOption::poDisableDeletes))
    throw EDatabaseError(SDeleteNotAllowed);
}

// The columns that find the old row.
std::vector<std::size_t> WhereColumns(const TProviderMeta& m, const TDeltaRow& row, TUpdateMode mode) {
  // Columns without an Origin never qualify. upWhereChanged adds changed pfInWhere columns only
  // for a modify, so a delete in that mode is found by its key alone.
  std::vector<std::size_t> r;
  for (std::size_t i = 0; i < m.Columns.size(); ++i) {
    const TFieldMeta& f = m.Fields[i];
    if (f.Origin.empty()) continue;
    bool blob = IsBlobType(m.Columns[i].DataType) || m.Columns[i].Kind == TKind::Bytes;
    bool take = false;
    switch (mode) {
      case TUpdateMode::upWhereAll: take = f.InKey || (f.InWhere && !blob); break;
      case TUpdateMode::upWhereKeyOnly: take = f.InKey; break;
      case TUpdateMode::upWhereChanged:
        take = f.InKey || (f.InWhere && !blob && row.Kind == TUpdateKind::ukModify &&
                           Changed(m.Columns[i].Kind, row.OldValues[i], row.NewValues[i]));
        break;
    }
    // This drops blob columns in every mode, even when they are keys.
    if (take && blob) take = false;
    if (take) r.push_back(i);
  }
  // An empty list raises inside the caller's per-row try, so only this row fails.
  if (r.empty()) throw EDatabaseError(SNoKeySpecified);
  return r;
}

}  // namespace

Integer TDataSetProvider::ResolveSql(TDelta& Delta, Integer MaxErrors) {
  auto* sql = DynCast<TCustomSQLDataSet>(dataSet_);
  const TProviderMeta& m = *Delta.Meta;
  // A result with no single source table cannot be written back.
  if (m.TableName.empty()) DatabaseError(SNoTableName, this);
  bool quote = options_.Contains(TProviderOption::poUseQuoteChar);
  auto name = [quote](const String& n) {
    // Quoting doubles any embedded quote, so my"col becomes "my""col". Without poUseQuoteChar,
    // names go out as they are.
    return quote ? u"\"" + StringReplace(n, u"\"", u"\"\"", {TReplaceFlag::rfReplaceAll}) + u"\"" : n;
  };
  String table = name(m.TableName);

  auto build = [&](const TDeltaRow& row, TStatement& st) {
    // For a modify, where() is called only after the SET loop has bound its values. The WHERE
    // parameters therefore follow the SET ones, just as their marks do in the text. A NULL old
    // value becomes IS NULL and binds nothing.
    auto where = [&]() {
      String w;
      for (std::size_t i : WhereColumns(m, row, updateMode_)) {
        if (!w.empty()) w += u" AND ";
        if (IsNullish(row.OldValues[i])) {
          w += name(m.Fields[i].Origin) + u" IS NULL";
        } else {
          w += name(m.Fields[i].Origin) + u" = ?";
          st.Bind(m.Columns[i], row.OldValues[i]);
        }
      }
      return w;
    };
    switch (row.Kind) {
      case TUpdateKind::ukInsert: {
        String cols, marks;
        for (std::size_t i = 0; i < m.Columns.size(); ++i) {
          const TFieldMeta& f = m.Fields[i];
          // Empty new values are left out so the table's defaults apply; a row with no values at
          // all becomes INSERT ... DEFAULT VALUES.
          if (f.Origin.empty() || !f.InUpdate || f.ReadOnly || IsNullish(row.NewValues[i])) continue;
          if (!cols.empty()) {
            cols += u", ";
            marks += u", ";
          }
          cols += name(f.Origin);
          marks += u"?";
          st.Bind(m.Columns[i], row.NewValues[i]);
        }
        st.Text = cols.empty() ? u"INSERT INTO " + table + u" DEFAULT VALUES"
                               : u"INSERT INTO " + table + u" (" + cols + u") VALUES (" + marks + u")";
        break;
      }
      case TUpdateKind::ukModify: {
        String set;
        for (std::size_t i = 0; i < m.Columns.size(); ++i) {
          const TFieldMeta& f = m.Fields[i];
          if (f.Origin.empty() || !f.InUpdate || f.ReadOnly) continue;
          // Only changed columns are SET. For example, a row whose NAME alone changed gives UPDATE
          // t SET NAME = ? WHERE ...
          if (!Changed(m.Columns[i].Kind, row.OldValues[i], row.NewValues[i])) continue;
          if (!set.empty()) set += u", ";
          set += name(f.Origin) + u" = ?";
          st.Bind(m.Columns[i], row.NewValues[i]);
        }
        // Text stays empty here, so no statement runs and the row is still marked Applied.
        if (set.empty()) return;  // nothing the table holds has changed
        st.Text = u"UPDATE " + table + u" SET " + set + u" WHERE " + where();
        break;
      }
      case TUpdateKind::ukDelete:
        st.Text = u"DELETE FROM " + table + u" WHERE " + where();
        break;
    }
  };

  // A transaction is started only when none is active. started records whether this call owns it
  // and so may commit or roll back.
  bool started = !sql->PSInTransaction();
  if (started) sql->PSStartTransaction();
  Integer errors = 0;
  bool abort = false;
  try {
    for (TDeltaRow& row : Delta.Rows) {
      try {
        CheckAllowed(options_, row.Kind);
        TStatement st;
        build(row, st);
        if (!st.Text.empty()) {
          Integer n = sql->PSExecuteStatement(st.Text, st.Params.get());
          // Affected-row counts are checked only for UPDATE and DELETE; an INSERT's count is not
          // examined.
          if (row.Kind != TUpdateKind::ukInsert) {
            if (n == 0) throw EDatabaseError(SRecordChanged);
            if (n > 1 && !options_.Contains(TProviderOption::poAllowMultiRecordUpdates))
              throw EDatabaseError(STooManyRecordsModified);
          }
        }
        row.Applied = true;
      } catch (const Exception& e) {
        Integer code = 0;
        // Only a TDBXError carries a server error code; every other failure reports 0.
        if (auto* x = dynamic_cast<const TDBXError*>(&e)) code = x->ErrorCode;
        EUpdateError ue(e.Message, e.ClassName(), code);
        TResolverResponse response = TResolverResponse::rrSkip;
        if (OnUpdateError) OnUpdateError(this, dataSet_, &ue, row.Kind, response);
        // rrIgnore skips the error count, and the row is not marked Applied.
        if (response == TResolverResponse::rrIgnore) continue;
        ++errors;
        // MaxErrors 0 aborts on the first counted failure, 2 aborts on the third, and a negative
        // value never aborts. rrAbort stops at once.
        if (response == TResolverResponse::rrAbort || (MaxErrors >= 0 && errors > MaxErrors)) {
          abort = true;
          break;
        }
      }
    }
  } catch (...) {
    // An exception that escapes the per-row handling rolls back an owned transaction. Such an
    // exception may be a non-Exception throw or one raised by the OnUpdateError handler. A failing
    // rollback is swallowed so that the original exception is the one rethrown.
    if (started) {
      try {
        sql->PSEndTransaction(false);
      } catch (...) {
      }
    }
    // Applied flags are cleared here even when the transaction belongs to an outer owner.
    for (TDeltaRow& row : Delta.Rows) row.Applied = false;
    throw;
  }
  if (abort) {
    // With an outer transaction nothing is rolled back here, and the rows keep their Applied flags
    // for its owner to settle.
    if (started) {
      sql->PSEndTransaction(false);
      for (TDeltaRow& row : Delta.Rows) row.Applied = false;
    }
    return errors;
  }
  if (started) {
    try {
      // Failures within the MaxErrors limit still commit, keeping the rows that succeeded. If the
      // commit fails, the transaction is rolled back when still open, all flags are cleared and
      // the error is rethrown.
      sql->PSEndTransaction(true);
    } catch (...) {
      try {
        if (sql->PSInTransaction()) sql->PSEndTransaction(false);
      } catch (...) {
      }
      for (TDeltaRow& row : Delta.Rows) row.Applied = false;
      throw;
    }
  }
  return errors;
}

Integer TDataSetProvider::ResolveDataSet(TDelta& Delta, Integer MaxErrors) {
  TDataSet* ds = dataSet_;
  const TProviderMeta& m = *Delta.Meta;
  // An inactive source, such as one closed after its last packet, is opened again before rows are
  // appended or located.
  if (!ds->Active()) ds->Open();
  Integer errors = 0;
  for (TDeltaRow& row : Delta.Rows) {
    try {
      CheckAllowed(options_, row.Kind);
      // assign(true) writes only changed columns, for an edit; assign(false) writes every column
      // that has a value, for an append. Columns without an Origin, without pfInUpdate or marked
      // read-only are skipped. So are origins the data set has no field for.
      auto assign = [&](bool onlyChanged) {
        for (std::size_t i = 0; i < m.Columns.size(); ++i) {
          const TFieldMeta& f = m.Fields[i];
          if (f.Origin.empty() || !f.InUpdate || f.ReadOnly) continue;
          if (onlyChanged && !Changed(m.Columns[i].Kind, row.OldValues[i], row.NewValues[i])) continue;
          if (!onlyChanged && IsNullish(row.NewValues[i])) continue;
          if (TField* fld = ds->FindField(f.Origin)) fld->SetValue(row.NewValues[i]);
        }
      };
      if (row.Kind == TUpdateKind::ukInsert) {
        ds->Append();
        assign(false);
        ds->Post();
      } else {
        std::vector<std::size_t> cols = WhereColumns(m, row, updateMode_);
        String names;
        std::vector<Variant> values;
        for (std::size_t i : cols) {
          if (!names.empty()) names += u";";
          names += m.Fields[i].Origin;
          values.push_back(row.OldValues[i]);
        }
        // Locate takes a bare value for one column and a Variant array for several, with the names
        // joined by ';' in the same order.
        Variant key = values.size() == 1 ? values[0] : VarArrayOf(values);
        // Empty TLocateOptions ask for exact, case-sensitive matching on the old values.
        if (!ds->Locate(names, key, TLocateOptions{})) throw EDatabaseError(SRecordChanged);
        if (row.Kind == TUpdateKind::ukModify) {
          ds->Edit();
          assign(true);
          ds->Post();
        } else {
          ds->Delete();
        }
      }
      row.Applied = true;
    } catch (const Exception& e) {
      // A pending Append or Edit is cancelled so the data set is back in browse state before the
      // next row.
      if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) ds->Cancel();
      // No server error code is available on this path, so 0 is passed.
      EUpdateError ue(e.Message, e.ClassName(), 0);
      TResolverResponse response = TResolverResponse::rrSkip;
      if (OnUpdateError) OnUpdateError(this, dataSet_, &ue, row.Kind, response);
      if (response == TResolverResponse::rrIgnore) continue;
      ++errors;
      // Rows already written to the data set stay written: a data set
      // without a transaction cannot take them back.
      if (response == TResolverResponse::rrAbort || (MaxErrors >= 0 && errors > MaxErrors)) break;
    }
  }
  return errors;
}
