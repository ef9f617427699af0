/*
 * Points the standard error descriptor at a file with dup2 and keeps a duplicate of the old one in
 * saved_, where -1 means no capture is active.
 */
#include "fuzz/targets/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace vez::fuzz {

StderrCapture::StderrCapture(const std::string& path) : path_(path) {
  std::fflush(stderr);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;  // nothing caught: the text stays on standard error
  saved_ = dup(STDERR_FILENO);
  if (saved_ >= 0) dup2(fd, STDERR_FILENO);
  close(fd);
}

StderrCapture::~StderrCapture() { Stop(); }

std::string StderrCapture::Stop() {
  if (saved_ < 0) return {};
  // Text still buffered in stderr must reach the capture file before the descriptor is switched
  // back.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::ifstream in(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vez::fuzz
