// The host that the host authors' page (docs/host-protocol.md) gives in
// Python, run as the page prints it against the real vez: whoever copies it
// has a working host, options block and all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/shell/host_link_programs.h"
#include "tests/support/sample_font.h"

namespace vez {
namespace {

namespace fs = std::filesystem;

// The page's one Python block.
std::string PythonHostOfThePage() {
  // A page that cannot be opened reads as empty text, so the search for the opening fence fails
  // and the caller gets an empty string.
  std::ifstream in(std::string(VEZ_SOURCE_DIR) + "/docs/host-protocol.md");
  std::stringstream page;
  page << in.rdbuf();
  const std::string text = page.str();
  const std::string open = "```python\n";
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n```", start + open.size());
  if (end == std::string::npos) return {};
  // The match for the closing fence begins at the line break before it, and the + 1 keeps that
  // break as the end of the last code line. With the opening fence at 100 (10 characters) and the
  // match at 150, the 41 characters from 110 to 150 are returned.
  return text.substr(start + open.size(), end + 1 - start - open.size());
}

TEST(HostProtocolPage, ItsPythonHostImportsAFontWithAndWithoutAnOptionsBlock) {
  test::ProgramSandbox sandbox;
  ASSERT_TRUE(sandbox.ok());
  test::ScratchSpace space;
  const std::string host = space.file("host.py");
  const std::string code = PythonHostOfThePage();
  ASSERT_FALSE(code.empty()) << "the page has its Python host";
  // The unnamed stream closes at the end of the statement, so the script is complete on disk
  // before Python reads it.
  std::ofstream(host) << code;
  const std::string font = space.file("Sample.ttf");
  test::SampleFontSpec recipe;
  recipe.glyphs = {{}, {{test::Square(100, 0, 400)}, {u'A'}}};
  const test::Bytes bytes = test::SampleFont(recipe).Build();
  std::ofstream(font, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  // The digits of an options block come back in the trace in the same order, with commas between:
  // "11001" must be seen as 1,1,0,0,1. The row without a block must show 1,0,1,1,1.
  const struct {
    std::vector<std::string> extra;
    std::string font;
    const char* reply;
    const char* options;  // what the import used, as vez's trace says
  } cases[] = {
      {{}, font, "FM_RESULT wParam=0x000C path=", "options 1,0,1,1,1"},
      {{"00010"}, font, "FM_RESULT wParam=0x0004 path=", "options 0,0,0,1,0"},
      {{"11001"}, space.file("missing.ttf"), "FM_RESULT wParam=0x0008 no result", "options 1,1,0,0,1"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {"/usr/bin/env", "python3", host, sandbox.bin("vez"), c.font};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    const test::ProcessResult r = test::RunProcess(argv, sandbox.Environment(), 30000);
    const std::string what = c.extra.empty() ? "no options block" : c.extra.front();
    ASSERT_EQ(r.exit_code, 0) << what << "\n" << r.out << r.err;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^FM_STARTED wParam=0x[0-9A-F]{4} lParam=3\n"))) << r.out;
    const std::size_t at = r.out.find(c.reply);
    ASSERT_NE(at, std::string::npos) << what << "\n" << r.out << r.err;
    const std::size_t path_at = at + std::string(c.reply).size();
    // Only a reply that ends in '=' is followed by a path, which runs to the end of its line. The
    // missing font's reply has none to check or remove.
    if (std::string(c.reply).back() == '=') {
      const std::string path = r.out.substr(path_at, r.out.find('\n', path_at) - path_at);
      EXPECT_GT(fs::file_size(path), 0u) << path;
      fs::remove(path);
    }
    // All rows share one sandbox, so the last reply line of the trace is taken as this run's.
    const std::vector<std::string> replies = test::LinesStarting(sandbox.Trace(), "reply ");
    ASSERT_FALSE(replies.empty());
    EXPECT_NE(replies.back().find(c.options), std::string::npos) << what << ": " << replies.back();
    EXPECT_TRUE(fs::is_empty(sandbox.runtime_dir() + "/vez")) << "the host and vez left the rendezvous";
    // Python can print a traceback from a thread or a callback and still exit with 0, so the exit
    // code alone would not show it.
    EXPECT_EQ(r.err.find("Traceback"), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(r.err.find("Exception"), std::string::npos) << what << "\n" << r.err;
  }
}

}  // namespace
}  // namespace vez
