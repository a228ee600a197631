// One table of every platform text per language; the selected one is read.
// A table that misses a text does not compile.
#include "platform/core/PlatformTexts.h"

#include <cstddef>
#include <iterator>

namespace {

// Count is the last enumerator, so its value is the number of texts before it and each table's
// expected length.
constexpr std::size_t kCount = static_cast<std::size_t>(TPlatformText::Count);

// Indexed by a TPlatformText value, so entries must stay in the enum's order. Inserting one here
// without inserting its enumerator at the same place shifts every later text onto the wrong key.
// The "%s" and "%d" entries are format patterns whose placeholders must survive translation.
constexpr const Char* kEnglish[] = {u"Warning",
                                    u"Error",
                                    u"Information",
                                    u"Confirm",
                                    u"&Yes",
                                    u"&No",
                                    u"OK",
                                    u"Cancel",
                                    u"&Abort",
                                    u"&Retry",
                                    u"&Ignore",
                                    u"&All",
                                    u"N&o to All",
                                    u"Yes to &All",
                                    u"&Help",
                                    u"&Close",
                                    u"Open",
                                    u"Save As",
                                    u"The workbook was saved as \"%s\", but no program of the desktop opened it.",
                                    u"The document was saved as \"%s\", but no program of the desktop opened it.",
                                    u"Today:",
                                    u"The connection to the database server was lost. Check that the server is "
                                    u"running and reachable, then try again: the next action connects again.",
                                    u"The database server cannot be reached. Check that it is running, that the "
                                    u"network works and that the server named in dbconfig.txt is right, then try "
                                    u"again.",
                                    u"The database server cannot open the database. Check the database's path in "
                                    u"dbconfig.txt and that the file exists and the server may open it.",
                                    u"The database server refused the login. Check the user name and password in "
                                    u"dbconfig.txt.",
                                    u"",
                                    u"Insert Object",
                                    u"Object type:",
                                    u"No object types can be inserted on this system.",
                                    u"General",
                                    u"View",
                                    u"Link",
                                    u"Type:",
                                    u"Size:",
                                    u"Location:",
                                    u"Unknown",
                                    u"%s bytes",
                                    u"Display as editable information",
                                    u"Display as icon",
                                    u"Scale (%):",
                                    u"Link source:",
                                    u"Update:",
                                    u"&Automatic",
                                    u"&Manual",
                                    u"Last update:",
                                    u"&Open Source",
                                    u"&Update Now",
                                    u"&Break Link",
                                    u"Object",
                                    u"Find",
                                    u"Replace",
                                    u"Fi&nd what:",
                                    u"Re&place with:",
                                    u"&Find Next",
                                    u"&Replace",
                                    u"Replace &All",
                                    u"Match &whole word only",
                                    u"Match &case",
                                    u"Direction",
                                    u"&Up",
                                    u"&Down",
                                    u"Font",
                                    u"&Font:",
                                    u"Font st&yle:",
                                    u"&Size:",
                                    u"Regular",
                                    u"Italic",
                                    u"Bold",
                                    u"Bold Italic",
                                    u"Effects",
                                    u"Stri&keout",
                                    u"&Underline",
                                    u"&Color:",
                                    u"Sample",
                                    u"AaBbYyZz%s",
                                    u"There is no font with that name.\nChoose a font from the list of fonts.",
                                    u"Size must be between %d and %d points.",
                                    u"Black",
                                    u"Maroon",
                                    u"Green",
                                    u"Olive",
                                    u"Navy",
                                    u"Purple",
                                    u"Teal",
                                    u"Gray",
                                    u"Silver",
                                    u"Red",
                                    u"Lime",
                                    u"Yellow",
                                    u"Blue",
                                    u"Fuchsia",
                                    u"Aqua",
                                    u"White"};

// Keeps the same order and the same placeholders as kEnglish. Accelerator letters follow each word
// in parentheses and keep the letters of the English entries, so keyboard shortcuts match across
// languages.
constexpr const Char* kTraditionalChinese[] = {u"警告",
                                               u"錯誤",
                                               u"資訊",
                                               u"確認",
                                               u"是(&Y)",
                                               u"否(&N)",
                                               u"確定",
                                               u"取消",
                                               u"中止(&A)",
                                               u"重試(&R)",
                                               u"略過(&I)",
                                               u"全部(&A)",
                                               u"全部皆否(&O)",
                                               u"全部皆是(&A)",
                                               u"說明(&H)",
                                               u"關閉(&C)",
                                               u"開啟舊檔",
                                               u"另存新檔",
                                               u"活頁簿已儲存為「%s」，但桌面上沒有程式開啟它。",
                                               u"文件已儲存為「%s」，但桌面上沒有程式開啟它。",
                                               u"今天:",
                                               u"與資料庫伺服器的連線中斷了。請確認伺服器已啟動、網路連線正常，"
                                               u"然後再試一次：下一個動作會重新連線。",
                                               u"無法連上資料庫伺服器。請確認伺服器已啟動、網路連線正常，"
                                               u"以及 dbconfig.txt 中的伺服器位址正確，然後再試一次。",
                                               u"資料庫伺服器無法開啟資料庫。請確認 dbconfig.txt 中的資料庫路徑"
                                               u"正確，檔案存在，且伺服器有權限開啟它。",
                                               u"資料庫伺服器拒絕登入。請確認 dbconfig.txt 中的使用者名稱與密碼。",
                                               u"資料庫無法執行這項操作，伺服器的說明如下：",
                                               u"插入物件",
                                               u"物件類型：",
                                               u"此系統上沒有可插入的物件類型。",
                                               u"一般",
                                               u"檢視",
                                               u"連結",
                                               u"類型：",
                                               u"大小：",
                                               u"位置：",
                                               u"未知",
                                               u"%s 位元組",
                                               u"顯示為可編輯的資訊",
                                               u"顯示為圖示",
                                               u"比例 (%)：",
                                               u"連結來源：",
                                               u"更新：",
                                               u"自動(&A)",
                                               u"手動(&M)",
                                               u"上次更新：",
                                               u"開啟來源(&O)",
                                               u"立即更新(&U)",
                                               u"中斷連結(&B)",
                                               u"物件",
                                               u"尋找",
                                               u"取代",
                                               u"尋找目標(&N)：",
                                               u"取代為(&P)：",
                                               u"找下一個(&F)",
                                               u"取代(&R)",
                                               u"全部取代(&A)",
                                               u"全字拼寫須符合(&W)",
                                               u"大小寫須相符(&C)",
                                               u"方向",
                                               u"向上(&U)",
                                               u"向下(&D)",
                                               u"字型",
                                               u"字型(&F)：",
                                               u"字型樣式(&Y)：",
                                               u"大小(&S)：",
                                               u"標準",
                                               u"斜體",
                                               u"粗體",
                                               u"粗斜體",
                                               u"效果",
                                               u"刪除線(&K)",
                                               u"底線(&U)",
                                               u"色彩(&C)：",
                                               u"範例",
                                               u"AaBbYyZz%s",
                                               u"沒有這個名稱的字型。\n請從字型清單中選擇字型。",
                                               u"大小必須介於 %d 與 %d 點之間。",
                                               u"黑色",
                                               u"褐紫紅色",
                                               u"綠色",
                                               u"橄欖色",
                                               u"海軍藍",
                                               u"紫色",
                                               u"藍綠色",
                                               u"灰色",
                                               u"銀色",
                                               u"紅色",
                                               u"萊姆綠",
                                               u"黃色",
                                               u"藍色",
                                               u"紫紅色",
                                               u"水藍色",
                                               u"白色"};

// Both tables are checked at compile time, so adding an enumerator without a text in every
// language stops the build rather than reading past a table.
static_assert(std::size(kEnglish) == kCount && std::size(kTraditionalChinese) == kCount,
              "every language has every text");

// Pairs a language's texts with the locale name its toolkit dialogs use. One entry exists per
// TPlatformLanguage.
struct TLanguageTable {
  const Char* const* Texts;
  const char* ToolkitLocale;
};

// Indexed by TPlatformLanguage's underlying value: English is 0 and TraditionalChinese is 1, so
// this order must follow the enum.
constexpr TLanguageTable kLanguages[] = {{kEnglish, ""}, {kTraditionalChinese, "zh_TW.UTF-8"}};

// A plain global with no lock, set once at start before any window per the header, and English
// until then.
TPlatformLanguage selected = TPlatformLanguage::English;

// Indexes without a range check, so it relies on selected holding one of the enum's enumerators.
const TLanguageTable& Selected() { return kLanguages[static_cast<std::size_t>(selected)]; }

}  // namespace

// Only changes which table later calls read. Pointers already returned stay valid because both
// tables are static arrays.
void SelectPlatformLanguage(TPlatformLanguage Language) { selected = Language; }

TPlatformLanguage PlatformLanguage() { return selected; }

// An index at or past kCount, such as Count itself, gives a static empty literal rather than
// reading past the table, so the result is never null.
const Char* PlatformText(TPlatformText Text) {
  const std::size_t i = static_cast<std::size_t>(Text);
  return i < kCount ? Selected().Texts[i] : u"";
}

// Follows the current selection on every call, so a caller that sets the locale before selecting
// the language gets the English entry.
const char* PlatformToolkitLocale() { return Selected().ToolkitLocale; }
