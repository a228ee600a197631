// Internal to platform/automation: the running instances of an office
// server, alike for each (docs/automation.md, "Running instances").
//
// The program holds an instance through THold, which every object of the
// instance shares. When the last object goes, an instance that is visible
// and was not quit runs on (until Quit, DropRunning or program exit, where
// it is dropped without writing anything) and first shows what it saved
// since it was last shown; any other instance ends. Active attaches to the
// first instance that has not quit.
//
// TApp is the server's application state: bool Visible, bool Quit,
// void QuitAll() (ends everything without writing) and void ShowSaved()
// (hands the files saved since they were last shown to the desktop's
// opener), which must not raise.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/automation/AutoObject.h"
#include "platform/automation/Automation.h"
#include "platform/core/OleErrors.h"
#include "platform/core/PlatformTexts.h"

namespace fw::automation {

// Shows a saved file with the desktop's program; when there is none, or it
// fails (however late: the opener is not waited for), a message box
// (NotOpened, with "%s" for the file) names the file instead, as the office
// program would have shown it.
void ShowSavedFile(const String& FileName, TPlatformText NotOpened);

template <class TApp>
class TRunningInstances {
 public:
  class THold {
   public:
    explicit THold(std::shared_ptr<TApp> app) : app_(std::move(app)) {}
    ~THold() {
      try {
        if (app_->Visible && !app_->Quit) {
          app_->ShowSaved();
          auto& r = State().Running;
          if (std::find(r.begin(), r.end(), app_) == r.end()) r.push_back(app_);
        } else {
          Forget(*app_);
        }
      } catch (...) {
      }
    }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
    TApp& App() const { return *app_; }

   private:
    std::shared_ptr<TApp> app_;
  };
  using THoldPtr = std::shared_ptr<THold>;

  // The registry's entry of the server whose application object TObj is
  // made from a hold.
  template <class TObj>
  static TOleServer Server() {
    return TOleServer{[]() -> IDispatchPtr { return std::make_shared<TObj>(Create()); },
                      []() -> IDispatchPtr {
                        auto hold = Active();
                        return hold ? std::make_shared<TObj>(hold) : nullptr;
                      },
                      DropRunning};
  }

  // A new instance.
  static THoldPtr Create() {
    auto& all = State().All;
    all.erase(std::remove_if(all.begin(), all.end(), [](const TEntry& e) { return e.App.expired(); }), all.end());
    auto app = std::make_shared<TApp>();
    all.push_back({app, {}});
    return Attach(all.back(), app);
  }
  // The first instance still running, or null.
  static THoldPtr Active() {
    for (TEntry& e : State().All) {
      auto app = e.App.lock();
      if (app && !app->Quit) return Attach(e, app);
    }
    return nullptr;
  }
  // After Quit: the instance no longer runs on.
  static void Forget(const TApp& app) {
    auto& r = State().Running;
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& p) { return p.get() == &app; }), r.end());
  }
  // Ends every instance that runs on, without writing anything.
  static void DropRunning() {
    auto running = std::move(State().Running);
    State().Running.clear();
    for (auto& app : running) app->QuitAll();
  }

 private:
  struct TEntry {
    std::weak_ptr<TApp> App;
    std::weak_ptr<THold> Hold;
  };
  struct TState {
    std::vector<TEntry> All;
    std::vector<std::shared_ptr<TApp>> Running;  // visible ones the program let go of
  };
  // Never destroyed: an object a static holds may let go of its instance
  // during exit, after this would have gone.
  static TState& State() {
    static TState* s = new TState;
    return *s;
  }
  static THoldPtr Attach(TEntry& e, const std::shared_ptr<TApp>& app) {
    if (auto h = e.Hold.lock()) return h;
    auto h = std::make_shared<THold>(app);
    e.Hold = h;
    return h;
  }
};

// The base of an instance's objects: each holds the instance, and once the
// instance has quit answers RPC_E_DISCONNECTED.
template <class TApp>
class TInstanceObject : public TAutoObject {
 public:
  using THold = typename TRunningInstances<TApp>::THoldPtr;
  explicit TInstanceObject(THold hold) : hold_(std::move(hold)) {}

  // The application object's Visible, alike for every office server.
  static TMember VisibleMember() {
    return {u"Visible",
            0,
            0,
            {},
            &Getter<TInstanceObject, &TInstanceObject::GetVisible>,
            &Setter<TInstanceObject, &TInstanceObject::SetVisible>,
            false};
  }
  Variant GetVisible(TArgs&) { return Variant(App().Visible); }
  void SetVisible(TArgs&, const Variant& v) {
    try {
      App().Visible = v.AsBoolean();
    } catch (const EVariantError&) {
      OleSysError(DISP_E_TYPEMISMATCH);
    }
  }

 protected:
  void CheckConnected() const override {
    if (hold_->App().Quit) OleSysError(RPC_E_DISCONNECTED);
  }
  TApp& App() const { return hold_->App(); }
  THold hold_;
};

}  // namespace fw::automation
