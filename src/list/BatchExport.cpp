#include "list/BatchExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "settings/Settings.h"
#include "sys/File.h"
#include "list/FileListExport.h"

namespace mv {
namespace {

// Creates a file of this run's own beside name: a name no other file has (O_EXCL), with the modes
// a new export gets. Returns the open file and its name; nullptr with errno set when none can be made.
std::FILE* CreateOwnFile(const std::string& name, std::string& ownName) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    ownName = name + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(ownName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (std::FILE* file = ::fdopen(fd, "wb")) return file;
      ::close(fd);
      ::unlink(ownName.c_str());
      break;
    }
    if (errno != EEXIST) break;
  }
  ownName.clear();
  return nullptr;
}

}  // namespace

BatchExport::BatchExport(const FileList& list, std::string name)
    : list_(list), name_(std::move(name)), columnLayout_(AppSettings().ChExpCol != 0) {
  if (name_.empty()) return;
  partial_ = CreateOwnFile(name_, partialName_);
  if (!partial_) {
    openError_ = errno;
    return;
  }
  const std::string header = ExportHeaderLine(columnLayout_);
  appendsWhole_ = std::fwrite(header.data(), 1, header.size(), partial_) == header.size();
  appendsWhole_ = std::fflush(partial_) == 0 && appendsWhole_;
}

BatchExport::~BatchExport() {
  if (partial_) std::fclose(partial_);
}

void BatchExport::AfterRowAdded() {
  if (!partial_ || list_.CurrentRow() < 0) return;
  // Flushed at once: a crash in the next file must not take this row with it.
  const FileRow& row = list_.Row(list_.CurrentRow());
  const std::string line = ExportRowLine(row, columnLayout_);
  const bool whole = std::fwrite(line.data(), 1, line.size(), partial_) == line.size();
  appendsWhole_ = std::fflush(partial_) == 0 && whole && appendsWhole_;
  if (appendsWhole_) appended_.push_back(&row);
}

bool BatchExport::AppendedInListOrder() const {
  if (!appendsWhole_ || appended_.size() != size_t(list_.RowCount())) return false;
  for (size_t i = 0; i < appended_.size(); ++i)
    if (appended_[i] != &list_.Row(int(i))) return false;
  return true;
}

void BatchExport::FileNotAnalysed(const sys::WidePath&, const std::string&) { ++notAnalysed_; }

bool BatchExport::Fail(std::string* reason, const std::string& why) {
  if (partial_) std::fclose(partial_);
  partial_ = nullptr;
  if (!partialName_.empty()) ::unlink(partialName_.c_str());
  partialName_.clear();
  if (reason) *reason = why;
  return false;
}

bool BatchExport::Finish(std::string* reason) {
  if (name_.empty()) return Fail(reason, "the export has no file name");
  if (!partial_) return Fail(reason, sys::SystemErrorText(openError_));
  if (notAnalysed_ > 0 && list_.RowCount() == 0) return Fail(reason, "nothing could be analysed");
  // The rows in the list's order, which the rows written as they came may not have. A batch run
  // changes no row once it is added, so rows appended in the list's order are the export already.
  const int fd = ::fileno(partial_);
  bool written = std::fflush(partial_) == 0;
  const std::string text = AppendedInListOrder() ? std::string() : FileListExportText(list_, columnLayout_);
  if (!text.empty()) written = written && ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  // On the disk before it takes the name: a crash must not leave an empty file in the export's place.
  written = written && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(partial_) == 0;
  partial_ = nullptr;
  if (!written || !closed) return Fail(reason, sys::SystemErrorText(written ? errno : writeError));
  if (std::rename(partialName_.c_str(), name_.c_str()) != 0) return Fail(reason, sys::SystemErrorText(errno));
  partialName_.clear();
  return true;
}

}  // namespace mv
