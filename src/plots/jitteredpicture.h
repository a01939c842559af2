#pragma once
// A large picture whose points drift (JitterTrack), made beside the main
// thread: the points' trajectories and steps draw on the program's random
// stream, which is the main thread's alone, so they are taken first, a part
// at each turn of the event loop, and then the picture is drawn and
// rasterised beside (BesidePicture), in the observations' colours taken a
// part at each turn too, beside the steps where they can be. Until it comes
// the canvas shows the
// picture it showed and the pointer shows the window at work; a new start
// or closing the window stops it. A picture followed (Follow) instead
// lets the one under way land and comes after it: a drag shows a picture
// at the pace they are made rather than none until it ends.
//
// Points: the points of one drawing, with `bool Step(JitterTrack&, Integer
// most)` taking at most `most` of their steps, true once all are taken.

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "plot/besidepicture.h"
#include "plots/jitter.h"

template <typename Points>
class JitteredPicture {
 public:
  // Draws the whole picture of points through plot, as BesidePicture's
  // drawing does.
  using Drawing = std::function<void(PlotClass& plot, const Points& points, const std::atomic<bool>& cancelled)>;

  // otherWork: whether other work of the window runs, whose busy pointer
  // stays when the picture is done.
  JitteredPicture(Platform::TopWindow& window, std::function<bool()> otherWork)
      : window_(window), otherWork_(otherWork), picture_(window, std::move(otherWork)) {}

  // Takes the steps of points on jitter, `most` at each turn, and as many
  // of the observations' colours of data as they stand then, and draws the
  // points beside through drawing, the picture the canvas shows of plot
  // (as BesidePicture::Start); the one under way is stopped.
  void Start(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, JitterTrack& jitter,
             std::shared_ptr<Points> points, Drawing drawing, Integer most) {
    Stop();
    Follow(canvas, plot, data, jitter, std::move(points), std::move(drawing), most);
  }
  // As Start, but the picture under way is left to land and shown; this
  // one is drawn then, unless a newer one is followed before.
  void Follow(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, JitterTrack& jitter,
              std::shared_ptr<Points> points, Drawing drawing, Integer most) {
    auto job = std::make_shared<Job>(Job{&canvas, &plot, &data, &jitter, std::move(points), std::move(drawing), most});
    if (Running()) {
      // Its first steps are taken now, as a start would take them: the
      // points drift by a step for every picture asked for, drawn or not.
      job->Drawn->Step(*job->Jitter, most);
      wanted_ = std::move(job);
      return;
    }
    Begin(std::move(job));
  }
  // Stops the picture under way; it is never shown.
  void Stop() {
    const bool working = preparing_ != nullptr;
    wanted_.reset();
    preparing_.reset();
    picture_.Stop();
    if (working && !picture_.Running()) window_.ShowWorking(otherWork_ && otherWork_());
  }
  // Takes the steps still to take, waits for the drawing and shows it,
  // and then the one followed after it.
  void Finish() {
    for (Integer begun = -1; begun != begun_;) {
      begun = begun_;
      if (preparing_) Prepare(preparing_, true);
      picture_.Finish();
    }
  }
  // The pictures shown so far.
  Integer Shown() const { return shown_; }
  // Whether the steps are being taken or the picture drawn.
  bool Running() const { return preparing_ != nullptr || picture_.Running(); }

 private:
  struct Job {
    PlotCanvas* Canvas;
    PlotClass* Plot;
    const DataWindow* Data;
    JitterTrack* Jitter;
    std::shared_ptr<Points> Drawn;
    Drawing Draw;
    Integer Most;
    // Made once the steps are taken.
    std::shared_ptr<PartColours> Colours = nullptr;
  };
  void Begin(std::shared_ptr<Job> job) {
    wanted_.reset();
    ++begun_;
    preparing_ = std::move(job);
    window_.ShowWorking(true);
    Prepare(preparing_, false);
  }
  // The picture under way has landed: the one followed since comes next.
  void Landed() {
    ++shown_;
    if (wanted_ && !Running()) Begin(wanted_);
  }
  // The job is held here by value: it outlives preparing_ being let go.
  void Prepare(std::shared_ptr<Job> job, bool whole) {
    if (preparing_ != job) return;
    const Integer most = whole ? std::numeric_limits<Integer>::max() : job->Most;
    // Where the points take their steps' draws on one core, the colours
    // are taken on the others meanwhile, in the same turns; otherwise once
    // the steps are, a part at each turn (both in one turn would make it
    // twice as long).
    if (!job->Colours) job->Colours = std::make_shared<PartColours>(*job->Data);
    PartColours& colours = *job->Colours;
    const DataWindow& data = *job->Data;
    bool stepped = false, alongside = false;
    const Integer due = colours.Due(most);
    if constexpr (requires(Points& p, JitterTrack& j, const JitterTrack::Alongside& a, bool& ran) {
                    p.Step(j, Integer{0}, a, ran);
                  }) {
      stepped = job->Drawn->Step(
          *job->Jitter, most, [&](Integer part, Integer parts) { colours.TakePart(data, due, part, parts); },
          alongside);
    } else {
      stepped = job->Drawn->Step(*job->Jitter, most);
    }
    bool coloured = false;
    if (alongside) {
      coloured = colours.Counted(due);
    } else if (stepped) {
      coloured = colours.Take(data, most);
    }
    if (!stepped || !coloured) {
      AtTheNextTurn(window_, [this, job] { Prepare(job, false); });
      return;
    }
    preparing_.reset();
    picture_.Start(*job->Canvas, *job->Plot, job->Colours,
                   [points = job->Drawn, draw = job->Draw](PlotClass& plot, const std::atomic<bool>& cancelled) {
                     draw(plot, *points, cancelled);
                   },
                   [this] { Landed(); });
  }
  Platform::TopWindow& window_;
  std::function<bool()> otherWork_;
  BesidePicture picture_;
  // The steps being taken, or none.
  std::shared_ptr<Job> preparing_;
  // The picture followed while another was under way, or none.
  std::shared_ptr<Job> wanted_;
  // The pictures begun, and shown, so far.
  Integer begun_ = 0, shown_ = 0;
};
