// What the export tests write and expect: the list's labels, a few
// customers with what an export must carry unchanged or mend, and the
// values each of them writes.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace exportfixture {

// The list's 33 labels, the audit fields' and WUID included.
inline const std::vector<String> kLabels{
    u"客戶編號", u"公司全名", u"公司簡稱", u"公司電話", u"公司傳真", u"郵遞區號", u"帳款歸附", u"類別代號",
    u"類別名稱", u"稅別",     u"統一編號", u"公司地址", u"發票地址", u"工廠地址", u"送貨地址", u"負責人",
    u"聯絡人",   u"聯絡電話", u"行動電話", u"業務員",   u"業務姓名", u"付款方式", u"支票抬頭", u"取價方式",
    u"末次售價取用", u"結帳日", u"異動時間", u"異動人員", u"異動IP", u"建檔時間", u"建檔人員", u"建檔IP",
    u"WUID"};

// Customers with what an export must carry unchanged or mend: NULLs,
// integers, Chinese, leading zeros, a code beginning with a digit, a TAB,
// and line breaks of each kind inside values. Audit values are filled so
// that leaving them out shows.
inline const char16_t kFixture[] =
    u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME, CORP_ZIPCODE, PARANT_CORP, CLASS_ID, BUSINESS_NUM, CORP_ADDRESS, "
    u"CONT_PEOPLE, PRICE_NO, CHG_USER, CR_HOST, WUID) VALUES ('00123', '大同股份有限公司', '010', '00123', 'A01', "
    u"'04595257', '台北市' || ASCII_CHAR(13) || ASCII_CHAR(10) || '中山區', '王' || ASCII_CHAR(9) || '小明', 2, "
    u"'*', '127.0.0.1', 'x@y');"
    u"INSERT INTO CUSTOMER (CORP_ID, CORP_NAME, CHECK_TITLE, BOSS, PRICE_NO, CLOSEACC_DAY, CR_DATETIME) "
    u"VALUES ('1A', 'O''Brien & Sons', '第一行' || ASCII_CHAR(10) || '第二行', 'p' || ASCII_CHAR(13) || 'q', 0, 31, "
    u"'2024/01/03 10:15:00');";

// The 26 values each fixture record writes, in the list's order (audit
// fields left out), as the spreadsheet keeps them.
inline const std::vector<std::vector<String>> kFixtureValues{
    {u"\x7F" u"00123", u"大同股份有限公司", u"", u"", u"", u"010", u"\x7F" u"00123", u"\x7F" u"A01", u"", u"",
     u"04595257", u"台北市\n中山區", u"", u"", u"", u"", u"王 小明", u"", u"", u"", u"", u"", u"", u"2", u"", u""},
    {u"\x7F" u"1A", u"O'Brien & Sons", u"", u"", u"", u"", u"\x7F", u"\x7F", u"", u"", u"", u"", u"", u"", u"",
     u"p\nq", u"", u"", u"", u"", u"", u"", u"第一行\n第二行", u"0", u"", u"31"},
};

// One line of the export's text: each cell followed by a TAB, then CR LF.
inline String Line(const std::vector<String>& Cells) {
  String s;
  for (const String& c : Cells) s += c + u"\t";
  return s + u"\r\n";
}

}  // namespace exportfixture
