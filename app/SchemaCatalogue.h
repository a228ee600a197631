// The catalogue of the tables, indexes, columns and triggers that the data
// module's schema upkeep brings into a morvek database, kept as data.
//
// A table entry lists its columns the way a designer writes them:
//   "MASTERBILLID Varchar(20) not null, BILL_DATE Varchar(10), QTY Double precision"
// with the types Varchar(n), Char(n), Double precision and Integer, and the
// words "audit columns" standing for the run CHG_DATETIME Varchar(20),
// CHG_USER Varchar(10), CHG_HOST Varchar(20), CR_DATETIME Varchar(20),
// CR_USER Varchar(10), CR_HOST Varchar(20), WUID Varchar(50). Indexes are
// plain ascending and non-unique, created right after their table in the
// listed order; descriptions are written after the indexes.
//
// The upkeep works through the steps of UpkeepSteps() in order; the
// statement generators turn an entry into the statements that create it.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace schema {

enum class TColumnType { VarChar, Char, Double, Integer };

struct TColumnDef {
  String Name;
  TColumnType Type = TColumnType::VarChar;
  Integer Length = 0;  // characters of Varchar and Char; 0 otherwise
  bool NotNull = false;
};

struct TIndexDef {
  String Name;
  String Table;
  std::vector<String> Columns;
};

struct TDescriptionDef {
  String Column;
  String Text;
};

struct TTableDef {
  String Name;
  std::vector<TColumnDef> Columns;
  std::vector<String> PrimaryKey;  // empty: none
  std::vector<TIndexDef> Indexes;  // in creation order
  std::vector<TDescriptionDef> Descriptions;
};

// Every catalogued table, in the order the upkeep creates them.
const std::vector<TTableDef>& CatalogueTables();
// The entry of a table (name compared exactly); raises when there is none.
const TTableDef& CatalogueTable(StringView Name);

enum class TStepKind {
  CreateTable,     // Table: create it with its indexes and descriptions when missing
  AddVarChar,      // Table, Column, Length: add the column when missing
  AddDouble,       // Table, Column: add the column when missing
  AgreeUserPass,   // every table with AGREE_YN gets AGREE_USER Varchar(10)
  BaseIndex,       // Index: create it on its base table when no index has its name
  WidenProdScale,  // every PROD_SCALE becomes Varchar(100) while PRODUCT's is narrower
};

struct TUpkeepStep {
  TStepKind Kind = TStepKind::CreateTable;
  String Table;
  String Column;
  Integer Length = 0;
  TIndexDef Index;
};

// The table, index, column and widening steps of the upkeep, in order.
const std::vector<TUpkeepStep>& UpkeepSteps();

struct TTriggerDef {
  String Name;
  String Table;
  String Sql;  // the whole CREATE TRIGGER or ALTER TRIGGER statement
};

// The stock triggers, created when missing, in creation order.
const std::vector<TTriggerDef>& StockTriggers();
// The bank triggers of the base schema's bank movement table, redefined at
// every upkeep (INS1, DEL1, UPD1).
const std::vector<TTriggerDef>& BankTriggers();
// The table that carries the bank triggers.
String BankMovementTable();

// Statement generators.
String ColumnTypeSql(const TColumnDef& Column);  // "VARCHAR(20)", "DOUBLE PRECISION"...
String CreateTableSql(const TTableDef& Table);
String CreateIndexSql(const TIndexDef& Index);
// COMMENT ON COLUMN with the text's quotes doubled.
String CommentSql(const String& Table, const TDescriptionDef& Description);
// CREATE TABLE, then every index, then every description.
std::vector<String> CreateTableStatements(const TTableDef& Table);

// Parses a column list as written in the catalogue; raises EConvertError
// naming the piece it cannot read.
std::vector<TColumnDef> ParseColumns(StringView Text);
// Splits "A, B" into its names.
std::vector<String> ParseNameList(StringView Text);

// True for a name the server takes without quotes: a letter, then letters,
// digits, "_" or "$", at most 31 characters in all.
bool IsPlainIdentifier(StringView Name);

}  // namespace schema
