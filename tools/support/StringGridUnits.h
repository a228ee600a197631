// The string grid library started as a sample program starts it, for the
// life of one scope (main's): the drawing units, the grid with its file
// services declined (the core alone), and the editors' units when asked;
// finished in the reverse order when the scope ends, so a program that
// returns from main has let the units go before its statics.
#pragma once

namespace toolsupport {

class TStringGridUnits {
 public:
  enum class TEditors { Without, With };
  explicit TStringGridUnits(TEditors Editors = TEditors::Without);
  ~TStringGridUnits();
  TStringGridUnits(const TStringGridUnits&) = delete;
  TStringGridUnits& operator=(const TStringGridUnits&) = delete;

 private:
  TEditors editors_;
};

}  // namespace toolsupport
