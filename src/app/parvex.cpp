// The application object: version, menu bar and the event loop. The menus'
// commands come with the application shell; for now File > Quit and
// Help > About work, and files arriving are acknowledged.

#include "app/parvex.h"

#include <vector>

#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/menus.h"

namespace {

class ParvexApplication : public Platform::AppShell {
 public:
  ParvexApplication() : AppShell("5.0") {
    Platform::MenuModel& bar = MenuBar();
    Platform::MenuNode& file = bar.AddMenu("FileMenu", "File");
    file.AddItem("FileQuit", "Quit", "Cmd+Q");
    bar.AddMenu("EditMenu", "Edit");
    bar.AddMenu("VisualiseMenu", "Visualize");
    bar.AddMenu("SummariseMenu", "Summarize");
    bar.AddMenu("AnalyseMenu", "Analyze");
    bar.AddMenu("LearnMenu", "Learn");
    Platform::MenuNode& help = bar.AddMenu("HelpMenu", "Help");
    help.AddItem("HelpAbout", "About Parvex");
    BindMenuHandler("FileQuit", [this] { Quit(); });
    BindMenuHandler("HelpAbout", [this] { Platform::ShowAlert("Parvex " + Version()); });
  }

  void OnUpdateMenus(Platform::MenuModel& menus) override {
    menus.Enable("FileQuit");
    menus.Enable("HelpAbout");
  }

  void OnDocumentArrived(const Platform::FilePath& file) override {
    Platform::ShowAlert("Opening data files is not built yet: " + file.Name());
  }
};

}  // namespace

int RunParvex(int argc, char** argv) {
  Platform::StartPlatform(argc, argv, false);
  ParvexApplication app;
  std::vector<String> files;
  for (int i = 1; i < argc; ++i) files.emplace_back(argv[i]);
  return app.RunEventLoop(files);
}
