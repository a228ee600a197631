// The data framework's headers pull in neither the Firebird client library
// nor libxml2: any header of either reaching this unit would define one of
// these macros. Only the client layer's private header (fb/FbApi.h) and the
// packet reader's sources may see them.
#include "platform/db/ClientStore.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataLinks.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/FilterExpr.h"
#include "platform/db/MemCursor.h"
#include "platform/db/Params.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/db/fb/FbClient.h"
#include "platform/db/fb/FbDates.h"

#if defined(FB_API_VER) || defined(ISC_STATUS_LENGTH) || defined(isc_dpb_version1)
#error "a public header of the data framework includes a Firebird header"
#endif
#if defined(LIBXML_VERSION) || defined(LIBXML_DOTTED_VERSION)
#error "a public header of the data framework includes a libxml2 header"
#endif

#include <gtest/gtest.h>

TEST(DbHeaders, PublicHeadersPullInNoClientLibrary) {
  // Reaching this test means the unit above compiled without either library.
  SUCCEED();
}
