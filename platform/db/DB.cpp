// Class registration of the data framework.
#include "platform/db/DB.h"

#include "platform/db/MemCursor.h"

void RegisterDBClasses() {}
