/*
 * Sets up a Firebird-backed client data set on the fixture's form. providerFed creates a
 * connection, an SQL data set and a named provider, then points the client data set at that
 * provider with its packet size. providerSet does this for a new client data set, binds it to the
 * data source and opens it, which fetches the first packet.
 */
#include "QxGridTestSupport.h"

#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "tests/support/FbTestDatabase.h"

TClientDataSet* QxGridFixture::providerFed(TClientDataSet* Into, const String& Database, const String& Sql,
                                           const String& ProviderName, Integer Packet) {
  // The SQL and client data set classes are registered before any of them is created here.
  RegisterSqlClasses();
  RegisterClientDataSetClasses();
  auto* connection = new TSQLConnection(form);
  connection->SetDriverName(u"Firebird");
  connection->SetLoginPrompt(false);
  connection->Params()->SetValues(u"Database", Database);
  // The fbtest login entries are written after Database, so they are added to the same connection
  // parameters.
  for (const auto& [name, value] : fbtest::LoginParams()) connection->Params()->SetValues(name, value);
  auto* query = new TSQLDataSet(form);
  query->SetSQLConnection(connection);
  query->SetCommandText(Sql);
  auto* provider = new TDataSetProvider(form);
  provider->SetName(ProviderName);
  provider->SetDataSet(query);
  // Nothing is fetched yet: the packet size and provider name only take effect when the caller
  // opens the data set.
  Into->SetPacketRecords(Packet);
  Into->SetProviderName(ProviderName);
  return Into;
}

// Replaces cds with the new data set, so code() and the other helpers read from it afterwards.
TClientDataSet* QxGridFixture::providerSet(const String& Database, const String& Sql, Integer Packet) {
  cds = providerFed(new TClientDataSet(form), Database, Sql, u"Provider1", Packet);
  source->SetDataSet(cds);
  cds->Open();
  return cds;
}
