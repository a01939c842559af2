// The main of every test binary: the GUI framework starts headless first, so
// every test may make windows; numeric tests simply do not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/app.h"
#include "support/paintguard_listener.h"

namespace {

// The files a test writes go in a folder of this process's own, removed at
// the end: two runs of the same tests at once (two builds tested on one
// machine) would otherwise write, read and remove each other's files of the
// same name.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder() {
    const char* shared = std::getenv("TMPDIR");
    std::string name = std::string(shared != nullptr && *shared != '\0' ? shared : "/tmp") + "/parvex-tests-XXXXXX";
    // Without a folder of its own the run uses the shared one, as before.
    if (mkdtemp(name.data()) == nullptr) return;
    folder_ = name;
    setenv("TMPDIR", folder_.c_str(), 1);
    setenv("TEST_TMPDIR", folder_.c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

 private:
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  const OwnTemporaryFolder temporary;
  Platform::StartPlatform(argc, argv, true);
  ::testing::InitGoogleTest(&argc, argv);
  TestDriver::WatchPaints();
  const int result = RUN_ALL_TESTS();
  Platform::EndPlatform();
  return result;
}
