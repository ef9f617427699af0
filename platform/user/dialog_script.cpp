// The text form of dialog templates (see dialog_template.h).
#include <cstdlib>
#include <optional>

#include "platform/user/dialog_template.h"
#include "platform/user/control_styles.h"
#include "platform/user/window_styles.h"

namespace vez {
namespace {

// Reads dialog scripts at two depths. CompileDialogScript runs ScriptParser, which takes decoded
// tokens from Lexer::Next and turns each finished dialog into bytes with EncodeDialogTemplate.
// SplitDialogScript only cuts the script into named pieces, stepping over tokens with Lexer::Skip
// and decoding just the names. Next and Skip must agree on where a token ends, or a piece would be
// cut where the parser reads on. Both functions fill their output only on success, and errors name
// a line; first_line lets a piece report lines of the whole script.
enum class Tok { Word, Number, Text, Comma, Bar, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // word or decoded text
  long value = 0;
  // The line the token starts on, which is the one ScriptParser::Fail reports.
  int line = 0;
};

// Character classes as <cctype> gives them in the "C" locale, the only one
// the program runs in, without a library call per character.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }

// Gives -1 for anything but a hex digit, which IsHexDigit and the escape test in ReadText rely on.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
bool IsHexDigit(char c) { return HexValue(c) >= 0; }

// Works on a view, so the script must outlive the lexer. pos_ is the first character not yet
// taken, and line_ grows only in SkipSpaceAndComments. That is enough because a text may not
// contain a line break, so no valid token spans two lines.
class Lexer {
 public:
  explicit Lexer(std::string_view s, int first_line = 1) : s_(s), line_(first_line) {}

  std::size_t pos() const { return pos_; }
  int line() const { return line_; }

  // Steps over the next token without decoding it: its kind, and where it
  // lies in the script. Tokens are told apart exactly as Next does; what a
  // number or a text holds is checked only by Next.
  bool Skip(Tok* kind, std::string_view* span, std::string* error) {
    SkipSpaceAndComments();
    *kind = Tok::End;
    // The end of the script is a success with kind End; span then keeps its old value.
    if (pos_ >= s_.size()) return true;
    const std::size_t start = pos_;
    const char c = s_[pos_];
    if (c == ',' || c == '|') {
      *kind = c == ',' ? Tok::Comma : Tok::Bar;
      ++pos_;
    } else if (c == '"') {
      *kind = Tok::Text;
      if (!SkipText(error)) return false;
    } else if (IsDigit(c) || c == '-') {
      *kind = Tok::Number;
      SkipNumber();
    } else if (IsAlpha(c) || c == '_') {
      *kind = Tok::Word;
      while (pos_ < s_.size() && IsWordChar(s_[pos_])) ++pos_;
    } else {
      *error = "line " + std::to_string(line_) + ": unexpected character '" + std::string(1, c) + "'";
      return false;
    }
    *span = s_.substr(start, pos_ - start);
    return true;
  }

  // The end of the script gives true and an End token, so callers must look at the kind to stop.
  // False means a stray character, a bad number or an unterminated text, with the error already
  // written.
  bool Next(Token* t, std::string* error) {
    SkipSpaceAndComments();
    *t = Token{};
    t->line = line_;
    if (pos_ >= s_.size()) return true;
    const char c = s_[pos_];
    if (c == ',') return Single(t, Tok::Comma);
    if (c == '|') return Single(t, Tok::Bar);
    if (c == '"') return ReadText(t, error);
    if (IsDigit(c) || c == '-') return ReadNumber(t, error);
    if (IsAlpha(c) || c == '_') {
      const std::size_t start = pos_;
      while (pos_ < s_.size() && IsWordChar(s_[pos_])) ++pos_;
      t->kind = Tok::Word;
      t->text = std::string(s_.substr(start, pos_ - start));
      return true;
    }
    *error = "line " + std::to_string(line_) + ": unexpected character '" + std::string(1, c) + "'";
    return false;
  }

 private:
  bool Single(Token* t, Tok kind) {
    t->kind = kind;
    ++pos_;
    return true;
  }

  void SkipSpaceAndComments() {
    while (pos_ < s_.size()) {
      // Tested before IsSpace, which accepts a line break as well and would leave it uncounted. A
      // comment stops in front of its line break, so that one is counted here too.
      if (s_[pos_] == '\n') {
        ++line_;
        ++pos_;
      } else if (IsSpace(s_[pos_])) {
        ++pos_;
      } else if (s_[pos_] == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  // Takes more than a valid number on purpose: "12ab" stays one token that ReadNumber refuses,
  // instead of falling apart into a number and a word. For "0x1F" the first loop takes "0", then
  // come the 'x' and "1F".
  void SkipNumber() {
    if (s_[pos_] == '-') ++pos_;
    while (pos_ < s_.size() && IsHexDigit(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == 'x' || s_[pos_] == 'X')) {
      ++pos_;
      while (pos_ < s_.size() && IsHexDigit(s_[pos_])) ++pos_;
    }
  }

  // Doubled quotes stay inside the text. The \x escapes need no care here, since the two hex
  // digits can be neither a quote nor a line break, so the end is the same as in ReadText.
  bool SkipText(std::string* error) {
    const int line = line_;
    ++pos_;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '\n') break;
      if (c != '"') continue;
      if (pos_ < s_.size() && s_[pos_] == '"') {
        ++pos_;
        continue;
      }
      return true;
    }
    *error = "line " + std::to_string(line) + ": unterminated text";
    return false;
  }

  bool ReadNumber(Token* t, std::string* error) {
    const std::size_t start = pos_;
    SkipNumber();
    const std::string digits(s_.substr(start, pos_ - start));
    char* end = nullptr;
    // Base 0 lets the prefix choose: "10" is 10, "0x10" is 16 and "010" is 8.
    t->value = std::strtol(digits.c_str(), &end, 0);
    // Conversion must have used up every character; for "12ab" it stops at the 'a'.
    if (digits == "-" || end != digits.c_str() + digits.size()) {
      *error = "line " + std::to_string(line_) + ": bad number " + digits;
      return false;
    }
    t->kind = Tok::Number;
    return true;
  }

  bool ReadText(Token* t, std::string* error) {
    ++pos_;
    t->kind = Tok::Text;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '\n') break;
      if (c == '"') {
        if (pos_ < s_.size() && s_[pos_] == '"') {
          t->text += '"';
          ++pos_;
          continue;
        }
        return true;
      }
      // "\x41" becomes 4 * 16 + 1 = 65, the letter 'A'. Unless two hex digits follow the 'x', the
      // backslash is kept as an ordinary character.
      if (c == '\\' && pos_ + 2 < s_.size() && s_[pos_] == 'x' && HexValue(s_[pos_ + 1]) >= 0 &&
          HexValue(s_[pos_ + 2]) >= 0) {
        t->text += static_cast<char>(HexValue(s_[pos_ + 1]) * 16 + HexValue(s_[pos_ + 2]));
        pos_ += 3;
        continue;
      }
      t->text += c;
    }
    *error = "line " + std::to_string(t->line) + ": unterminated text";
    return false;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// A recursive descent parser with one token of lookahead. tok_ is the next token not yet used: a
// parsing method starts on its own first token and, on success, leaves tok_ on the one after its
// last. On failure the message is already in error_, so callers just pass false on.
class ScriptParser {
 public:
  ScriptParser(std::string_view s, int first_line, std::string* error) : lex_(s, first_line), error_(error) {}

  // An empty script succeeds with no dialogs. Dialogs finished before an error stay in out, which
  // is why the caller passes a scratch vector.
  bool Run(std::vector<CompiledDialog>* out) {
    if (!Advance()) return false;
    while (tok_.kind != Tok::End) {
      CompiledDialog d;
      DialogTemplate t;
      if (!Dialog(&d.name, &t)) return false;
      d.bytes = EncodeDialogTemplate(t);
      out->push_back(std::move(d));
    }
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& what) {
    *error_ = "line " + std::to_string(tok_.line) + ": " + what;
    return false;
  }
  bool Advance() { return lex_.Next(&tok_, error_); }
  bool IsWord(const char* w) const { return tok_.kind == Tok::Word && tok_.text == w; }
  bool Expect(Tok kind, const char* what) {
    if (tok_.kind != kind) return Fail(std::string("expected ") + what);
    return Advance();
  }
  bool Keyword(const char* w) {
    if (!IsWord(w)) return Fail(std::string("expected ") + w);
    return Advance();
  }
  bool Number(int* v) {
    if (tok_.kind != Tok::Number) return Fail("expected a number");
    *v = static_cast<int>(tok_.value);
    return Advance();
  }
  bool Text(std::string* s) {
    if (tok_.kind != Tok::Text) return Fail("expected a quoted text");
    *s = tok_.text;
    return Advance();
  }
  bool Numbers(std::initializer_list<int*> vs) {
    bool first = true;
    for (int* v : vs) {
      // A comma is required between the numbers, but not before the first.
      if (!first && !Expect(Tok::Comma, "','")) return false;
      if (!Number(v)) return false;
      first = false;
    }
    return true;
  }

  // NAME | number, joined by "|"; "NOT NAME" clears those bits.
  bool Style(DWORD* style) {
    // Terms act from left to right on the bits already in *style. A control starts with WS_CHILD |
    // WS_VISIBLE, so "NOT WS_VISIBLE" alone makes it hidden, and in "WS_BORDER | NOT WS_BORDER"
    // the later term wins.
    for (;;) {
      bool clear = false;
      if (IsWord("NOT")) {
        clear = true;
        if (!Advance()) return false;
      }
      DWORD v = 0;
      if (tok_.kind == Tok::Number) {
        v = static_cast<DWORD>(tok_.value);
      } else if (tok_.kind != Tok::Word || !StyleValue(tok_.text, &v)) {
        return Fail("unknown style " + tok_.text);
      }
      *style = clear ? (*style & ~v) : (*style | v);
      if (!Advance()) return false;
      if (tok_.kind != Tok::Bar) return true;
      if (!Advance()) return false;
    }
  }

  bool Dialog(std::string* name, DialogTemplate* t) {
    if (tok_.kind != Tok::Word && tok_.kind != Tok::Text) return Fail("expected a dialog name");
    *name = tok_.text;
    if (!Advance() || !Keyword("DIALOG") || !Numbers({&t->x, &t->y, &t->cx, &t->cy})) return false;
    // Holds only for a dialog without a STYLE line.
    t->style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool styled = false;
    while (!IsWord("BEGIN")) {
      if (IsWord("STYLE")) {
        if (!Advance()) return false;
        // The first STYLE replaces the defaults; further ones add to it.
        if (!styled) t->style = 0;
        styled = true;
        if (!Style(&t->style)) return false;
      } else if (IsWord("CAPTION")) {
        if (!Advance() || !Text(&t->caption)) return false;
      } else if (IsWord("CLASS")) {
        if (!Advance() || !Text(&t->class_name)) return false;
      } else if (IsWord("FONT")) {
        if (!Advance() || !Number(&t->point_size) || !Expect(Tok::Comma, "','") || !Text(&t->face)) {
          return false;
        }
        t->style |= DS_SETFONT;
      } else {
        return Fail("expected STYLE, CAPTION, CLASS, FONT or BEGIN");
      }
    }
    // A first STYLE that comes after FONT has reset the style and with it DS_SETFONT. The bit must
    // be back, because the encoder writes the size and face only when it is set.
    if (t->point_size != 0) t->style |= DS_SETFONT;
    if (!Advance()) return false;
    while (!IsWord("END")) {
      // Without this test a script that breaks off would be reported as lacking CONTROL.
      if (tok_.kind == Tok::End) return Fail("missing END");
      DialogItemTemplate item;
      if (!Control(&item)) return false;
      t->items.push_back(std::move(item));
    }
    return Advance();
  }

  // CONTROL "text", id, "class", style, x, y, cx, cy
  bool Control(DialogItemTemplate* item) {
    int id = 0;
    item->style = WS_CHILD | WS_VISIBLE;
    if (!Keyword("CONTROL") || !Text(&item->text) || !Expect(Tok::Comma, "','") || !Number(&id) ||
        !Expect(Tok::Comma, "','") || !Text(&item->class_name) || !Expect(Tok::Comma, "','") ||
        !Style(&item->style) || !Expect(Tok::Comma, "','") ||
        !Numbers({&item->x, &item->y, &item->cx, &item->cy})) {
      return false;
    }
    // Keeps the low 16 bits, so an id of -1 is stored as 65535.
    item->id = static_cast<WORD>(id);
    return true;
  }

  Lexer lex_;
  std::string* error_;
  Token tok_;
};

}  // namespace

bool CompileDialogScript(std::string_view script, std::vector<CompiledDialog>* out,
                         std::string* error, int first_line) {
  // Stands in for a null error, so the code below can write through the pointer without checking.
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::vector<CompiledDialog> dialogs;
  if (!ScriptParser(script, first_line, error).Run(&dialogs)) return false;
  *out = std::move(dialogs);
  return true;
}

// A dialog is NAME DIALOG ... BEGIN ... END, and in a sound script the
// words BEGIN and END stand nowhere else (a style of that name is unknown,
// captions and control texts are quoted): the first BEGIN after the
// header and the first END after it close the dialog.
bool SplitDialogScript(std::string_view script, std::vector<DialogScriptPart>* out,
                       std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::vector<DialogScriptPart> parts;
  Lexer lex(script);
  Tok kind = Tok::End;
  std::string_view span;
  const auto fail = [&](const char* what) {
    *error = "line " + std::to_string(lex.line()) + ": " + what;
    return false;
  };
  // Moves on at least one token before comparing, so the current token never counts. The kind is
  // compared as well as the spelling: a caption reading "END" is a Text and does not close the
  // dialog.
  const auto skip_to_word = [&](std::string_view word) {
    do {
      if (!lex.Skip(&kind, &span, error)) return false;
      if (kind == Tok::End) return fail(word == "BEGIN" ? "expected BEGIN" : "missing END");
    } while (kind != Tok::Word || span != word);
    return true;
  };
  for (;;) {
    if (!lex.Skip(&kind, &span, error)) return false;
    if (kind == Tok::End) break;
    if (kind != Tok::Word && kind != Tok::Text) return fail("expected a dialog name");
    DialogScriptPart part;
    // Skip has just passed the name, which lies on a single line, so the lexer's line is still the
    // one where the dialog begins.
    part.first_line = lex.line();
    // pos() is just behind the name, so going back by its length finds its start: a five-letter
    // name ending at 15 begins at 10. For a quoted name the span includes the quotes.
    const std::size_t start = lex.pos() - span.size();
    Token name;
    if (!Lexer(span).Next(&name, error)) return false;  // a quoted name is decoded as Next does
    part.name = std::move(name.text);
    if (!lex.Skip(&kind, &span, error)) return false;
    if (kind != Tok::Word || span != "DIALOG") return fail("expected DIALOG");
    if (!skip_to_word("BEGIN") || !skip_to_word("END")) return false;
    // Runs from the name through the word END, so the piece is a complete script for
    // CompileDialogScript.
    part.text = script.substr(start, lex.pos() - start);
    parts.push_back(std::move(part));
  }
  *out = std::move(parts);
  return true;
}

}  // namespace vez
