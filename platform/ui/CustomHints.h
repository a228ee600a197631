// Custom hints: TCustomHint and TBalloonHint, a hint shown in a window of
// its own (a balloon with a title, an image and a description) instead of
// the application's hint window. A control whose CustomHint is set shows
// its hint through it: the title is the short part of the control's Hint,
// the description the long part ("short|long"; without a bar, the title is
// empty and the description the whole hint).
#pragma once

#include "platform/graphics/ImgList.h"
#include "platform/ui/Controls.h"

enum class TBalloonHintStyle { bhsBalloon, bhsStandard };
DECLARE_ENUM_INFO(TBalloonHintStyle)

class TCustomHint : public TComponent {
  DECLARE_CLASS(TCustomHint, TComponent)
 public:
  explicit TCustomHint(TComponent* AOwner);
  ~TCustomHint() override;

  const String& Title() const { return title_; }
  void SetTitle(const String& V) { title_ = V; }
  const String& Description() const { return description_; }
  void SetDescription(const String& V) { description_ = V; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* V);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex V) { imageIndex_ = V; }
  TBalloonHintStyle Style() const { return style_; }
  void SetStyle(TBalloonHintStyle V) { style_ = V; }
  // Milliseconds the pointer rests before the hint shows (the control's hint).
  Cardinal Delay() const { return delay_; }
  void SetDelay(Cardinal V) { delay_ = V; }
  // Milliseconds the hint stays; -1 until hidden or the pointer leaves.
  Integer HideAfter() const { return hideAfter_; }
  void SetHideAfter(Integer V) { hideAfter_ = V; }
  bool ShowingHint() const { return showing_; }

  // Shows Title and Description with the balloon's point at a screen point,
  // below a control (its hint's parts), or below a screen rectangle.
  virtual void ShowHint(TPoint Point);
  void ShowHint(TControl* Control);
  void ShowHint(const TRect& Rect);
  void HideHint();
  // The hint window's screen rectangle while shown (empty otherwise).
  TRect HintRect();

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend LRESULT CustomHintProc(HWND, UINT, WPARAM, LPARAM);
  String title_, description_;
  TCustomImageList* images_ = nullptr;
  TImageIndex imageIndex_ = -1;
  TBalloonHintStyle style_ = TBalloonHintStyle::bhsBalloon;
  Cardinal delay_ = 500;
  Integer hideAfter_ = -1;
  bool showing_ = false;
  HWND window_ = 0;
};

class TBalloonHint : public TCustomHint {
  DECLARE_CLASS(TBalloonHint, TCustomHint)
 public:
  explicit TBalloonHint(TComponent* AOwner) : TCustomHint(AOwner) {}
};

// The custom hint of a control (nullptr: the application's hint window).
TCustomHint* ControlCustomHint(TControl* Control);
void SetControlCustomHint(TControl* Control, TCustomHint* Hint);

void RegisterCustomHintClasses();
