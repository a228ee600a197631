// Pictures that markup shows: THTMLPicture (raw picture bytes drawn through
// the OLE picture loader, with the frames of an animated GIF), the cache of
// pictures by address that each grid owns, and the picture container a form
// holds, whose items are found by name.
//
// THTMLPicture keeps the bytes as loaded and loads them into an IPicture:
// - The formats are the loader's (bitmap, icon, JPEG, GIF, PNG). Loading
//   raises Exception with "Could not allocate memory for image", "Could not
//   create image stream", "Empty image stream created", "Could not load
//   image. Invalid format" or "Could not load image"; LoadFromStream (and
//   ReadData, Assign) raise them, LoadFromFile leaves the picture empty.
// - A GIF is loaded as its current frame: the bytes from the first frame's
//   start up to the current frame's are left out, so the current frame
//   becomes the file's first image, which the loader places at its offset
//   on the logical screen. A frame starts at a graphic control extension
//   (21 F9 04) that an image descriptor (2C) directly follows. Every read
//   of the scan is bounded: damaged bytes fail as "Invalid format". A frame
//   outside 1..FrameCount loads frame 1.
// - Width and Height are the loaded picture's HIMETRIC size at 96 pixels
//   per inch (FLogPixX/Y); MaxWidth/MaxHeight a GIF's logical screen.
//   Draw renders upright, stretched into the rectangle or at the natural
//   size for the canvas's own resolution.
// - LoadFromURL: "RES://name" (any case) loads the RT_RCDATA resource,
//   "FILE://path" the file; other addresses are recorded and never
//   fetched (the download thread does nothing, the four download events
//   never fire).
// - Files: only regular files are read (a FIFO or device never blocks), at
//   most 256 MiB; when the exact path does not exist, each component is
//   matched ignoring case (markup hands addresses upper-cased), listing one
//   folder per component; the first match in name order wins.
//
// THTMLPictureCache owns its pictures and finds them by exact ID;
// TPictureContainer finds items by name ignoring case.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/Components.h"
#include "platform/core/Lists.h"
#include "platform/core/OleStream.h"
#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Graphics.h"

class IPicture;

using TDownloadProgressEvent = TEvent<void(TObject* Sender, Cardinal dwSize, Cardinal dwTotSize)>;
using TDownloadCancelEvent = TEvent<void(TObject* Sender, bool& Cancel)>;
using TDownloadCompleteEvent = TEvent<void(TObject* Sender)>;
using TDownloadErrorEvent = TEvent<void(TObject* Sender, const String& err)>;

class THTMLPicture : public TGraphic {
  DECLARE_CLASS(THTMLPicture, TGraphic)
 public:
  THTMLPicture();
  ~THTMLPicture() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FIsEmpty; }
  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void LoadFromFile(const String& FileName) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  void LoadFromURL(const String& URL);
  // Clipboard formats are not exchanged: both do nothing.
  void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette);
  void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette);

  bool IsGIF() const;
  // -1 for bytes that are not a GIF.
  Integer FrameCount();
  Integer MaxWidth();
  Integer MaxHeight();
  Integer FrameXPos() const { return FFrameXPos; }
  Integer FrameYPos() const { return FFrameYPos; }
  bool Busy() const { return FThreadBusy; }
  // The delay of frame n in hundredths of a second, -1 without such a frame.
  Integer GetFrameDelay(Integer N);
  bool FrameTransparent() const { return FFrameTransp; }
  Integer FrameDisposal() const { return FFrameDisposal; }

  bool Stretch() const { return FStretched; }
  void SetStretch(bool Value) { FStretched = Value; }
  Integer Frame() const { return FFrame; }
  void SetFrame(Integer Value);
  void FrameNext();
  void FramePrev();
  // One tick of a 100 ms animation timer; true when the frame changed.
  bool Step();

  const String& ID() const { return FID; }
  void SetID(const String& Value) { FID = Value; }
  bool IsDB() const { return FIsDB; }
  void SetIsDB(bool Value) { FIsDB = Value; }
  bool Asynch() const { return FAsynch; }
  void SetAsynch(bool Value) { FAsynch = Value; }
  const String& URL() const { return FURL; }

  TNotifyEvent OnFrameChange;
  TDownloadProgressEvent OnDownLoadProgress;
  TDownloadCancelEvent OnDownLoadCancel;
  TDownloadCompleteEvent OnDownLoadComplete;
  TDownloadErrorEvent OnDownLoadError;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

 private:
  friend class TDownLoadThread;
  void SetBytes(const Byte* Data, std::size_t Size);
  void LoadPicture();
  void DropPicture();
  TMemoryStream* FDatastream;
  bool FIsEmpty = true;
  bool FStretched = false;
  IPicture* gpPicture = nullptr;
  Integer FLogPixX = 96;
  Integer FLogPixY = 96;
  String FURL;
  String FID;
  bool FIsDB = false;
  bool FAsynch = true;
  bool FThreadBusy = false;
  Integer FFrame = 1;
  Integer FFrameCount = -1;
  Word FFrameXPos = 0, FFrameYPos = 0, FFrameXSize = 0, FFrameYSize = 0;
  bool FFrameTransp = false;
  Word FFrameDisposal = 0;
  Word FAnimMaxX = 0, FAnimMaxY = 0;
  Integer FNextCount = -1;
  Integer FTimerCount = -1;
};

// Started for an address that is not a resource or a file; it does no
// work and frees itself when it ends.
class TDownLoadThread : public TThread {
  DECLARE_CLASS(TDownLoadThread, TThread)
 public:
  explicit TDownLoadThread(THTMLPicture* Picture);
  THTMLPicture* HTMLPicture;

 protected:
  void Execute() override {}
};

class THTMLPictureCache : public TList {
  DECLARE_CLASS(THTMLPictureCache, TList)
 public:
  THTMLPictureCache() = default;
  ~THTMLPictureCache() override;
  THTMLPicture* AddPicture();
  // The first picture whose ID equals ID exactly, or nullptr.
  THTMLPicture* FindPicture(const String& ID) const;
  void ClearPictures();
  // Steps every picture; true when any changed frame.
  bool Animate();
  THTMLPicture* Pictures(Integer Index) const { return static_cast<THTMLPicture*>(Items(Index)); }
};

class TPictureItem : public TCollectionItem {
  DECLARE_CLASS(TPictureItem, TCollectionItem)
 public:
  explicit TPictureItem(TCollection* Collection);
  ~TPictureItem() override;
  void Assign(TPersistent* Source) override;

  THTMLPicture* Picture() const { return FPicture; }
  void SetPicture(THTMLPicture* Value) { FPicture->Assign(Value); }
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }

 private:
  THTMLPicture* FPicture;
  Integer FTag = 0;
  String FName;
};

class TPictureCollection : public TCollection {
  DECLARE_CLASS(TPictureCollection, TCollection)
 public:
  explicit TPictureCollection(TComponent* AOwner);
  TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
  TPictureItem* Insert(Integer Index) { return static_cast<TPictureItem*>(TCollection::Insert(Index)); }
  TPictureItem* Items(Integer Index) const { return static_cast<TPictureItem*>(GetItem(Index)); }
  bool Animate();

 protected:
  TPersistent* GetOwner() override;

 private:
  TComponent* FOwner;
};

class TPictureContainer : public TComponent {
  DECLARE_CLASS(TPictureContainer, TComponent)
 public:
  explicit TPictureContainer(TComponent* AOwner);
  ~TPictureContainer() override;
  // The picture of the first item of that name (letter case ignored).
  virtual THTMLPicture* FindPicture(const String& Name);

  TPictureCollection* Items() const { return FItems; }
  void SetItems(TPictureCollection* Value) { FItems->Assign(Value); }
  // "1.0.0.0"; writes are ignored.
  String Version() const;
  void SetVersion(const String&) {}

 private:
  TPictureCollection* FItems;
};

// Registers the unit's streamed classes (done by the library's start-up).
void RegisterPictureClasses();
