// A private X server for one test: Xvfb on a display number it picks
// itself (-displayfd), stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace vez::test {

class XvfbServer {
 public:
  // nullptr, with the reason in *why, when Xvfb is missing or does not
  // come up within a few seconds.
  static std::unique_ptr<XvfbServer> Start(std::string* why, int width = 800, int height = 600);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }  // ":N"
  // Ends the server now, as a crash or logout would.
  void Kill();

 private:
  XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_;
  std::string display_;
};

// Where a program of that name would be found on PATH, or "".
std::string FindOnPath(const std::string& program);

}  // namespace vez::test
