/*
 * Each of the three methods fires its matching event with the link's Sender, doing nothing when
 * that event is unassigned.
 */
#include "source/windows/foundation/qxchangelink.h"

IMPLEMENT_CLASS(TqxChangeLink, TObject)

void TqxChangeLink::Change() {
  if (OnChange) OnChange(Sender);
}

void TqxChangeLink::Changing() {
  if (OnChanging) OnChanging(Sender);
}

void TqxChangeLink::Loaded() {
  if (OnLoaded) OnLoaded(Sender);
}
