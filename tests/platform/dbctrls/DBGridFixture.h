// A form with a client data set of customers behind a data source, and a
// data grid on it, driven through the headless window layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBGrids.h"
#include "tests/support_ui/UiFixture.h"

// Handlers of the grid's events as plain functions.
class GridHooks : public TObject {
 public:
  std::function<void(const TRect&, Integer, TColumn*, TGridDrawState)> draw;
  void DrawColumnCell(TObject*, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
    if (draw) draw(Rect, DataCol, Column, State);
  }
};

class DBGridFixture : public UiFixture {
 protected:
  void SetUp() override;

  // Fields CODE (string 8), NAME (string 20), QTY (integer), CHG_USER
  // (string 2); Rows records "C001".. with names "Name 1"...
  TClientDataSet* customers(Integer Rows);
  // A grid on the form bound to the data source, Width x Height.
  TDBGrid* makeGrid(Integer Width = 400, Integer Height = 200);
  // The centre of a grid cell in the grid's client coordinates.
  TPoint centre(TCustomGrid* g, Integer col, Integer row);
  String code() const { return cds->FieldByName(u"CODE")->AsString(); }

  TForm* form = nullptr;
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
  GridHooks hooks;
};

std::string Narrow(const String& s);
