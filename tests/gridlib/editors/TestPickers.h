// Small pickers on the drop-down framework for the editors' tests, headless
// and under GTK: the framework with its protected interface opened and a
// log of the slots it calls, a picker with an edit as its control, and a
// picker embedding an item selector. The tests of the pickers and of the
// grid's editors reuse them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gridlib/editors/VynDropDown.h"
#include "platform/ui/StdCtrls.h"

// The framework with its protected interface opened for tests, and a log of
// the slots the framework calls.
class TProbeDropDown : public TVynCustomDropDown {
  DECLARE_CLASS(TProbeDropDown, TVynCustomDropDown)
 public:
  explicit TProbeDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {}
  // Slot names in call order: "BeforeDropDown", "AfterDropUp", "StepNext", "StepPrevious" or
  // "Sizing". Nothing in these files clears it.
  std::vector<std::string> Log;

  using TVynCustomDropDown::AdjustLayout;
  using TVynCustomDropDown::AllowNumericNullValue;
  using TVynCustomDropDown::ApplyMoneyFormat;
  using TVynCustomDropDown::ButtonAppearance;
  using TVynCustomDropDown::CanUndo;
  using TVynCustomDropDown::CharFromPos;
  using TVynCustomDropDown::Control;
  using TVynCustomDropDown::DoHideDropDown;
  using TVynCustomDropDown::DoShowDropDown;
  using TVynCustomDropDown::DrawFocusFrame;
  using TVynCustomDropDown::DrawGradientBackground;
  using TVynCustomDropDown::DrawSelectionBackground;
  using TVynCustomDropDown::DropDownBorderColor;
  using TVynCustomDropDown::DropDownBorderWidth;
  using TVynCustomDropDown::DropDownButton;
  using TVynCustomDropDown::DropDownButtonGlyph;
  using TVynCustomDropDown::DropDownButtonHint;
  using TVynCustomDropDown::DropDownButtonWidth;
  using TVynCustomDropDown::DropDownColor;
  using TVynCustomDropDown::DropDownColorTo;
  using TVynCustomDropDown::DropDownEnabled;
  using TVynCustomDropDown::DropDownFooter;
  using TVynCustomDropDown::DropDownForm;
  using TVynCustomDropDown::DropDownGradient;
  using TVynCustomDropDown::DropDownHeader;
  using TVynCustomDropDown::DropDownHeight;
  using TVynCustomDropDown::DropDownShadow;
  using TVynCustomDropDown::DropDownSizeable;
  using TVynCustomDropDown::DropDownWidth;
  using TVynCustomDropDown::DropPosition;
  using TVynCustomDropDown::EditorEnabled;
  using TVynCustomDropDown::EditRect;
  using TVynCustomDropDown::EditStrToFloat;
  using TVynCustomDropDown::EditType;
  using TVynCustomDropDown::Etched;
  using TVynCustomDropDown::Flat;
  using TVynCustomDropDown::FocusControl;
  using TVynCustomDropDown::FocusDraw;
  using TVynCustomDropDown::ForceShadow;
  using TVynCustomDropDown::GetEditRect;
  using TVynCustomDropDown::GetFloatValue;
  using TVynCustomDropDown::GetMinHeight;
  using TVynCustomDropDown::GetModified;
  using TVynCustomDropDown::Images;
  using TVynCustomDropDown::IsThemed;
  using TVynCustomDropDown::IsWinXP;
  using TVynCustomDropDown::OldText;
  using TVynCustomDropDown::OnClipboardCopy;
  using TVynCustomDropDown::OnClipboardCut;
  using TVynCustomDropDown::OnClipboardPaste;
  using TVynCustomDropDown::OnDrawFooter;
  using TVynCustomDropDown::OnDrawHeader;
  using TVynCustomDropDown::OnDropDown;
  using TVynCustomDropDown::OnDropDownFooterButtonClick;
  using TVynCustomDropDown::OnDropDownHeaderButtonClick;
  using TVynCustomDropDown::OnDropUp;
  using TVynCustomDropDown::OnGetFooterText;
  using TVynCustomDropDown::OnGetHeaderText;
  using TVynCustomDropDown::Precision;
  using TVynCustomDropDown::Prefix;
  using TVynCustomDropDown::SelectAfterDecimal;
  using TVynCustomDropDown::SelectBeforeDecimal;
  using TVynCustomDropDown::SelectionColor;
  using TVynCustomDropDown::SelectionColorStyle;
  using TVynCustomDropDown::SelectionColorTo;
  using TVynCustomDropDown::SetAllowNumericNullValue;
  using TVynCustomDropDown::SetButtonAppearance;
  using TVynCustomDropDown::SetCanUndo;
  using TVynCustomDropDown::SetControl;
  using TVynCustomDropDown::SetDefaultHandling;
  using TVynCustomDropDown::SetDropDownBorderColor;
  using TVynCustomDropDown::SetDropDownBorderWidth;
  using TVynCustomDropDown::SetDropDownButtonGlyph;
  using TVynCustomDropDown::SetDropDownButtonHint;
  using TVynCustomDropDown::SetDropDownButtonWidth;
  using TVynCustomDropDown::SetDropDownColor;
  using TVynCustomDropDown::SetDropDownColorTo;
  using TVynCustomDropDown::SetDropDownEnabled;
  using TVynCustomDropDown::SetDropDownFooter;
  using TVynCustomDropDown::SetDropDownGradient;
  using TVynCustomDropDown::SetDropDownHeader;
  using TVynCustomDropDown::SetDropDownHeight;
  using TVynCustomDropDown::SetDropDownShadow;
  using TVynCustomDropDown::SetDropDownSizeable;
  using TVynCustomDropDown::SetDropDownWidth;
  using TVynCustomDropDown::SetDropPosition;
  using TVynCustomDropDown::SetEditorEnabled;
  using TVynCustomDropDown::SetEditType;
  using TVynCustomDropDown::SetEtched;
  using TVynCustomDropDown::SetExcelStyleDecimalSeparator;
  using TVynCustomDropDown::SetFlat;
  using TVynCustomDropDown::SetFloatValue;
  using TVynCustomDropDown::SetFocusControl;
  using TVynCustomDropDown::SetFocusDraw;
  using TVynCustomDropDown::SetForceShadow;
  using TVynCustomDropDown::SetImages;
  using TVynCustomDropDown::SetIntValue;
  using TVynCustomDropDown::SetLengthLimit;
  using TVynCustomDropDown::SetModifiedState;
  using TVynCustomDropDown::SetPrecision;
  using TVynCustomDropDown::SetPrefix;
  using TVynCustomDropDown::SetReturnIsTab;
  using TVynCustomDropDown::SetSelectionColor;
  using TVynCustomDropDown::SetSelectionColorStyle;
  using TVynCustomDropDown::SetSelectionColorTo;
  using TVynCustomDropDown::SetSigned;
  using TVynCustomDropDown::SetSuffix;
  using TVynCustomDropDown::SetTextDirect;
  using TVynCustomDropDown::SetValidChars;
  using TVynCustomDropDown::Signed;
  using TVynCustomDropDown::Suffix;
  using TVynCustomDropDown::UpdateEditRect;
  using TVynCustomDropDown::UserHeight;
  using TVynCustomDropDown::UserWidth;

 protected:
  // Logging overrides, kept protected because the framework is what calls them.
  void BeforeDropDown() override;
  void AfterDropUp(TObject* Sender) override;
  void StepNext() override;
  void StepPrevious() override;
  void DropDownFormSizing(TObject* Sender) override;
};

// A picker whose window holds an edit (the control, 150 x 80).
class TEditPicker : public TProbeDropDown {
  DECLARE_CLASS(TEditPicker, TProbeDropDown)
 public:
  explicit TEditPicker(TComponent* AOwner);
  // Created with the picker as its owner and set as the framework's control and focus control.
  TEdit* Inner;

 protected:
  // The control at its own size before the framework sizes the window
  // (the window's alignment stretched it).
  void UpdateDropDownSize() override;
};

// A picker whose window holds an item selector, through the shared
// embedding; its own items are the captions given.
class TListPicker : public TProbeDropDown, public ISelectorHost {
  DECLARE_CLASS(TListPicker, TProbeDropDown)
  DECLARE_MESSAGE_MAP
 public:
  explicit TListPicker(TComponent* AOwner);
  // Frees the embedding, the items and the appearance made by the constructor.
  ~TListPicker() override;
  TSelectorEmbedding* Embedding() const { return FEmbedding; }
  // Goes through FEmbedding, which is set in the constructor; the list inside it is made by
  // CreateDropDownForm.
  TVynCustomItemSelector* List() const { return FEmbedding->List(); }
  TSelectorItems* Items() const { return FItems; }
  Integer ItemIndex() const { return FItemIndex; }
  // Columns, Layout and ItemAppearance reach the list only through HostTransfer, so a later change
  // shows only after the next transfer.
  Integer Columns = 1;
  TItemLayout Layout = TItemLayout::ilCaptionRight;
  TItemAppearance* ItemAppearance;
  // Fired by HostSetItemIndex only on a real change, and by HostSelect every time.
  TNotifyEvent OnSelect;
  std::vector<Integer> Selected;  // every HostSetItemIndex

  // The selector-host side: HostSelectFirst, Last, Next and Previous all go through
  // HostSetItemIndex, so each of their moves is checked and recorded the same way.
  Integer HostItemCount() override;
  Integer HostItemIndex() override { return FItemIndex; }
  void HostSetItemIndex(Integer Index) override;
  void HostTransfer(TVynCustomItemSelector* List) override;
  void HostSelectFirst() override;
  void HostSelectLast() override;
  void HostSelectNext() override;
  void HostSelectPrevious() override;
  void HostSelect() override;

 protected:
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void StepNext() override;
  void StepPrevious() override;

 private:
  // Bound to WM_KEYDOWN by the message map in the implementation.
  void WMKeyDown(TWMKey& Message);
  TSelectorItems* FItems;
  // -1 means no item is selected; HostSelectNext and HostSelectPrevious both start from item 0 in
  // that case.
  Integer FItemIndex = -1;
  // Null until the constructor body runs; CreateDropDownForm checks it for that reason.
  TSelectorEmbedding* FEmbedding = nullptr;
};

// Runs a lambda for an event of any signature; keep it while the event may
// fire.
template <class E>
class TEventProbe;
// Only TEvent<void(A...)> is specialised; the primary template has no definition, so any other
// event type fails to compile.
template <class... A>
class TEventProbe<TEvent<void(A...)>> : public TObject {
 public:
  explicit TEventProbe(std::function<void(A...)> F) : f_(std::move(F)) {}
  // Parameters keep their declared types, so a bool& or String& argument stays a reference and the
  // lambda can write through it, as the validation handlers in the tests do.
  void Call(A... a) { f_(a...); }

 private:
  std::function<void(A...)> f_;
};
template <class E, class F>
std::unique_ptr<TEventProbe<E>> OnEvent(E& Event, F Body) {
  auto h = std::make_unique<TEventProbe<E>>(std::move(Body));
  // The event keeps only the raw pointer h.get() and owns nothing; assigning also replaces any
  // handler already on the event.
  Event = E(h.get(), &TEventProbe<E>::Call);
  // Destroying the returned pointer leaves Event pointing at a freed probe.
  return h;
}
