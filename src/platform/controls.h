#pragma once
// The ordinary controls. Each is made by its window with
// window.Add<T>(name, {left, top, width, height}).
//
// Events follow four rules: setting a pop-up's (or a tab panel's) selection
// from code raises its change handler at once, inside the call; every write
// of a text field's text from code raises exactly one text-change, also when
// the text is unchanged; nothing is raised while the window is being built;
// handlers raised by a handler run nested, before it continues.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/input.h"
#include "platform/paintguard.h"
#include "platform/packedtexts.h"
#include "platform/pictures.h"
#include "platform/types.h"

namespace Platform {

enum class TextAlign { Default, Left, Centre, Right };

// Static text (plain text, never rich text). Multi-line when it holds line ends.
class TextLabel : public ControlBase {
 public:
  TextLabel(TopWindow& owner, const String& name, PixelRect rect, const String& text = "");
  String Text() const {
    NotInPaint("TextLabel::Text", Name());
    return text_;
  }
  void SetText(const String& text);
  void SetAlignment(TextAlign align);
  // Long lines break between words to fit the label's width.
  void SetWrapping(bool wrap);
  // Whether the whole text shows inside the label, nothing cut off.
  bool TextFits() const;
  // What a one-line label shows: its text, or where the label is too narrow
  // for it the text cut with an ellipsis (at its middle for a right-aligned
  // caption, at its end otherwise).
  String ShownText() const;
  // The tip where the pointer rests on the label: its help tag, after the
  // whole text when the label shows it cut.
  String ShownTip() const;
  bool RightAligned() const { return rightAligned_; }

 protected:
  // The caption of a menu that widens to its left moves with the menu.
  PixelRect FitPlace(PixelRect placed, double widthChange, double heightChange) const override;

 private:
  String text_;
  bool rightAligned_ = false;
};

// Push button, or with Toggle a bevel button that has a value. OnAction runs
// for presses by the user only, never for captions or values set by code.
class CommandButton : public ControlBase {
 public:
  enum class Role { Plain, Default, Cancel };
  CommandButton(TopWindow& owner, const String& name, PixelRect rect, const String& caption = "",
                bool toggle = false);
  String Caption() const { return caption_; }
  void SetCaption(const String& caption);
  // The default button is pressed by Return, the cancel button by Escape.
  void SetRole(Role role);
  Role GetRole() const { return role_; }
  bool Value() const;
  void SetValue(bool value);
  std::function<void()> OnAction;
  // Presses the button as the user does.
  void Press();

 private:
  String caption_;
  Role role_ = Role::Plain;
  bool toggle_;
};

// Check box. OnAction runs when the user toggles it.
class TickBox : public ControlBase {
 public:
  TickBox(TopWindow& owner, const String& name, PixelRect rect, const String& caption = "");
  String Caption() const;
  void SetCaption(const String& caption);
  bool Value() const;
  void SetValue(bool value);
  std::function<void()> OnAction;
  // Toggles the box as the user does.
  void Toggle();
};

// Pop-up menu. Items are numbered from 0; the selected index is -1 for none.
// OnChange runs whenever the selected index changes value, by the user or by
// code; appending rows never changes the selection.
class ChoiceMenu : public ControlBase {
 public:
  ChoiceMenu(TopWindow& owner, const String& name, PixelRect rect);
  void AddRow(const String& text);
  // AddRow of each in turn, in one step (a menu of every column of a wide table).
  void AddRows(const std::vector<String>& texts);
  // The same, the texts taken rather than copied where the menu keeps them whole.
  void AddRows(std::vector<String>&& texts);
  // The same, the menu sharing the block of texts (which nobody changes)
  // with whoever else holds it, where it keeps them whole.
  void AddRows(std::shared_ptr<const PackedTexts> texts);
  void RemoveAllRows();
  Integer RowCount() const;
  String RowText(Integer index) const;
  Integer SelectedIndex() const {
    NotInPaint("ChoiceMenu::SelectedIndex", Name());
    return selected_;
  }
  // Out-of-range indices select nothing (-1).
  void SetSelectedIndex(Integer index);
  // The selected row's text, "" when none.
  String Text() const;
  // Selects the first row with that text (case ignored), as the user picks
  // it; false when there is none.
  bool PickRowByText(const String& text);
  std::function<void()> OnChange;

  // Opens the list of rows, as a click on the menu does, and closes it.
  void OpenRows();
  void CloseRows();
  // The open list as it shows: its place on the screen and the menu's,
  // the first and last row it shows in full height, the highlighted row,
  // and whether every row it shows is whole: no row cut by its top or
  // bottom edge, each as wide as its text needs. Nothing opened shows Open
  // false.
  struct ShownRows {
    bool Open = false;
    PixelRect List, Menu;
    Integer First = -1, Last = -1, Current = -1;
    bool Whole = false;
  };
  ShownRows RowsShown() const;

  // What the closed menu shows: the selected row's text, cut at its end
  // with an ellipsis where the menu is too narrow for it.
  String ShownText() const;
  // The tip that shows where the pointer rests on the menu: its help tag,
  // after the whole selected row when the menu shows that cut.
  String ShownTip() const;

  // The width at which every row shows whole (0 without rows).
  double RowsWidth() const { return rowsWidth_; }
  // The right-aligned label just left of the menu on its level, which reads
  // as its caption; null when there is none.
  const TextLabel* Caption(double widthChange, double heightChange) const;
  // A menu too narrow for its widest row widens to show it whole, away from
  // the window edge it is anchored to, into the free room beside it: up to
  // the next control on its level (a control on another page of its strip
  // aside), the edge of the strip it lies on or of the window. A menu that
  // widens to its left takes its caption along.
  PixelRect FitPlace(PixelRect placed, double widthChange, double heightChange) const override;

 protected:
  // The rows are measured again in the new font.
  void OnFontChanged() override { MeasureRows(0); }

 private:
  void Select(Integer index);
  // Measures the rows from `from` on, the widest of them kept.
  void MeasureRows(std::size_t from);
  // The widest of the rows from `from` on, in text pixels.
  int WidestOf(std::size_t from) const;
  // Row i, held by the pop-up's own list of rows.
  std::string_view Row(std::size_t i) const;
  Integer selected_ = -1;
  int widestRow_ = 0;     // text pixels
  // The rows last measured (from there to the end) and the widest of them.
  std::size_t measuredFrom_ = 0;
  int blockWidest_ = 0;
  double rowsWidth_ = 0;  // the menu width that shows every row whole
};

// One-line text field. OnTextChange runs at every change of the text: every
// keystroke, and once at every write from code even when the text is equal.
// A text written by code shows from its start, unless the field is being
// edited.
// OnKeyDown sees each typed key before the field and may consume it (true).
class EntryField : public ControlBase {
 public:
  EntryField(TopWindow& owner, const String& name, PixelRect rect, const String& text = "");
  String Text() const;
  void SetText(const String& text);
  void SetReadOnly(bool readOnly);
  std::function<void()> OnTextChange;
  std::function<bool(const KeyPress&)> OnKeyDown;
  // Types text at the end of the field as the user does, key by key.
  void Type(const String& text);
  // Gives the field the keyboard focus, as a click in it does.
  void Focus();
};

// A text made ready to show in a TextPanel, on any thread. Most of the time
// a panel takes to show a large text goes into this making, which need then
// not hold the main thread: the window makes it beside and hands it over.
class PanelText {
 public:
  explicit PanelText(const String& text);
  PanelText(PanelText&&) noexcept;
  PanelText& operator=(PanelText&&) noexcept;
  ~PanelText();

 private:
  friend class TextPanel;
  struct Made;
  std::unique_ptr<Made> made_;
};

// Multi-line text area. Written with CR, LF or CR LF line breaks; read with
// the lines joined by character 13. Text-change as for EntryField.
class TextPanel : public ControlBase {
 public:
  TextPanel(TopWindow& owner, const String& name, PixelRect rect, const String& text = "");
  String Text() const;
  void SetText(const String& text);
  // Shows the text made ready as SetText shows it; a text is shown once.
  void SetText(PanelText text);
  void AppendText(const String& text);
  void SetReadOnly(bool readOnly);
  std::function<void()> OnTextChange;
  void Type(const String& text);
};

// Horizontal slider: line step 1, page step 20, reporting live while dragged.
// OnValueChange runs whenever the value changes (also when a new range
// clamps it).
class SliderBar : public ControlBase {
 public:
  SliderBar(TopWindow& owner, const String& name, PixelRect rect, Integer minimum = 0,
            Integer maximum = 100, Integer value = 0);
  Integer Minimum() const;
  Integer Maximum() const;
  Integer Value() const;
  void SetMinimum(Integer v);
  void SetMaximum(Integer v);
  void SetValue(Integer v);
  void SetSteps(Integer line, Integer page);
  std::function<void()> OnValueChange;
  // Drags the thumb to the value as the user does.
  void DragTo(Integer value);
  // Presses and releases the mouse on the bar, x pixels from its left edge,
  // as a click does.
  void ClickAt(double x);
};

// Progress bar from 0 to 100 by default; values outside the range are clamped.
class ProgressGauge : public ControlBase {
 public:
  ProgressGauge(TopWindow& owner, const String& name, PixelRect rect);
  void SetRange(Integer minimum, Integer maximum);
  Integer Value() const;
  void SetValue(Integer v);
};

// A horizontal separator line.
class RuleLine : public ControlBase {
 public:
  RuleLine(TopWindow& owner, const String& name, PixelRect rect);
};

// Tab panel. Its value is the index of the shown tab; it shows only the
// controls placed on that tab. OnChange runs with the shown tab's caption
// whenever the shown tab changes, by the user or by code.
class TabStrip : public PageHost {
 public:
  TabStrip(TopWindow& owner, const String& name, PixelRect rect,
           const std::vector<String>& captions = {});
  void AddTab(const String& caption);
  Integer TabCount() const;
  String TabCaption(Integer index) const;
  Integer Value() const {
    NotInPaint("TabStrip::Value", Name());
    return shown_;
  }
  void SetValue(Integer index);
  String ShownCaption() const {
    NotInPaint("TabStrip::ShownCaption", Name());
    return TabCaption(shown_);
  }
  // Shows the tab with that caption as the user clicks it; false if none.
  bool ClickTab(const String& caption);
  std::function<void(const String& caption)> OnChange;

 private:
  Integer PageShown() const override { return shown_; }
  void ShowTab(Integer index);
  Integer shown_ = 0;
};

// A panel without tabs: pages of controls, one shown at a time.
class PageStack : public PageHost {
 public:
  PageStack(TopWindow& owner, const String& name, PixelRect rect, Integer pages = 1);
  Integer PageCount() const { return pages_; }
  void SetPageCount(Integer pages);
  Integer Value() const {
    NotInPaint("PageStack::Value", Name());
    return shown_;
  }
  void SetValue(Integer index);
  std::function<void()> OnChange;

 private:
  Integer PageShown() const override { return shown_; }
  Integer pages_;
  Integer shown_ = 0;
};

// Image well: shows a picture, centred.
class PictureBox : public ControlBase {
 public:
  PictureBox(TopWindow& owner, const String& name, PixelRect rect);
  void SetImage(const RasterImage& image);
  const RasterImage& Image() const { return image_; }

 private:
  RasterImage image_;
};

}  // namespace Platform
