// The tool's data module: the one database connection of the program, its
// connection settings, the after-connect upkeep and seeding, the system
// parameters and the small services the windows use (LoadParam, wuid,
// CDS_Query).
//
// Its components come from its layout (app/FrmSimpleDataMod.layout, embedded
// in the program), read when the module is constructed; OnCreate is
// DataModuleCreate. Nothing connects at construction: the first open of a
// query or data set on SQLConnection1 connects, and SQLConnection1AfterConnect
// runs inside that open.
//
// The schema probes and the upkeep (tablecreate, runtrigger, Search_Table,
// ...) work through schema::TSchemaUpkeep (SchemaUpkeep.h) on this module's
// connection and queries; the methods here are thin calls into it, defined
// in FrmSimpleDataMod.cpp.
#pragma once

#include "platform/core/Components.h"
#include "platform/core/System.h"

class TSQLConnection;
class TSQLQuery;
class TSQLDataSet;
class TClientDataSet;
class TDataSetProvider;

class TSimpleDataMod : public TDataModule {
  DECLARE_CLASS(TSimpleDataMod, TDataModule)
 public:
  explicit TSimpleDataMod(TComponent* AOwner);
  ~TSimpleDataMod() override;

  // ---- Published components (made by the layout) ------------------------
  TSQLConnection* SQLConnection1 = nullptr;
  TSQLQuery* SQLQuery1 = nullptr;
  TSQLQuery* SQLQuery2 = nullptr;
  TSQLQuery* SQLQuery3 = nullptr;
  TClientDataSet* CDS_LANG_SRC = nullptr;
  TClientDataSet* CDS_LANG = nullptr;
  // What CDS_Query reads through: ClientDataSet1 -> DataSetProvider1 ->
  // SQLDataSet1 on SQLConnection1.
  TSQLDataSet* SQLDataSet1 = nullptr;
  TDataSetProvider* DataSetProvider1 = nullptr;
  TClientDataSet* ClientDataSet1 = nullptr;

  // ---- Published handlers ------------------------------------------------
  // OnCreate: language packets and connection parameters; never connects.
  void DataModuleCreate(TObject* Sender);
  // SQLConnection1's AfterConnect: upkeep, seeded rows, system parameters,
  // display formats, the orphaned stock-change rows.
  void SQLConnection1AfterConnect(TObject* Sender);

  // ---- Services ------------------------------------------------------------
  // PARAM_VALUE of the PARAM_DEFINE row with that PARAM_ID ("" when none).
  // Connects first when the connection is closed.
  String LoadParam(const String& sParam_id);
  // The WUID stamp of saved rows: the corp_email parameter as last loaded.
  String wuid();
  // Fills ACDS with the result of ASQL.
  void CDS_Query(TClientDataSet* ACDS, const String& ASQL);

  // ---- Schema upkeep ----------------------------------------------------------
  void tablecreate();
  void runtrigger();
  bool Search_Table(const String& sTable);
  bool Search_Index(const String& sIndexName);
  bool Search_Trigger(const String& sTable, const String& sTrigger);
  bool Add_StrField(const String& sTable, const String& sField, const String& sLength);
  bool Add_DoubleField(const String& sTable, const String& sField);
  bool TableIsEmpty(const String& sTable);
};

// The module the program made (nullptr before and after).
extern TSimpleDataMod* SimpleDataMod;
