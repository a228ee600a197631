// TVynStringGrid: the grid as an HTML table (the text of the HTML file and
// of the clipboard's HTML copy).
#include "gridlib/core/VynGrid.h"

String TVynStringGrid::SaveToHTMLString(const String& dir) { return HTMLText(dir, true); }

// The least form until the styled table lands: one row per row of the save
// range, one cell per column, texts as they are saved.
String TVynStringGrid::HTMLText(const String& dir, bool Pictures) {
  (void)dir;
  (void)Pictures;
  String html = u"<TABLE>\r\n";
  String text;
  for (Integer r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    html += u"<TR>";
    for (Integer c = SaveStartCol(); c <= SaveEndCol(); ++c) {
      SaveCell(DisplayToRealCol(c), r, text);
      html += u"<TD>" + text + u"</td>";
    }
    html += u"</TR>\r\n";
  }
  return html + u"</TABLE>\r\n";
}
