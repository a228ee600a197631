// The stock and bank triggers, in Firebird 3 PSQL. A NULL quantity or amount
// counts as 0 everywhere; a stock row that does not exist is not created (the
// UPDATE simply finds nothing).
#include "app/SchemaCatalogue.h"

#include "platform/core/SysUtils.h"

namespace schema {

namespace {

// "UPDATE STORE_QTY ..." moving NOW_QTY of the stock row of <rec> (NEW or
// OLD) by <sign> <rec>.<qty>.
String MoveStock(const String& rec, const String& qty, Char sign) {
  return u"  UPDATE STORE_QTY SET NOW_QTY = COALESCE(NOW_QTY, 0) " + String(1, sign) + u" COALESCE(" + rec + u"." +
         qty + u", 0)\n   WHERE PROD_ID = " + rec + u".PROD_ID AND STOCK_ID = " + rec + u".STOCK_ID;\n";
}

String Trigger(const String& name, const String& table, const String& firing, int position, const String& body) {
  return u"CREATE TRIGGER " + name + u" FOR " + table + u"\nACTIVE " + firing + u" POSITION " +
         IntToStr(position) + u"\nAS\nBEGIN\n" + body + u"END";
}

// Work orders: target lines bring their QTY into stock, source lines take
// their RU_QTY out of it, whatever their STK_QTY_YN.
void AddWorkOrderTriggers(std::vector<TTriggerDef>& out, const String& table, const String& qty, Char onInsert,
                          Char onDelete) {
  const String base = table + u"TRIGGER";
  out.push_back({base + u"1", table, Trigger(base + u"1", table, u"AFTER INSERT", 1, MoveStock(u"NEW", qty, onInsert))});
  out.push_back({base + u"2", table, Trigger(base + u"2", table, u"BEFORE DELETE", 1, MoveStock(u"OLD", qty, onDelete))});
  out.push_back({base + u"3", table,
                 Trigger(base + u"3", table, u"AFTER UPDATE", 1,
                         MoveStock(u"OLD", qty, onDelete) + MoveStock(u"NEW", qty, onInsert))});
}

std::vector<TTriggerDef> BuildStockTriggers() {
  std::vector<TTriggerDef> t;
  AddWorkOrderTriggers(t, u"ASMPROD_TARSUB", u"QTY", u'+', u'-');
  AddWorkOrderTriggers(t, u"ASMPROD_SRCSUB", u"RU_QTY", u'-', u'+');
  AddWorkOrderTriggers(t, u"OPENPROD_TARSUB", u"QTY", u'+', u'-');
  AddWorkOrderTriggers(t, u"OPENPROD_SRCSUB", u"RU_QTY", u'-', u'+');

  // Receipt lines take their QTY out of stock when the product counts in
  // stock.
  const String pos = u"POS_DETAIL";
  t.push_back({u"POS_DET_TRG11", pos,
               Trigger(u"POS_DET_TRG11", pos, u"AFTER INSERT", 0,
                       u"  IF (NEW.STK_QTY_YN = 'Y') THEN\n" + MoveStock(u"NEW", u"QTY", u'-'))});
  t.push_back({u"POS_DET_TRG12", pos,
               Trigger(u"POS_DET_TRG12", pos, u"BEFORE DELETE", 0,
                       u"  IF (OLD.STK_QTY_YN = 'Y') THEN\n" + MoveStock(u"OLD", u"QTY", u'+'))});
  t.push_back({u"POS_DET_TRG13", pos,
               Trigger(u"POS_DET_TRG13", pos, u"AFTER UPDATE", 0,
                       u"  IF (OLD.STK_QTY_YN = 'Y') THEN\n" + MoveStock(u"OLD", u"QTY", u'+') +
                           u"  IF (NEW.STK_QTY_YN = 'Y') THEN\n" + MoveStock(u"NEW", u"QTY", u'-'))});
  // A set product sold: one component line per bill-of-materials row of the
  // line just inserted (only that line, so a receipt holding the same set
  // twice gets each set's components once).
  t.push_back({u"POS_DET_TRG14", pos,
               Trigger(u"POS_DET_TRG14", pos, u"AFTER INSERT", 0,
                       u"  IF (NEW.MS_YN = 'Y') THEN\n"
                       u"    INSERT INTO POS_DETAIL_DET (MASTERBILLID, SAL_DATE, SAL_NO, M_PROD_ID, M_SAL_QTY,\n"
                       u"        D_PROD_ID, D_PROD_NAME, D_QTY, D_UNIT_ID, D_COST, T_COST, STOCK_ID, T_SALQTY,\n"
                       u"        STK_QTY_YN, FLAG)\n"
                       u"      SELECT NEW.MASTERBILLID, NEW.SAL_DATE, NEW.SAL_NO, NEW.PROD_ID, NEW.QTY,\n"
                       u"          B.DE_PROD_ID, B.DE_PROD_NAME, B.DE_QTY, B.DE_UNIT_ID, B.DE_COST,\n"
                       u"          COALESCE(NEW.QTY, 0) * COALESCE(B.DE_QTY, 0) * COALESCE(B.DE_COST, 0),\n"
                       u"          NEW.STOCK_ID, COALESCE(NEW.QTY, 0) * COALESCE(B.DE_QTY, 0),\n"
                       u"          P.STK_QTY_YN, NEW.SAL_CODE\n"
                       u"        FROM PROD_BOM B\n"
                       u"        LEFT JOIN PRODUCT P ON P.PROD_ID = B.DE_PROD_ID\n"
                       u"       WHERE B.PROD_ID = NEW.PROD_ID;\n")});
  t.push_back({u"POS_DET_TRG15", pos,
               Trigger(u"POS_DET_TRG15", pos, u"BEFORE DELETE", 0,
                       u"  DELETE FROM POS_DETAIL_DET WHERE MASTERBILLID = OLD.MASTERBILLID;\n")});
  return t;
}

// Money in ("0") raises the balance by the amount; money out ("1") lowers it
// by the amount and the charges. <sign> +1 applies the movement of <rec>,
// -1 undoes it.
String MoveBalance(const String& rec, int sign) {
  const String in = sign > 0 ? u"+" : u"-";
  const String out = sign > 0 ? u"-" : u"+";
  return u"  IF (" + rec + u".CASH_ETYPE = '0') THEN\n"
         u"    UPDATE BANK_ACCOUNT SET NOW_AMT = COALESCE(NOW_AMT, 0) " + in + u" COALESCE(" + rec +
         u".CURR_AMT, 0)\n"
         u"     WHERE ACNT_ID = " + rec + u".ACNT_ID;\n"
         u"  ELSE IF (" + rec + u".CASH_ETYPE = '1') THEN\n"
         u"    UPDATE BANK_ACCOUNT SET NOW_AMT = COALESCE(NOW_AMT, 0) " + out + u" COALESCE(" + rec +
         u".CURR_AMT, 0) " + out + u" COALESCE(" + rec + u".CASH_COST, 0)\n"
         u"     WHERE ACNT_ID = " + rec + u".ACNT_ID;\n";
}

String AlterTrigger(const String& name, const String& firing, const String& body) {
  return u"ALTER TRIGGER " + name + u"\nACTIVE " + firing + u" POSITION 0\nAS\nBEGIN\n" + body + u"END";
}

}  // namespace

String BankMovementTable() { return u"BANK_IO"; }

const std::vector<TTriggerDef>& StockTriggers() {
  static const std::vector<TTriggerDef> t = BuildStockTriggers();
  return t;
}

const std::vector<TTriggerDef>& BankTriggers() {
  static const std::vector<TTriggerDef> t = [] {
    const String table = BankMovementTable();
    return std::vector<TTriggerDef>{
        {u"TRG_BANK_IO_INS1", table, AlterTrigger(u"TRG_BANK_IO_INS1", u"AFTER INSERT", MoveBalance(u"NEW", +1))},
        {u"TRG_BANK_IO_DEL1", table, AlterTrigger(u"TRG_BANK_IO_DEL1", u"BEFORE DELETE", MoveBalance(u"OLD", -1))},
        {u"TRG_BANK_IO_UPD1", table,
         AlterTrigger(u"TRG_BANK_IO_UPD1", u"AFTER UPDATE", MoveBalance(u"OLD", -1) + MoveBalance(u"NEW", +1))},
    };
  }();
  return t;
}

}  // namespace schema
