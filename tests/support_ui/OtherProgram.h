// Another program that takes the program's drags, for headless tests (there
// is none headless otherwise): it lies right of x = 1000 on the screen,
// answers every move with Answer and a drop with Finish once it was asked
// FinishAfter times whether it is done, and logs what it saw.
//
//   auto seen = testsupport::StandInOtherProgram(headless(), DROPEFFECT_MOVE, DROPEFFECT_MOVE);
//   ... a drag released at (1200, 100) ...
//   EXPECT_EQ(seen->Calls, (std::vector<std::string>{"move", "drop"}));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless/Headless.h"

namespace testsupport {

struct TOtherProgramLog {
  // "move" (repeated moves once), "leave", "drop".
  std::vector<std::string> Calls;
  ui::TOutgoingOffers Offers;
  DWORD Allowed = 0, Suggested = 0;
  int FinishAsks = 0;
};

class TOtherProgram : public ui::IOutgoingDrag {
 public:
  TOtherProgram(std::shared_ptr<TOtherProgramLog> Log, DWORD Answer, DWORD Finish, int FinishAfter)
      : log_(std::move(Log)), answer_(Answer), finish_(Finish), finishAfter_(FinishAfter) {}
  bool Outside(TPoint Pos) override { return Pos.X >= 1000; }
  DWORD Move(TPoint, DWORD Allowed, DWORD Suggested) override {
    if (log_->Calls.empty() || log_->Calls.back() != "move") log_->Calls.push_back("move");
    log_->Allowed = Allowed;
    log_->Suggested = Suggested;
    return answer_;
  }
  void Leave() override { log_->Calls.push_back("leave"); }
  void Drop() override { log_->Calls.push_back("drop"); }
  bool Finished(DWORD& Effect) override {
    if (++log_->FinishAsks < finishAfter_) return false;
    Effect = finish_;
    return true;
  }

 private:
  std::shared_ptr<TOtherProgramLog> log_;
  DWORD answer_, finish_;
  int finishAfter_;
};

// The headless back end's other program from now on, answering so; the log
// of the drags it takes.
inline std::shared_ptr<TOtherProgramLog> StandInOtherProgram(ui::THeadlessBackend& Backend, DWORD Answer, DWORD Finish,
                                                             int FinishAfter = 1) {
  auto log = std::make_shared<TOtherProgramLog>();
  Backend.SetOtherPrograms([=](HWND, const ui::TOutgoingOffers& Offers) {
    log->Offers = Offers;
    return std::make_unique<TOtherProgram>(log, Answer, Finish, FinishAfter);
  });
  return log;
}

}  // namespace testsupport
