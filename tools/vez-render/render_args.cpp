/*
 * Turns the arguments of vez-render into a RenderArgs and holds the help text. One pass from left
 * to right fills a local record, so options may stand before or after the dialog's name, and a
 * repeated option replaces its earlier value. The first mistake ends the pass with a reason in the
 * error string, and the caller's record is written only when the whole line is accepted. Whether
 * the dialog exists, or an option suits it, is not checked here.
 */
#include "tools/vez-render/render_args.h"

#include <cctype>
#include <cstdlib>

namespace vez::render {

// The defaults quoted here are plain text, apart from the constants that set them, such as
// kDefaultHelpNumber for 30040. A change to one needs the same change in the other, and so do the
// exit statuses.
const char kRenderHelp[] =
    "usage: vez-render DIALOG [options]\n"
    "\n"
    "Draws one of the program's dialogs as the program shows it, without a\n"
    "screen, and saves the picture as a PNG file so that a person can look at\n"
    "it. Texts are given in UTF-8.\n"
    "\n"
    "DIALOG:\n"
    "  STATUSC        the progress status window, with a font name, a phase\n"
    "                 line (Russian by default) and its counters\n"
    "  D_MSG          a message of up to two lines (by default the message of\n"
    "                 an import without a cmap table)\n"
    "  D_SIMPLE       a message of one line\n"
    "  YES_NO         a question with its more-button (see --unfold); by default\n"
    "                 the file dialog's question whether to replace a file. The\n"
    "                 retry question of an unreadable drive:\n"
    "                   vez-render YES_NO --caption1 Retry --caption2 Cancel \\\n"
    "                     --text \"Can't read drive D:\" --more 4427 --unfold\n"
    "  IMPORT_SUBSET  the choice of Unicode blocks, with a few sample blocks\n"
    "  TT_IMPORT_OPTIONS  the import options, as the settings file gives them\n"
    "  QUICK_HELP     a quick-help popup: the host library's text --number N\n"
    "                 (30040 by default), with --text as its title\n"
    "  FILEDIALOG     the file dialog on a directory (see --dir), *.ttf files\n"
    "  CHOOSEDIRECTORY the directory chooser\n"
    "  any other name of the program's dialog resources, as it is\n"
    "\n"
    "options:\n"
    "  -o FILE.png    where to save (default: DIALOG.png)\n"
    "  --text TEXT    the message, the question, or the status window's font name\n"
    "  --more TEXT    the question's explanation; a number: that string of the\n"
    "                 program's string table (default: 4419)\n"
    "  --caption1 TEXT, --caption2 TEXT\n"
    "                 the question's two buttons (default: &Yes and &No)\n"
    "  --phase TEXT   the status window's phase line\n"
    "  --unfold       show the question unfolded, as after its more-button\n"
    "  --number N     the quick-help text number (29602, 29613, 29700-29709,\n"
    "                 29850, 29851, 29891, 30029-30032, 30040)\n"
    "  --dir DIR      the file dialogs' directory (default: the current one)\n"
    "  --drop         show the file dialogs' drive list dropped down\n"
    "  --list         list the dialogs and exit\n"
    "  -h, --help     show this text\n"
    "\n"
    "exit status: 0 the picture was saved; 1 it could not be made or saved; 2\n"
    "wrong usage.\n";

bool ParseRenderArgs(const std::vector<std::string>& args, RenderArgs* out, std::string* error) {
  RenderArgs r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it again as an
    // option. The value is taken whatever it looks like: "--text -o" stores "-o" as the text.
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *into = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      r.help = true;
    } else if (a == "--list") {
      r.list = true;
    } else if (a == "--unfold") {
      r.unfold = true;
    } else if (a == "--number") {
      if (!value(&v)) return false;
      char* end = nullptr;
      const unsigned long n = std::strtoul(v.c_str(), &end, 10);
      // The empty test is needed because strtoul gives 0 for "" and stops at its end, as for a
      // valid number. "12x" fails on the leftover "x", 65535 passes and 65536 is refused; a value
      // too big for unsigned long comes back as its maximum and is refused too.
      if (v.empty() || *end != '\0' || n > 0xFFFF) {
        *error = "--number needs a text number from 0 to 65535";
        return false;
      }
      r.number = static_cast<unsigned>(n);
    } else if (a == "--drop") {
      r.drop = true;
    } else if (a == "--dir") {
      if (!value(&v)) return false;
      r.dir = v;
    } else if (a == "-o") {
      // Written straight into the record, so an empty value acts like no -o and the default name
      // is used.
      if (!value(&r.output)) return false;
    } else if (a == "--text" || a == "--more" || a == "--phase") {
      if (!value(&v)) return false;
      (a == "--text" ? r.text : a == "--more" ? r.more : r.phase) = v;
    } else if (a == "--caption1" || a == "--caption2") {
      if (!value(&v)) return false;
      (a == "--caption1" ? r.caption1 : r.caption2) = v;
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (r.dialog.empty()) {
      // An empty argument also lands here and leaves the name empty, so a later name is still
      // accepted.
      r.dialog = a;
      // The cast to unsigned char matters because toupper is undefined for negative char values
      // other than EOF. "d_msg" becomes "D_MSG".
      for (char& c : r.dialog) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      *error = "one dialog at a time";
      return false;
    }
  }
  if (r.dialog.empty() && !r.help && !r.list) {
    *error = "which dialog?";
    return false;
  }
  // Built from the upper-case name: "d_msg" saves to D_MSG.png in the current directory. With help
  // or list alone this gives ".png", which goes unused because main returns before drawing.
  if (r.output.empty()) r.output = r.dialog + ".png";
  *out = std::move(r);
  return true;
}

}  // namespace vez::render
