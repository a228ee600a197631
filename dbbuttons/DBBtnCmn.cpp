/*
 * Holds the tables behind database navigation buttons, indexed by language and button type:
 * default hints, name words, glyph names, and the reasons each type is disabled. Every table
 * lookup first clamps the type or language with TypeIndex or LanguageIndex, so an out-of-range
 * value reads index 0 instead of going past an array. The data link passes its three change
 * notifications on to optional callbacks.
 */
#include "dbbuttons/DBBtnCmn.h"

#include <array>

IMPLEMENT_ENUM_INFO(TDBButtonType, u"nbCustom", u"nbFirst", u"nbPrior", u"nbNext", u"nbLast", u"nbInsert",
                    u"nbAppend", u"nbDelete", u"nbEdit", u"nbPost", u"nbCancel", u"nbRefresh")
IMPLEMENT_ENUM_INFO(TDBButtonLanguage, u"blUSEnglish", u"blChinese", u"blPortugues", u"blGerman", u"blSpanish")
IMPLEMENT_ENUM_INFO(TDBBDisableReason, u"drBOF", u"drEOF", u"drReadonly", u"drNotEditing", u"drEditing",
                    u"drEmpty")

IMPLEMENT_CLASS(TDBBtnDataLink, TDataLink)

TDBButtonLanguage DBButtonDefaultLanguage = TDBButtonLanguage::blUSEnglish;

namespace {

// The table columns follow TDBButtonType's order as registered above (12 names), so adding a type
// means widening all three tables in the same order.
constexpr std::size_t kTypes = 12;
// The table rows follow TDBButtonLanguage's five registered names in order.
constexpr std::size_t kLanguages = 5;

// Rows by language, columns by type (nbCustom first). Every entry fits the
// 15 bytes the hints were sized for in their code pages.
const std::array<std::array<const char16_t*, kTypes>, kLanguages> kHints = {{
    {u"", u"First", u"Prior", u"Next", u"Last", u"New", u"New", u"Delete", u"Edit", u"Save", u"Cancel",
     u"Refresh"},
    {u"", u"首筆", u"上筆", u"下筆", u"末筆", u"新增", u"新增", u"刪除", u"修改", u"儲存", u"還原", u"更新"},
    {u"", u"Primeiro", u"Anterior", u"Próximo", u"Último", u"Insere", u"Insere", u"Exclui", u"Edita", u"Salva",
     u"Cancela", u"Atualiza"},
    {u"", u"Anfang", u"Zurück", u"Vor", u"Ende", u"Neu", u"Neu", u"Löschen", u"Ändern", u"Sichern",
     u"Abbrechen", u"Aktualisieren"},
    {u"", u"Primero", u"Anterior", u"Siguiente", u"Último", u"Insertar", u"Insertar", u"Borrar", u"Editar",
     u"Guardar", u"Cancelar", u"Actualizar"},
}};

// Unlike the hints, nbInsert and nbAppend get different words here ("New" and "Append").
const std::array<const char16_t*, kTypes> kNameWords = {
    u"", u"First", u"Prior", u"Next", u"Last", u"New", u"Append", u"Delete", u"Edit", u"Save", u"Cancel",
    u"Refresh"};

// nbInsert and nbAppend share "INSERT", so both resolve to the same glyph name.
const std::array<const char16_t*, kTypes> kGlyphWords = {
    u"", u"FIRST", u"PRIOR", u"NEXT", u"LAST", u"INSERT", u"INSERT", u"DELETE", u"EDIT", u"POST", u"CANCEL",
    u"REFRESH"};

// For example, a value of 12 or more becomes 0, the nbCustom column.
std::size_t TypeIndex(TDBButtonType Type) {
  auto i = static_cast<std::size_t>(Type);
  return i < kTypes ? i : 0;
}

std::size_t LanguageIndex(TDBButtonLanguage Language) {
  auto i = static_cast<std::size_t>(Language);
  return i < kLanguages ? i : 0;
}

}  // namespace

String DBButtonDefaultHint(TDBButtonLanguage Language, TDBButtonType Type) {
  return kHints[LanguageIndex(Language)][TypeIndex(Type)];
}

// Matches the hint against every type's entry in the chosen language, not just one type's entry,
// so a default hint taken from another button type still counts as a default.
bool IsDBButtonDefaultHint(TDBButtonLanguage Language, const String& Hint) {
  for (const char16_t* h : kHints[LanguageIndex(Language)])
    if (Hint == h) return true;
  return false;
}

// nbCustom, and any value not listed, falls through to the empty set, so such a button is never
// disabled by default.
TDBBDisableReasons DBButtonDefaultDisableReasons(TDBButtonType Type) {
  using R = TDBBDisableReason;
  switch (Type) {
    case TDBButtonType::nbFirst:
    case TDBButtonType::nbPrior:
      return {R::drBOF, R::drEditing, R::drEmpty};
    case TDBButtonType::nbNext:
    case TDBButtonType::nbLast:
      return {R::drEOF, R::drEditing, R::drEmpty};
    case TDBButtonType::nbInsert:
    case TDBButtonType::nbAppend:
      return {R::drReadonly, R::drEditing};
    case TDBButtonType::nbDelete:
    case TDBButtonType::nbEdit:
      return {R::drReadonly, R::drEditing, R::drEmpty};
    case TDBButtonType::nbPost:
    case TDBButtonType::nbCancel:
      return {R::drNotEditing};
    case TDBButtonType::nbRefresh:
      return {R::drEditing};
    case TDBButtonType::nbCustom:
      break;
  }
  return {};
}

String DBButtonNameWord(TDBButtonType Type) { return kNameWords[TypeIndex(Type)]; }

String DBButtonGlyphName(TDBButtonType Type) {
  // nbCustom returns an empty name rather than "DBN_"; nbPost, for example, gives "DBN_POST".
  if (Type == TDBButtonType::nbCustom) return String();
  return String(u"DBN_") + kGlyphWords[TypeIndex(Type)];
}

// ---- TDBBtnDataLink -----------------------------------------------------------

void TDBBtnDataLink::EditingChanged() {
  // An unset callback makes each of these notifications do nothing.
  if (OnEditingChanged) OnEditingChanged();
}

void TDBBtnDataLink::DataSetChanged() {
  if (OnDataSetChanged) OnDataSetChanged();
}

void TDBBtnDataLink::ActiveChanged() {
  if (OnActiveChanged) OnActiveChanged();
}
