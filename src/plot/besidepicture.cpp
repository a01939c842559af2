#include "plot/besidepicture.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/app.h"
#include "platform/pictures.h"
#include "platform/surface.h"

namespace {

// Colours kept from a data set: the observations' own, or black for all.
class KeptColours : public PlotDataSource {
 public:
  KeptColours(std::vector<Platform::Rgb> colours, Integer observations)
      : colours_(std::move(colours)), observations_(observations) {}
  Platform::Rgb ObservationColour(Integer observation) override {
    if (observation < 1 || observation >= static_cast<Integer>(colours_.size())) return {0, 0, 0};
    return colours_[static_cast<std::size_t>(observation)];
  }
  Integer Observations() const override { return observations_; }
  // A drawing beside selects nothing.
  void DeselectTableRow(Integer) override {}
  void SelectTableRow(Integer) override {}
  void ScrollTableTo(Integer) override {}

 private:
  std::vector<Platform::Rgb> colours_;
  Integer observations_;
};

// What a drawing makes: the plot it draws through, on a target of the
// canvas's size, and the picture rasterised from its shapes.
struct Made {
  Made(Integer width, Integer height, std::shared_ptr<PlotDataSource> colours)
      : target(width, height), colours(std::move(colours)) {}
  FixedPlotTarget target;
  std::shared_ptr<PlotDataSource> colours;
  std::unique_ptr<PlotClass> plot;
  Platform::RasterImage picture;
};

// Whether the observations of data have colours of their own: by a colour
// variable, or lighter outside the slice.
bool Coloured(const DataWindow& data) {
  const bool sliced =
      data.Sliced.size() > 1 && std::find(data.Sliced.begin() + 1, data.Sliced.end(), false) != data.Sliced.end();
  return data.ColourVariable > 0 || sliced;
}

}  // namespace

struct BesidePicture::Taking {
  PlotCanvas* Canvas;
  PlotClass* Plot;
  const DataWindow* Data;
  Drawing Draw;
  std::function<void()> Shown;
  Integer Observations = 0;
  std::vector<Platform::Rgb> Colours;  // element 0 unused
};

std::shared_ptr<PlotDataSource> BesidePicture::Colours(const DataWindow& data) {
  const Integer n = data.Observations;
  std::vector<Platform::Rgb> colours;
  if (Coloured(data)) {
    colours.reserve(static_cast<std::size_t>(n) + 1);
    colours.emplace_back(0, 0, 0);
    for (Integer i = 1; i <= n; ++i) colours.push_back(data.ObservationColour(i));
  }
  return std::make_shared<KeptColours>(std::move(colours), n);
}

void BesidePicture::Start(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, Drawing drawing,
                          std::function<void()> shown) {
  Drop();
  if (!Coloured(data) || data.Observations <= ColoursAtOnce)
    return Start(canvas, plot, Colours(data), std::move(drawing), std::move(shown));
  taking_ = std::make_shared<Taking>(Taking{&canvas, &plot, &data, std::move(drawing), std::move(shown),
                                            data.Observations, {}});
  taking_->Colours.reserve(static_cast<std::size_t>(data.Observations) + 1);
  taking_->Colours.emplace_back(0, 0, 0);
  window_.ShowWorking(true);
  Take(taking_, ColoursAtOnce);
}

void BesidePicture::Take(std::shared_ptr<Taking> taking, Integer most) {
  if (taking_ != taking) return;
  Taking& t = *taking;
  const Integer from = static_cast<Integer>(t.Colours.size());
  const Integer to = from - 1 + std::min(t.Observations - from + 1, std::max<Integer>(most, 1));
  for (Integer i = from; i <= to; ++i) t.Colours.push_back(t.Data->ObservationColour(i));
  if (to < t.Observations) {
    std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
    Platform::AppShell::PostTask([this, weak, taking] {
      const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
      if (alive && !window_.IsClosed()) Take(taking, ColoursAtOnce);
    });
    return;
  }
  taking_.reset();
  Start(*t.Canvas, *t.Plot, std::make_shared<KeptColours>(std::move(t.Colours), t.Observations), std::move(t.Draw),
        std::move(t.Shown));
}

std::shared_ptr<PlotDataSource> BesidePicture::Black(Integer observations) {
  return std::make_shared<KeptColours>(std::vector<Platform::Rgb>{}, observations);
}

void BesidePicture::Start(PlotCanvas& canvas, PlotClass& plot, std::shared_ptr<PlotDataSource> colours,
                          Drawing drawing, std::function<void()> shown) {
  Drop();
  if (!plot.TargetCanvas) return;
  const PlotTarget& target = *plot.TargetCanvas;
  const Integer width = target.Width(), height = target.Height();
  auto made = std::make_shared<Made>(width, height, std::move(colours));
  made->plot = plot.DrawingCopy(made->target, made->colours.get());
  window_.ShowWorking(true);
  std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
  job_ = Platform::BackgroundJob::Start(
      [made, drawing = std::move(drawing), atStart = AtDrawingStart](const std::atomic<bool>& cancelled) {
        if (atStart) atStart(cancelled);
        if (cancelled.load()) return;
        PlotClass& p = *made->plot;
        drawing(p, cancelled);
        if (cancelled.load() || !p.Vectors || p.Buffer.IsEmpty()) return;
        // As Display draws it: the shapes onto the plot's white picture.
        {
          Platform::Surface b = p.Buffer.OpenSurface();
          b.DrawVector(*p.Vectors, 0, 0);
        }
        made->picture = p.Buffer;
      },
      [this, weak, made, &canvas, &plot, &target, width, height, shown = std::move(shown)] {
        const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
        if (!alive || window_.IsClosed()) return;
        job_.reset();
        ShowIdle();
        if (target.Width() != width || target.Height() != height) return;
        plot.TakeDrawing(*made->plot);
        if (canvas.Draw) {
          canvas.ShowPicture(std::move(made->picture));
        } else {
          canvas.Invalidate();
        }
        if (shown) shown();
      });
}

void BesidePicture::Stop() {
  if (!Running()) return;
  Drop();
  ShowIdle();
}

void BesidePicture::Finish() {
  if (taking_) Take(taking_, std::numeric_limits<Integer>::max());
  if (!job_) return;
  job_->Wait();
  Platform::Background::DeliverEnds();
}

void BesidePicture::Drop() {
  taking_.reset();
  if (!job_) return;
  // Its picture is never shown; its drawing stops at its next step.
  job_->Cancel();
  job_.reset();
}

void BesidePicture::ShowIdle() { window_.ShowWorking(otherWork_ && otherWork_()); }
