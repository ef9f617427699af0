// Catches what the program writes to standard error for a while: without a
// person at the screen, every message dialog also writes its text there,
// one line each, so the lines tell how many messages an import showed.
//
// While capturing, a crash report goes to the capture file too; the
// fuzzer still keeps the input, and replaying it shows the report.
#pragma once

#include <string>

namespace vez::fuzz {

class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path);
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Restores standard error and gives what was written meanwhile.
  std::string Stop();

 private:
  std::string path_;
  int saved_ = -1;
};

}  // namespace vez::fuzz
