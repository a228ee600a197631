// One table of every platform text per language; the selected one is read.
// A table that misses a text does not compile.
#include "platform/core/PlatformTexts.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr std::size_t kCount = static_cast<std::size_t>(TPlatformText::Count);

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
                                    u"Print",
                                    u"Printer",
                                    u"&Name:",
                                    u"Print to fi&le",
                                    u"Print range",
                                    u"&All",
                                    u"Pa&ges",
                                    u"&Selection",
                                    u"&from:",
                                    u"&to:",
                                    u"Copies",
                                    u"Number of &copies:",
                                    u"C&ollate",
                                    u"This value is not within the page range.\nEnter a number between %d and %d.",
                                    u"Enter a number of copies between 1 and 9999.",
                                    u"Page Setup",
                                    u"Paper",
                                    u"Si&ze:",
                                    u"Orientation",
                                    u"P&ortrait",
                                    u"L&andscape",
                                    u"Margins (inches)",
                                    u"Margins (millimeters)",
                                    u"&Left:",
                                    u"&Right:",
                                    u"&Top:",
                                    u"&Bottom:",
                                    u"Enter margins that are numbers and leave room on the paper."};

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
                                               u"列印",
                                               u"印表機",
                                               u"名稱(&N)：",
                                               u"列印至檔案(&L)",
                                               u"列印範圍",
                                               u"全部(&A)",
                                               u"頁數(&G)",
                                               u"選取範圍(&S)",
                                               u"從(&F)：",
                                               u"到(&T)：",
                                               u"份數",
                                               u"列印份數(&C)：",
                                               u"自動分頁(&O)",
                                               u"此數值不在頁面範圍內。\n請輸入介於 %d 和 %d 之間的數字。",
                                               u"請輸入介於 1 和 9999 之間的份數。",
                                               u"版面設定",
                                               u"紙張",
                                               u"大小(&Z)：",
                                               u"方向",
                                               u"直向(&O)",
                                               u"橫向(&A)",
                                               u"邊界 (英吋)",
                                               u"邊界 (公釐)",
                                               u"左(&L)：",
                                               u"右(&R)：",
                                               u"上(&T)：",
                                               u"下(&B)：",
                                               u"請輸入數字，且邊界須在紙張上留有空間。"};

static_assert(std::size(kEnglish) == kCount && std::size(kTraditionalChinese) == kCount,
              "every language has every text");

struct TLanguageTable {
  const Char* const* Texts;
  const char* ToolkitLocale;
};

constexpr TLanguageTable kLanguages[] = {{kEnglish, ""}, {kTraditionalChinese, "zh_TW.UTF-8"}};

TPlatformLanguage selected = TPlatformLanguage::English;

const TLanguageTable& Selected() { return kLanguages[static_cast<std::size_t>(selected)]; }

}  // namespace

void SelectPlatformLanguage(TPlatformLanguage Language) { selected = Language; }

TPlatformLanguage PlatformLanguage() { return selected; }

const Char* PlatformText(TPlatformText Text) {
  const std::size_t i = static_cast<std::size_t>(Text);
  return i < kCount ? Selected().Texts[i] : u"";
}

const char* PlatformToolkitLocale() { return Selected().ToolkitLocale; }
