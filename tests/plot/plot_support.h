/*
 * Reads a plot's recorded shapes back by index and kind, and answers the plot's data queries from
 * public fields that a test sets beforehand or inspects afterwards.
 */
#pragma once
// Shared helpers of the plot tests: typed access to recorded shapes and a
// data window stand-in that records what the plot asks of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/checked.h"
#include "platform/vectorpicture.h"
#include "plot/plotclass.h"

namespace plot_test {

template <class T>
const T& ShapeAs(const PlotClass& plot, std::size_t i) {
  const T* s = plot.Vectors->ShapeAt(i).template As<T>();
  if (s == nullptr) {
    ADD_FAILURE() << "shape " << i << " is of another kind";
    // ADD_FAILURE does not end the test, so a reference must still be returned; being static, this
    // one outlives the call.
    static const T empty;
    return empty;
  }
  return *s;
}

// Needs at least one recorded shape, since the index is the count less one.
template <class T>
const T& Last(const PlotClass& plot) {
  return ShapeAs<T>(plot, plot.Vectors->ShapeCount() - 1);
}

inline std::size_t Count(const PlotClass& plot) { return plot.Vectors->ShapeCount(); }

class FakeData : public PlotDataSource {
 public:
  explicit FakeData(Integer rows) : rows_(rows) {}
  Platform::Rgb ObservationColour(Integer observation) override {
    asked.push_back(observation);
    return colour;
  }
  Integer Observations() const override { return rows_; }
  void DeselectTableRow(Integer row) override {
    ++deselected;
    // Deselecting another row counts too but keeps the selection: with 3 selected, deselecting 2
    // leaves 3.
    if (row == selected) selected = -1;
  }
  void SelectTableRow(Integer row) override {
    selected = row;
    selectedInOrder.push_back(row);
  }
  void ScrollTableTo(Integer row) override { scrolledTo = row; }

  Platform::Rgb colour{255, 0, 0};
  std::vector<Integer> asked;
  // Keeps repeats, and deselecting removes nothing.
  std::vector<Integer> selectedInOrder;
  Integer selected = -1;
  Integer scrolledTo = -1;
  Integer deselected = 0;

 private:
  Integer rows_;
};

}  // namespace plot_test
