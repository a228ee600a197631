// What the data-aware speed buttons share: their action types, hint
// languages and disable reasons, the event types, the data link that tells a
// button about its data set, and the default hints, names and glyphs of each
// action.
#pragma once

#include "platform/core/Events.h"
#include "platform/core/Sets.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"

enum class TDBButtonType {
  nbCustom, nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbAppend, nbDelete, nbEdit, nbPost, nbCancel,
  nbRefresh
};
DECLARE_ENUM_INFO(TDBButtonType)

enum class TDBButtonLanguage { blUSEnglish, blChinese, blPortugues, blGerman, blSpanish };
DECLARE_ENUM_INFO(TDBButtonLanguage)

enum class TDBBDisableReason { drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty };
DECLARE_ENUM_INFO(TDBBDisableReason)
using TDBBDisableReasons = TSet<TDBBDisableReason>;

// A notification without arguments (the data link's events).
using TDBBtnEvent = TEvent<void()>;
using TBeforeActionEvent = TEvent<void(TObject* Sender, bool& ActionIsDone)>;
using TAfterActionEvent = TEvent<void(TObject* Sender, bool& Error)>;

// The language new buttons take for their default hints.
extern TDBButtonLanguage DBButtonDefaultLanguage;

// The default hint of a type in a language (nbCustom: empty).
String DBButtonDefaultHint(TDBButtonLanguage Language, TDBButtonType Type);
// True when Hint is the default hint of any type in that language.
bool IsDBButtonDefaultHint(TDBButtonLanguage Language, const String& Hint);
// The reasons that disable a button of that type by default; nbCustom has
// none of its own (a button keeps what it had).
TDBBDisableReasons DBButtonDefaultDisableReasons(TDBButtonType Type);
// The word of a type in default component names ("First", "New", "Save"...;
// nbCustom: empty).
String DBButtonNameWord(TDBButtonType Type);
// The bitmap resource of a type's default glyph ("DBN_FIRST"...; nbCustom:
// empty). Insert and append share one.
String DBButtonGlyphName(TDBButtonType Type);

// A data link that passes three of the data set's notifications on as events.
class TDBBtnDataLink : public TDataLink {
  DECLARE_CLASS(TDBBtnDataLink, TDataLink)
 public:
  TDBBtnDataLink() = default;

  TDBBtnEvent OnEditingChanged;
  TDBBtnEvent OnDataSetChanged;
  TDBBtnEvent OnActiveChanged;

 protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;
};
