// SHGetFileInfo and the system image lists with our own drawn icons.
#include <algorithm>
#include <mutex>

#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ShellIcons.h"
#include "platform/graphics/pictures/ImageListData.h"

namespace {

// System image list indexes, in the order of the lists.
enum ShellKind { kFile, kFolder, kFolderOpen, kText, kImage, kApp, kSheet, kDoc, kWeb, kKindCount };
// Indexed by ShellKind, so this order must match the enum: image k of each system list is the icon
// of kind k, and SHGetFileInfoW reports the kind itself as iIcon.
constexpr const char16_t* kIconNames[kKindCount] = {u"SHELL_FILE",  u"SHELL_FOLDER", u"SHELL_FOLDEROPEN",
                                                    u"SHELL_TEXT",  u"SHELL_IMAGE",  u"SHELL_APP",
                                                    u"SHELL_SHEET", u"SHELL_DOC",    u"SHELL_WEB"};

struct KnownType {
  const char16_t* ext;
  ShellKind kind;
  const char16_t* name;
};
// Matched against the lower-cased extension without its dot; the first matching entry sets both
// the kind and the type name.
constexpr KnownType kTypes[] = {
    {u"txt", kText, u"Text Document"},
    {u"log", kText, u"Text Document"},
    {u"ini", kText, u"Configuration Settings"},
    {u"bmp", kImage, u"Bitmap Image"},
    {u"jpg", kImage, u"JPEG Image"},
    {u"jpeg", kImage, u"JPEG Image"},
    {u"jpe", kImage, u"JPEG Image"},
    {u"png", kImage, u"PNG Image"},
    {u"gif", kImage, u"GIF Image"},
    {u"ico", kImage, u"Icon"},
    {u"exe", kApp, u"Application"},
    {u"com", kApp, u"MS-DOS Application"},
    {u"bat", kApp, u"Windows Batch File"},
    {u"cmd", kApp, u"Windows Command Script"},
    {u"xls", kSheet, u"Microsoft Excel Worksheet"},
    {u"xlsx", kSheet, u"Microsoft Excel Worksheet"},
    {u"csv", kSheet, u"Microsoft Excel Comma Separated Values File"},
    {u"doc", kDoc, u"Microsoft Word Document"},
    {u"docx", kDoc, u"Microsoft Word Document"},
    {u"rtf", kDoc, u"Rich Text Format"},
    {u"htm", kWeb, u"HTML Document"},
    {u"html", kWeb, u"HTML Document"},
    {u"xml", kWeb, u"XML Document"},
};

HIMAGELIST MakeSystemList(int size) {
  auto list = std::make_shared<pictures::ImageListObj>();
  list->cx = list->cy = size;
  list->flags = ILC_MASK | ILC_COLOR32;
  list->masked = true;
  for (const char16_t* name : kIconNames) {
    HICON icon = static_cast<HICON>(LoadImageW(0, name, IMAGE_ICON, size, size, 0));
    auto img = pictures::LookupIcon(icon);
    // A blank image stands in for an icon that cannot be loaded, so every later kind keeps its
    // index.
    list->images.push_back(img ? list->FromIcon(*img) : list->Blank());
    if (icon) DestroyIcon(icon);
  }
  list->system = true;
  return pictures::RegisterImageList(std::move(list));
}

// Both lists, 32 and 16 pixels, are built together once, on the first call from any thread.
HIMAGELIST SystemList(bool small) {
  static std::once_flag once;
  static HIMAGELIST large = 0, smallList = 0;
  std::call_once(once, [] {
    large = MakeSystemList(32);
    smallList = MakeSystemList(16);
  });
  return small ? smallList : large;
}

// Copies at most capacity - 1 characters and always ends with a zero, so a 100-character name put
// into an 80-character field keeps 79; capacity must be at least 1.
void CopyText(WCHAR* dest, std::size_t capacity, const String& s) {
  const std::size_t n = std::min(s.size(), capacity - 1);
  std::copy_n(s.data(), n, dest);
  dest[n] = 0;
}

}  // namespace

BOOL Shell_GetImageLists(HIMAGELIST* large, HIMAGELIST* small) {
  if (large) *large = SystemList(false);
  if (small) *small = SystemList(true);
  return TRUE;
}

DWORD_PTR SHGetFileInfoW(const WCHAR* path, DWORD fileAttributes, SHFILEINFOW* info, UINT infoSize, UINT flags) {
  if (!path) return 0;
  // A null path, or an info buffer smaller than SHFILEINFOW, returns 0 without touching info.
  if (info && infoSize < sizeof(SHFILEINFOW)) return 0;
  String p(path);
  std::replace(p.begin(), p.end(), u'\\', u'/');
  bool folder = false;
  // With SHGFI_USEFILEATTRIBUTES the path need not exist and only the directory bit decides;
  // otherwise a path that is neither folder nor file returns 0.
  if (flags & SHGFI_USEFILEATTRIBUTES) {
    folder = fileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  } else if (DirectoryExists(p)) {
    folder = true;
  } else if (!FileExists(p)) {
    return 0;
  }
  // The name without trailing separators.
  String name = p;
  while (name.size() > 1 && name.back() == u'/') name.pop_back();
  // For "/home/a/docs/" the loop leaves "/home/a/docs" before the last part is taken; a lone "/"
  // is kept as it is.
  name = ExtractFileName(name);
  ShellKind kind = kFile;
  String typeName = u"File";
  if (folder) {
    kind = (flags & SHGFI_OPENICON) ? kFolderOpen : kFolder;
    typeName = u"File folder";
  } else {
    String ext = LowerCase(ExtractFileExt(name));
    if (!ext.empty() && ext[0] == u'.') ext.erase(0, 1);
    // An unknown extension names the type after itself, so "data.abc" gives "ABC File" with the
    // plain file icon, while "Report.XLSX" matches "xlsx" and gets the sheet icon.
    if (!ext.empty()) typeName = UpperCase(ext) + u" File";
    for (const auto& t : kTypes)
      if (ext == t.ext) {
        kind = t.kind;
        typeName = t.name;
        break;
      }
  }
  const bool small = flags & SHGFI_SMALLICON;
  if (info) {
    info->iIcon = kind;
    info->dwAttributes = 0;
    info->hIcon = 0;
    if (flags & SHGFI_ICON) info->hIcon = ImageList_GetIcon(SystemList(small), kind, ILD_NORMAL);
    if (flags & SHGFI_DISPLAYNAME) CopyText(info->szDisplayName, MAX_PATH, name);
    if (flags & SHGFI_TYPENAME) CopyText(info->szTypeName, 80, typeName);
  }
  // With SHGFI_SYSICONINDEX the result is the list that iIcon indexes, small or large as
  // SHGFI_SMALLICON chose; otherwise 1 means success.
  if (flags & SHGFI_SYSICONINDEX) return SystemList(small);
  return 1;
}
