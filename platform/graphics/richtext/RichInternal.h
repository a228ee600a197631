// Internal to platform/graphics: what the rich text units share: the
// reader's access to a document's storage and the font a format is drawn
// and measured with.
#pragma once

#include "platform/graphics/RichText.h"

namespace gdi::rich {

// The reader fills a document through this.
struct TDocumentAccess {
  // Empties the text and the tables; the formats start again from the
  // default one (index 0).
  static void Reset(TDocument& D);
  static Integer AddFormat(TDocument& D, const TCharFormat& F) { return D.AddFormat(F); }
  static Integer AddParaFormat(TDocument& D, const TParaFormat& F) { return D.AddParaFormat(F); }
  static std::vector<TParagraph>& Paragraphs(TDocument& D) { return D.paras_; }
  static std::vector<TFontEntry>& Fonts(TDocument& D) { return D.fonts_; }
  static std::vector<TColorEntry>& Colors(TDocument& D) { return D.colors_; }
  // The paragraphs are all new: the index is built again.
  static void Changed(TDocument& D) {
    D.Reindex();
    D.Changed();
  }
};

// Whether paragraph B goes on counting where paragraph A left off (the
// same numbering kind and start).
bool ContinuesNumbering(const TParaFormat& A, const TParaFormat& B);

// The size a format is drawn at (twips): scripts are two thirds of it.
Integer DrawnSize(const TCharFormat& F);
// How far a format raises its text (twips, negative: lowers).
Integer RaisedBy(const TCharFormat& F);
// The logical font of a format with an em height of Pixels.
LOGFONTW LogFontOf(const TCharFormat& F, Integer Pixels);

// Twips to device units at Dpi, rounded to the nearest.
inline Integer ToDevice(Integer Twips, Integer Dpi) {
  const Int64 v = static_cast<Int64>(Twips) * Dpi;
  return static_cast<Integer>(v >= 0 ? (v + kTwipsPerInch / 2) / kTwipsPerInch
                                     : -((-v + kTwipsPerInch / 2) / kTwipsPerInch));
}

// Unpaired surrogates become U+FFFD.
void MendSurrogates(String& S);

}  // namespace gdi::rich
