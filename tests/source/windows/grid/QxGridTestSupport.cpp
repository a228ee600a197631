#include "QxGridTestSupport.h"

#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

TClientDataSet* QxGridFixture::providerSet(const String& Database, const String& Sql, Integer Packet) {
  RegisterSqlClasses();
  RegisterClientDataSetClasses();
  auto* connection = new TSQLConnection(form);
  connection->SetDriverName(u"Firebird");
  connection->SetLoginPrompt(false);
  connection->Params()->SetValues(u"Database", Database);
  for (const auto& [name, value] : fbtest::LoginParams()) connection->Params()->SetValues(name, value);
  auto* query = new TSQLDataSet(form);
  query->SetSQLConnection(connection);
  query->SetCommandText(Sql);
  auto* provider = new TDataSetProvider(form);
  provider->SetName(u"Provider1");
  provider->SetDataSet(query);
  cds = new TClientDataSet(form);
  cds->SetPacketRecords(Packet);
  cds->SetProviderName(u"Provider1");
  source->SetDataSet(cds);
  cds->Open();
  return cds;
}
