#pragma once
// What of a list a user cannot read whole: its cells and headings whose
// text does not fit their column at its present width, in the platform's
// font, as "row 2, column 4: <0.0001" (a heading as "heading 4: P"), and
// its columns that reach past the list's visible width, as "column 5 past
// the edge".

#include <vector>

#include "platform/gridlist.h"
#include "platform/textroom.h"

namespace TextFit {

inline std::vector<String> CutTexts(const Platform::GridList& list) {
  std::vector<String> cut;
  for (Integer c = 0; c < list.ColumnCount(); ++c) {
    if (!Platform::ColumnInView(list, c)) cut.push_back("column " + std::to_string(c) + " past the edge");
    if (list.HasHeading() && !Platform::HeadingFits(list, c))
      cut.push_back("heading " + std::to_string(c) + ": " + list.Heading(c));
    for (Integer r = 0; r < list.RowCount(); ++r)
      if (!Platform::CellTextFits(list, r, c))
        cut.push_back("row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + list.CellText(r, c));
  }
  return cut;
}

}  // namespace TextFit
