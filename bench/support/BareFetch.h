// The reference the list benchmarks measure the program against: a
// statement fetched whole into a bare client data set through a provider
// on a given connection, with nothing of the program's own around it.
#pragma once

#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"

// Makes the data set, the provider and the client data set (all owned by
// Owner) and opens the client data set on Sql.
inline TClientDataSet* OpenBareClientDataSet(TComponent* Owner, TSQLConnection* Connection, const String& Sql) {
  auto* source = new TSQLDataSet(Owner);
  source->SetSQLConnection(Connection);
  source->SetCommandText(u"select * from CUSTOMER");
  auto* provider = new TDataSetProvider(Owner);
  provider->SetName(u"Provider1");
  provider->SetDataSet(source);
  provider->SetOptions({TProviderOption::poAllowCommandText});
  auto* cds = new TClientDataSet(Owner);
  cds->SetProviderName(u"Provider1");
  cds->SetCommandText(Sql);
  cds->Open();
  return cds;
}
