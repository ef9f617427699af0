/*
 * Add erases an equal path, compared with case, before inserting at the front and trimming the
 * tail; the single shared object is created at most once, and releasing it twice does no harm.
 */
#include "ui/file_history.h"

#include <algorithm>

namespace vez {

TFileHistory* FileHistory = nullptr;

void TFileHistory::Add(const std::string& path) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kFileHistoryEntries) entries_.resize(kFileHistoryEntries);
}

void CreateFileHistory() {
  if (FileHistory == nullptr) FileHistory = new TFileHistory();
}

void ReleaseFileHistory() {
  delete FileHistory;
  FileHistory = nullptr;
}

}  // namespace vez
