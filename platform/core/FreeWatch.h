// Hears the freeing of one component another party owns, for a caller
// that lets messages or events run meanwhile: Watched() is the component,
// nullptr once it was freed (or when none was given). Going away, the watch
// drops its free notification quietly.
#pragma once

#include "platform/core/Components.h"

template <class T>
class TFreeWatch : public TComponent {
 public:
  explicit TFreeWatch(T* Watched) : TComponent(nullptr), watched_(Watched) {
    if (watched_) watched_->FreeNotification(this);
  }
  ~TFreeWatch() override {
    if (watched_) watched_->RemoveFreeNotification(this);
  }
  T* Watched() const { return watched_; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == watched_) watched_ = nullptr;
  }

 private:
  T* watched_;
};
