// The string grid library started as a sample program starts it, for the
// life of one scope (main's): TStringGridUnits starts the drawing units and
// the grid with its file services declined (the core alone);
// TGridEditorUnits, declared after it, adds the editors' units. Each
// finishes what it started when its scope ends, the later one first, so a
// program that returns from main has let the units go before its statics.
// The two live in separate files: a program of the core alone links none of
// the editors' code.
#pragma once

namespace toolsupport {

class TStringGridUnits {
 public:
  TStringGridUnits();
  ~TStringGridUnits();
  TStringGridUnits(const TStringGridUnits&) = delete;
  TStringGridUnits& operator=(const TStringGridUnits&) = delete;
};

class TGridEditorUnits {
 public:
  TGridEditorUnits();
  ~TGridEditorUnits();
  TGridEditorUnits(const TGridEditorUnits&) = delete;
  TGridEditorUnits& operator=(const TGridEditorUnits&) = delete;
};

}  // namespace toolsupport
