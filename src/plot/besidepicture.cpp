#include "plot/besidepicture.h"

#include <algorithm>
#include <utility>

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

}  // namespace

std::shared_ptr<PlotDataSource> BesidePicture::Colours(const DataWindow& data) {
  const Integer n = data.Observations;
  std::vector<Platform::Rgb> colours;
  // An observation outside the slice is drawn lighter.
  const bool sliced =
      data.Sliced.size() > 1 && std::find(data.Sliced.begin() + 1, data.Sliced.end(), false) != data.Sliced.end();
  if (data.ColourVariable > 0 || sliced) {
    colours.reserve(static_cast<std::size_t>(n) + 1);
    colours.emplace_back(0, 0, 0);
    for (Integer i = 1; i <= n; ++i) colours.push_back(data.ObservationColour(i));
  }
  return std::make_shared<KeptColours>(std::move(colours), n);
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
  if (!job_) return;
  Drop();
  ShowIdle();
}

void BesidePicture::Finish() {
  if (!job_) return;
  job_->Wait();
  Platform::Background::DeliverEnds();
}

void BesidePicture::Drop() {
  if (!job_) return;
  // Its picture is never shown; its drawing stops at its next step.
  job_->Cancel();
  job_.reset();
}

void BesidePicture::ShowIdle() { window_.ShowWorking(otherWork_ && otherWork_()); }
