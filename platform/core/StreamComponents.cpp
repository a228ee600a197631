/*
 * Writes a component and what it owns into a stream, or reads one back, each through a filer
 * object made for that one call.
 */
#include "platform/core/Components.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

void WriteComponent(TStream& Stream, TComponent* Instance) {
  TWriter w(&Stream);
  w.WriteRootComponent(Instance);
  w.FlushBuffer();
}

TComponent* ReadComponent(TStream& Stream, TComponent* Instance) {
  TReader r(&Stream);
  return r.ReadRootComponent(Instance);
}
