// Internal to platform/ui (the layer and its back ends): the clipboard's
// link to the system clipboard. No toolkit type here.
//
// The program's clipboard (Clipbrd.h) is the store every call works on. A
// back end mirrors it both ways:
//  - Changed() is called each time the program's clipboard is closed after
//    its content changed. A back end that offers the content to other
//    programs reads it when they ask, through the ordinary calls
//    (OpenClipboard, GetClipboardData of CF_UNICODETEXT...), so nothing is
//    copied until someone pastes.
//  - TakeExternal() is asked before the program looks at the clipboard
//    (OpenClipboard, IsClipboardFormatAvailable, CountClipboardFormats and
//    GetClipboardSequenceNumber while it is closed). When another program
//    has put something on the system clipboard since, the back end answers
//    with it and the store is replaced by blocks made from it: each block
//    has the true size of the data, and text formats end with a NUL.
//
// The headless back end keeps the clipboard in memory (the store alone)
// and lets tests stand in for another program with PutExternal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/ui/Windows.h"

namespace ui {

// What another program put on the system clipboard.
struct TExternalClipboard {
  struct TItem {
    // A standard format number, or 0 with Name set for a named format
    // (registered under that name when taken).
    UINT Format = 0;
    String Name;
    // The data as the format holds it: CF_UNICODETEXT as UTF-16 (little
    // endian, host order), CF_TEXT/CF_OEMTEXT in their code page. A
    // terminating NUL is not needed (it is added for text formats).
    std::string Bytes;
  };
  std::vector<TItem> Items;
  // Text in UTF-8 as toolkits hand it over, as Unicode text: bad bytes
  // become U+FFFD, and line breaks of every kind become CR LF, as text on
  // this clipboard has them. Except inside a quoted field of tab-separated
  // text (a field opening with a quote at a line's start or after a tab,
  // closed by a quote before a tab, a line break or the end): there every
  // line break becomes LF, as spreadsheet programs write a multi-line cell
  // between CR LF rows, so the cell stays one cell when read by lines.
  void AddUtf8Text(std::string_view Utf8);
};

// The program's text as other programs on this system take it: UTF-8, a
// CR LF line break as LF (a lone CR or LF stays), half a surrogate pair as
// U+FFFD. Taken back with AddUtf8Text, a text which AddUtf8Text made reads
// as it was, and so does one whose line breaks are all CR LF outside
// quoted fields and LF inside them (a grid's copy of multi-line cells).
std::string SystemClipboardText(StringView Text);

class IClipboardBackend {
 public:
  virtual ~IClipboardBackend() = default;
  virtual void Changed() = 0;
  virtual bool TakeExternal(TExternalClipboard& Content) = 0;
};

// The back end in use: the headless one until a back end installs its own.
IClipboardBackend& ClipboardBackend();
void SetClipboardBackend(std::unique_ptr<IClipboardBackend> Backend);

// The in-memory clipboard of the headless back end.
class THeadlessClipboard : public IClipboardBackend {
 public:
  void Changed() override { ++changes_; }
  bool TakeExternal(TExternalClipboard& Content) override;
  // Another program puts this on the clipboard (taken at the next look).
  void PutExternal(TExternalClipboard Content);
  // The same with a Unicode text alone.
  void PutExternalText(const String& Text);
  // How many times the program's clipboard changed.
  Integer Changes() const { return changes_; }

 private:
  bool pending_ = false;
  TExternalClipboard external_;
  Integer changes_ = 0;
};

// The headless clipboard when it is the one in use, else nullptr.
THeadlessClipboard* HeadlessClipboard();
// Frees every block and forgets formats' content (not registered names);
// for test set-up.
void ResetClipboard();

}  // namespace ui
