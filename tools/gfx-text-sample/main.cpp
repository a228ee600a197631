// Writes PNG sheets of text drawn through the DC layer: each mapped face
// with Latin and Chinese text, rotated text, DrawText formats, and the same
// without antialiasing.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/graphics/Gdi.h"

namespace {

// Draws text test sheets through the DC layer. One sheet shows every face in kFaces with its
// ResolveFontFamily result and sample strings; one shows text at eight escapement angles plus two
// vertical runs; one shows fourteen DrawTextW format cases. Font builds a font from a LOGFONTW,
// Text wraps TextOutW, and Sheet gives a drawing callback a white 32-bit bitmap and saves it. main
// draws the format and rotated sheets a second time with SetTextAntialiasing(false), then turns
// antialiasing back on and prints the fonts configuration file name.
String U(const char* s) { return Utf8ToString(s); }

// Negative heights request the character height in logical units, as LOGFONTW defines it.
// Escapement and orientation are both in tenths of a degree, so 900 means 90 degrees.
HFONT Font(const char* face, int height, int weight = FW_NORMAL, bool italic = false, bool underline = false,
           int escapement = 0, BYTE quality = DEFAULT_QUALITY) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfQuality = quality;
  lf.lfCharSet = DEFAULT_CHARSET;
  String f = U(face);
  // Face names longer than LF_FACESIZE - 1 characters are cut short there.
  for (std::size_t i = 0; i < f.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = f[i];
  return CreateFontIndirectW(&lf);
}

void Text(HDC dc, int x, int y, const String& s) { TextOutW(dc, x, y, s.c_str(), static_cast<int>(s.size())); }

// A white w x h bitmap, drawn on by draw, saved as folder/name.png.
bool Sheet(const std::string& folder, const char* name, int w, int h, const std::function<void(HDC)>& draw) {
  // The memory DC is made without a reference DC, and the bitmap is created directly at 32 bits
  // per pixel, so the sheet is in colour without a screen DC.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Transparent mode is the default so glyphs paint no background boxes; Rotated and Formats
  // switch to OPAQUE only around particular strings and then switch back.
  SetBkMode(dc, TRANSPARENT);
  draw(dc);
  bool ok = SaveBitmapToPng(bm, Utf8ToString(folder + "/" + name + ".png"));
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  std::printf("%s %s/%s.png\n", ok ? "wrote" : "could not write", folder.c_str(), name);
  return ok;
}

const char* const kFaces[] = {"Tahoma",          "MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
                              "MS Shell Dlg 2",  "Segoe UI",      "System",               "Wingdings",
                              "Symbol",          "Arial",         "Times New Roman",      "Courier New",
                              "新細明體",        "PMingLiU",      "細明體",               "MingLiU",
                              "No Such Face",    "Arial,Courier New"};

void Faces(HDC dc) {
  int y = 6;
  HFONT label = Font("Tahoma", -11);
  // Each face takes a 38-pixel row starting at y = 6, which is why main makes the sheet 6 + 38 x
  // 18 = 690 pixels tall.
  for (const char* face : kFaces) {
    SelectObject(dc, label);
    SetTextColor(dc, RGB(0, 0, 160));
    String caption = U(face) + u" → " + ResolveFontFamily(U(face));
    Text(dc, 8, y + 6, caption);
    SetTextColor(dc, 0);
    HFONT small = Font(face, -13), bold = Font(face, -13, FW_BOLD), italic = Font(face, -13, FW_NORMAL, true);
    HFONT big = Font(face, -24, FW_NORMAL, false, true);
    // The Symbol face gets short Latin letter groups and a few Latin-1 symbols instead of the
    // sentence.
    bool symbol = std::string(face) == "Symbol";
    String latin = symbol ? String(u"abgdp ABGDP \u00B7 \u00A5 \u00B3 \u00D6") : U("The quick brown fox 0123");
    SelectObject(dc, small);
    Text(dc, 250, y, latin + U(" 中文字型測試，繁體。"));
    SelectObject(dc, bold);
    Text(dc, 250, y + 16, U("Bold 粗體 ") + latin);
    SelectObject(dc, italic);
    Text(dc, 520, y + 16, U("Italic 斜體 ") + latin);
    SelectObject(dc, big);
    Text(dc, 620, y - 4, U("Ag 資料庫"));
    // The label font is reselected before the four sample fonts are deleted, so none of them is
    // still selected when DeleteObject runs.
    SelectObject(dc, label);
    DeleteObject(small);
    DeleteObject(bold);
    DeleteObject(italic);
    DeleteObject(big);
    y += 38;
  }
  DeleteObject(label);
}

void Rotated(HDC dc) {
  const int angles[] = {0, 450, 900, 1350, 1800, 2250, 2700, 3150};
  const int cx = 220, cy = 220;
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, red);
  for (int a : angles) {
    HFONT f = Font("Tahoma", -15, FW_NORMAL, false, false, a);
    HGDIOBJ old = SelectObject(dc, f);
    // Every angle starts at the same point, (220, 220), marked below by a red cross. The leading
    // spaces push the words out from the centre, and a / 10 turns 1350 into 135 degrees.
    Text(dc, cx, cy, U("  Rotated 旋轉 ") + Utf8ToString(std::to_string(a / 10)) + u"°");
    SelectObject(dc, old);
    DeleteObject(f);
  }
  MoveToEx(dc, cx - 4, cy, nullptr);
  LineTo(dc, cx + 5, cy);
  MoveToEx(dc, cx, cy - 4, nullptr);
  LineTo(dc, cx, cy + 5);
  // Vertical text as a rotated grid header writes it, opaque background.
  HFONT up = Font("Arial", -13, FW_BOLD, false, false, 900);
  SelectObject(dc, up);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 240, 200));
  Text(dc, 470, 420, U("Vertical header 直排"));
  HFONT down = Font("新細明體", -16, FW_NORMAL, false, false, -900);
  SelectObject(dc, down);
  Text(dc, 520, 40, U("Clockwise 順時針"));
  SetBkMode(dc, TRANSPARENT);
  // The stock font is selected before the two rotated fonts are deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(up);
  DeleteObject(down);
  SelectObject(dc, oldPen);
  DeleteObject(red);
}

void Formats(HDC dc) {
  struct Case {
    const char* text;
    UINT format;
    const char* note;
  };
  const Case cases[] = {
      {"Left top", DT_LEFT | DT_TOP | DT_SINGLELINE, "LEFT TOP"},
      {"Centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, "CENTER VCENTER"},
      {"Right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "RIGHT BOTTOM"},
      {"A long sentence that wraps at spaces into several lines.", DT_WORDBREAK, "WORDBREAK"},
      {"中文句子在字與字之間換行，標點不放在行首。", DT_WORDBREAK, "WORDBREAK CJK"},
      {"Averyveryverylongwordwithoutspaces", DT_WORDBREAK, "long word"},
      {"This text is far too long for the cell", DT_SINGLELINE | DT_END_ELLIPSIS, "END_ELLIPSIS"},
      {"&File && &Edit", DT_SINGLELINE, "prefix"},
      {"&File && &Edit", DT_SINGLELINE | DT_NOPREFIX, "NOPREFIX"},
      {"a\tb\t中", DT_SINGLELINE | DT_EXPANDTABS, "EXPANDTABS"},
      {"Line one\r\nLine two\nLine three\rLine four", DT_LEFT, "CR, LF, CRLF"},
      {"An edit control hides the partly visible last line of this text, which runs on and on for a good while longer", DT_WORDBREAK | DT_EDITCONTROL,
       "EDITCONTROL"},
      {"An edit control with an ellipsis on the last visible line of this text, which runs on and on for a good while longer",
       DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS, "EDITCONTROL END_ELLIPSIS"},
      {"Opaque", DT_CENTER | DT_VCENTER | DT_SINGLELINE, "OPAQUE bk"},
  };
  HFONT f = Font("Tahoma", -11), note = Font("Tahoma", -9);
  HBRUSH frame = CreateSolidBrush(RGB(180, 180, 255));
  int i = 0;
  for (const Case& c : cases) {
    // Four cases per row, 170 pixels apart, with rows 90 pixels apart. The fourteenth case lands
    // in column 1, row 3, at y = 280, and its frame ends at 352, inside the 370-pixel sheet.
    int x = 10 + (i % 4) * 170, y = 10 + (i / 4) * 90;
    // Each case gets a 150 x 58 rectangle placed 14 pixels below its note.
    RECT r{x, y + 14, x + 150, y + 14 + 58};
    FrameRect(dc, &r, frame);
    SelectObject(dc, note);
    SetTextColor(dc, RGB(128, 0, 0));
    Text(dc, x, y, U(c.note));
    SelectObject(dc, f);
    SetTextColor(dc, 0);
    if (std::string(c.note) == "OPAQUE bk") {
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, RGB(255, 255, 0));
    }
    String s = U(c.text);
    DrawTextW(dc, s.c_str(), -1, &r, c.format);
    // Reset after every case, so only the Opaque case gets a yellow background.
    SetBkMode(dc, TRANSPARENT);
    ++i;
  }
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteObject(note);
  DeleteObject(frame);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  bool ok = Sheet(folder, "text-faces", 760, 6 + 38 * static_cast<int>(std::size(kFaces)), Faces);
  ok = Sheet(folder, "text-rotated", 600, 440, Rotated) && ok;
  ok = Sheet(folder, "text-formats", 700, 370, Formats) && ok;
  // Antialiasing is off only for the two -mono sheets and is turned back on before the program
  // exits.
  SetTextAntialiasing(false);
  ok = Sheet(folder, "text-formats-mono", 700, 370, Formats) && ok;
  ok = Sheet(folder, "text-rotated-mono", 600, 440, Rotated) && ok;
  SetTextAntialiasing(true);
  std::printf("fonts: %s\n", StringToUtf8(GetFontsConfFileName()).c_str());
  return ok ? 0 : 1;
}
