#pragma once
// A data window made from comma-separated text the way File > Open makes one
// (read, every column editable, observations set, variables classified), for
// tests that need a data set but no window on screen.

#include <memory>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "data/datawindow.h"

namespace TestDriver {

inline std::unique_ptr<DataWindow> DataSetFromText(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  EXPECT_TRUE(r.Opened) << r.Message;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

}  // namespace TestDriver
