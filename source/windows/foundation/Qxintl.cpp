/*
 * Implements the settings component TqxIntl and its sub-objects, plus the start-up code that
 * registers the library's classes and creates the single global TqxIntl, qxGlobalIntl. The
 * sub-object classes come from QxIntlTable.def, which is included once for each set of QX_ macro
 * definitions: constructors, destructors, CopyValuesFrom and publishing. Any other TqxIntl with
 * Connected set copies its values into the global one through ApplyToGlobal. The free routines
 * read the global settings, or a fresh object's defaults when there is no global.
 */
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/foundation/qxhistorylist.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/qxmenuitem.h"
#include "source/windows/foundation/qxTrackIcon.h"
#include "source/windows/foundation/Qxtypes.h"

#include <memory>

#include "platform/core/ColorIdents.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "Resources_dataaware.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxRegexBinding.h"

// Set by InitializeQxIntl, cleared by FinalizeQxIntl, and cleared by the destructor of the object
// it points to.
TqxIntl* qxGlobalIntl = nullptr;

IMPLEMENT_ENUM_INFO(TqxCheckBoxInGridStyle, u"cbStyleAuto", u"cbStyleCheckmark", u"cbStyleXmark",
                    u"cbStyleCheckmarkFlat")
IMPLEMENT_ENUM_INFO(TqxGridPaintStyle, u"gpsBitmapCanvas", u"gpsDynamicDeviceContext")

// ---- The sub-objects: constructor, destructor, copy, publishing ------------------------

// Constructors create the owned sub-objects; destructors free them.
#define QX_NONE(...)
#define QX_STR QX_NONE
#define QX_BOOL QX_NONE
#define QX_INT QX_NONE
#define QX_COLOR QX_NONE
#define QX_CLASS(C) C::C() {
#define QX_SUB(N, SC) F##N = Create<SC>();
#define QX_END(C) }
#include "source/windows/foundation/QxIntlTable.def"
#undef QX_CLASS
#undef QX_SUB
#define QX_CLASS(C) C::~C() {
#define QX_SUB(N, SC) F##N->Free();
#include "source/windows/foundation/QxIntlTable.def"
#include "source/windows/foundation/QxIntlTableUndef.h"
#undef QX_NONE

// Value-by-value copies.
#define QX_CLASS(C) void C::CopyValuesFrom(const C& Source) {
#define QX_SUB(N, SC) F##N->CopyValuesFrom(*Source.F##N);
#define QX_STR(N, D) F##N = Source.F##N;
#define QX_BOOL QX_STR
#define QX_INT QX_STR
#define QX_COLOR QX_STR
#define QX_END(C) }
#include "source/windows/foundation/QxIntlTable.def"
#include "source/windows/foundation/QxIntlTableUndef.h"

// Published properties in publication order, with the declared defaults.
#define QX_CLASS(C)                  \
  static void Publish##C(TClassInfo& ci) { \
    using Self = C;                  \
    TClassBuilder<C> b(ci);
#define QX_STR(N, D) b.Property(u## #N, &Self::N, &Self::Set##N);
#define QX_BOOL(N, D) b.Property(u## #N, &Self::N, &Self::Set##N).Default(D);
#define QX_INT(N, D) b.Property(u## #N, &Self::N, &Self::Set##N).Default(D);
#define QX_COLOR(N, D) b.Property(u## #N, &Self::N, &Self::Set##N).Type(TypeInfoColor()).Default(D);
#define QX_SUB(N, SC) b.Property(u## #N, &Self::N, &Self::Set##N);
#define QX_END(C) \
  }               \
  IMPLEMENT_CLASS_WITH(C, TPersistent, Publish##C)
#include "source/windows/foundation/QxIntlTable.def"
#include "source/windows/foundation/QxIntlTableUndef.h"

// ---- TqxIntl ---------------------------------------------------------------------------------

static void PublishIntl(TClassInfo& ci) {
  TClassBuilder<TqxIntl> b(ci);
#define QX_INTL_PUBLISH(N, C) b.Property(u## #N, &TqxIntl::N, &TqxIntl::Set##N);
  // One published property per sub-object, in the order of QX_INTL_SUBOBJECTS.
  QX_INTL_SUBOBJECTS(QX_INTL_PUBLISH)
#undef QX_INTL_PUBLISH
  b.Property(u"OKCancelBitmapped", &TqxIntl::OKCancelBitmapped, &TqxIntl::SetOKCancelBitmapped);
  b.Property(u"BtnOKCaption", &TqxIntl::BtnOKCaption, &TqxIntl::SetBtnOKCaption);
  b.Property(u"BtnCancelCaption", &TqxIntl::BtnCancelCaption, &TqxIntl::SetBtnCancelCaption);
  b.Property(u"CheckBoxInGridStyle", &TqxIntl::CheckBoxInGridStyle, &TqxIntl::SetCheckBoxInGridStyle);
  b.Property(u"GridPaintStyle", &TqxIntl::GridPaintStyle, &TqxIntl::SetGridPaintStyle)
      .Default(TqxGridPaintStyle::gpsDynamicDeviceContext);
  b.Property(u"FilterMemoSize", &TqxIntl::FilterMemoSize, &TqxIntl::SetFilterMemoSize);
  b.Property(u"IniFileName", &TqxIntl::IniFileName, &TqxIntl::SetIniFileName);
  b.Property(u"UseLocateMethodForSearch", &TqxIntl::UseLocateMethodForSearch, &TqxIntl::SetUseLocateMethodForSearch)
      .Default(true);
  b.Property(u"DialogFontStyle", &TqxIntl::DialogFontStyle, &TqxIntl::SetDialogFontStyle);
  b.Property(u"DefaultEpochYear", &TqxIntl::DefaultEpochYear, &TqxIntl::SetDefaultEpochYear).Default(1950);
  b.Event(u"OnValidationErrorUsingMask", &TqxIntl::OnValidationErrorUsingMask,
          &TqxIntl::SetOnValidationErrorUsingMask);
  b.Property(u"Connected", &TqxIntl::Connected, &TqxIntl::SetConnected);
}
IMPLEMENT_CLASS_WITH(TqxIntl, TComponent, PublishIntl)

TqxIntl::TqxIntl(TComponent* AOwner) : TComponent(AOwner) {
// The same QX_INTL_SUBOBJECTS list creates each sub-object here and frees it in the destructor.
#define QX_INTL_CREATE(N, C) F##N = Create<C>();
  QX_INTL_SUBOBJECTS(QX_INTL_CREATE)
#undef QX_INTL_CREATE
}

// When this object is the global one, the global pointer is cleared, so later readers fall back to
// a fresh object.
TqxIntl::~TqxIntl() {
#define QX_INTL_FREE(N, C) F##N->Free();
  QX_INTL_SUBOBJECTS(QX_INTL_FREE)
#undef QX_INTL_FREE
  if (qxGlobalIntl == this) qxGlobalIntl = nullptr;
}

void TqxIntl::Loaded() {
  inherited::Loaded();
  // A Connected setting read from the stream is applied once loading has finished.
  if (FConnected) ApplyToGlobal();
}

void TqxIntl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The handler is dropped when the component that holds it is removed;
  // SetOnValidationErrorUsingMask asked for that notice.
  if (Operation == TOperation::opRemove && FOnValidationErrorUsingMask &&
      FOnValidationErrorUsingMask.Data() == static_cast<TObject*>(AComponent))
    FOnValidationErrorUsingMask = nullptr;
}

void TqxIntl::SetOnValidationErrorUsingMask(const TqxPictureValidationError& Value) {
  // A handler on a component that goes away must not be called afterwards:
  // ask that component to tell us when it is freed.
  auto* old = DynCast<TComponent>(FOnValidationErrorUsingMask.Data());
  auto* holder = DynCast<TComponent>(Value.Data());
  FOnValidationErrorUsingMask = Value;
  // The old holder is released only when it no longer holds the handler and is not this object,
  // which needs no notice about itself.
  if (old && old != holder && old != this) RemoveFreeNotification(old);
  if (holder && holder != this) FreeNotification(holder);
}

void TqxIntl::SetConnected(bool Value) {
  FConnected = Value;
  // Setting Connected to false leaves the global values as they are.
  if (Value) ApplyToGlobal();
}

void TqxIntl::SetCheckBoxInGridStyle(TqxCheckBoxInGridStyle Value) {
  FCheckBoxInGridStyle = Value;
  // While connected, the style goes to the global object at once. When this object is the global
  // one, the test stops the call from recursing.
  if (FConnected && qxGlobalIntl && qxGlobalIntl != this) qxGlobalIntl->SetCheckBoxInGridStyle(Value);
}

void TqxIntl::SetGridPaintStyle(TqxGridPaintStyle Value) {
  FGridPaintStyle = Value;
  if (FConnected && qxGlobalIntl && qxGlobalIntl != this) qxGlobalIntl->SetGridPaintStyle(Value);
}

void TqxIntl::ApplyToGlobal() {
  TqxIntl* g = qxGlobalIntl;
  if (!g) return;
  // The global object is marked connected even when it is this object.
  g->FConnected = true;
  if (g == this) return;
  // The sub-objects value by value (never replaced), then the flat options.
#define QX_INTL_COPY(N, C) g->F##N->CopyValuesFrom(*F##N);
  QX_INTL_SUBOBJECTS(QX_INTL_COPY)
#undef QX_INTL_COPY
  g->FOKCancelBitmapped = FOKCancelBitmapped;
  g->FBtnOKCaption = FBtnOKCaption;
  g->FBtnCancelCaption = FBtnCancelCaption;
  // ".ini" is appended to the name: "settings" becomes "settings.ini", while an empty name, or
  // exactly ".ini", gives empty.
  g->FIniFileName = FIniFileName.empty() || FIniFileName == u".ini" ? String() : FIniFileName + u".ini";
  // Set through the setters; inside them g equals qxGlobalIntl, so their forwarding test stops
  // there.
  g->SetCheckBoxInGridStyle(FCheckBoxInGridStyle);
  g->SetGridPaintStyle(FGridPaintStyle);
  // Set through the setter, so the global object asks the handler's holder for a free notice.
  g->SetOnValidationErrorUsingMask(FOnValidationErrorUsingMask);
  g->FDialogFontStyle = FDialogFontStyle;
  g->FUseLocateMethodForSearch = FUseLocateMethodForSearch;
  g->FFastSQLCancelRange = FFastSQLCancelRange;
  g->FDefaultEpochYear = FDefaultEpochYear;
  g->FFilterMemoSize = FFilterMemoSize;
}

void TqxIntl::ValidationErrorUsingMask(TComponent* Component, TField* Field, const String& Message) {
  // An empty message is replaced by the default text.
  String msg = Message.empty() ? Format(u"Invalid input value.  Use escape key to abandon changes", {}) : Message;
  bool doDefault = true;
  // The handler may rewrite msg, or set doDefault to false to skip the beep and the exception.
  if (FOnValidationErrorUsingMask) FOnValidationErrorUsingMask(Component, Field, msg, doDefault);
  if (!doDefault) return;
  MessageBeep(MB_OK);
  // Otherwise the input is refused by raising EInvalidOperation with the message.
  throw EInvalidOperation(msg);
}

// ---- Start-up and the free routines ------------------------------------------------------------

void InitializeQxIntl() {
  RegisterResources_dataaware();
  RegisterEventTypeName(TqxPictureValidationError::StaticSignature(), u"TqxPictureValidationError");
  RegisterClasses({TqxIntl::StaticClass(), TqxADOIntl::StaticClass(), TqxDBNavigatorIntl::StaticClass(),
                   TqxDBNavigatorIntlHints::StaticClass(), TqxSearchDialogIntl::StaticClass(),
                   TqxLocateDialogIntl::StaticClass(), TqxMonthCalendarIntl::StaticClass(),
                   TqxFilterDialogIntl::StaticClass(), TqxValidationFeedback::StaticClass(),
                   TqxDBRichEditIntl::StaticClass(), TqxRichEditMenuLabels::StaticClass(),
                   TqxRichEditPopupMenuLabels::StaticClass(), TqxRichEditParagraphDlg::StaticClass(),
                   TqxRichEditTabDlg::StaticClass(), TqxUserMessagesIntl::StaticClass(), TqxEditFrame::StaticClass(),
                   TqxButtonEffects::StaticClass(), TqxController::StaticClass(), TqxDBEdit::StaticClass(),
                   TqxHistoryList::StaticClass(), TqxMenuItem::StaticClass()});
  RegisterEventTypeName(TqxValidateEvent::StaticSignature(), u"TqxValidateEvent");
  RegisterClasses({TqxComboButton::StaticClass(), TqxSpinButton::StaticClass(), TqxDBSpinEdit::StaticClass(),
                   TqxTrackIcon::StaticClass(), TqxFormPosition::StaticClass()});
  // A second call keeps the existing global object; the new one is owned by Application.
  if (!qxGlobalIntl) qxGlobalIntl = Create<TqxIntl>(Application);
}

void FinalizeQxIntl() {
  TqxIntl* g = qxGlobalIntl;
  // The pointer is cleared before Free, so the destructor's own clearing test does nothing.
  qxGlobalIntl = nullptr;
  if (g) g->Free();
  qxUnloadRegexLibrary();
}

namespace {
// The global settings, or a fresh object's while there is none.
template <class F>
auto WithSettings(F Read) {
  if (qxGlobalIntl) return Read(*qxGlobalIntl);
  // With no global object, an unowned TqxIntl is made just for this call and held by TFreePtr, and
  // the reader sees the constructor's defaults.
  TFreePtr<TqxIntl> fresh(Create<TqxIntl>(nullptr));
  return Read(*fresh);
}
}  // namespace

Integer qxGetFilterMemoSize() {
  return WithSettings([](const TqxIntl& s) { return s.FilterMemoSize(); });
}

TButton* qxCreateDialogButton(TForm* Form, TBitBtnKind Kind) {
  return WithSettings([&](const TqxIntl& s) -> TButton* {
    // Sizes are given for 96 pixels per inch and scaled with integer division: at 144 ppi the
    // plain button is 115 by 36.
    const Integer ppi = Screen->PixelsPerInch();
    // Bitmapped buttons are made only when OKCancelBitmapped is set; bitmapped stays null
    // otherwise and gates the glyph and font setup below.
    TBitBtn* bitmapped = s.OKCancelBitmapped() ? Create<TBitBtn>(Form) : nullptr;
    TButton* button = bitmapped ? bitmapped : Create<TButton>(Form);
    button->SetParent(Form);
    button->SetVisible(false);
    button->SetWidth(ppi * 77 / 96);
    button->SetHeight(ppi * 24 / 96);
    if (bitmapped) {
      bitmapped->SetMargin(2);
      bitmapped->SetKind(Kind);
      bitmapped->SetLayout(TButtonLayout::blGlyphLeft);
      bitmapped->SetNumGlyphs(2);
      bitmapped->SetSpacing(-1);
      bitmapped->SetWidth(ppi * 77 / 96);
      // A bitmapped button is 27 tall rather than 24: 77 by 27 at 96 ppi.
      bitmapped->SetHeight(ppi * 27 / 96);
      bitmapped->Font()->SetColor(clWindowText);
      bitmapped->Font()->SetHeight(-11);
      bitmapped->Font()->SetName(u"MS Sans Serif");
      bitmapped->Font()->SetStyle(s.DialogFontStyle());
    }
    switch (Kind) {
      case TBitBtnKind::bkOK:
        // OK and Cancel take their captions from the settings and set a modal result; Help gets a
        // fixed caption and no modal result.
        qxSetStrPropByName(button, u"Caption", s.BtnOKCaption());
        button->SetModalResult(mrOk);
        break;
      case TBitBtnKind::bkCancel:
        qxSetStrPropByName(button, u"Caption", s.BtnCancelCaption());
        button->SetModalResult(mrCancel);
        button->SetCancel(true);
        break;
      case TBitBtnKind::bkHelp:
        qxSetStrPropByName(button, u"Caption", u"Help");
        break;
      // Other kinds get no caption or modal result here.
      default:
        break;
    }
    // The button is returned still hidden.
    return button;
  });
}
