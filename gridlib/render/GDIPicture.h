// TGDIPPicture: raw picture bytes drawn through GDI+ (the rich hint's
// picture). The size comes from a GDI+ image over the bytes as soon as
// they are stored, so a picture read from a layout knows it at once.
// Draw: a bitmap as a framework bitmap with automatic transparency (its
// bottom-left pixel) at the rectangle's top-left; other formats stretched
// into the rectangle. LoadFromURL reads "RES://" resources and "FILE://"
// files only (prefixes in any case; files as THTMLPicture reads them).
// Failing loads from files leave the picture empty without an error.
#pragma once

#include "gridlib/render/VynGDIP.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Graphics.h"

class TGDIPPicture : public TGraphic {
  DECLARE_CLASS(TGDIPPicture, TGraphic)
 public:
  TGDIPPicture();
  ~TGDIPPicture() override;
  // nullptr: cleared (OnChange, OnClear). A TGDIPPicture: its bytes. A
  // framework bitmap, or a framework picture's graphic: saved in its own
  // format. The size is then determined.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FIsEmpty; }
  Integer Width() const override { return FWidth; }
  Integer Height() const override { return FHeight; }
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void LoadFromFile(const String& FileName) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  void LoadFromURL(const String& URL);
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette);
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette);
  // Unscaled at (X, Y).
  void DrawImage(TGPGraphics* Graphics, Integer X, Integer Y);

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
  TNotifyEvent OnClear;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 private:
  // A GDI+ image over a copy of the bytes in global memory (nullptr
  // without bytes); the stream goes with the image's owner.
  struct TImage;
  bool OpenImage(TImage& Image);
  void DetermineSize();
  void SetBytes(const Byte* Data, std::size_t Size);
  TMemoryStream* FDatastream;
  bool FIsEmpty = true;
  Integer FWidth = 0;
  Integer FHeight = 0;
  bool FDoubleBuffered = false;
  TColor FBackgroundColor = clNone;
};

void RegisterGDIPictureClasses();
