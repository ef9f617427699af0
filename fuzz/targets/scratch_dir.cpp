/*
 * The directory belongs to a function-local static, so its constructor runs at the first
 * ScratchPath call and its destructor at normal exit.
 */
#include "fuzz/targets/scratch_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vez::fuzz {

namespace {

class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vez-fuzz-XXXXXX";
    // mkdtemp replaces the trailing X characters in place, so pattern must be writable and holds
    // the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string ScratchPath(const std::string& name) {
  static const ScratchDir dir;
  return dir.path() + "/" + name;
}

}  // namespace vez::fuzz
