// A file in the temporary directory ($TMPDIR, else /tmp) that exists for
// the lifetime of the object: tests write fixture fonts into one and hand
// its path to the code under test.
#pragma once

#include <cstddef>
#include <string>

#include "tests/support/be_writer.h"

namespace vez::test {

class TempFile {
 public:
  // Creates the file exclusively with the given contents; `suffix` ends
  // the name (".ttf").
  explicit TempFile(const Bytes& contents, const std::string& suffix = ".ttf");
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A path in the temporary directory where no file exists (for open failures).
std::string MissingFilePath();

// Makes a directory under base whose path has exactly `length` characters
// (more than base's and its slash) and gives its path: for the limits of
// paths.
std::string DirectoryOfLength(const std::string& base, std::size_t length);

// Writes a file whole (made or replaced); throws when it cannot.
void WriteBytes(const std::string& path, const Bytes& bytes);

}  // namespace vez::test
