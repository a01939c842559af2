#pragma once
// The Circular Plot window: one continuous variable as periodic data. Every
// value is reduced by the modulus typed in "Modulus:" and drawn as a point
// on a labelled circle (0 at the top, a quarter of the modulus at the
// right), optionally with the mean direction, a circular kernel density or
// a rose histogram ("Show:").
//
// A drag on the canvas changes two settings from 0 to 1, 100 pixels
// spanning each: left-right the bins of the rose and the bandwidth of the
// density, up-down the radial jitter of the points. A click selects the
// observations drawn under the pointer. A change of a control, a drag or
// the data computes the result once; every paint draws it from an empty
// picture and advances the jitter of every plotted observation by one step.
// The computation is CircularPlot::Compute, in plots/circularplot.h. A
// vertical drag changes only the jitter, which nothing else of the result
// depends on: on a large data set the result shown takes the new jitter
// and is drawn again, with nothing computed.
//
// On a large data set the result is worked out beside the main thread from
// a copy of the variable and the colour variable, made a part at each turn
// of the event loop, and the picture is then drawn beside it too
// (BesidePicture); meanwhile the canvas and the lines under it show the
// last result and the pointer shows the work, and a new change or closing
// the window stops it. During a drag, though, a step leaves the result and
// the picture under way to come, and the newest settings follow them, so
// that the plot follows the drag at the pace its pictures are made; the
// release draws the last settings at once. The copy is kept for the next change of a control
// or drag until the data set tells of a change or an edit, so that a drag
// works out each step from it at once. The points' jitter steps draw on the program's
// random stream, which is the main thread's alone, so they are taken
// before the drawing, a part at each turn of the event loop, and the
// drawing beside reads them.

#include <atomic>
#include <memory>
#include <vector>

#include "data/besidework.h"
#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/circularplot.h"
#include "plots/jitter.h"
#include "plots/jitteredpicture.h"

// The points of one drawing with their jitter positions, which it takes
// before it draws.
class CircularPoints {
 public:
  // Observations up to covers drift; the others stay on the circle.
  // The jitter is the result's as it stands now: the window may give the
  // result a new one while this drawing is under way.
  CircularPoints(std::shared_ptr<const CircularResult> result, Integer covers)
      : result_(std::move(result)), covers_(covers), jitter_(result_->Jitter) {}
  // Takes at most `most` of the trajectories still to make, then of the
  // points' steps, one a point in the order they are drawn; true once every
  // point has its position. Without a jitter there is nothing to take.
  bool Step(JitterTrack& jitter, Integer most) {
    bool ran = false;
    return Step(jitter, most, {}, ran);
  }
  // The same, with alongside run beside the steps' draws where there are
  // steps to take (JitterTrack::StepEach): ran says whether it was.
  bool Step(JitterTrack& jitter, Integer most, const JitterTrack::Alongside& alongside, bool& ran);
  const CircularResult& Result() const { return *result_; }
  double Jitter() const { return jitter_; }
  // Point i's radial position, -1 to 1 (0 before its step is taken).
  double Position(Integer i) const {
    return i >= 1 && i < stepped_ ? positions_[static_cast<std::size_t>(i)] : 0;
  }

 private:
  std::shared_ptr<const CircularResult> result_;
  Integer covers_;
  double jitter_;
  // Those of points 1 to stepped_ - 1. Left unset until the steps write
  // them: ten million positions set to 0 first would cost the main thread
  // the first touch of their memory, where the cores taking the steps
  // touch it each its own stretch.
  std::unique_ptr<double[]> positions_;
  Integer stepped_ = 1;
};

class CircularWindow : public PlotWindow {
 public:
  explicit CircularWindow(DataWindow& data);

  // --- Controls
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* Canvas = nullptr;  // "PlotCanvas"
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::EntryField* ModulusField = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  Platform::TextLabel* MsgText = nullptr;

  CircularSettings Settings() const;
  // The result the paint draws.
  const CircularResult& LastResult() const { return *result_; }
  // The canvas's paint: the whole plot from the last result.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  // The data set's notice of a change: computes the result of the controls
  // afresh, shows its lines and asks for a repaint.
  void UpdateWindow() override;
  // The picture is made again at the canvas's new size; the paint shows it.
  void OnResizeStep() override { RedrawCanvas(); }
  void OnResizeDone() override { OnResizeStep(); }
  // The picture copied or saved is that of the result shown.
  void EditCopy() override;
  void FileSave() override;

  // The drawing of points whose steps are taken on a plot whose target has
  // the canvas's size; it stops early once cancelled.
  static void Draw(PlotClass& plot, const CircularPoints& points, const std::atomic<bool>* cancelled = nullptr);
  // The pixel of a mark at x, as Platform::RoundToInteger gives it, with
  // no call to std::round: a picture records ten million marks.
  static Integer MarkPixel(double x);
  // The points Draw places and draws a block at a time, each block placed
  // in parts of at least PlacedPerPart over the cores (test seams: fewer
  // reach the blocks and parts on a small data set).
  static constexpr Integer kPlacedAtOnce = Integer{1} << 19;
  static inline Integer PlacedAtOnce = kPlacedAtOnce;
  static constexpr Integer kPlacedPerPart = Integer{1} << 16;
  static inline Integer PlacedPerPart = kPlacedPerPart;

  // Whether a result is being worked out beside the window.
  bool Computing() const { return work_.Running(); }
  // The result is worked out beside on a data set worked on beside
  // (BesideWork::WorkedBeside) of at least this many observations: at a
  // million values it takes a few hundredths of a second a change, and a
  // drag changes twice in one turn. A test of the result beside sets fewer;
  // one that holds only the pictures of a large data set leaves it.
  static inline Integer ComputedBesideFrom = BesideWork::kFrom;
  // The cells of the copy of the variables taken at each turn (test seam).
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  // The copy kept, and the result shown, are of the data before the edit;
  // a copy under way would hold them in part.
  void DataEdited() override {
    ForgetTheData();
    if (work_.Copying()) UpdateWindow();
  }
  // Whether a large picture is being made: its steps taken, or the picture
  // drawn beside the window.
  bool Drawing() const { return picture_.Running(); }
  // The large pictures shown so far.
  Integer PicturesShown() const { return picture_.Shown(); }
  // The jitter steps (and new trajectories) taken at each turn of the event
  // loop before a large picture is drawn beside; a test seam. A few
  // hundredths of a second's work for each.
  static constexpr Integer kJitterSteps = Integer{1} << 18;
  static inline Integer JitterStepsAtOnce = kJitterSteps;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;
  void OnLeaving() override {
    dragging_ = workWanted_ = false;
    work_.Stop();
    picture_.Stop();
    kept_.reset();
  }

 private:
  // What "Show:" names.
  CircularShow Shown() const;
  // The result of the controls, and the lines under the plot: at once, or
  // on a large data set started beside the window.
  void Recompute();
  // A change of a control or a drag: the result of the controls from the
  // data as the last work read them, and its picture.
  void Changed();
  // The data set has changed: nothing read of it before is used again.
  void ForgetTheData() {
    ++dataSeen_;
    kept_.reset();
  }
  // A result worked out of the data seen at `seen` for settings s, and its
  // lines, as the ones shown.
  void ShowResult(CircularResult& result, const CircularSettings& s, Integer seen);
  // Waits for the result and the picture under way and shows them.
  void FinishWork();
  // Makes the canvas's picture again: on a large data set beside the
  // window, directly otherwise.
  void RedrawCanvas();
  std::shared_ptr<CircularResult> result_ = std::make_shared<CircularResult>();
  // Whether the pointer is held down on the canvas; whether a drag step
  // asked for a result while one was under way.
  bool dragging_ = false, workWanted_ = false;
  // The data set's changes told so far; the settings and the changes seen
  // of the result shown (none at first), and of the work under way.
  Integer dataSeen_ = 0;
  CircularSettings shownSettings_, workSettings_;
  Integer shownSeen_ = -1, workSeen_ = -1;
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
  // The copy of the variables the last work read, whole or under way, with
  // the names copied and the changes of the data set seen when it began.
  struct KeptCopy {
    KeptCopy(const DataWindow& data, std::vector<String> continuous, std::vector<String> categorical)
        : Part(data, continuous, categorical), Continuous(std::move(continuous)), Categorical(std::move(categorical)) {}
    BesideWork::PartCopy Part;
    std::vector<String> Continuous, Categorical;
    Integer Seen = 0;
    bool Whole = false;
  };
  std::shared_ptr<KeptCopy> kept_;
  // One result's work: the kept copy, finished a part at each turn of the
  // event loop unless it is whole, then the computation beside.
  class Work {
   public:
    using Step = BesideWork::PartCopy::Step;
    Work(std::shared_ptr<KeptCopy> copy, const CircularSettings& s) : copy_(std::move(copy)), settings_(s) {}
    Step CopyStep(const DataWindow& data, Integer cells) {
      return Took(copy_->Whole ? Step::Done : copy_->Part.CopyStep(data, cells));
    }
    Step CopyAll(const DataWindow& data) { return Took(copy_->Whole ? Step::Done : copy_->Part.CopyAll(data)); }
    CircularResult Compute(const std::atomic<bool>* cancelled) const;

   private:
    Step Took(Step step) {
      if (step == Step::Done) copy_->Whole = true;
      return step;
    }
    std::shared_ptr<KeptCopy> copy_;
    CircularSettings settings_;
  };
  BesideWork::PartCopiedJob<Work, CircularResult> work_{*this,
                                                        CellsCopiedAtOnce,
                                                        {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                         [this](CircularResult& r) {
                                                           ShowResult(r, workSettings_, workSeen_);
                                                           RedrawCanvas();
                                                           if (workWanted_) Recompute();
                                                         },
                                                         &BesideWork::Job::AtWorkStart}};
  JitteredPicture<CircularPoints> picture_{*this, [this] { return work_.Running(); }};
};
