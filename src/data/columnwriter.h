#pragma once
// Writing a column of cells into a data set's table, as the dialogs that
// store or derive a variable do: the cell text of a value at full precision,
// a free name beside a taken one, and the write itself, after which the
// data set is retyped and every registered window recomputes.

#include <functional>
#include <string_view>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

// The shortest plain decimal text (no exponent: the data table reads none)
// that reads back to exactly x; "+" before a positive value when plus is
// set; "0" for zero; "" for a value that is not a finite number.
String FullPrecisionText(Double x, bool plus = false);

// The cell text of a value that an analysis or a transformation stores
// (fits, residuals, component scores, transformed values), which carries the
// rounding of its computation in its last binary digits: at most 10
// significant figures, trailing zeros dropped, so that 0.9804999999999993 is
// written 0.9805 and 44.55555555555556 is 44.55555556. From 10^7 on, three
// decimals as far as 15 figures, so that values near 10^12 keep the digits
// their differences need (1000000000003.46). A whole number below
// 2^53 is exact and keeps every digit (15241383936). Plain decimals from
// 10^-5 up to 10^15, an exponent outside them ("1.5e-07", "1.23456789e+20").
// "+" before a positive value when plus is set; "0" for zero (also -0); ""
// for a value that is not a finite number.
String StoredNumberText(Double x, bool plus = false);

// name when no variable of the data set has it (letters compared without
// regard to case), else the first of name + " 2", name + " 3", ... that is
// free. An empty name proposes from "Residuals".
String ProposeColumnName(const DataWindow& data, const String& name);

// Writes cells (rows 1..Observations) into the column named name: a new
// column at the right end (heading name, at least 80 pixels wide and wide
// enough for the heading and the widest cells, right-aligned), or
// the existing column of that name only when replaceExisting is set. Then
// the data window's width and variables are brought up to date, which makes
// every registered window recompute, and the data set is marked Changed. False, with nothing changed, when the
// column exists and replaceExisting is not set.
bool StoreColumn(DataWindow& data, const String& name, const std::vector<String>& cells, bool replaceExisting);
// The same with cell i of 1 to count (the rows beyond are missing) the text
// cellOf(i) gives, valid while the column is written: cellOf may be called
// more than once for a cell and on several threads at once, so that a
// column of ten million cells is written without a text held for each.
bool StoreColumnOf(DataWindow& data, const String& name, Integer count,
                   const std::function<std::string_view(Integer i)>& cellOf, bool replaceExisting);

// The widths of a table's columns as a column written by StoreColumn gets
// its own (at least 80 pixels, wide enough for the heading and the widest
// cells), comma-separated: what a table opened from a file or pasted shows.
String FittedColumnWidths(const CellTable& table);
// The same widths, the headings measured only as their columns first show
// (CellTable::SetCellFittedWidths): what a table opened or pasted is given.
void FitColumnWidthsAsShown(CellTable& table);
// Gives the columns of a table that a generator made those widths.
void FitColumnWidths(CellTable& table);

// The question asked before writing over an existing column.
String ReplaceQuestion(const String& name);
