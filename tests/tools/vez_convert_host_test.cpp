// The batch converter and the filter as a host drives it write the same
// file: vez-host starts the real vez, which converts in its own process and
// hands over a temporary file; vez-convert converts headless. With the same
// options the two files are equal byte for byte.
#include <regex>

#include "tests/tools/vez_convert_run.h"

namespace vez::test {
namespace {

class VezConvertBesideHost : public ::testing::Test {
 protected:
  // The file a host receives for the font, copied to `out`; the temporary
  // file vez handed over is the host's, so it is removed here.
  bool Import(const std::string& font, const std::string& options, const std::string& out) {
    // The windows' rendezvous in the scratch directory, which goes with it.
    const ProgramRun r =
        RunProgram(dir_, "vez-host", {"--options=" + options, "-o", out, font}, {{"XDG_RUNTIME_DIR", Path("")}});
    std::smatch m;
    const std::regex result("FM_RESULT wParam=0x[0-9A-F]+ path=(.+)\n");
    if (std::regex_search(r.out, m, result)) std::filesystem::remove(m[1].str());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return r.status == 0;
  }
  bool Convert(const std::vector<std::string>& options, const std::string& font, const std::string& out) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {font, "-o", out});
    const ProgramRun r = RunProgram(dir_, "vez-convert", args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0;
  }
  std::string Path(const std::string& name) const { return dir_.path(name); }

  ScratchDir dir_;
};

TEST_F(VezConvertBesideHost, SameOptionsGiveTheSameFile) {
  // A fixture with a composite, an empty glyph and a kerning pair, and a
  // real font when one is installed.
  WriteFont(Path("fixture.ttf"), CompositeFont({{1, 2, -120}}));
  std::vector<std::string> fonts = {Path("fixture.ttf")};
  for (const char* installed : {"/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (std::filesystem::exists(installed)) fonts.push_back(installed);
  }

  struct Options {
    std::string block;                 // SkipEmpty, PasteComposites, TranslateMac, Optimize, Autohint
    std::vector<std::string> command;  // the same for vez-convert
  };
  const Options sets[] = {
      {"10111", {}},
      {"01011", {"--skip-empty=no", "--paste-composites=yes", "--translate-mac=no"}},
  };
  for (const std::string& font : fonts) {
    for (const Options& options : sets) {
      SCOPED_TRACE(font + " " + options.block);
      ASSERT_TRUE(Import(font, options.block, Path("host.zod")));
      ASSERT_TRUE(Convert(options.command, font, Path("batch.zod")));
      const ByteVector host = ReadWholeFile(Path("host.zod"));
      EXPECT_GT(host.size(), 20u);
      EXPECT_TRUE(host == ReadWholeFile(Path("batch.zod")));
    }
  }
}

}  // namespace
}  // namespace vez::test
