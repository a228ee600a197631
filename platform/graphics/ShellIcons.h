// The shell's file information and system image lists: icons, type names
// and display names of folders and file kinds, drawn by us (16 and 32
// pixels). Paths use '/' or '\'.
#pragma once

#include "platform/graphics/ImgList.h"

using DWORD_PTR = std::uintptr_t;

struct SHFILEINFOW {
  HICON hIcon = 0;               // SHGFI_ICON: a new icon the caller destroys
  int iIcon = 0;                 // index in the system image list
  DWORD dwAttributes = 0;
  WCHAR szDisplayName[MAX_PATH] = {};
  WCHAR szTypeName[80] = {};
};

constexpr UINT SHGFI_LARGEICON = 0x0000, SHGFI_SMALLICON = 0x0001, SHGFI_OPENICON = 0x0002,
               SHGFI_SHELLICONSIZE = 0x0004, SHGFI_PIDL = 0x0008, SHGFI_USEFILEATTRIBUTES = 0x0010,
               SHGFI_ICON = 0x0100, SHGFI_DISPLAYNAME = 0x0200, SHGFI_TYPENAME = 0x0400,
               SHGFI_ATTRIBUTES = 0x0800, SHGFI_SYSICONINDEX = 0x4000;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001, FILE_ATTRIBUTE_HIDDEN = 0x0002, FILE_ATTRIBUTE_SYSTEM = 0x0004,
                FILE_ATTRIBUTE_DIRECTORY = 0x0010, FILE_ATTRIBUTE_ARCHIVE = 0x0020, FILE_ATTRIBUTE_NORMAL = 0x0080;

// Without SHGFI_USEFILEATTRIBUTES the path must exist (a folder or a file);
// with it, fileAttributes decide (FILE_ATTRIBUTE_DIRECTORY: a folder) and
// only the name's extension is looked at. Returns the system image list
// (small with SHGFI_SMALLICON) for SHGFI_SYSICONINDEX, else nonzero on
// success; 0 on failure. Type names: "File folder", "Text Document",
// "Bitmap Image", ..., "<EXT> File" for other extensions, "File" without
// one.
DWORD_PTR SHGetFileInfoW(const WCHAR* path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize, UINT flags);
inline DWORD_PTR SHGetFileInfo(const WCHAR* path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize,
                               UINT flags) {
  return SHGetFileInfoW(path, fileAttributes, info, infoSize, flags);
}
// The system image lists (32 and 16 pixels); shared, never destroyed.
BOOL Shell_GetImageLists(HIMAGELIST* large, HIMAGELIST* small);
