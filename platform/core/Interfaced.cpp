#include "platform/core/Interfaced.h"

IMPLEMENT_CLASS(TInterfacedObject, TObject)
