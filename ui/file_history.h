// The names accepted by file dialogs during this run, most recent first:
// at most 20, offered again by a dialog's name combo box. One per process,
// made at start-up and gone at exit; never stored.
#pragma once

#include <string>
#include <vector>

namespace vez {

constexpr std::size_t kFileHistoryEntries = 20;

class TFileHistory {
 public:
  // To the top; an equal entry moves there; the oldest goes past 20.
  void Add(const std::string& path);
  const std::vector<std::string>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::string> entries_;
};

// nullptr before CreateFileHistory and after ReleaseFileHistory.
extern TFileHistory* FileHistory;
void CreateFileHistory();
void ReleaseFileHistory();

}  // namespace vez
