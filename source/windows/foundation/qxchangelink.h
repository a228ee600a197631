// A relay of change notifications: an object (the library's bitmap) keeps a
// list of links and calls Change on each; the link fires its OnChange with
// its Sender. Changing, Loaded and their events work the same way.
#pragma once

#include "platform/core/Events.h"

class TqxChangeLink : public TObject {
  DECLARE_CLASS(TqxChangeLink, TObject)
 public:
  TqxChangeLink() = default;

  // Each fires its event, when assigned, with Sender.
  virtual void Change();
  virtual void Changing();
  virtual void Loaded();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;
  TNotifyEvent OnLoaded;
  TObject* Sender = nullptr;
};
