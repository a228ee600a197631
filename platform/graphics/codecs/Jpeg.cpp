// JPEG through libjpeg (release 6b interface, library version 62).
//
// The library reports errors through a callback that must not return. Ours
// jumps back (longjmp) to the small "phase" functions below, each of which
// calls setjmp itself and holds no C++ object; the C++ state lives in the
// callers, which then destroy the library object and raise. The library's
// own memory is released by jpeg_destroy_*, so nothing leaks on any path.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include "platform/graphics/codecs/CodecsInternal.h"

// jpeglib.h first: jerror.h's message list depends on its configuration.
#include <jpeglib.h>
#include <jerror.h>

static_assert(JPEG_LIB_VERSION == 62, "JPEG code needs the version 62 library interface");

namespace codecs {
namespace {

struct ErrorMgr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int code;
};

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  e->code = cinfo->err->msg_code;
  std::longjmp(e->jump, 1);
}

// Warnings that mean the picture data is damaged or cut short are errors
// here; the rest (stray bytes between markers, unknown revisions, odd
// transform codes) do not keep a picture from showing.
void OnEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_JPEG_EOF:
      OnErrorExit(cinfo);
    default:
      break;
  }
}

void OnOutputMessage(j_common_ptr) {}

void InstallErrors(ErrorMgr& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.emit_message = OnEmitMessage;
  err.pub.output_message = OnOutputMessage;
  err.code = 0;
}

[[noreturn]] void RaiseJpeg(int code) {
  throw EJPEG(("JPEG error #" + detail::IntText(code)).c_str());
}

// ---- Decoding -------------------------------------------------------------

void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr cinfo) {
  // The whole picture was handed over at the start: needing more means the
  // data is cut short.
  ERREXIT(cinfo, JERR_INPUT_EOF);
  return FALSE;
}
void SkipInput(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(n) > src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
  src->next_input_byte += n;
  src->bytes_in_buffer -= static_cast<std::size_t>(n);
}
void TermSource(j_decompress_ptr) {}

struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorMgr err;
  jpeg_source_mgr src;
  bool created = false;

  Decoder() {
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&src, 0, sizeof src);
    InstallErrors(err);
    cinfo.err = &err.pub;
  }
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
};

bool PhaseCreate(Decoder& d, int version) {
  if (setjmp(d.err.jump)) return false;
  d.created = true;   // destroying a half-made object is safe (no memory manager yet)
  jpeg_CreateDecompress(&d.cinfo, version, sizeof(d.cinfo));
  return true;
}

bool PhaseHeader(Decoder& d, const std::uint8_t* data, std::size_t size) {
  if (setjmp(d.err.jump)) return false;
  d.src.init_source = InitSource;
  d.src.fill_input_buffer = FillInput;
  d.src.skip_input_data = SkipInput;
  d.src.resync_to_restart = jpeg_resync_to_restart;
  d.src.term_source = TermSource;
  d.src.next_input_byte = data;
  d.src.bytes_in_buffer = size;
  d.cinfo.src = &d.src;
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

bool PhaseStart(Decoder& d) {
  if (setjmp(d.err.jump)) return false;
  jpeg_start_decompress(&d.cinfo);
  return true;
}

enum class OutKind { Bgra, Gray, Cmyk };

std::uint8_t Mul255(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

bool PhaseScanlines(Decoder& d, Image& img, OutKind kind, bool toGray, std::uint8_t* temp) {
  if (setjmp(d.err.jump)) return false;
  jpeg_decompress_struct& c = d.cinfo;
  const int w = static_cast<int>(c.output_width);
  const bool inverted = c.saw_Adobe_marker;
  while (c.output_scanline < c.output_height) {
    const int y = static_cast<int>(c.output_scanline);
    JSAMPROW row = kind == OutKind::Bgra ? img.Row(y) : temp;
    if (jpeg_read_scanlines(&c, &row, 1) != 1) ERREXIT(&c, JERR_INPUT_EOF);
    if (kind == OutKind::Bgra) continue;
    std::uint8_t* dst = img.Row(y);
    std::uint8_t* ix = img.Indices.empty() ? nullptr : img.Indices.data() + static_cast<std::size_t>(y) * w;
    if (kind == OutKind::Gray) {
      for (int x = 0; x < w; ++x, dst += 4) {
        dst[0] = dst[1] = dst[2] = temp[x];
        if (ix) ix[x] = temp[x];
      }
      continue;
    }
    const std::uint8_t* s = temp;
    for (int x = 0; x < w; ++x, dst += 4, s += 4) {
      // Adobe's files store the inks inverted (0 = full ink).
      unsigned cc = s[0], mm = s[1], yy = s[2], kk = s[3];
      if (!inverted) {
        cc = 255 - cc;
        mm = 255 - mm;
        yy = 255 - yy;
        kk = 255 - kk;
      }
      const std::uint8_t r = Mul255(cc, kk), g = Mul255(mm, kk), b = Mul255(yy, kk);
      if (toGray) {
        const auto v = static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
        dst[0] = dst[1] = dst[2] = v;
        if (ix) ix[x] = v;
      } else {
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
      }
    }
  }
  return true;
}

bool PhaseFinish(Decoder& d) {
  if (setjmp(d.err.jump)) return false;
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

void Open(Decoder& d, const void* data, std::size_t size, JpegInfo* info) {
  CheckJpegLibrary();
  if (!data || size == 0) RaiseJpeg(JERR_INPUT_EMPTY);
  if (!PhaseCreate(d, JPEG_LIB_VERSION)) RaiseJpeg(d.err.code);
  // A bound on the library's own working memory (whole-image coefficient
  // buffers of progressive pictures); beyond it the library reports an error.
  d.cinfo.mem->max_memory_to_use = 1024L * 1024L * 1024L;
  if (!PhaseHeader(d, static_cast<const std::uint8_t*>(data), size)) RaiseJpeg(d.err.code);
  if (info) {
    const jpeg_decompress_struct& c = d.cinfo;
    info->Width = static_cast<int>(c.image_width);
    info->Height = static_cast<int>(c.image_height);
    info->Components = c.num_components;
    info->Progressive = c.progressive_mode;
    info->Grayscale = c.jpeg_color_space == JCS_GRAYSCALE;
    info->Cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  }
}

// ---- Encoding -------------------------------------------------------------

constexpr std::size_t kChunk = 64 * 1024;

struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorMgr err;
  jpeg_destination_mgr dest;
  std::uint8_t chunk[kChunk];
  Bytes* out = nullptr;
  bool created = false;

  Encoder() {
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&dest, 0, sizeof dest);
    InstallErrors(err);
    cinfo.err = &err.pub;
  }
  ~Encoder() {
    if (created) jpeg_destroy_compress(&cinfo);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

Encoder* EncoderOf(j_compress_ptr cinfo) {
  return reinterpret_cast<Encoder*>(reinterpret_cast<char*>(cinfo) - offsetof(Encoder, cinfo));
}

// Appends n bytes of the chunk to the output; false when memory runs out
// (the exception is swallowed here so that it never crosses library frames).
bool Flush(Encoder* e, std::size_t n) {
  try {
    e->out->insert(e->out->end(), e->chunk, e->chunk + n);
    return true;
  } catch (...) {
    return false;
  }
}

void InitDest(j_compress_ptr cinfo) {
  Encoder* e = EncoderOf(cinfo);
  cinfo->dest->next_output_byte = e->chunk;
  cinfo->dest->free_in_buffer = kChunk;
}
boolean EmptyOutput(j_compress_ptr cinfo) {
  Encoder* e = EncoderOf(cinfo);
  if (!Flush(e, kChunk)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  cinfo->dest->next_output_byte = e->chunk;
  cinfo->dest->free_in_buffer = kChunk;
  return TRUE;
}
void TermDest(j_compress_ptr cinfo) {
  Encoder* e = EncoderOf(cinfo);
  if (!Flush(e, kChunk - cinfo->dest->free_in_buffer)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

bool PhaseEncode(Encoder& e, const Image& img, const JpegSaveOptions& opt) {
  if (setjmp(e.err.jump)) return false;
  e.created = true;   // see PhaseCreate
  jpeg_CreateCompress(&e.cinfo, JPEG_LIB_VERSION, sizeof(e.cinfo));
  e.dest.init_destination = InitDest;
  e.dest.empty_output_buffer = EmptyOutput;
  e.dest.term_destination = TermDest;
  e.cinfo.dest = &e.dest;
  e.cinfo.image_width = static_cast<JDIMENSION>(img.Width);
  e.cinfo.image_height = static_cast<JDIMENSION>(img.Height);
  e.cinfo.input_components = 4;
  e.cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&e.cinfo);
  if (opt.Grayscale) jpeg_set_colorspace(&e.cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&e.cinfo, std::clamp(opt.Quality, 1, 100), TRUE);
  if (opt.Progressive) jpeg_simple_progression(&e.cinfo);
  jpeg_start_compress(&e.cinfo, TRUE);
  while (e.cinfo.next_scanline < e.cinfo.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(img.Row(static_cast<int>(e.cinfo.next_scanline)));
    jpeg_write_scanlines(&e.cinfo, &row, 1);
  }
  jpeg_finish_compress(&e.cinfo);
  return true;
}

}  // namespace

namespace detail {
std::string ProbeJpegLibrary(int version) {
  Decoder d;
  if (!PhaseCreate(d, version)) return "JPEG error #" + IntText(d.err.code);
  return std::string();
}
}  // namespace detail

int JpegLibraryVersion() { return JPEG_LIB_VERSION; }

void CheckJpegLibrary() {
  static const std::string problem = detail::ProbeJpegLibrary(JPEG_LIB_VERSION);
  if (!problem.empty()) throw EJPEG(problem.c_str());
}

JpegInfo ReadJpegInfo(const void* data, std::size_t size) {
  Decoder d;
  JpegInfo info;
  Open(d, data, size, &info);
  return info;
}

Image DecodeJpeg(const void* data, std::size_t size, const JpegLoadOptions& options,
                 JpegInfo* info) {
  Decoder d;
  JpegInfo local;
  Open(d, data, size, &local);
  CheckImageSize(local.Width, local.Height);
  jpeg_decompress_struct& c = d.cinfo;
  c.scale_num = 1;
  c.scale_denom = static_cast<unsigned>(options.Scale);
  c.dct_method = options.FastDct ? JDCT_IFAST : JDCT_ISLOW;
  c.do_fancy_upsampling = options.FastDct ? FALSE : TRUE;
  c.do_block_smoothing = options.Smoothing ? TRUE : FALSE;
  OutKind kind;
  if (local.Cmyk) {
    c.out_color_space = JCS_CMYK;
    kind = OutKind::Cmyk;
  } else if (options.Grayscale || local.Grayscale) {
    c.out_color_space = JCS_GRAYSCALE;
    kind = OutKind::Gray;
  } else {
    c.out_color_space = JCS_EXT_BGRA;
    kind = OutKind::Bgra;
  }
  const bool toGray = options.Grayscale || local.Grayscale;
  if (!PhaseStart(d)) RaiseJpeg(d.err.code);
  Image img;
  // The BGRA conversion writes every byte, alpha included; the other paths
  // leave alpha to the fill.
  if (kind == OutKind::Bgra)
    img.Allocate(static_cast<int>(c.output_width), static_cast<int>(c.output_height), 0, 0, 0, 0);
  else
    img.Allocate(static_cast<int>(c.output_width), static_cast<int>(c.output_height));
  img.Depth = BitDepth::Bpp24;
  if (toGray) {
    // A greyscale picture comes out as an 8-bit image with a grey ramp.
    img.Depth = BitDepth::Bpp8;
    img.Palette.resize(256);
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<std::uint8_t>(i);
      img.Palette[i] = RgbQuad{v, v, v, 0};
    }
    img.Indices.resize(static_cast<std::size_t>(img.Width) * img.Height);
  }
  Bytes temp(kind == OutKind::Bgra ? 0 : static_cast<std::size_t>(c.output_width) * c.output_components);
  if (!PhaseScanlines(d, img, kind, toGray, temp.data())) RaiseJpeg(d.err.code);
  if (!PhaseFinish(d)) RaiseJpeg(d.err.code);
  if (info) *info = local;
  return img;
}

Bytes EncodeJpeg(const Image& image, const JpegSaveOptions& options) {
  CheckJpegLibrary();
  if (image.Empty()) detail::Fail("Cannot save an empty image");
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
    detail::Fail("Image pixel data does not match its size");
  if (image.Width > 65500 || image.Height > 65500) detail::Fail("Image is too large for JPEG");
  Bytes out;
  auto e = std::make_unique<Encoder>();
  e->out = &out;
  if (!PhaseEncode(*e, image, options)) RaiseJpeg(e->err.code);
  return out;
}

}  // namespace codecs
