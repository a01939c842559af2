#pragma once
// The data set as the plots see it. The plot layer sits above the data
// table, so the data table declares what it offers and the plotting object
// works through this interface alone.

#include "platform/types.h"

// What the plot needs of the data window whose observations it draws: their
// colours and the selection of their rows in the data table (rows from 0;
// observation k is row k − 1). The data window implements it.
class PlotDataSource {
 public:
  virtual ~PlotDataSource() = default;
  // Colour of observation i (from 1).
  virtual Platform::Rgb ObservationColour(Integer observation) = 0;
  // The number of observations, which is the number of table rows.
  virtual Integer Observations() const = 0;
  // The data table (`DataBox`): one selected row at a time.
  virtual void DeselectTableRow(Integer row) = 0;
  virtual void SelectTableRow(Integer row) = 0;
  // Makes the row the top visible row as far as the table allows.
  virtual void ScrollTableTo(Integer row) = 0;
};
