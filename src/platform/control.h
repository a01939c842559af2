#pragma once
// What every control has: a name, a design rectangle in window content
// pixels, anchors to the window edges, its own visible flag, enabled, a font,
// a help tag and (optionally) membership of one page of a tab or page panel.
//
// Visibility: a control shows when its own flag is set and, when it sits on a
// page, that page is the shown one of a panel that itself shows. Visible()
// returns the control's own flag.

#include <functional>
#include <memory>

#include "platform/paintguard.h"
#include "platform/types.h"

namespace Platform {

class TopWindow;
class PageHost;
struct ControlNative;

// The edges a control keeps its distance to; anchored to two opposite edges
// it stretches.
struct Anchors {
  bool Left = true;
  bool Top = true;
  bool Right = false;
  bool Bottom = false;
};

enum class FontRole { System, SmallSystem, Pixels };

class ControlBase {
 public:
  virtual ~ControlBase();
  ControlBase(const ControlBase&) = delete;
  ControlBase& operator=(const ControlBase&) = delete;

  const String& Name() const { return name_; }
  TopWindow& Owner() const { return owner_; }

  PixelRect DesignRect() const { return design_; }
  // The current geometry in window content pixels.
  PixelRect Rect() const;
  double Width() const { return Rect().Width; }
  double Height() const { return Rect().Height; }
  void SetAnchors(const Anchors& anchors);
  const Anchors& GetAnchors() const { return anchors_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Whether it is actually shown (own flag, page and panel).
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  void SetFont(FontRole role, double pixels = 0, bool italic = false, bool bold = false);
  // Lines of a help tag may be separated by character 13.
  void SetHelpTag(const String& text);
  const String& HelpTag() const { return helpTag_; }

  // Puts the control on one page (0-based) of a tab or page panel.
  void PlaceOnPage(PageHost& host, Integer page);
  PageHost* Page() const { return page_; }
  Integer PageIndex() const { return pageIndex_; }

  // The control's open event: after every control of the window exists.
  std::function<void()> OnReadyHandler;
  virtual void OnReady() {
    if (OnReadyHandler) OnReadyHandler();
  }

  // The layer re-applies geometry and visibility through these.
  void ApplyGeometry(double widthChange, double heightChange);
  void ApplyShowing();

  ControlNative& Native() const { return *native_; }

  // Where the design rectangle and the anchors place the control when the
  // window's content is that much wider and taller than designed.
  PixelRect PlacedRect(double widthChange, double heightChange) const;
  // Applies the geometry again at the window's present size.
  void Replace();

 protected:
  ControlBase(TopWindow& owner, const String& name, PixelRect rect);
  // The place the control takes, given the one its design gives it; a
  // control that needs more room for its texts takes it here.
  virtual PixelRect FitPlace(PixelRect placed, double /*widthChange*/, double /*heightChange*/) const {
    return placed;
  }
  // After a change of the control's font.
  virtual void OnFontChanged() {}
  // Change events are not raised while the window is being built.
  bool Quiet() const;

 private:
  TopWindow& owner_;
  String name_;
  PixelRect design_;
  Anchors anchors_;
  bool visible_ = true;
  bool enabled_ = true;
  String helpTag_;
  PageHost* page_ = nullptr;
  Integer pageIndex_ = 0;
  std::unique_ptr<ControlNative> native_;
};

// A panel whose pages hold controls: TabStrip and PageStack.
class PageHost : public ControlBase {
 public:
  // The index of the shown page (0-based). A paint must not read it: what
  // it draws is settled before it runs.
  Integer ShownPage() const {
    NotInPaint("PageHost::ShownPage", Name());
    return PageShown();
  }

 protected:
  using ControlBase::ControlBase;
  // The shown page, for the layer's own showing of controls, which a paint
  // may ask about.
  virtual Integer PageShown() const = 0;
  friend class ControlBase;
  // Re-applies the visibility of every control on this host's pages.
  void RefreshPages();
};

}  // namespace Platform
