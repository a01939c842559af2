#include "plot/besidepicture.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/besidework.h"
#include "data/workers.h"
#include "platform/app.h"
#include "platform/pictures.h"
#include "platform/surface.h"
#include "platform/vectorpicture.h"

namespace {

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

PartColours::PartColours(const DataWindow& data) : observations_(std::max<Integer>(data.Observations, 0)) {
  // An observation outside the slice is drawn lighter. Under a colour
  // variable the colours are taken whatever the slice: the walk over ten
  // million observations' flags is left for a data set left uncoloured.
  auto sliced = [&data] {
    return data.Sliced.size() > 1 && std::find(data.Sliced.begin() + 1, data.Sliced.end(), false) != data.Sliced.end();
  };
  coloured_ = data.ColourVariable > 0 || sliced();
  // Left unset until taken: the memory is first touched by the cores that
  // take the colours, each its own stretch.
  if (coloured_) colours_ = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(observations_) + 1);
}

PartColours::PartColours(Integer observations) : observations_(std::max<Integer>(observations, 0)), coloured_(false) {}

bool PartColours::Take(const DataWindow& data, Integer most) {
  const Integer due = Due(most);
  // On every core: the data set's colours are read, never changed, while
  // this thread waits.
  const Integer parts = Workers::PartsFor(due, ColoursPerPart);
  Workers::RunOver(due, parts, [&](Integer part) { TakePart(data, due, part, parts); });
  return Counted(due);
}

Integer PartColours::Due(Integer most) const {
  return coloured_ ? std::min(observations_ - taken_, std::max<Integer>(most, 1)) : 0;
}

void PartColours::TakePart(const DataWindow& data, Integer due, Integer part, Integer parts) {
  const Integer taken = taken_;
  for (Integer i = taken + 1 + due * part / parts; i <= taken + due * (part + 1) / parts; ++i)
    colours_[static_cast<std::size_t>(i)] = Platform::PackedColour(data.ObservationColour(i));
}

bool PartColours::Counted(Integer due) {
  taken_ += due;
  return !coloured_ || taken_ >= observations_;
}

Platform::Rgb PartColours::ObservationColour(Integer observation) {
  if (observation < 1 || observation > taken_) return {0, 0, 0};
  return Platform::UnpackedColour(colours_[static_cast<std::size_t>(observation)]);
}

struct BesidePicture::Taking {
  PlotCanvas* Canvas;
  PlotClass* Plot;
  const DataWindow* Data;
  Drawing Draw;
  std::function<void()> Shown;
  std::shared_ptr<PartColours> Colours;
};

std::shared_ptr<PlotDataSource> BesidePicture::Colours(const DataWindow& data) {
  auto colours = std::make_shared<PartColours>(data);
  colours->Take(data, std::numeric_limits<Integer>::max());
  return colours;
}

void BesidePicture::Start(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, Drawing drawing,
                          std::function<void()> shown) {
  Drop();
  auto colours = std::make_shared<PartColours>(data);
  if (!colours->Coloured() || data.Observations <= ColoursAtOnce) {
    colours->Take(data, std::numeric_limits<Integer>::max());
    return Start(canvas, plot, std::move(colours), std::move(drawing), std::move(shown));
  }
  taking_ = std::make_shared<Taking>(
      Taking{&canvas, &plot, &data, std::move(drawing), std::move(shown), std::move(colours)});
  window_.ShowWorking(true);
  Take(taking_, ColoursAtOnce);
}

void BesidePicture::Take(std::shared_ptr<Taking> taking, Integer most) {
  if (taking_ != taking) return;
  Taking& t = *taking;
  if (!t.Colours->Take(*t.Data, most)) {
    std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
    Platform::AppShell::PostTask([this, weak, taking] {
      const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
      if (alive && !window_.IsClosed()) Take(taking, ColoursAtOnce);
    });
    return;
  }
  taking_.reset();
  Start(*t.Canvas, *t.Plot, std::move(t.Colours), std::move(t.Draw), std::move(t.Shown));
}

std::shared_ptr<PlotDataSource> BesidePicture::Black(Integer observations) {
  return std::make_shared<PartColours>(observations);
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
      [this, weak, made, &canvas, &plot, &target, width, height, shown = std::move(shown)]() mutable {
        const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
        if (!alive || window_.IsClosed()) return;
        job_.reset();
        ShowIdle();
        const bool fits = target.Width() == width && target.Height() == height;
        if (fits) {
          plot.TakeDrawing(*made->plot);
          if (canvas.Draw) {
            canvas.ShowPicture(std::move(made->picture));
          } else {
            canvas.Invalidate();
          }
        }
        // What the plot gave up, or the picture dropped, and the colours
        // are freed beside: the marks of ten million observations take the
        // main thread tens of milliseconds to hand back.
        const auto marks = static_cast<Integer>(made->plot->SObs.capacity());
        const Integer coloured = made->colours ? made->colours->Observations() : 0;
        BesideWork::LetGo(std::make_pair(std::move(made->colours), std::move(made->plot)),
                          std::max(marks, coloured));
        if (fits && shown) shown();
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
