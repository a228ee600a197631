// One table of every platform text per language; the selected one is read.
// A table that misses a text does not compile.
#include "platform/ui/PlatformTexts.h"

#include <cstddef>
#include <iterator>

namespace {

// The number of texts each language table must hold; the static_assert below compares every
// table's length with it.
constexpr std::size_t kCount = static_cast<std::size_t>(TPlatformText::Count);

// Entries follow TPlatformText's order, since PlatformText indexes a table by the enumerator's
// value. The two entries holding %s are format templates that take one string argument.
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
                                    u"Today:"};

// Must keep kEnglish's order entry by entry. The check below compares only the lengths, so it does
// not catch two texts swapped in one table.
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
                                               u"今天:"};

static_assert(std::size(kEnglish) == kCount && std::size(kTraditionalChinese) == kCount,
              "every language has every text");

// A language's texts, plus the locale name that PlatformToolkitLocale hands out for it.
struct TLanguageTable {
  const Char* const* Texts;
  const char* ToolkitLocale;
};

// Indexed by TPlatformLanguage's value, so the rows follow that enum's order: English first, then
// Traditional Chinese.
constexpr TLanguageTable kLanguages[] = {{kEnglish, ""}, {kTraditionalChinese, "zh_TW.UTF-8"}};

// One selection for the whole program; it is English until SelectPlatformLanguage is called.
TPlatformLanguage selected = TPlatformLanguage::English;

const TLanguageTable& Selected() { return kLanguages[static_cast<std::size_t>(selected)]; }

}  // namespace

// Takes effect on the next PlatformText or PlatformToolkitLocale call. Pointers returned earlier
// still point into the earlier language's table.
void SelectPlatformLanguage(TPlatformLanguage Language) { selected = Language; }

TPlatformLanguage PlatformLanguage() { return selected; }

const Char* PlatformText(TPlatformText Text) {
  const std::size_t i = static_cast<std::size_t>(Text);
  // An out-of-range value, TPlatformText::Count itself for example, gives an empty string rather
  // than reading past the table.
  return i < kCount ? Selected().Texts[i] : u"";
}

const char* PlatformToolkitLocale() { return Selected().ToolkitLocale; }
