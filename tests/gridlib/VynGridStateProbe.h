// Test access to the string grid's working state: a grid made as a
// TVynGridStateProbe is a TVynStringGrid in every respect (its class, its
// streaming, its behaviour), with the state the grid keeps behind its class
// readable and writable by the test. Benchmarks and fuzz rigs use it too.
#pragma once

#include "gridlib/core/VynGrid.h"

// Only using-declarations follow, which make the grid's own protected fields and members public
// under the same names. No field, virtual member or other state is added, so a probe has the
// grid's layout and behaviour. That is what lets GridState cast a TVynStringGrid pointer back to
// the probe, which is only valid when the grid was made as a TVynGridStateProbe. Writing these
// fields directly skips whatever the grid would normally do alongside the change, so a test must
// keep the fields consistent itself.
class TVynGridStateProbe : public TVynStringGrid {
 public:
  // The owner is passed straight to the TVynStringGrid constructor, so the probe is created, owned
  // and freed exactly as a plain grid would be. The explicit keyword stops a bare TComponent
  // pointer from converting to a probe on its own.
  explicit TVynGridStateProbe(TComponent* AOwner) : TVynStringGrid(AOwner) {}
  using TVynStringGrid::FUpdateCount;
  using TVynStringGrid::FGridTimerID;
  using TVynStringGrid::FTimerTicks;
  using TVynStringGrid::SearchInc;
  using TVynStringGrid::SearchTics;
  using TVynStringGrid::FGridBlink;
  using TVynStringGrid::FMouseSelectMode;
  using TVynStringGrid::Invokedchange;
  using TVynStringGrid::FCellSelectorMode;
  using TVynStringGrid::FSizeFixed;
  using TVynStringGrid::FSizingFixed;
  using TVynStringGrid::FSizeFixedR;
  using TVynStringGrid::FSizingFixedR;
  using TVynStringGrid::FNoMouseLeave;
  using TVynStringGrid::FHoverFixedX;
  using TVynStringGrid::FHoverFixedY;
  using TVynStringGrid::FBlockFocus;
  using TVynStringGrid::FBlockKill;
  using TVynStringGrid::InvokedFocusChange;
  using TVynStringGrid::FCtrlDown;
  using TVynStringGrid::FCtrlXY;
  using TVynStringGrid::FOldSize;
  using TVynStringGrid::FDisableSize;
  using TVynStringGrid::FEditing;
  using TVynStringGrid::FValidating;
  using TVynStringGrid::FOldCol;
  using TVynStringGrid::FOldRow;
  using TVynStringGrid::FOldCellText;
  using TVynStringGrid::FOldCellTextWide;
  using TVynStringGrid::FModified;
  using TVynStringGrid::FOldModifiedValue;
  using TVynStringGrid::FGridModified;
  using TVynStringGrid::FStartEditChar;
  using TVynStringGrid::FNilObjects;
  using TVynStringGrid::FClearTextOnly;
  using TVynStringGrid::FBlockCellChange;
  using TVynStringGrid::FLoaded;
  using TVynStringGrid::FPaintCount;
  using TVynStringGrid::FFixedRowsMin;
  using TVynStringGrid::FFixedColsMin;
  using TVynStringGrid::FMinRowHeight;
  using TVynStringGrid::FMaxRowHeight;
  using TVynStringGrid::FMinColWidth;
  using TVynStringGrid::FMaxColWidth;
  using TVynStringGrid::FOldCursor;
  using TVynStringGrid::FNoEditChange;
  using TVynStringGrid::FEditChange;
  using TVynStringGrid::FIsWinXP;
  using TVynStringGrid::FIsWin7;
  using TVynStringGrid::FIsWinVista;
  using TVynStringGrid::FIsComCtl6;
  using TVynStringGrid::wheelmsg;
  using TVynStringGrid::wheelscrl;
  using TVynStringGrid::wheelpan;
  using TVynStringGrid::FStyle;
  using TVynStringGrid::EditMode;
  using TVynStringGrid::EditControl;
  using TVynStringGrid::ResizeAssigned;
  using TVynStringGrid::PrevSizeX;
  using TVynStringGrid::PrevSizeY;
  using TVynStringGrid::FFilterCol;
  using TVynStringGrid::FLastDesignChoice;
  using TVynStringGrid::FComboIdx;
  using TVynStringGrid::FOldLeftCol;
  using TVynStringGrid::FOldTopRow;
  using TVynStringGrid::FEntered;
  using TVynStringGrid::FForceSel;
  using TVynStringGrid::FIsGrouping;
  using TVynStringGrid::FNumCellControls;
  using TVynStringGrid::FMouseDownMove;
  using TVynStringGrid::FDropDownDown;
  using TVynStringGrid::FNoRTLOrientation;
  using TVynStringGrid::FLastBalloonPos;
  using TVynStringGrid::FMouseKeepDown;
  using TVynStringGrid::FSelectionClick;
  using TVynStringGrid::FPushedCellButton;
  using TVynStringGrid::FPushedFixedCell;
  using TVynStringGrid::FFixedCellPushed;
  using TVynStringGrid::Colclicked;
  using TVynStringGrid::Rowclicked;
  using TVynStringGrid::Colclickedsize;
  using TVynStringGrid::Rowclickedsize;
  using TVynStringGrid::Clickposx;
  using TVynStringGrid::Clickposy;
  using TVynStringGrid::Clickposdx;
  using TVynStringGrid::Clickposdy;
  using TVynStringGrid::FOldKeepLeftCol;
  using TVynStringGrid::MoveOfsX;
  using TVynStringGrid::MoveOfsY;
  using TVynStringGrid::Movecell;
  using TVynStringGrid::FMoveColInd;
  using TVynStringGrid::FMoveRowInd;
  using TVynStringGrid::FSizeFixedCol;
  using TVynStringGrid::FSizeFixedRow;
  using TVynStringGrid::FSizeFixedX;
  using TVynStringGrid::FSizeFixedY;
  using TVynStringGrid::FMouseSelectStart;
  using TVynStringGrid::FMouseDown;
  using TVynStringGrid::FDeselectState;
  using TVynStringGrid::FDropSelection;
  using TVynStringGrid::FMouseResize;
  using TVynStringGrid::ColMoveFlg;
  using TVynStringGrid::ColSizeFlg;
  using TVynStringGrid::ColSized;
  using TVynStringGrid::Rowsized;
  using TVynStringGrid::FDblClk;
  using TVynStringGrid::FHotFixedCell;
  using TVynStringGrid::FScrollCol;
  using TVynStringGrid::FScrollRow;
  using TVynStringGrid::FSizeSelection;
  using TVynStringGrid::FMoveSelection;
  using TVynStringGrid::FAnchor;
  using TVynStringGrid::FLastHintPos;
  using TVynStringGrid::FHToolTip;
  using TVynStringGrid::FScrollHintWnd;
  using TVynStringGrid::FScrollHintShow;
  using TVynStringGrid::MoveForm;
  using TVynStringGrid::MoveButton;
  using TVynStringGrid::wheelpanpos;
  using TVynStringGrid::wheeltimer;
  using TVynStringGrid::prevcurs;
  using TVynStringGrid::FICursor;
  using TVynStringGrid::FScrollLock;
};

// The probe behind a grid made as one.
inline TVynGridStateProbe* GridState(TVynStringGrid* Grid) { return static_cast<TVynGridStateProbe*>(Grid); }
