/*
 * Implements a colour picker drop-down whose window shows one of four contents, chosen by
 * ColorSelectionStyle: a list of the colour items, a discrete palette, a colour cube or a
 * spectrum. The list is run by a selector embedding, which copies the items into it through
 * HostTransfer and relays selection and drawing back. The three panels are made on demand,
 * parented to the drop-down form, and reset to the selected colour by PrepareContent before every
 * opening. A pick in a panel sets SelectedColor, clears ItemIndex and closes the window, while a
 * cancelled close restores the colour held at opening. FInternalCall marks changes the picker
 * makes itself, so the palette's selection event then leaves the window alone.
 */
#include "gridlib/editors/VynColorPickerDropDown.h"

#include "gridlib/editors/DropDownParts.h"
#include "platform/core/FlagScope.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"

// WM_KEYDOWN goes to WMKeyDown, which wraps the framework's key handling with the list's and the
// palette's own.
BEGIN_MESSAGE_MAP(TVynColorPickerDropDown)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

// ---- TColorItem ---------------------------------------------------------------------------------

void TColorItem::Notify() {
  // Every item setter reports through its collection's OnChange, which the picker points at
  // ColorsChange. An item held by any other collection reports nowhere.
  auto* items = DynCast<TColorItems>(Collection());
  if (items && items->OnChange) items->OnChange(items);
}

void TColorItem::SetCaption(const String& Value) {
  // An unchanged value returns before Notify, so setting the same caption or colour fires no
  // OnChange.
  if (FCaption == Value) return;
  FCaption = Value;
  Notify();
}

void TColorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Notify();
}

void TColorItem::Assign(TPersistent* Source) {
  auto* s = DynCast<TColorItem>(Source);
  // A source that is not a TColorItem goes to the base class.
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  // Caption and colour go through their setters, so one Assign can fire OnChange up to twice.
  // Enabled and hint are copied straight and fire nothing.
  SetCaption(s->FCaption);
  SetColor(s->FColor);
  FEnabled = s->FEnabled;
  FHint = s->FHint;
}

// ---- TVynColorPickerDropDown ----------------------------------------------------------------------

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

struct TNamedColor {
  const char16_t* Caption;
  TColor Color;
};

// Sixteen named colours, added in this order to an empty picker placed while designing.
constexpr TNamedColor kNamedColors[] = {
    {u"Black", 0x000000},  {u"Maroon", 0x000080},  {u"Green", 0x008000}, {u"Olive", 0x008080},
    {u"Navy", 0x800000},   {u"Purple", 0x800080},  {u"Teal", 0x808000},  {u"Gray", 0x808080},
    {u"Silver", 0xC0C0C0}, {u"Red", 0x0000FF},     {u"Lime", 0x00FF00},  {u"Yellow", 0x00FFFF},
    {u"Blue", 0xFF0000},   {u"Fuchsia", 0xFF00FF}, {u"Aqua", 0xFFFF00},  {u"White", 0xFFFFFF},
};

}  // namespace

TVynColorPickerDropDown::TVynColorPickerDropDown(TComponent* AOwner)
    : TVynPickerDropDown(AOwner), FColors(new TColorItems(this)), FItemAppearance(new TItemAppearance(this)) {
  FColors->OnChange = TNotifyEvent(this, &TVynColorPickerDropDown::ColorsChange);
  // FEmbedding is set only after the base constructor has run. CreateDropDownForm tests it for
  // null to tell the framework's early call from this one.
  FEmbedding = new TSelectorEmbedding(this, this);
  // The framework's constructor made the window with its own version.
  if (!Designing(this)) CreateDropDownForm();
  SetAutoSize(false);
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  // Placed on a form while designing (not read from a layout): the named
  // colours come with the first window.
  const TComponentState ownerState = AOwner ? AOwner->ComponentState() : TComponentState{};
  // FDesignTime is true only for a picker dropped on a form while designing, with an owner that is
  // neither reading nor loading. The first CreateWnd consumes it.
  FDesignTime = Designing(this) && !ownerState.Contains(TComponentStateItem::csReading) &&
                !ownerState.Contains(TComponentStateItem::csLoading);
  SetDropDownHeight(200);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  SetCursor(crArrow);
}

TVynColorPickerDropDown::~TVynColorPickerDropDown() {
  // The pointers are nulled after deletion, so the null tests on FEmbedding in CreateDropDownForm
  // and CreateListSelector still hold afterwards.
  delete FEmbedding;
  FEmbedding = nullptr;
  delete FColors;
  FColors = nullptr;
  delete FItemAppearance;
  FItemAppearance = nullptr;
}

void TVynColorPickerDropDown::AddDefaultColors() {
  // Each item's two setters may each fire OnChange, so ColorsChange can run up to twice per
  // colour.
  for (const TNamedColor& n : kNamedColors) {
    TColorItem* item = FColors->Add();
    item->SetCaption(n.Caption);
    item->SetColor(n.Color);
  }
}

void TVynColorPickerDropDown::CreateWnd() {
  TVynCustomDropDown::CreateWnd();
  // FDesignTime is cleared before the colours are added. A later window, such as one made when the
  // handle is recreated, then adds nothing, and neither does a picker that already has items.
  if (FDesignTime && FColors->Count() == 0) {
    FDesignTime = false;
    AddDefaultColors();
  }
}

void TVynColorPickerDropDown::SetItemIndex(Integer Value) {
  // An index at or past the end is ignored entirely and fires nothing. A negative index is stored
  // but leaves FSelectedColor unchanged. Example: with the sixteen named colours, 3 sets 0x008080
  // (Olive), and 16 returns at once.
  if (Value >= FColors->Count()) return;
  FItemIndex = Value;
  if (Value >= 0) FSelectedColor = FColors->Items(Value)->Color();
  Invalidate();
  // Also for the same index and for -1: the grid and the panels rely on it.
  if (OnSelect) OnSelect(this);
}

void TVynColorPickerDropDown::SetSelectedColor(TColor Value) {
  // The colour is stored before the search, so SetItemIndex(-1) keeps it when no item matches. The
  // first item with exactly this colour is selected. Either way OnSelect fires through
  // SetItemIndex, but only when the colour changed.
  if (Value == FSelectedColor) return;
  FSelectedColor = Value;
  Integer found = -1;
  for (Integer i = 0; i < FColors->Count() && found < 0; ++i)
    if (FColors->Items(i)->Color() == Value) found = i;
  SetItemIndex(found);
  Invalidate();
}

String TVynColorPickerDropDown::GetSelectedColorText() {
  // In list style a valid index makes the item's caption the text, whatever FColorValueText says.
  // Otherwise the colour is formatted: cvtHex gives six hex digits of the raw value (0x0000FF
  // gives "0000FF"), and cvtRGB resolves the colour through ColorToRGB first.
  if (FColorSelectionStyle == TColorSelectionStyle::csList && FItemIndex >= 0 && FItemIndex < FColors->Count())
    return FColors->Items(FItemIndex)->Caption();
  const TColor v = FSelectedColor;
  switch (FColorValueText) {
    case TColorValueText::cvtNone: return String();
    case TColorValueText::cvtHex: return IntToHex(static_cast<Cardinal>(v), 6);
    case TColorValueText::cvtWebName: return ColorToWebColorName(v);
    case TColorValueText::cvtRGB: {
      const COLORREF rgb = ColorToRGB(v);
      return Format(u"Red:%d,Green:%d,Blue:%d",
                    {Integer(GetRValue(rgb)), Integer(GetGValue(rgb)), Integer(GetBValue(rgb))});
    }
  }
  // Reached only for a FColorValueText outside the cases handled above.
  return String();
}

void TVynColorPickerDropDown::SelectFirst() {
  if (FColors->Count() > 0) SetItemIndex(0);
}

void TVynColorPickerDropDown::SelectLast() {
  if (FColors->Count() > 0) SetItemIndex(FColors->Count() - 1);
}

void TVynColorPickerDropDown::SelectNext() {
  // With nothing selected, both directions go to the first item. At either end the index stays and
  // nothing fires. On an empty collection, SetItemIndex(0) is refused by its own bound check.
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex + 1 < FColors->Count()) SetItemIndex(FItemIndex + 1);
}

void TVynColorPickerDropDown::SelectPrevious() {
  if (FItemIndex < 0) SetItemIndex(0);
  else if (FItemIndex > 0) SetItemIndex(FItemIndex - 1);
}

void TVynColorPickerDropDown::SetShowText(bool Value) {
  if (FShowText == Value) return;
  FShowText = Value;
  Invalidate();
}

void TVynColorPickerDropDown::SetComponentStyle(TZUVStyle AStyle) {
  // The item appearance takes the same style; HostTransfer later copies it into the list.
  TVynCustomDropDown::SetComponentStyle(AStyle);
  SetItemAppearanceStyle(FItemAppearance, AStyle);
}

// ---- The list's view of the picker ----

void TVynColorPickerDropDown::HostTransfer(TVynCustomItemSelector* List) {
  // The list's items are cleared and rebuilt on every transfer, copying caption, colour and hint,
  // so items changed since the last opening leave no stale entries.
  List->SetColumns(FColumns);
  List->SetImages(Images());
  List->SetItemLayout(FLayout);
  TSelectorItems* items = List->Items();
  items->Clear();
  for (Integer i = 0; i < FColors->Count(); ++i) {
    TColorItem* from = FColors->Items(i);
    TSelectorItem* to = items->Add();
    to->SetCaption(from->Caption());
    to->SetColor(from->Color());
    to->SetHint(from->Hint());
  }
  List->SetColorBoxHeight(FColorBoxHeight);
  List->SetColorBoxWidth(FColorBoxWidth);
  List->ItemAppearance()->Assign(FItemAppearance);
}

void TVynColorPickerDropDown::HostSelect() {
  if (OnSelect) OnSelect(this);
}

void TVynColorPickerDropDown::HostDrawItem(TCanvas* Canvas, TRect R, Integer Index) {
  if (OnDrawColor) OnDrawColor(this, Canvas, R, Index);
}

// ---- The content of the window ----

void TVynColorPickerDropDown::PlacePanel(TControl* Panel) {
  // Aligned to the window's client area at the last opening: its own size
  // comes back before the window is sized from it.
  Panel->SetAlign(TAlign::alNone);
  // The panel is placed at the origin with no alignment, so SizePanelForm reads the panel's own
  // size. SetColorSelectionStyle aligns it to the client only after sizing.
  Panel->SetLeft(0);
  Panel->SetTop(0);
  static_cast<TWinControl*>(Panel)->SetColor(DropDownColor());
  SetControl(Panel);
}

void TVynColorPickerDropDown::CreateListSelector() {
  // Does nothing before the embedding exists, which means during the framework's constructor.
  if (!FEmbedding) return;
  FEmbedding->CreateList(TSelectorType::stColor, true);
}

void TVynColorPickerDropDown::CreateDiscreteSelector() {
  // The palette is made once and kept across openings, and is filled only when made. Without a
  // form yet it stays parentless. Placement and item positions are redone on every call.
  if (!FColorSelector) {
    FColorSelector = new TCustomColorSelector(this);
    if (DropDownForm()) FColorSelector->SetParent(DropDownForm());
    FColorSelector->FillPalette();
  }
  PlacePanel(FColorSelector);
  FColorSelector->UpdateItemsPosition();
}

void TVynColorPickerDropDown::CreateCubePanel() {
  if (!FColorCubePanel) {
    FColorCubePanel = new TVynColorCubePanel(this);
    if (DropDownForm()) FColorCubePanel->SetParent(DropDownForm());
  }
  PlacePanel(FColorCubePanel);
}

void TVynColorPickerDropDown::CreateSpectrumPanel() {
  if (!FSpectrumPanel) {
    FSpectrumPanel = new TVynColorSpectrumPanel(this);
    if (DropDownForm()) FSpectrumPanel->SetParent(DropDownForm());
  }
  PlacePanel(FSpectrumPanel);
}

void TVynColorPickerDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  if (!FEmbedding) return;  // the framework's constructor: the picker is not made yet
  // Only the current style's content is made here; another style's content is made by
  // PrepareContent when it is needed.
  switch (FColorSelectionStyle) {
    case TColorSelectionStyle::csList: CreateListSelector(); break;
    case TColorSelectionStyle::csDiscrete: CreateDiscreteSelector(); break;
    case TColorSelectionStyle::csColorCube: CreateCubePanel(); break;
    case TColorSelectionStyle::csSpectrum: CreateSpectrumPanel(); break;
  }
}

TControl* TVynColorPickerDropDown::PanelControl() const {
  // Returns nullptr for the list style, and for a panel style whose panel is not made yet.
  switch (FColorSelectionStyle) {
    case TColorSelectionStyle::csDiscrete: return FColorSelector;
    case TColorSelectionStyle::csColorCube: return FColorCubePanel;
    case TColorSelectionStyle::csSpectrum: return FSpectrumPanel;
    case TColorSelectionStyle::csList: break;
  }
  return nullptr;
}

void TVynColorPickerDropDown::PrepareContent() {
  // The list pointer is read before CreateListSelector may make the list. The list branch
  // therefore asks ItemSelector() again instead of using it.
  TVynCustomItemSelector* list = ItemSelector();
  auto hide = [](TControl* c) {
    if (c) c->SetVisible(false);
  };
  switch (FColorSelectionStyle) {
    case TColorSelectionStyle::csList:
      CreateListSelector();
      hide(FColorCubePanel);
      hide(FSpectrumPanel);
      hide(FColorSelector);
      if (ItemSelector()) ItemSelector()->SetVisible(true);
      // The items, the selection, the item drawing relay and the index of
      // the opening.
      FEmbedding->Transfer();
      break;
    case TColorSelectionStyle::csDiscrete:
      CreateDiscreteSelector();
      hide(list);
      hide(FSpectrumPanel);
      hide(FColorCubePanel);
      // The select handler is detached while the palette is set to the current colour, so that
      // setting it does not run DiscreteSelect and close the window. It is reattached afterwards.
      FColorSelector->OnItemSelect = TNotifyEvent();
      FColorSelector->SetSelectedColor(FSelectedColor);
      FColorSelector->UpdateItemsPosition();
      FColorSelector->OnItemSelect = TNotifyEvent(this, &TVynColorPickerDropDown::DiscreteSelect);
      FColorSelector->SetItemColorStyle(SelectionColorStyle());
      FColorSelector->SetVisible(true);
      break;
    case TColorSelectionStyle::csColorCube:
      CreateCubePanel();
      hide(list);
      hide(FSpectrumPanel);
      hide(FColorSelector);
      // The colour is set before BuildCube, and the hot mark is reset, so the cube opens on the
      // selected colour with nothing highlighted.
      FColorCubePanel->SetSelectedColor(FSelectedColor);
      FColorCubePanel->BuildCube();
      FColorCubePanel->ResetHot();
      FColorCubePanel->OnSelect = TNotifyEvent(this, &TVynColorPickerDropDown::CubeSelect);
      FColorCubePanel->SetVisible(true);
      break;
    case TColorSelectionStyle::csSpectrum:
      CreateSpectrumPanel();
      hide(list);
      hide(FColorCubePanel);
      hide(FColorSelector);
      FSpectrumPanel->SetSelectedColor(FSelectedColor);
      FSpectrumPanel->UpdateLayout();
      FSpectrumPanel->OnSelect = TNotifyEvent(this, &TVynColorPickerDropDown::SpectrumSelect);
      FSpectrumPanel->SetVisible(true);
      break;
  }
  // The colour at opening; a cancelled close in the discrete style restores it.
  FOldSelectedColor = FSelectedColor;
}

void TVynColorPickerDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  PrepareContent();
}

void TVynColorPickerDropDown::AdaptDropDownControl() {
  TVynCustomDropDown::AdaptDropDownControl();
  // The panels have a fixed size; the footer's grip is the only way to
  // resize.
  if (FColorSelectionStyle != TColorSelectionStyle::csList && DropDownForm()) DropDownForm()->SetSizeable(false);
}

void TVynColorPickerDropDown::SizePanelForm() {
  // The height is twice the border plus the visible header, the visible footer and the shown
  // panel. The width is the panel's plus both borders, or the picker's own width when no panel
  // shows. Example: border 1, hidden header and footer, and a 160 by 120 panel give a 162 by 122
  // form.
  TDropDownForm* form = DropDownForm();
  if (!form) return;
  TControl* panel = PanelControl();
  const bool shown = panel && panel->Visible();
  const Integer border = DropDownBorderWidth();
  Integer h = 2 * border;
  if (TVynHeader* header = form->Header(); header && header->Visible()) h += header->Height();
  if (TVynFooter* footer = form->Footer(); footer && footer->Visible()) h += footer->Height();
  if (shown) h += panel->Height();
  form->SetWidth(shown ? panel->Width() + 2 * border : Width());
  form->SetHeight(h);
}

void TVynColorPickerDropDown::UpdateDropDownSize() {
  if (FColorSelectionStyle == TColorSelectionStyle::csList) {
    // The shared list's sizing (the framework's alone before the list).
    FEmbedding->UpdateSize();
    return;
  }
  SizePanelForm();
}

void TVynColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle Value) {
  // While designing, only the value is stored. Otherwise the content is resized while unaligned
  // and then aligned to the client. After PrepareContent, PanelControl is non-null for every panel
  // style, because PrepareContent makes the panel.
  if (FColorSelectionStyle == Value) return;
  FColorSelectionStyle = Value;
  if (Designing(this)) return;
  if (Value == TColorSelectionStyle::csList) {
    PrepareContent();
    if (TVynCustomItemSelector* list = ItemSelector()) {
      list->SetAlign(TAlign::alNone);
      FEmbedding->UpdateSize();
      list->SetAlign(TAlign::alClient);
    }
  } else {
    if (TControl* old = PanelControl()) old->SetAlign(TAlign::alNone);
    PrepareContent();
    TControl* panel = PanelControl();
    panel->SetAlign(TAlign::alNone);
    SizePanelForm();
    panel->SetAlign(TAlign::alClient);
  }
  FOldSelectedColor = FSelectedColor;
  if (DropDownForm()) DropDownForm()->Invalidate();
}

// ---- Choosing ----

void TVynColorPickerDropDown::DiscreteSelect(TObject*) {
  // ItemIndex is cleared after the colour is set, so a palette pick shows as a bare colour even
  // when an item matched. That second SetItemIndex fires OnSelect again. Under FInternalCall the
  // window is left as it is.
  SetSelectedColor(FColorSelector->SelectedColor());
  SetItemIndex(-1);
  if (!FInternalCall) DoHideDropDown(false);
}

void TVynColorPickerDropDown::CubeSelect(TObject*) {
  // The cube and the spectrum close the window on every pick, since only the palette is driven
  // internally.
  SetSelectedColor(FColorCubePanel->SelectedColor());
  SetItemIndex(-1);
  DoHideDropDown(false);
}

void TVynColorPickerDropDown::SpectrumSelect(TObject*) {
  SetSelectedColor(FSpectrumPanel->SelectedColor());
  SetItemIndex(-1);
  DoHideDropDown(false);
}

void TVynColorPickerDropDown::DoHideDropDown(bool Cancel) {
  TVynCustomDropDown::DoHideDropDown(Cancel);
  // An accepted close needs nothing more. On cancel, the list's embedding undoes its change, or
  // the palette is set back to the colour at opening.
  if (!Cancel) return;
  if (FColorSelectionStyle == TColorSelectionStyle::csList) {
    FEmbedding->AfterHide(true);
  } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FColorSelector) {
    // The old colour comes back through the palette's selection event, and
    // only when the palette holds it; the window is closed already.
    TFlagScope internal(FInternalCall);
    FColorSelector->SetSelectedColor(FOldSelectedColor);
  }
}

void TVynColorPickerDropDown::StepNext() {
  // Disabled or read-only pickers ignore steps, and the cube and spectrum have none. In the
  // discrete style an open window moves only the hot mark. A closed one selects under
  // FInternalCall, so the palette's event does not hide the window.
  if (!Enabled() || ReadOnly()) return;
  if (FColorSelectionStyle == TColorSelectionStyle::csList) {
    FEmbedding->Step(true);
  } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FColorSelector) {
    if (DroppedDown()) {
      FColorSelector->HotNext();
    } else {
      TFlagScope internal(FInternalCall);
      FColorSelector->SelectNext();
    }
  }
}

void TVynColorPickerDropDown::StepPrevious() {
  // Mirrors StepNext in the other direction.
  if (!Enabled() || ReadOnly()) return;
  if (FColorSelectionStyle == TColorSelectionStyle::csList) {
    FEmbedding->Step(false);
  } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FColorSelector) {
    if (DroppedDown()) {
      FColorSelector->HotPrevious();
    } else {
      TFlagScope internal(FInternalCall);
      FColorSelector->SelectPrevious();
    }
  }
}

void TVynColorPickerDropDown::WMKeyDown(TWMKey& Message) {
  // Runs in three stages around HandleKeyDownMessage. Before it, the embedding may take the key,
  // or Enter on a hot colour in an open palette picks that colour. After it, the embedding learns
  // whether the key was taken, or the palette handles the key under FInternalCall.
  const Word key = Message.CharCode();
  const bool list = FColorSelectionStyle == TColorSelectionStyle::csList;
  const bool discrete = FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FColorSelector;
  bool handled = false;
  if (list) {
    handled = FEmbedding->KeyDownBefore(key);
  } else if (discrete && Enabled() && DroppedDown() && key == VK_RETURN && FColorSelector->ItemHot() >= 0) {
    FColorSelector->SetItemIndex(FColorSelector->ItemHot());
    handled = true;
  }
  HandleKeyDownMessage(Message);
  if (list) {
    FEmbedding->KeyDownAfter(key, handled);
  } else if (discrete && FColorSelector && Enabled() && GetKeyState(VK_MENU) >= 0) {
    {
      TFlagScope internal(FInternalCall);
      FColorSelector->SelectorKeyDown(key, EditorEnabled(), DroppedDown());
    }
    if (key == VK_RETURN && !handled && OnSelect) OnSelect(this);
  }
}

void TVynColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TVynCustomDropDown::SetSelectionColorStyle(Value);
  // An existing list follows the new selection colour style; a list made later gets it through the
  // appearance copied in HostTransfer.
  if (TVynCustomItemSelector* list = ItemSelector()) list->ItemAppearance()->SetColorStyle(Value);
}

void TVynColorPickerDropDown::DropDownFormDestroy(TObject* Sender) {
  TVynCustomDropDown::DropDownFormDestroy(Sender);
  // While the picker itself is being destroyed, the pointers are left as they are.
  if (ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  // The content were children of the form and went with it.
  if (FEmbedding) FEmbedding->ForgetList();
  FColorSelector = nullptr;
  FColorCubePanel = nullptr;
  FSpectrumPanel = nullptr;
}

// ---- The face ----

void TVynColorPickerDropDown::DrawFocusFrame() {
  // The swatch is painted after the framework's focus frame, so it is drawn over it.
  TVynCustomDropDown::DrawFocusFrame();
  DrawSelectedColor();
}

void TVynColorPickerDropDown::DrawSelectedColor() {
  // Paints straight onto the window's DC, outside the paint cycle. r is the face minus a one-pixel
  // edge and the drop-down button. OnDrawSelectedColor replaces all the default drawing, and
  // clNone draws nothing.
  if (!HandleAllocated()) return;
  grideditors::TWindowDCCanvas dc(Handle());
  if (!dc.Valid()) return;
  TCanvas* c = dc.Canvas();
  const TRect r{1, 1, Width() - DropDownButtonWidth() - 2, Height() - 2};
  if (OnDrawSelectedColor) {
    OnDrawSelectedColor(this, c, r);
    return;
  }
  if (FSelectedColor == clNone) return;
  // The box is centred on the whole control's height: a height of 22 with a box height of 14 gives
  // a top of 1 + 4 = 5.
  const Integer top = r.Top + (Height() - FColorBoxHeight) / 2;
  const TRect box{r.Left + 4, top, r.Left + 4 + FColorBoxWidth, top + FColorBoxHeight};
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(FSelectedColor);
  c->Rectangle(box);
  if (!FShowText) return;
  c->Font()->Assign(Font());
  // On the framework's focus highlight.
  if (!EditorEnabled() && Focused()) c->Font()->SetColor(clHighlightText);
  const String text = GetSelectedColorText();
  if (text.empty()) return;
  TRect t{box.Right + 4, r.Top, r.Right, r.Bottom};
  TSize size;
  // The first DrawMarkupText call, with false, is used for the size it returns. A text shorter
  // than the area is then centred vertically and drawn with true over a clear brush, so the face
  // shows around it.
  DrawMarkupText(c, text, t, nullptr, false, Handle(), size);
  if (size.cy < t.Height()) t.Top += (t.Height() - size.cy) / 2;
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  DrawMarkupText(c, text, t, nullptr, true, Handle(), size);
}
