// The framework's graphics classes: fonts, pens and brushes with lazily
// realised GDI handles, the canvas that draws with them on a device context,
// and the graphic classes (bitmaps, icons, pictures) that canvases draw.
//
// Canvas realisation follows the framework: a canvas selects its font, pen
// and brush into its DC only when a drawing call needs them and they changed
// since it last did. Selecting the font also sets the DC's text colour to
// Font.Color; selecting the pen sets its ROP2 from Pen.Mode; selecting the
// brush sets OPAQUE mode with Brush.Color as background colour when the brush
// is solid, else TRANSPARENT mode (background colour the inverse of
// Brush.Color). A raw SetBkMode or SetTextColor on Handle therefore lasts
// until the brush (or font) changes and is used again.
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Icons.h"

class TStream;
class TFiler;
class TCanvas;
class TBitmap;
class TGraphic;

// ---- Enumerations -----------------------------------------------------------

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
DECLARE_ENUM_INFO(TFontStyle)
using TFontStyles = TSet<TFontStyle>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
DECLARE_ENUM_INFO(TFontPitch)
using TFontCharset = Byte;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
DECLARE_ENUM_INFO(TPenStyle)
// Each mode is one of the 16 ROP2 codes (pmBlack = R2_BLACK ... pmNotXor =
// R2_NOTXORPEN); see PenModeToRop2.
enum class TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
DECLARE_ENUM_INFO(TPenMode)
int PenModeToRop2(TPenMode Mode);

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
DECLARE_ENUM_INFO(TBrushStyle)

enum class TCanvasStateItem { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStateItem>;
inline constexpr TCanvasState csAllValid{TCanvasStateItem::csHandleValid, TCanvasStateItem::csFontValid,
                                         TCanvasStateItem::csPenValid, TCanvasStateItem::csBrushValid};
enum class TCanvasOrientation { coLeftToRight, coRightToLeft };
enum class TFillStyle { fsSurface, fsBorder };

// Copy modes are ternary raster operations.
using TCopyMode = Integer;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT,
                    cmSrcPaint = SRCPAINT, cmWhiteness = WHITENESS;

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
DECLARE_ENUM_INFO(TPixelFormat)
enum class TBitmapHandleType { bmDIB, bmDDB };
enum class TTransparentMode { tmAuto, tmFixed };
DECLARE_ENUM_INFO(TTransparentMode)

// ---- Fonts, pens and brushes -------------------------------------------------

// Base of TFont, TPen and TBrush: OnChange fires once for every change that
// alters the object (setting a property to its current value fires nothing).
class TGraphicsObject : public TPersistent {
  DECLARE_CLASS(TGraphicsObject, TPersistent)
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

// Default: Tahoma, 8 points (Height -11 at 96 pixels per inch), clWindowText,
// DEFAULT_CHARSET. A negative Height is the em height in pixels, a positive
// one the cell height; Size = -MulDiv(Height, 72, PixelsPerInch). The name is
// kept as given (one literal face name; the text layer maps and clamps).
class TFont : public TGraphicsObject {
  DECLARE_CLASS(TFont, TGraphicsObject)
 public:
  TFont();
  ~TFont() override;
  // Copies every property but PixelsPerInch, which the target keeps: from a
  // font of another resolution it takes Size instead of Height (a screen
  // font given to the printer's canvas prints at its point size; Height
  // then rounds to whole points), from one of the same resolution Height
  // exactly.
  void Assign(TPersistent* Source) override;

  // The HFONT, created on first use and kept until a property that it
  // describes changes (the colour is not part of it).
  HFONT Handle();
  // Takes over a font handle (it is deleted with this object) and reads the
  // properties from it.
  void SetHandle(HFONT Value);
  bool HandleAllocated() const { return handle_ != nullptr; }

  const String& Name() const { return name_; }
  void SetName(const String& Value);  // an empty name is ignored
  Integer Size() const;
  void SetSize(Integer Value);
  Integer Height() const { return height_; }
  void SetHeight(Integer Value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);
  // Escapement and orientation in tenths of a degree, counter-clockwise.
  Integer Orientation() const { return orientation_; }
  void SetOrientation(Integer Value);
  // Resolution that Size is measured against (96 by default). Changing it
  // keeps Height, so Size reads differently.
  Integer PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(Integer Value);

  // The LOGFONT the handle is made from.
  LOGFONTW LogFont() const;

 private:
  void DescriptionChanged();  // drops the handle, then Changed
  HFONT handle_ = nullptr;
  String name_ = u"Tahoma";
  Integer height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = TFontPitch::fpDefault;
  Integer orientation_ = 0;
  Integer pixelsPerInch_ = 96;
};

// Keeps Font in Saved to put it back later with Font->Assign(Saved): Saved
// takes Font's resolution first, so the copy is exact (Height included) on
// a canvas of any resolution, a printer's too.
void SaveFont(TFont* Saved, TFont* Font);

// Default: black, width 1, psSolid, pmCopy.
class TPen : public TGraphicsObject {
  DECLARE_CLASS(TPen, TGraphicsObject)
 public:
  TPen();
  ~TPen() override;
  void Assign(TPersistent* Source) override;

  HPEN Handle();
  void SetHandle(HPEN Value);  // takes it over and reads colour, width and style
  bool HandleAllocated() const { return handle_ != nullptr; }

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  Integer Width() const { return width_; }
  void SetWidth(Integer Value);  // negative widths are ignored
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle Value);
  // The mix mode the canvas sets when it selects this pen; not part of the
  // handle.
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode Value);

 private:
  void DescriptionChanged();
  HPEN handle_ = nullptr;
  TColor color_ = clBlack;
  Integer width_ = 1;
  TPenStyle style_ = TPenStyle::psSolid;
  TPenMode mode_ = TPenMode::pmCopy;
};

// Default: white, bsSolid. Setting Color on a bsClear brush makes it bsSolid.
// With a Bitmap (not owned; copied into the handle when it is made) the
// handle is a pattern brush.
class TBrush : public TGraphicsObject {
  DECLARE_CLASS(TBrush, TGraphicsObject)
 public:
  TBrush();
  ~TBrush() override;
  void Assign(TPersistent* Source) override;

  HBRUSH Handle();
  void SetHandle(HBRUSH Value);  // takes it over and reads colour and style
  bool HandleAllocated() const { return handle_ != nullptr; }

  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle Value);
  TBitmap* Bitmap() const { return bitmap_; }
  void SetBitmap(TBitmap* Value);

 private:
  void DescriptionChanged();
  HBRUSH handle_ = nullptr;
  TColor color_ = clWhite;
  TBrushStyle style_ = TBrushStyle::bsSolid;
  TBitmap* bitmap_ = nullptr;
};

// ---- Canvas -------------------------------------------------------------------

// A drawing surface over a device context. Subclasses that own a DC supply
// it on demand by overriding CreateHandle (called whenever Handle is needed
// and none is set) and let it go in FreeHandle.
class TCanvas : public TPersistent {
  DECLARE_CLASS(TCanvas, TPersistent)
 public:
  TCanvas();
  ~TCanvas() override;

  // The DC with the canvas's font (and its colour), pen and brush selected;
  // CreateHandle runs first when there is none. Raises
  // EInvalidOperation "Canvas does not allow drawing" when still none.
  HDC Handle();
  // Attaches a DC (nullptr detaches). The previous DC gets the stock
  // objects selected back; the font, pen and brush are selected into the
  // new one when next needed.
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return handle_ != nullptr; }

  TFont* Font() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  TPen* Pen() const { return pen_; }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TBrush* Brush() const { return brush_; }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }

  TPoint PenPos();
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
  // The clip box in logical units (GetClipBox: under a y-up mapping such
  // as MM_LOMETRIC, Top is 0 and Bottom negative for a whole page).
  TRect ClipRect();
  // ExtTextOut options added to every TextOut and TextRect (ETO_RTLREADING...).
  Integer TextFlags() const { return textFlags_; }
  void SetTextFlags(Integer Value) { textFlags_ = Value; }
  // coRightToLeft when the DC has a right-to-left layout.
  TCanvasOrientation CanvasOrientation();
  TColor Pixels(Integer X, Integer Y);
  void SetPixels(Integer X, Integer Y, TColor Value);

  // A recursive lock for drawing from several threads.
  void Lock();
  void Unlock();
  bool TryLock();
  Integer LockCount() const { return lockCount_; }

  // ---- Drawing ----
  void MoveTo(Integer X, Integer Y);
  void LineTo(Integer X, Integer Y);
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);
  void DrawFocusRect(const TRect& Rect);

  // Writes Text with its top-left at (X, Y) (the DC's text alignment) and
  // moves PenPos to (X + TextWidth(Text), Y).
  void TextOut(Integer X, Integer Y, const String& Text);
  // Writes Text at (X, Y) clipped to Rect; with a brush that is not bsClear
  // Rect is filled with it first.
  void TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text);
  TSize TextExtent(const String& Text);
  Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
  Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }

  // Draws Graphic at its own size with its top-left at (X, Y) (nothing for
  // nil or empty graphics).
  void Draw(Integer X, Integer Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas to Dest (stretching) with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies Source of Bitmap to Dest, showing this canvas's brush where the
  // bitmap has Color.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // Forgets what is selected into the DC, so that the next drawing call
  // selects font, pen and brush again.
  void Refresh();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Supplies a DC through SetHandle; the default does nothing.
  virtual void CreateHandle() {}
 public:
  // Lets go of an owned DC; the default detaches the handle.
  virtual void FreeHandle() { SetHandle(nullptr); }

 protected:
  virtual void Changed();
  virtual void Changing();
  // Makes sure the parts in ReqState are realised (CreateHandle for the DC).
  void RequiredState(TCanvasState ReqState);

 private:
  void CreateFont();
  void CreatePen();
  void CreateBrush();
  void DeselectHandles();
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);

  HDC handle_ = nullptr;
  TCanvasState state_;
  TFont* font_ = nullptr;
  TPen* pen_ = nullptr;
  TBrush* brush_ = nullptr;
  TCopyMode copyMode_ = cmSrcCopy;
  Integer textFlags_ = 0;
  std::recursive_mutex lock_;
  Integer lockCount_ = 0;
};

// ---- Graphics -----------------------------------------------------------------

// Base of every picture kind. Draw is called by TCanvas::Draw and
// StretchDraw. In binary component streams a graphic is the defined binary
// property "Data" (ReadData/WriteData), written only when it is not empty.
class TGraphic : public TPersistent {
  DECLARE_CLASS(TGraphic, TPersistent)
  friend class TCanvas;
  friend class TPicture;

 public:
  TGraphic() = default;

  virtual bool Empty() const = 0;
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual void SetWidth(Integer Value) = 0;
  virtual void SetHeight(Integer Value) = 0;
  virtual void SetSize(Integer AWidth, Integer AHeight);
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool Value);
  // Set by every change; setting it to true fires OnChange.
  bool Modified() const { return modified_; }
  void SetModified(bool Value);
  // Palettes are not used (true-colour surfaces); kept for callers.
  virtual HPALETTE Palette() const { return nullptr; }
  virtual void SetPalette(HPALETTE Value) { (void)Value; }

  // The stream's remaining bytes (formats that carry their own length stop
  // there).
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  virtual void LoadFromFile(const String& FileName);
  virtual void SaveToFile(const String& FileName);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed(TObject* Sender);
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  void DefineProperties(TFiler* Filer) override;
  // The "Data" property: by default the graphic as SaveToStream writes it.
  virtual void ReadData(TStream* Stream);
  virtual void WriteData(TStream* Stream);

 private:
  bool transparent_ = false;
  bool modified_ = false;
};
using TGraphicClass = TClass;

class TBitmapCanvas;
struct TBitmapImage;

// A bitmap with its pixels in a GDI bitmap (Handle) or, while dormant, in
// memory. New pixels (SetSize, growing) are white. Sizes beyond 32768 a side
// or 256 MiB raise EOutOfResources; zero sizes give an empty bitmap.
//
// PixelFormat: pfDevice is a 32-bit device bitmap (HandleType bmDDB); the
// others are DIB sections of that depth (pf15bit 5-5-5, pf16bit 5-6-5).
// Monochrome is a 1-bit device bitmap. Changing the format converts the
// pixels (colour tables: black and white, the 16 standard colours, or the
// picture's own colours / a colour cube).
class TBitmap : public TGraphic {
  DECLARE_CLASS(TBitmap, TGraphic)
  friend class TBitmapCanvas;

 public:
  TBitmap();
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  Integer Width() const override { return width_; }
  Integer Height() const override { return height_; }
  void SetWidth(Integer Value) override { SetSize(Value, height_); }
  void SetHeight(Integer Value) override { SetSize(width_, Value); }
  // Keeps the pixels that still fit (top-left); new ones are white.
  void SetSize(Integer AWidth, Integer AHeight) override;

  TCanvas* Canvas();
  HBITMAP Handle();
  // Takes over a bitmap handle (nullptr empties the bitmap).
  void SetHandle(HBITMAP Value);
  bool HandleAllocated() const { return handle_ != nullptr; }
  // Hands the handle to the caller, who deletes it; the bitmap keeps a copy
  // of its pixels.
  HBITMAP ReleaseHandle();
  // A monochrome mask of the pixels of TransparentColor (white) and the
  // others (black), made when first asked for and kept until the pixels
  // change.
  HBITMAP MaskHandle();
  HBITMAP ReleaseMaskHandle();
  TBitmapHandleType HandleType() const;
  void SetHandleType(TBitmapHandleType Value);
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat Value);
  bool Monochrome() const;
  void SetMonochrome(bool Value);
  // Keeps the pixels in memory and frees the GDI bitmap (it comes back when
  // needed).
  void Dormant();
  // Frees the memory copy when a GDI bitmap holds the pixels.
  void FreeImage();
  // Turns the bitmap into a monochrome mask: TransparentColor white, the
  // other colours black.
  void Mask(TColor TransparentColor);

  // tmAuto: the bottom-left pixel (clWhite for a monochrome bitmap, clDefault
  // when empty). Setting a colour other than clDefault switches to tmFixed.
  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode Value);

  // BMP files: every header version, 1 to 32 bits, RLE. Saving writes an
  // uncompressed BMP at PixelFormat (pfDevice as 32 bits).
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // RT_BITMAP resources of the named-resource registry (the instance is
  // ignored); a missing one raises EResNotFound "Resource %s not found".
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  // The clipboard's bitmap format CF_DIB (8): a packed device-independent
  // bitmap (header, colours, pixels) in a global block. Loading another
  // format raises EInvalidGraphic "Unsupported clipboard format", a block
  // that is no bitmap EInvalidGraphic; the palette is ignored. Saving
  // makes a new block (uncompressed, at PixelFormat) that the caller hands
  // on to the clipboard or frees; an empty bitmap gives no block (0).
  void LoadFromClipboardFormat(Word AFormat, NativeUInt AData, HPALETTE APalette);
  void SaveToClipboardFormat(Word& AFormat, NativeUInt& AData, HPALETTE& APalette);

  HPALETTE Palette() const override { return palette_; }
  void SetPalette(HPALETTE Value) override { palette_ = Value; }

 protected:
  void Changed(TObject* Sender) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Binary streams: a 4-byte length, then the BMP file.
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 private:
  friend struct TBitmapImage;
  void HandleNeeded();
  void FreeContext();
  void DropMask();
  void ReplacePixels(HBITMAP NewHandle, Integer W, Integer H);
  void Convert(TPixelFormat Format, bool MonoDdb);
  HBITMAP MakeMask(TColor Color);
  void LoadDib(const void* Data, std::size_t Size, bool FileHeader);

  Integer width_ = 0;
  Integer height_ = 0;
  TPixelFormat format_ = TPixelFormat::pfDevice;
  bool monoDdb_ = false;  // a 1-bit device bitmap (Monochrome)
  HBITMAP handle_ = nullptr;
  HBITMAP maskHandle_ = nullptr;
  TBitmapImage* image_ = nullptr;  // pixels while there is no handle
  HPALETTE palette_ = nullptr;
  TBitmapCanvas* canvas_ = nullptr;
  TColor transparentColor_ = clDefault;
  TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
};

struct TIconData;

// Icons and cursors (.ico/.cur files with one or several images, PNG entries
// included). The image drawn is the entry nearest the requested size (32 x
// 32 by default, SetSize chooses another). Handle is an HICON made from that
// entry. Icons draw with their mask (and alpha); Transparent is always true.
class TIcon : public TGraphic {
  DECLARE_CLASS(TIcon, TGraphic)
 public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override;
  Integer Width() const override;
  Integer Height() const override;
  // Icons keep their pixels: SetWidth and SetHeight choose the entry of that
  // size (the nearest) when the icon has several.
  void SetWidth(Integer Value) override { SetSize(Value, requestedHeight_); }
  void SetHeight(Integer Value) override { SetSize(requestedWidth_, Value); }
  void SetSize(Integer AWidth, Integer AHeight) override;
  bool Transparent() const override { return true; }

  HICON Handle();
  // Takes over an icon handle (nullptr empties the icon).
  void SetHandle(HICON Value);
  HICON ReleaseHandle();
  bool HandleAllocated() const { return handle_ != 0; }
  bool IsCursor() const;

  void LoadFromStream(TStream* Stream) override;
  // The file as loaded, or one 32-bit entry per image of a handle.
  void SaveToStream(TStream* Stream) override;
  // RT_GROUP_ICON (or RT_GROUP_CURSOR) resources; a missing one raises
  // EResNotFound.
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void AssignTo(TPersistent* Dest) override;

 private:
  void Clear();
  void SetData(TIconData* Data);
  TIconData* data_ = nullptr;
  HICON handle_ = 0;
  Integer requestedWidth_ = 32;
  Integer requestedHeight_ = 32;
};

// A holder of any graphic. Bitmap and Icon replace the graphic by an empty
// one of that class unless it is one already. Files load by their content's
// signature, else by extension; streams by signature.
class TPicture : public TPersistent {
  DECLARE_CLASS(TPicture, TPersistent)
 public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return graphic_; }
  // Stores a copy of Value (nullptr clears).
  void SetGraphic(TGraphic* Value);
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* Icon();
  void SetIcon(TIcon* Value) { SetGraphic(Value); }
  Integer Width() const { return graphic_ ? graphic_->Width() : 0; }
  Integer Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Unknown content and extension raise EInvalidGraphic "Unknown picture
  // file extension (.%s)"; metafiles are not supported.
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // Unknown content raises EInvalidGraphic "Unknown picture format".
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  // File extensions (without the dot, letter case ignored) and the graphic
  // classes that read them. The built-in graphics are registered from the
  // start; registering an extension again replaces its class.
  static void RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass GraphicClass);
  static void UnregisterGraphicClass(TGraphicClass GraphicClass);
  // The graphic class of a file extension, or nullptr.
  static TGraphicClass FileFormatClass(const String& Extension);
  // The graphic class of a class name: a registered file format's class, or
  // a class of the class registry that descends from TGraphic; nullptr when
  // neither.
  static TGraphicClass FindGraphicClass(const String& ClassName);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed(TObject* Sender);
  void AssignTo(TPersistent* Dest) override;
  // "Data": the graphic's class name as a short string, then its data.
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

 private:
  template <class T>
  T* ForceType();
  void SetGraphicObject(TGraphic* Value);  // takes ownership
  TGraphic* graphic_ = nullptr;
};
