// The text-converter interface as this program calls it, in C: what a
// converter library (a shared object loaded by path, listed in the
// HKEY_LOCAL_MACHINE hive under "Software\Microsoft\Shared Tools\Text
// Converters\Import\<class>" or "...\Export\<class>"; docs/richtext.md) is
// built from, with nothing of the program's own types.
//
// Handles. QXHANDLE is a global-memory block or a window handle. Every text
// handed to a converter (file name, class name, subset) is a movable block
// holding the text in the system's 8-bit code page with its terminating zero
// (an empty text is a one-byte block). The transfer buffer is a zero-filled
// movable block of QX_CONVERTER_BUFFER_SIZE (16384) bytes. A converter locks
// a block with GlobalLock, unlocks it with GlobalUnlock, and may grow or free
// blocks it made itself; the program exports these six calls to every
// library it loads, so a converter links against nothing.
//
// Entry points (exported under these names; only InitConverter32,
// IsFormatCorrect32 and ForeignToRtf32 are required):
//   InitConverter32(window, module name)     non-zero when ready
//   UninitConverter()                         before the library is unloaded
//   IsFormatCorrect32(file, class)            1 when the file is its format
//   ForeignToRtf32(file, NULL, buffer, class, subset, output callback)
//   RtfToForeign32(file, NULL, buffer, class, input callback)
//   CchFetchLpszError(code, text, 256)        characters written, 0 for none
//   RegisterApp, GetReadNames, GetWriteNames, FRegisterConverter: looked up
//   and never called.
// The conversions answer a 16-bit code: 0 for success, a negative QX_FCE_*
// code (or another negative value) for failure.
//
// Callbacks (two 32-bit integers in, one out):
//   import: the converter writes up to 16384 bytes of RTF into the buffer
//     and calls out(count, percent); 0 means go on. A count below 0 or above
//     the buffer's size is refused with QX_FCE_NOMEMORY and nothing is taken.
//   export: in(options, percent) fills the buffer with the next piece of the
//     program's RTF (at most 16384 bytes) and answers its length; 0 at the
//     end of the data, a negative code on failure.
//
// Error text: CchFetchLpszError writes into a 256-byte buffer; the program
// reads at most the count it answers (and at most 256 bytes), up to the
// first zero within them, so the text needs no terminating zero.
//
// Each conversion runs in a child process of the program, bounded in time
// and in output: a converter that crashes or hangs fails only that
// conversion.
#ifndef QXRTFCONVERTERAPI_H
#define QXRTFCONVERTERAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t QXHANDLE;

// Global memory, exported by the program. The program's own code, which
// has these calls under its C++ declarations, defines QX_CONVERTER_HOST
// before including this header and takes only the types below.
#define QX_GMEM_FIXED 0x0000u
#define QX_GMEM_MOVEABLE 0x0002u
#define QX_GMEM_ZEROINIT 0x0040u
#ifndef QX_CONVERTER_HOST
QXHANDLE GlobalAlloc(uint32_t Flags, size_t Bytes);
QXHANDLE GlobalReAlloc(QXHANDLE Mem, size_t Bytes, uint32_t Flags);
void* GlobalLock(QXHANDLE Mem);
int32_t GlobalUnlock(QXHANDLE Mem);  // non-zero while the block stays locked
size_t GlobalSize(QXHANDLE Mem);
QXHANDLE GlobalFree(QXHANDLE Mem);  // 0 on success
#endif

#define QX_CONVERTER_BUFFER_SIZE 16384
#define QX_CONVERTER_ERROR_TEXT_SIZE 256

// Conversion codes.
#define QX_FCE_NOERR 0
#define QX_FCE_OPENINERR (-1)
#define QX_FCE_READERR (-2)
#define QX_FCE_WRITEERR (-4)
#define QX_FCE_INVALIDFILE (-5)
#define QX_FCE_NOMEMORY (-8)
#define QX_FCE_USERCANCEL (-13)
#define QX_FCE_WRONGFILETYPE (-14)
#define QX_FCE_OPENOUTERR (-12)

typedef int32_t (*QXPFN_RTF)(int32_t CountOrOptions, int32_t Percent);

typedef int32_t (*QXINITCONVERTER32)(QXHANDLE Window, const char* ModuleName);
typedef void (*QXUNINITCONVERTER)(void);
typedef int16_t (*QXISFORMATCORRECT32)(QXHANDLE FileName, QXHANDLE ClassName);
typedef int16_t (*QXFOREIGNTORTF32)(QXHANDLE FileName, void* Storage, QXHANDLE Buffer, QXHANDLE ClassName,
                                    QXHANDLE Subset, QXPFN_RTF Output);
typedef int16_t (*QXRTFTOFOREIGN32)(QXHANDLE FileName, void* Storage, QXHANDLE Buffer, QXHANDLE ClassName,
                                    QXPFN_RTF Input);
typedef int32_t (*QXCCHFETCHLPSZERROR)(int32_t Code, char* Text, int32_t TextSize);
typedef QXHANDLE (*QXREGISTERAPP)(uint32_t Flags, void* RegApp);
typedef void (*QXGETREADNAMES)(QXHANDLE Classes, QXHANDLE Descriptions, QXHANDLE Extensions);
typedef void (*QXGETWRITENAMES)(QXHANDLE Classes, QXHANDLE Descriptions, QXHANDLE Extensions);
typedef int32_t (*QXREGISTERCONVERTER)(QXHANDLE RootKey);

#ifdef __cplusplus
}
#endif

#endif
