// The fixture of these tests: UiFixture plus event handlers made from
// lambdas (kept alive for the test) and a helper that puts a control on a
// parent.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tests/support_ui/UiFixture.h"

template <class Event>
class TFnHandler;
template <class R, class... A>
class TFnHandler<TEvent<R(A...)>> : public TObject {
 public:
  std::function<R(A...)> F;
  R Call(A... a) { return F(std::forward<A>(a)...); }
};

class ButtonsFixture : public UiFixture {
 public:
  // An event that runs the lambda.
  template <class Event, class L>
  Event fn(L l) {
    auto h = std::make_unique<TFnHandler<Event>>();
    h->F = l;
    Event e(h.get(), &TFnHandler<Event>::Call);
    handlers_.push_back(std::move(h));
    return e;
  }
  TNotifyEvent counter(int& n) {
    return fn<TNotifyEvent>([&n](TObject*) { ++n; });
  }
  template <class T>
  T* put(TWinControl* parent, TRect bounds) {
    T* c = new T(parent);
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
  }

 private:
  std::vector<std::unique_ptr<TObject>> handlers_;
};
