/* Test converters, built from the converter header alone: one source, a
   library per behaviour (converters/CMakeLists.txt names them).

   TEXT      plain text <-> RTF. Import reads the file's lines and delivers
             "{\rtf1\ansi ...}" in pieces of at most 64 bytes; export writes
             the RTF it receives to the file and each answer of the input
             callback, one a line, to the file + ".pieces". IsFormatCorrect32
             answers 1 for a name ending ".txt". Its CchFetchLpszError
             words its own texts ("text converter: cannot open <file>").
   NOFOREIGN without ForeignToRtf32.
   INITFAILS InitConverter32 answers 0.
   CANCEL    import answers -13, export 5; no CchFetchLpszError.
   OVERSIZE  import passes counts of -1 and 16385 (more than the buffer),
             then delivers "{\rtf1 answers A B" with the two answers in a
             piece of exactly 16384 bytes (padded by an ignorable group), an
             empty piece, and "}"; a refusal of those fails it with -5.
   LONGERROR import answers -2, export -4; CchFetchLpszError fills its whole
             buffer without a zero and claims 300 characters for -2, and
             claims 5 of "ABCDEFGH" for -4.
   CRASH     import writes through a null pointer.
   HANG      import never returns. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "source/windows/richtext/qxrtfconverterapi.h"

#define EXPORTED __attribute__((visibility("default")))
#define UNUSED __attribute__((unused))

static char g_file[1024];

static void TextOf(QXHANDLE h, char* out, size_t size) {
  const char* p = (const char*)GlobalLock(h);
  out[0] = 0;
  if (p) {
    snprintf(out, size, "%s", p);
    GlobalUnlock(h);
  }
}

EXPORTED int32_t InitConverter32(QXHANDLE window, const char* module) {
  (void)window;
  (void)module;
#ifdef INITFAILS
  return 0;
#else
  return 1;
#endif
}

EXPORTED void UninitConverter(void) {}

EXPORTED int16_t IsFormatCorrect32(QXHANDLE file, QXHANDLE cls) {
  char name[1024];
  size_t n;
  (void)cls;
  TextOf(file, name, sizeof name);
  n = strlen(name);
  return (int16_t)(n > 4 && strcmp(name + n - 4, ".txt") == 0);
}

/* Delivers len bytes through the buffer in pieces of at most 64 bytes. */
UNUSED static int32_t Deliver(QXHANDLE buffer, QXPFN_RTF out, const char* s, size_t len) {
  while (len > 0) {
    size_t n = len < 64 ? len : 64;
    char* p = (char*)GlobalLock(buffer);
    int32_t r;
    if (!p) return QX_FCE_NOMEMORY;
    memcpy(p, s, n);
    GlobalUnlock(buffer);
    r = out((int32_t)n, 50);
    if (r != 0) return r;
    s += n;
    len -= n;
  }
  return 0;
}

#ifndef NOFOREIGN
EXPORTED int16_t ForeignToRtf32(QXHANDLE file, void* storage, QXHANDLE buffer, QXHANDLE cls, QXHANDLE subset,
                                QXPFN_RTF out) {
  (void)storage;
  (void)cls;
  (void)subset;
  TextOf(file, g_file, sizeof g_file);
#if defined(CANCEL)
  (void)buffer;
  (void)out;
  return QX_FCE_USERCANCEL;
#elif defined(LONGERROR)
  (void)buffer;
  (void)out;
  return QX_FCE_READERR;
#elif defined(CRASH)
  (void)buffer;
  (void)out;
  *(volatile int*)0 = 1;
  return 0;
#elif defined(HANG)
  (void)buffer;
  (void)out;
  for (;;) pause();
#elif defined(OVERSIZE)
  {
    char* p = (char*)GlobalLock(buffer);
    int32_t a, b, c, d;
    int n;
    if (!p) return QX_FCE_NOMEMORY;
    memset(p, 'X', QX_CONVERTER_BUFFER_SIZE);
    GlobalUnlock(buffer);
    a = out(-1, 10);
    b = out(QX_CONVERTER_BUFFER_SIZE + 1, 20);
    /* A piece of exactly the buffer's size: the answers, padded out with an
       ignorable group. */
    p = (char*)GlobalLock(buffer);
    if (!p) return QX_FCE_NOMEMORY;
    n = snprintf(p, QX_CONVERTER_BUFFER_SIZE, "{\\rtf1 answers %d %d{\\*\\qxpad ", (int)a, (int)b);
    memset(p + n, 'X', (size_t)(QX_CONVERTER_BUFFER_SIZE - n - 1));
    p[QX_CONVERTER_BUFFER_SIZE - 1] = '}';
    GlobalUnlock(buffer);
    c = out(QX_CONVERTER_BUFFER_SIZE, 30);
    d = out(0, 40);
    if (c != 0 || d != 0) return QX_FCE_INVALIDFILE;
    return (int16_t)Deliver(buffer, out, "}", 1);
  }
#else
  {
    FILE* f = fopen(g_file, "rb");
    char line[4096];
    int32_t r;
    if (!f) return QX_FCE_OPENINERR;
    r = Deliver(buffer, out, "{\\rtf1\\ansi ", 12);
    while (r == 0 && fgets(line, sizeof line, f)) {
      size_t n = strcspn(line, "\r\n");
      char piece[8192];
      size_t k = 0, i;
      for (i = 0; i < n; ++i) {
        if (line[i] == '\\' || line[i] == '{' || line[i] == '}') piece[k++] = '\\';
        piece[k++] = line[i];
      }
      memcpy(piece + k, "\\par ", 5);
      k += 5;
      r = Deliver(buffer, out, piece, k);
    }
    fclose(f);
    if (r == 0) r = Deliver(buffer, out, "}", 1);
    return (int16_t)r;
  }
#endif
}
#endif

EXPORTED int16_t RtfToForeign32(QXHANDLE file, void* storage, QXHANDLE buffer, QXHANDLE cls, QXPFN_RTF in) {
  (void)storage;
  (void)cls;
  TextOf(file, g_file, sizeof g_file);
#if defined(CANCEL)
  (void)buffer;
  (void)in;
  return 5;
#elif defined(LONGERROR)
  (void)buffer;
  (void)in;
  return QX_FCE_WRITEERR;
#else
  {
    char pieces[1100];
    FILE* f = fopen(g_file, "wb");
    FILE* log;
    int32_t n;
    if (!f) return QX_FCE_OPENOUTERR;
    snprintf(pieces, sizeof pieces, "%s.pieces", g_file);
    log = fopen(pieces, "w");
    do {
      n = in(0, 0);
      if (log) fprintf(log, "%d\n", (int)n);
      if (n > 0) {
        const char* p = (const char*)GlobalLock(buffer);
        if (!p) break;
        fwrite(p, 1, (size_t)n, f);
        GlobalUnlock(buffer);
      }
    } while (n > 0);
    if (log) fclose(log);
    fclose(f);
    return (int16_t)(n < 0 ? n : 0);
  }
#endif
}

#if !defined(CANCEL)
EXPORTED int32_t CchFetchLpszError(int32_t code, char* text, int32_t size) {
#if defined(LONGERROR)
  if (code == QX_FCE_READERR) {
    memset(text, 'E', (size_t)size);
    return 300;
  }
  memcpy(text, "ABCDEFGH", 8);
  return 5;
#else
  if (code == QX_FCE_OPENINERR) return snprintf(text, (size_t)size, "text converter: cannot open %s", g_file);
  return 0;
#endif
}
#endif

EXPORTED QXHANDLE RegisterApp(uint32_t flags, void* regApp) {
  (void)flags;
  (void)regApp;
  return 0;
}
