// Internal to gridlib/services: pieces the text-file exports share.
//
// - TCodePageTable converts a code page's characters one at a time, each
//   converted once (the code pages of text files are stateless: a
//   character's bytes do not depend on its neighbours).
// - Percent and TProgressSender feed OnFileProgress: a value is sent only
//   when it differs from the last one sent.
// - TUpdateLock holds the grid's update lock until Release or the end of
//   the scope.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "platform/core/Encoding.h"

class TCodePageTable {
 public:
  explicit TCodePageTable(TEncoding* Encoding) : encoding_(Encoding), table_(0x10000) {}
  // Appends one character's bytes; false (Bytes unchanged) when the code
  // page lacks it.
  bool Put(Char Ch, std::string& Bytes) {
    if (Ch < 0x80) {
      Bytes += static_cast<char>(Ch);
      return true;
    }
    TEntry& t = table_[Ch];
    if (t.Count == 0) {
      const String one(1, Ch);
      if (!encoding_->CanHold(one)) return false;
      const std::string b = encoding_->Encode(one);
      if (b.empty() || b.size() > sizeof t.Byte) return false;
      t.Count = static_cast<std::uint8_t>(b.size());
      std::copy(b.begin(), b.end(), t.Byte);
    }
    Bytes.append(t.Byte, t.Count);
    return true;
  }
  // Appends Text's bytes; false when the code page lacks a character (Bytes
  // then holds a part of Text's).
  bool Append(StringView Text, std::string& Bytes) {
    for (Char ch : Text)
      if (!Put(ch, Bytes)) return false;
    return true;
  }

 private:
  struct TEntry {
    std::uint8_t Count = 0;  // 0: not converted yet
    char Byte[4];
  };
  TEncoding* encoding_;
  std::vector<TEntry> table_;
};

// Percent of Done in Total, halves to even; 100 when Total is 0.
inline Integer Percent(Integer Done, Integer Total) {
  if (Total <= 0) return 100;
  return static_cast<Integer>(std::nearbyint(100.0 * Done / Total));
}

class TProgressSender {
 public:
  TProgressSender(TVynStringGrid* Grid, const TGridProgressEvent& Event) : grid_(Grid), event_(Event) {}
  bool Active() const { return static_cast<bool>(event_); }
  void Send(Integer Value) {
    if (!event_ || Value == last_) return;
    last_ = Value;
    event_(grid_, static_cast<SmallInt>(Value));
  }

 private:
  TVynStringGrid* grid_;
  TGridProgressEvent event_;
  Integer last_ = -1;
};

class TUpdateLock {
 public:
  explicit TUpdateLock(TVynStringGrid* Grid) : grid_(Grid) { grid_->BeginUpdate(); }
  ~TUpdateLock() { Release(); }
  void Release() {
    if (grid_) grid_->EndUpdate();
    grid_ = nullptr;
  }
  TUpdateLock(const TUpdateLock&) = delete;
  TUpdateLock& operator=(const TUpdateLock&) = delete;

 private:
  TVynStringGrid* grid_;
};
