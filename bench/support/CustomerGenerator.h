// Generated customers for the window benchmarks: one EXECUTE BLOCK that
// inserts Count customers with Chinese names and all 33 columns filled,
// codes "G" + six digits in order from From. Run with
// TempDatabase::RunScript.
#pragma once

#include "platform/core/SysUtils.h"

namespace benchsupport {

// Builds the script as text; the block's i runs from From to From + Count - 1, and LPAD pads it
// with zeros to six characters, so From = 5 and Count = 3 insert the codes G000005, G000006 and
// G000007. Row-dependent columns take MOD of i: PRICE_NO cycles 0 to 2, and the four addresses
// repeat every 500, 500, 300 and 200 rows.
inline String GeneratedCustomersScript(int Count, int From = 0) {
  // SET TERM ^ lets the semicolons inside the block pass as part of one statement ended by "^";
  // the last line switches the terminator back to ";".
  return u"SET TERM ^ ;\n"
         u"EXECUTE BLOCK AS DECLARE i INTEGER = " + IntToStr(From) + u"; DECLARE n VARCHAR(20); BEGIN\n"
         u"  WHILE (i < " + IntToStr(From + Count) + u") DO BEGIN\n"
         u"    n = LPAD(i, 6, '0');\n"
         u"    INSERT INTO CUSTOMER (CORP_ID, CORP_NAME, CORP_SNAME, CORP_TEL, CORP_FAX, CORP_ZIPCODE, PARANT_CORP,\n"
         u"      CLASS_ID, CLASS_NAME, TAX_FLAG, BUSINESS_NUM, CORP_ADDRESS, INVO_ADDRESS, FAC_ADDRESS, FREI_ADDRESS,\n"
         u"      BOSS, CONT_PEOPLE, CONT_PHONE, CONT_MOBILE, EMPLOYEE_ID, EMPLOYEE_NAME, PAY_CLASS, CHECK_TITLE,\n"
         u"      PRICE_NO, HISTPRICE_YN, CLOSEACC_DAY, CHG_DATETIME, CHG_USER, CHG_HOST, CR_DATETIME, CR_USER,\n"
         u"      CR_HOST, WUID)\n"
         u"    VALUES ('G' || :n, '永豐實業股份有限公司第' || :n || '分公司', '永豐' || :n, '02-2771-' || RIGHT(:n, 4),\n"
         u"      '02-2772-' || RIGHT(:n, 4), '106', 'G' || :n, 'A01', '批發客戶', '1', '0459' || RIGHT(:n, 4),\n"
         u"      '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號', '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號',\n"
         u"      '新北市三重區重新路五段' || MOD(:i, 300) || '號', '台北市信義區松仁路' || MOD(:i, 200) || '號',\n"
         u"      '張國強', '李淑芬', '02-2771-1234', '0912-345-678', 'E001', '王大明', '1',\n"
         u"      '永豐實業股份有限公司', MOD(:i, 3), 'Y', 25, '2024/01/03 10:15:00', 'bench', '127.0.0.1',\n"
         u"      '2024/01/03 10:15:00', 'bench', '127.0.0.1', 'service@morvek.com.tw');\n"
         u"    i = i + 1;\n"
         u"  END\n"
         u"END^\n"
         u"SET TERM ; ^\n";
}

}  // namespace benchsupport
