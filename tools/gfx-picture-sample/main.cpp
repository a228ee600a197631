// Writes PNG sheets of the embedded resources (the platform's and the glyph
// sets of the string grid library and the data-aware library) and of drawing
// through the canvas, picture and image-list classes, at actual size and
// enlarged.
#include <functional>
#include <string>
#include <vector>

#include "Resources_dataaware.h"
#include "Resources_gridlib.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/ShellIcons.h"

namespace {

// One tile of a sheet: its caption, and a callback that draws into the tile's inner rectangle (the
// tile less a 4-pixel margin).
struct Cell {
  String caption;
  std::function<void(TCanvas*, const TRect&)> draw;
};

// Cells in a grid on a white bitmap, each with its caption underneath; the
// sheet is saved as it is and enlarged four times.
bool Sheet(const std::string& folder, const std::string& name, const std::vector<Cell>& cells, int columns,
           int cellW, int cellH) {
  // Rounds up so a part-filled last row still gets room: for example, 10 cells in 4 columns give
  // (10 + 3) / 4 = 3 rows.
  const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
  TBitmap sheet;
  sheet.SetPixelFormat(TPixelFormat::pf32bit);
  // Each row is cellH tall plus a 14-pixel strip for the caption.
  sheet.SetSize(columns * cellW, rows * (cellH + 14));
  TCanvas* c = sheet.Canvas();
  c->Font()->SetName(u"Tahoma");
  c->Font()->SetSize(7);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Cells fill the sheet row by row, left to right.
    const int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * (cellH + 14);
    c->Brush()->SetColor(static_cast<TColor>(RGB(220, 220, 255)));
    // FrameRect draws with the brush colour, so each cell, caption strip included, gets a light
    // blue frame.
    c->FrameRect(Rect(x, y, x + cellW, y + cellH + 14));
    // The clip is narrowed to the inside of the frame above the caption, so a callback cannot draw
    // over its neighbours. Restoring the saved state afterwards stops clips from piling up from
    // cell to cell and leaves the caption unclipped.
    const int saved = SaveDC(c->Handle());
    IntersectClipRect(c->Handle(), x + 1, y + 1, x + cellW - 1, y + cellH - 1);
    cells[i].draw(c, Rect(x + 4, y + 4, x + cellW - 4, y + cellH - 4));
    RestoreDC(c->Handle(), saved);
    c->Refresh();
    // A callback may leave any brush, font colour, size or style on the canvas, so these are reset
    // and every caption looks the same.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Font()->SetColor(clBlack);
    c->Font()->SetSize(7);
    c->Font()->SetStyle({});
    // The caption starts at y + cellH, inside the 14-pixel strip.
    c->TextOut(x + 3, y + cellH, cells[i].caption);
  }
  // The actual-size sheet is written first. The x4 copy is written even if this save fails, and
  // `&& ok` keeps a failure of either save in the result.
  bool ok = SaveBitmapToPng(sheet.Handle(), Utf8ToString(folder + "/" + name + ".png"));
  TBitmap big;
  big.SetPixelFormat(TPixelFormat::pf32bit);
  big.SetSize(sheet.Width() * 4, sheet.Height() * 4);
  // COLORONCOLOR stretches by repeating pixels without blending, so each source pixel becomes a
  // crisp 4×4 block.
  SetStretchBltMode(big.Canvas()->Handle(), COLORONCOLOR);
  big.Canvas()->CopyRect(Rect(0, 0, big.Width(), big.Height()), sheet.Canvas(), Rect(0, 0, sheet.Width(), sheet.Height()));
  ok = SaveBitmapToPng(big.Handle(), Utf8ToString(folder + "/" + name + "-x4.png")) && ok;
  return ok;
}

// Builds the tiles in a fixed order: the named bitmaps registered by main, the system combo
// bitmap, the system and program cursors, the stock icons, the shell's icons for file types and
// for a folder.
std::vector<Cell> ResourceCells() {
  std::vector<Cell> cells;
  const char* bitmaps[] = {"QYRCHK01", "QYRCHK02", "QYRCHK03", "QYRCHK04", "QYRCHK05", "QYRCHK06", "QYRCHK07",
                           "QYRCHK08", "QYRRAD01", "QYRRAD02", "QYRRAD03", "QYRRAD04", "QYRRAD05", "QYRRAD06",
                           "QYRRAD07", "QYRRAD08", "QYRLEAFOPEN", "QYRLEAFCLOSE", "XPNODEO", "XPNODEC", "QYRFILT",
                           "QYRCLOSE", "QYRCLOSEH", "QYRCLOSED", "QYRARDOWN", "QYRARDOWND", "QYRARUP", "QYRARUPD",
                           "QYRHI", "QYRHID", "INTLI1", "INTLI2", "INTLI3", "QXDBGARROW", "QXDBEDIT", "QXDBINSERT",
                           "QXDBMULTISELECT", "QXDBMULTIARROW", "QXRIGHT", "QXLEFT", "qxSpinUp", "qxSpinDown",
                           "QyrSpinUp", "QyrSpinDown", "QXDROPDOWN", "DBN_FIRST", "DBN_PRIOR", "DBN_NEXT", "DBN_LAST",
                           "DBN_INSERT", "DBN_DELETE", "DBN_EDIT", "DBN_POST", "DBN_CANCEL", "DBN_REFRESH",
                           "ZUV_SPECTRUM"};
  for (const char* n : bitmaps) {
    String name = Utf8ToString(n);
    // The name is captured by value and the bitmap is loaded only when the tile is drawn.
    cells.push_back({name, [name](TCanvas* c, const TRect& r) {
                       TBitmap b;
                       b.LoadFromResourceName(HInstance, name);
                       // A bitmap wider than the inner rectangle (68 pixels for 76-pixel cells) is
                       // squeezed into a 40×40 square; any other bitmap is drawn at actual size.
                       if (b.Width() > r.Width()) c->StretchDraw(Rect(r.Left, r.Top, r.Left + 40, r.Top + 40), &b);
                       else c->Draw(r.Left, r.Top, &b);
                       // Transparent beside it, on a grey background.
                       if (b.Width() <= 32) {
                         c->Brush()->SetColor(clSilver);
                         c->FillRect(Rect(r.Left + 34, r.Top, r.Left + 70, r.Top + 36));
                         b.SetTransparent(true);
                         c->Draw(r.Left + 36, r.Top + 2, &b);
                       }
                     }});
  }
  cells.push_back({u"OBM_COMBO", [](TCanvas* c, const TRect& r) {
                     TBitmap b;
                     // With instance 0, LoadBitmap takes the bitmap from the system's predefined
                     // set rather than from the program.
                     b.SetHandle(LoadBitmap(0, MAKEINTRESOURCE(OBM_COMBO)));
                     c->Draw(r.Left, r.Top, &b);
                   }});
  // A cursor to load: inst 0 picks a system cursor, HInstance a cursor from the program's own
  // resources, found by number or by name.
  struct Cur {
    const char* caption;
    HINSTANCE inst;
    LPCWSTR id;
  };
  const Cur cursors[] = {{"IDC_ARROW", 0, IDC_ARROW},       {"IDC_IBEAM", 0, IDC_IBEAM},
                         {"IDC_WAIT", 0, IDC_WAIT},         {"IDC_CROSS", 0, IDC_CROSS},
                         {"IDC_UPARROW", 0, IDC_UPARROW},   {"IDC_SIZEALL", 0, IDC_SIZEALL},
                         {"IDC_SIZENWSE", 0, IDC_SIZENWSE}, {"IDC_SIZENESW", 0, IDC_SIZENESW},
                         {"IDC_SIZEWE", 0, IDC_SIZEWE},     {"IDC_SIZENS", 0, IDC_SIZENS},
                         {"IDC_NO", 0, IDC_NO},             {"IDC_HAND", 0, IDC_HAND},
                         {"IDC_APPSTARTING", 0, IDC_APPSTARTING}, {"IDC_HELP", 0, IDC_HELP},
                         {"8000", HInstance, MAKEINTRESOURCE(8000)}, {"8001", HInstance, MAKEINTRESOURCE(8001)},
                         {"8002", HInstance, MAKEINTRESOURCE(8002)}, {"8003", HInstance, MAKEINTRESOURCE(8003)},
                         {"8004", HInstance, MAKEINTRESOURCE(8004)}, {"8005", HInstance, MAKEINTRESOURCE(8005)},
                         {"8006", HInstance, MAKEINTRESOURCE(8006)}, {"8007", HInstance, MAKEINTRESOURCE(8007)},
                         {"8008", HInstance, MAKEINTRESOURCE(8008)}, {"8010", HInstance, MAKEINTRESOURCE(8010)},
                         {"8011", HInstance, MAKEINTRESOURCE(8011)}, {"8012", HInstance, MAKEINTRESOURCE(8012)},
                         {"8014", HInstance, MAKEINTRESOURCE(8014)}, {"ZUV_POINTER", HInstance, u"ZUV_POINTER"}};
  for (const Cur& cur : cursors) {
    // The cursor is loaded once, while the list is built, and only its handle is captured for
    // drawing.
    HCURSOR h = LoadCursor(cur.inst, cur.id);
    cells.push_back({Utf8ToString(cur.caption), [h](TCanvas* c, const TRect& r) {
                       // On white and on grey, the hot spot marked in red.
                       c->Brush()->SetColor(clGray);
                       // A grey square beside the first copy, so each cursor shows both on white
                       // and on grey.
                       c->FillRect(Rect(r.Left + 34, r.Top, r.Left + 68, r.Top + 34));
                       DrawIcon(c->Handle(), r.Left, r.Top, h);
                       DrawIcon(c->Handle(), r.Left + 35, r.Top, h);
                       ICONINFO ii;
                       // GetIconInfo creates bitmaps that the caller must delete. The mask is
                       // always deleted; the colour bitmap only when there is one, since it is
                       // null for a monochrome cursor. The red pixel marks the hot spot of the
                       // left copy.
                       if (GetIconInfo(h, &ii)) {
                         c->SetPixels(r.Left + static_cast<Integer>(ii.xHotspot), r.Top + static_cast<Integer>(ii.yHotspot), clRed);
                         DeleteObject(ii.hbmMask);
                         if (ii.hbmColor) DeleteObject(ii.hbmColor);
                       }
                     }});
  }
  const std::pair<const char*, LPCWSTR> icons[] = {{"IDI_APPLICATION", IDI_APPLICATION}, {"IDI_ERROR", IDI_ERROR},
                                                   {"IDI_QUESTION", IDI_QUESTION},       {"IDI_WARNING", IDI_WARNING},
                                                   {"IDI_INFORMATION", IDI_INFORMATION}};
  for (const auto& [caption, id] : icons) {
    LPCWSTR icon = id;
    cells.push_back({Utf8ToString(caption), [icon](TCanvas* c, const TRect& r) {
                       DrawIcon(c->Handle(), r.Left, r.Top, LoadIcon(0, icon));
                       // The 16×16 version is drawn beside the default-size icon. It is loaded
                       // with LR_SHARED, so it is left undestroyed.
                       DrawIconEx(c->Handle(), r.Left + 36, r.Top, static_cast<HICON>(LoadImage(0, icon, IMAGE_ICON, 16, 16, LR_SHARED)),
                                  0, 0, 0, nullptr, DI_NORMAL);
                     }});
  }
  // These files need not exist: SHGFI_USEFILEATTRIBUTES makes the shell pick an icon from the
  // name's extension and the attributes alone.
  const char* kinds[] = {"x.txt", "x.bmp", "x.exe", "x.xls", "x.doc", "x.htm", "x.zzz"};
  for (const char* k : kinds) {
    String path = Utf8ToString(k);
    cells.push_back({path, [path](TCanvas* c, const TRect& r) {
                       SHFILEINFOW info;
                       // With SHGFI_SYSICONINDEX the call returns the system image list and puts
                       // the icon's index in info.iIcon. The second call, with SHGFI_SMALLICON,
                       // returns the small list, and the same index is used in both.
                       auto large = static_cast<HIMAGELIST>(SHGetFileInfoW(
                           path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX));
                       auto small = static_cast<HIMAGELIST>(SHGetFileInfoW(
                           path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                           SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
                       ImageList_Draw(large, info.iIcon, c->Handle(), r.Left, r.Top, ILD_TRANSPARENT);
                       ImageList_Draw(small, info.iIcon, c->Handle(), r.Left + 36, r.Top, ILD_TRANSPARENT);
                     }});
  }
  // The loop runs once, for the directory attribute, which the lambda captures.
  for (UINT attrs : {FILE_ATTRIBUTE_DIRECTORY}) {
    cells.push_back({u"folder", [attrs](TCanvas* c, const TRect& r) {
                       SHFILEINFOW info;
                       // The closed folder icon is drawn first, then the open one 36 pixels to its
                       // right.
                       for (UINT open : {0u, static_cast<UINT>(SHGFI_OPENICON)}) {
                         auto large = static_cast<HIMAGELIST>(
                             SHGetFileInfoW(u"dir", attrs, &info, sizeof info, SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | open));
                         ImageList_Draw(large, info.iIcon, c->Handle(), r.Left + (open ? 36 : 0), r.Top, ILD_TRANSPARENT);
                       }
                     }});
  }
  return cells;
}

// Tiles that exercise drawing itself: pen styles and widths, brush styles, shapes under an XOR
// pen, text and clipped text, transparent and stretched bitmaps, BrushCopy, image lists, and a
// JPEG round trip beside a PNG made from an icon.
std::vector<Cell> DrawingCells() {
  std::vector<Cell> cells;
  cells.push_back({u"pens", [](TCanvas* c, const TRect& r) {
                     const TPenStyle styles[] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot,
                                                 TPenStyle::psDashDot, TPenStyle::psDashDotDot};
                     // The five styles are drawn 5 pixels apart from r.Top + 2, at offsets 2, 7,
                     // 12, 17 and 22. The thick navy line then slants from offset 30 to 37.
                     int y = r.Top + 2;
                     for (TPenStyle s : styles) {
                       c->Pen()->SetStyle(s);
                       c->MoveTo(r.Left, y);
                       c->LineTo(r.Right, y);
                       y += 5;
                     }
                     c->Pen()->SetStyle(TPenStyle::psSolid);
                     c->Pen()->SetWidth(3);
                     c->Pen()->SetColor(clNavy);
                     c->MoveTo(r.Left, y + 3);
                     c->LineTo(r.Right, y + 10);
                   }});
  cells.push_back({u"brushes", [](TCanvas* c, const TRect& r) {
                     int x = r.Left;
                     // Steps through every brush style from the first up to bsDiagCross by integer
                     // value.
                     for (int s = 0; s <= static_cast<int>(TBrushStyle::bsDiagCross); ++s) {
                       c->Brush()->SetColor(clTeal);  // a colour makes a clear brush solid: set it first
                       c->Brush()->SetStyle(static_cast<TBrushStyle>(s));
                       // The rectangles are 10 wide but only 9 apart, so neighbours share a border
                       // column.
                       c->Rectangle(x, r.Top, x + 10, r.Top + 40);
                       x += 9;
                     }
                   }});
  cells.push_back({u"shapes", [](TCanvas* c, const TRect& r) {
                     c->Brush()->SetColor(clYellow);
                     c->Ellipse(r.Left, r.Top, r.Left + 30, r.Top + 20);
                     c->Brush()->SetColor(clAqua);
                     c->RoundRect(r.Left + 34, r.Top, r.Left + 66, r.Top + 20, 10, 10);
                     c->Brush()->SetColor(clLime);
                     c->Polygon({Point(r.Left, r.Top + 40), Point(r.Left + 15, r.Top + 24), Point(r.Left + 30, r.Top + 40)});
                     // With an XOR pen in white, the rectangle inverts whatever lies under it,
                     // across the lime triangle's neighbour and the white background alike.
                     c->Pen()->SetMode(TPenMode::pmXor);
                     c->Pen()->SetColor(clWhite);
                     c->Rectangle(r.Left + 36, r.Top + 24, r.Left + 66, r.Top + 40);
                     // DrawFocusRect also inverts, so drawing the same rectangle a second time
                     // would remove it.
                     c->DrawFocusRect(Rect(r.Left + 40, r.Top + 28, r.Left + 62, r.Top + 36));
                   }});
  cells.push_back({u"text", [](TCanvas* c, const TRect& r) {
                     c->Font()->SetName(u"Tahoma");
                     c->Font()->SetSize(8);
                     c->TextOut(r.Left, r.Top, u"TextOut");
                     c->Font()->SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
                     c->Font()->SetColor(clNavy);
                     c->TextOut(r.Left, r.Top + 14, u"Bold 新細明體");
                     c->Brush()->SetColor(clYellow);
                     c->Font()->SetStyle({});
                     // The yellow TextRect is only 40 pixels wide, so "TextRect clipped" is cut
                     // off at its right edge.
                     c->TextRect(Rect(r.Left, r.Top + 28, r.Left + 40, r.Top + 42), r.Left + 2, r.Top + 28, u"TextRect clipped");
                   }});
  cells.push_back({u"transparent", [](TCanvas* c, const TRect& r) {
                     TBitmap b;
                     b.LoadFromResourceName(HInstance, u"QYRFILT");
                     // The silver background makes the transparent copies distinguishable from the
                     // opaque one drawn first.
                     c->Brush()->SetColor(clSilver);
                     c->FillRect(r);
                     c->Draw(r.Left, r.Top, &b);
                     b.SetTransparent(true);
                     c->Draw(r.Left + 20, r.Top, &b);
                     c->StretchDraw(Rect(r.Left + 40, r.Top, r.Left + 72, r.Top + 32), &b);
                   }});
  cells.push_back({u"BrushCopy", [](TCanvas* c, const TRect& r) {
                     TBitmap b;
                     b.LoadFromResourceName(HInstance, u"QYRLEAFOPEN");
                     c->Brush()->SetColor(clYellow);
                     // BrushCopy stretches the 12×12 corner into 24×24 and replaces every pixel of
                     // the colour at (0, 0) with the yellow brush.
                     c->BrushCopy(Rect(r.Left, r.Top, r.Left + 24, r.Top + 24), &b, Rect(0, 0, 12, 12), b.Canvas()->Pixels(0, 0));
                   }});
  cells.push_back({u"image list", [](TCanvas* c, const TRect& r) {
                     // Both 16×16 images are added with a mask.
                     TImageList list(16, 16);
                     TBitmap b;
                     b.LoadFromResourceName(HInstance, u"QYRARUP");
                     list.AddMasked(&b, clDefault);
                     b.LoadFromResourceName(HInstance, u"QYRFILT");
                     list.AddMasked(&b, clDefault);
                     for (int i = 0; i < 2; ++i) {
                       // The left two columns show each image drawn enabled (top) and disabled
                       // (below).
                       list.Draw(c, r.Left + 20 * i, r.Top, i, true);
                       list.Draw(c, r.Left + 20 * i, r.Top + 18, i, false);
                       // The blend colour is set before the dsSelected draw, so the selected image
                       // is tinted red. The row below draws only the mask.
                       list.SetBlendColor(clRed);
                       list.Draw(c, r.Left + 40 + 20 * i, r.Top, i, TDrawingStyle::dsSelected, TImageType::itImage);
                       list.Draw(c, r.Left + 40 + 20 * i, r.Top + 18, i, TDrawingStyle::dsNormal, TImageType::itMask);
                     }
                   }});
  cells.push_back({u"png, jpeg", [](TCanvas* c, const TRect& r) {
                     TBitmap src;
                     src.LoadFromResourceName(HInstance, u"ZUV_SPECTRUM");
                     TJPEGImage jpg;
                     // The spectrum bitmap goes through a JPEG at quality 40 and back, so
                     // compression artefacts show.
                     jpg.Assign(&src);
                     jpg.SetCompressionQuality(40);
                     TMemoryStream ms;
                     jpg.SaveToStream(&ms);
                     // Saving leaves the stream at its end, so it is rewound before it is read
                     // back.
                     ms.SetPosition(0);
                     TJPEGImage back;
                     back.LoadFromStream(&ms);
                     // jsQuarter decodes at a quarter of each dimension, so the image fits its
                     // tile.
                     back.SetScale(TJPEGScale::jsQuarter);
                     c->Draw(r.Left, r.Top, &back);
                     TIcon icon;
                     // CopyIcon gives the TIcon a handle of its own, because the one LoadIcon
                     // returns is shared.
                     icon.SetHandle(CopyIcon(LoadIcon(0, IDI_WARNING)));
                     TPngImage png;
                     png.Assign(&icon);
                     c->Draw(r.Left + 36, r.Top, &png);
                   }});
  return cells;
}

}  // namespace

// Writes two sheets, each at actual size and four times enlarged, into the folder named by the
// first argument or "."; exits 1 if any write failed.
int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  // The libraries' resources must be registered before any tile loads bitmaps from them by name.
  RegisterResources_gridlib();
  RegisterResources_dataaware();
  bool ok = Sheet(folder, "pictures-resources", ResourceCells(), 8, 76, 44);
  // The second sheet is written even when the first fails; `&& ok` keeps the earlier failure.
  ok = Sheet(folder, "pictures-drawing", DrawingCells(), 4, 84, 52) && ok;
  return ok ? 0 : 1;
}
