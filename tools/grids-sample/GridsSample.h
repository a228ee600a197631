// The scenes of grids-sample. Each builds a form (owned by Application),
// shows it, so that its grid has the focus, and returns it with its
// controls; WritePicture saves a shown form's client area as a PNG.
#pragma once

#include <string>

#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Forms.h"

namespace gridssample {

// Two string grids with a fixed row and column: Selection holds the range
// (1,1)-(2,3) with (2,3) current and focused; Editing has its editor open
// on Chinese text at (1,1).
struct StringScene {
  TForm* Form;
  TStringGrid* Selection;
  TStringGrid* Editing;
};
StringScene BuildStringScene();
// The text the editor shows.
extern const char16_t* const kEditorText;

// A customer list: eleven fields, the seven audit columns hidden; the text
// is red in rows whose CHG_USER is "*", fuchsia for "#", black otherwise,
// and the current cell is white on the highlight colour. The current
// record is the first, the current column CORP_NAME.
struct CustomerScene {
  TForm* Form;
  TClientDataSet* Customers;
  TDBGrid* List;
};
CustomerScene BuildCustomerScene();

// Enabled: over a data set in the middle of its records; Disabled: with no
// data source.
struct NavigatorScene {
  TForm* Form;
  TDBNavigator* Enabled;
  TDBNavigator* Disabled;
};
NavigatorScene BuildNavigatorScene();

// The form's client area as a PNG file.
bool WritePicture(TForm* Form, const std::string& FileName);
// The same with the visible top-level windows over the form (a balloon, a
// hint, a pop-up form) drawn where they stand on the screen, the lowest
// first, into Shot (sized to the client area); saved when FileName is not
// empty.
bool WritePictureWithPopUps(TForm* Form, TBitmap& Shot, const std::string& FileName);

}  // namespace gridssample
