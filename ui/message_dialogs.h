// The message dialogs: TMessageDialog shows a text with "Ok";
// TQuestionDialog asks a question with two answers and can unfold a longer
// explanation into itself with its more-button. Texts are given as TextRef:
// a text, or a string-table number of the program.
#pragma once

#include <string>

#include "ui/base_dialog.h"

namespace vez {

class TextRef {
 public:
  TextRef(const char* text) : text_(text) {}  // NOLINT: texts are TextRefs
  TextRef(int id) : id_(static_cast<UINT>(id)), has_id_(true) {}  // NOLINT: so are string numbers
  static TextRef Null() { return TextRef(static_cast<const char*>(nullptr)); }

  bool IsNull() const { return text_ == nullptr && !has_id_; }
  // The text, or the program's string (empty when there is none), cut to max.
  std::string Resolve(std::size_t max) const;

 private:
  const char* text_ = nullptr;
  UINT id_ = 0;
  bool has_id_ = false;
};

// The shared buffer: string id of the program (empty when it has none).
// Every call overwrites the previous result.
const char* LoadText(UINT id);

constexpr int kMessageTextControl = 200;
constexpr int kMoreButton = 500;
constexpr int kUnfoldPanel = -4;
constexpr int kButtonPanel = -3;
constexpr std::size_t kMaxMessageText = 120;
constexpr std::size_t kMaxQuestionText = 127;
constexpr std::size_t kMaxCaption = 20;
constexpr std::size_t kMaxMoreText = 255;

class TMessageDialog : public TBaseDialog {
 public:
  TMessageDialog(TWindowsObject* parent, const char* template_name, TextRef text);

  bool Centred = true;
  std::string Text;

  void SetupWindow() override;
};

class TQuestionDialog : public TBaseDialog {
 public:
  TQuestionDialog(TWindowsObject* parent, const char* template_name, TextRef caption1,
                  TextRef caption2, TextRef text, TextRef more_text);

  bool Centred = true;
  std::string Caption1;
  std::string Caption2;
  std::string MoreText;
  std::string Text;

  void SetupWindow() override;
  // The more-button: the explanation unfolds into the dialog, once.
  void Unfold();
  bool Unfolded() const { return unfolded_; }

 private:
  bool unfolded_ = false;
};

// Without a person at the screen the dialogs' texts also go to standard
// error, one line each, after this prefix (as other programs name
// themselves and what they worked on: "vez: FONT: "); empty by default.
void SetReportPrefix(std::string prefix);

// Runs the dialog modally; its end code (1 for "Ok", -1 when it cannot run).
int ShowMessage(TWindowsObject* parent, const char* template_name, TextRef text);
// 1 when button 1 ends the dialog, 2 for button 2 or Escape.
int AskQuestion(TWindowsObject* parent, const char* template_name, TextRef caption1,
                TextRef caption2, TextRef text, TextRef more_text);

}  // namespace vez
