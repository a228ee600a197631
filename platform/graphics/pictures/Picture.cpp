// TPicture and the registry of picture file formats.
#include <algorithm>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/FileUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/pictures/PictureUtil.h"


namespace {

// TPicture holds at most one owned TGraphic, subscribes to that graphic's OnChange and raises its
// own OnChange whenever the graphic changes or is replaced. Graphics are created by class through
// a factory, and a mutex-guarded registry maps file extensions to those classes. Loading detects
// the format from the content; file loading falls back to the extension only when the content is
// not recognised. Assigning copies the source graphic into a new object rather than adopting it.
// Streamed data holds a length-prefixed class name followed by the graphic's own data.
void PublishPicture(TClassInfo& ci) {
  TClassBuilder<TPicture> b(ci);
  b.Event(u"OnChange", &TPicture::OnChange);
}

struct FileFormat {
  // Extensions are stored lower case without a dot, so lookups must go through NormalExtension.
  String extension;  // lower case, no dot
  String description;
  TGraphicClass graphicClass;
};

struct FormatRegistry {
  // Guards formats for every read and write.
  std::mutex mu;
  std::vector<FileFormat> formats;
};

FormatRegistry& Formats() {
  // The registry is allocated once on first use and never deleted, so the reference stays usable
  // until the program ends. The four JPEG extensions all map to the same class.
  static FormatRegistry* r = [] {
    auto* reg = new FormatRegistry;
    reg->formats = {
        {u"bmp", u"Bitmaps", TBitmap::StaticClass()},
        {u"ico", u"Icons", TIcon::StaticClass()},
        {u"cur", u"Cursors", TIcon::StaticClass()},
        {u"jpg", u"JPEG Image File", TJPEGImage::StaticClass()},
        {u"jpeg", u"JPEG Image File", TJPEGImage::StaticClass()},
        {u"jpe", u"JPEG Image File", TJPEGImage::StaticClass()},
        {u"jfif", u"JPEG Image File", TJPEGImage::StaticClass()},
        {u"png", u"Portable Network Graphics", TPngImage::StaticClass()},
        {u"gif", u"GIF Image", TGIFImage::StaticClass()},
    };
    return reg;
  }();
  return *r;
}

String NormalExtension(const String& ext) {
  String e = LowerCase(ext);
  // Only one leading dot is removed, so ".PNG" becomes "png".
  if (!e.empty() && e[0] == u'.') e.erase(0, 1);
  return e;
}

TGraphic* NewGraphic(TGraphicClass cls) {
  // Throws for a null class, a class that does not descend from TGraphic, or a class with no
  // factory.
  if (!cls || !cls->InheritsFrom(TGraphic::StaticClass()) || !cls->Factory)
    throw EInvalidGraphic(u"Unknown picture format");
  return static_cast<TGraphic*>(cls->Factory(nullptr));
}

// Loads a new graphic of the class from the stream.
TGraphic* LoadGraphic(TGraphicClass cls, TStream* stream) {
  TGraphic* g = NewGraphic(cls);
  try {
    // The new graphic is freed if loading throws, so nothing leaks to the caller.
    g->LoadFromStream(stream);
  } catch (...) {
    g->Free();
    throw;
  }
  return g;
}

}  // namespace

IMPLEMENT_CLASS_WITH(TPicture, TPersistent, PublishPicture)

void TPicture::RegisterFileFormat(const String& Extension, const String& Description, TGraphicClass GraphicClass) {
  // A null class is ignored rather than registered.
  if (!GraphicClass) return;
  auto& r = Formats();
  std::lock_guard<std::mutex> g(r.mu);
  String ext = NormalExtension(Extension);
  // An extension that is already registered is updated in place, so each extension keeps a single
  // entry and its position in the list.
  for (auto& f : r.formats)
    if (f.extension == ext) {
      f.description = Description;
      f.graphicClass = GraphicClass;
      return;
    }
  r.formats.push_back({ext, Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass) {
  auto& r = Formats();
  std::lock_guard<std::mutex> g(r.mu);
  // Every extension mapped to the class is removed.
  std::erase_if(r.formats, [&](const FileFormat& f) { return f.graphicClass == GraphicClass; });
}

TGraphicClass TPicture::FileFormatClass(const String& Extension) {
  auto& r = Formats();
  std::lock_guard<std::mutex> g(r.mu);
  String ext = NormalExtension(Extension);
  for (const auto& f : r.formats)
    if (f.extension == ext) return f.graphicClass;
  return nullptr;
}

TGraphicClass TPicture::FindGraphicClass(const String& ClassName) {
  {
    auto& r = Formats();
    std::lock_guard<std::mutex> g(r.mu);
    for (const auto& f : r.formats)
      if (SameText(f.graphicClass->Name, ClassName)) return f.graphicClass;
  }
  TClass c = GetClass(ClassName);
  // A class found by the general lookup is accepted only if it descends from TGraphic.
  return c && c->InheritsFrom(TGraphic::StaticClass()) ? c : nullptr;
}

TPicture::TPicture() = default;

TPicture::~TPicture() {
  if (graphic_) {
    // The handler is cleared before the graphic is freed, so the graphic no longer refers to this
    // picture.
    graphic_->OnChange = nullptr;
    graphic_->Free();
  }
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphicObject(TGraphic* Value) {
  if (graphic_) {
    graphic_->OnChange = nullptr;
    graphic_->Free();
  }
  graphic_ = Value;
  // The picture takes ownership of Value. OnChange fires on every call, including when the picture
  // is cleared.
  if (graphic_) graphic_->OnChange = TNotifyEvent(this, &TPicture::Changed);
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    SetGraphicObject(nullptr);
    return;
  }
  if (Value == graphic_) return;
  // The copy is a new object of the source's own class, so the caller keeps Value. The copy is
  // built before the current graphic is freed, so a failed copy changes nothing.
  TGraphic* g = NewGraphic(Value->ClassType());
  try {
    g->Assign(Value);
  } catch (...) {
    g->Free();
    throw;
  }
  SetGraphicObject(g);
}

template <class T>
T* TPicture::ForceType() {
  // A graphic of another type is discarded, contents included, and replaced by an empty T. A
  // graphic that already is a T is kept.
  if (!graphic_ || !graphic_->Is<T>()) SetGraphicObject(Create<T>());
  return static_cast<T*>(graphic_);
}

TBitmap* TPicture::Bitmap() { return ForceType<TBitmap>(); }

TIcon* TPicture::Icon() { return ForceType<TIcon>(); }

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphicObject(nullptr);
    return;
  }
  if (auto* p = DynCast<TPicture>(Source)) {
    // A source picture with no graphic clears this one, because SetGraphic receives null.
    if (p != this) SetGraphic(p->graphic_);
    return;
  }
  if (auto* g = DynCast<TGraphic>(Source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) {
  // Hands the graphic to a graphic destination only when this picture has a graphic; otherwise the
  // base class handles the request.
  if (graphic_ && DynCast<TGraphic>(Dest)) {
    Dest->Assign(graphic_);
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromFile(const String& FileName) {
  TMemoryStream ms;
  ms.LoadFromFile(FileName);
  TGraphicClass cls = pictures::GraphicClassOfData(ms.Memory(), static_cast<std::size_t>(ms.Size()));
  // The extension is only a fallback for content that is not recognised. Metafile content throws
  // during detection instead.
  if (!cls) {
    String ext = NormalExtension(ExtractFileExt(FileName));
    cls = FileFormatClass(ext);
    if (!cls) throw EInvalidGraphic(u"Unknown picture file extension (." + ext + u")");
  }
  // Rewinds so the graphic reads from the first byte.
  ms.SetPosition(0);
  SetGraphicObject(LoadGraphic(cls, &ms));
}

void TPicture::SaveToFile(const String& FileName) {
  // With no graphic, no file is written.
  if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
  std::vector<std::uint8_t> bytes = pictures::ReadRest(Stream);
  // There is no extension fallback for streams, so unrecognised bytes always throw.
  TGraphicClass cls = pictures::GraphicClassOfData(bytes.data(), bytes.size());
  if (!cls) throw EInvalidGraphic(u"Unknown picture format");
  // The graphic loads from an in-memory copy of exactly the bytes that were detected.
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  SetGraphicObject(LoadGraphic(cls, &bs));
}

void TPicture::SaveToStream(TStream* Stream) {
  if (graphic_) graphic_->SaveToStream(Stream);
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
      graphic_ && !graphic_->Empty());
}

void TPicture::ReadData(TStream* Stream) {
  Byte len = 0;
  // The layout is one length byte, that many UTF-8 bytes of class name, then the graphic's own
  // data. A zero length means no graphic.
  if (Stream->Read(&len, 1) != 1) throw EInvalidGraphic(u"Unknown picture format");
  std::string name(len, '\0');
  if (len) Stream->ReadBuffer(name.data(), len);
  if (name.empty()) {
    SetGraphicObject(nullptr);
    return;
  }
  TGraphicClass cls = FindGraphicClass(Utf8ToString(name));
  if (!cls) throw EInvalidGraphic(u"Unknown picture format");
  // The new graphic replaces the current one only after its data has been read in full.
  TGraphic* g = NewGraphic(cls);
  try {
    g->ReadData(Stream);
  } catch (...) {
    g->Free();
    throw;
  }
  SetGraphicObject(g);
}

void TPicture::WriteData(TStream* Stream) {
  std::string name = graphic_ ? StringToUtf8(graphic_->ClassName()) : std::string();
  // The name is cut to 255 bytes so its length fits the single length byte. With no graphic, only
  // a zero byte is written.
  if (name.size() > 255) name.resize(255);
  Byte len = static_cast<Byte>(name.size());
  Stream->WriteBuffer(&len, 1);
  if (len) Stream->WriteBuffer(name.data(), len);
  if (graphic_) graphic_->WriteData(Stream);
}
