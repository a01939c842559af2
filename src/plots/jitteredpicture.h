#pragma once
// A large picture whose points drift (JitterTrack), made beside the main
// thread: the points' trajectories and steps draw on the program's random
// stream, which is the main thread's alone, so they are taken first, a part
// at each turn of the event loop, and then the picture is drawn and
// rasterised beside (BesidePicture), in the observations' colours taken
// once the steps are, a part at each turn too. Until it comes the canvas
// shows the
// picture it showed and the pointer shows the window at work; a new start
// or closing the window stops it.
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

  // Takes the steps of points on jitter, `most` at each turn, then as many
  // of the observations' colours of data as they stand then, and draws the
  // points beside through drawing, the picture the canvas shows of plot
  // (as BesidePicture::Start); the one under way is stopped.
  void Start(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, JitterTrack& jitter,
             std::shared_ptr<Points> points, Drawing drawing, Integer most) {
    Stop();
    preparing_ =
        std::make_shared<Job>(Job{&canvas, &plot, &data, &jitter, std::move(points), std::move(drawing), most});
    window_.ShowWorking(true);
    Prepare(preparing_, false);
  }
  // Stops the picture under way; it is never shown.
  void Stop() {
    const bool working = preparing_ != nullptr;
    preparing_.reset();
    picture_.Stop();
    if (working && !picture_.Running()) window_.ShowWorking(otherWork_ && otherWork_());
  }
  // Takes the steps still to take, waits for the drawing and shows it.
  void Finish() {
    if (preparing_) Prepare(preparing_, true);
    picture_.Finish();
  }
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
  // The job is held here by value: it outlives preparing_ being let go.
  void Prepare(std::shared_ptr<Job> job, bool whole) {
    if (preparing_ != job) return;
    const Integer most = whole ? std::numeric_limits<Integer>::max() : job->Most;
    bool taken = job->Drawn->Step(*job->Jitter, most);
    if (taken) {
      if (!job->Colours) job->Colours = std::make_shared<PartColours>(*job->Data);
      taken = job->Colours->Take(*job->Data, most);
    }
    if (!taken) {
      AtTheNextTurn(window_, [this, job] { Prepare(job, false); });
      return;
    }
    preparing_.reset();
    picture_.Start(*job->Canvas, *job->Plot, job->Colours,
                   [points = job->Drawn, draw = job->Draw](PlotClass& plot, const std::atomic<bool>& cancelled) {
                     draw(plot, *points, cancelled);
                   });
  }
  Platform::TopWindow& window_;
  std::function<bool()> otherWork_;
  BesidePicture picture_;
  // The steps being taken, or none.
  std::shared_ptr<Job> preparing_;
};
