/*
 * Fills a folder table from two threads that share one mutex. The reader lists, sorts and reads
 * entries, queueing each package for the checker, which works out checksum state and problems.
 * Both leave results in ready lists and ask for one posted hand-over, which swaps the lists out
 * and calls the handlers without the lock. A row is published together with its queue entry, so
 * its check can't be handed over ahead of it.
 */
#include "model/folder/folder_loading.h"

#include "package/folder_packages.h"

#include <exception>
#include <utility>
#include <variant>

#include "model/folder/folder_entry_read.h"
#include "package/byte_source.h"
#include "package/entry_inflate.h"
#include "platform/os/folder_list.h"
#include "platform/os/header_file.h"

namespace qh::model::folder {

namespace {

// The state and problems of the file at `path`, for the version it was read in
// when nothing wrote it meanwhile.
RowCheck checkFile(const std::string& path, const FolderLoading::WordProblems& words,
                   package::EntryInflater& inflater) {
  // The identity is taken before opening and again after closing; only if both agree is the result
  // tied to that version. Otherwise forFile stays unset, and fixRowCrc() refuses the row.
  RowCheck check;
  try {
    os::FileIdentity before;
    const bool known = os::identityOf(path, before);
    os::HeaderFile file(path, os::FileAccess::ReadOnly, os::FileLock::Shared);
    package::FileSource source(file);
    const package::CheckReport report = package::checkPackage(source, package::CheckDepth::quick, inflater);
    file.close();
    os::FileIdentity after;
    if (report.crc && report.storedCrc && report.computedCrc) {
      check.crc.outcome.known = true;
      check.crc.outcome.state = *report.crc;
      check.crc.outcome.stored = *report.storedCrc;
      check.crc.outcome.computed = *report.computedCrc;
    }
    if (known && os::identityOf(path, after) && after == before) check.crc.forFile = before;
    check.problems = words(report);
  } catch (const std::exception& e) {
    // Wording the problems can throw after known was set, so it is taken back here.
    check.crc.outcome.known = false;
    check.crc.outcome.error = e.what();
  }
  return check;
}

}  // namespace

FolderLoading::FolderLoading(std::string folder, Post post, Handlers handlers, WordProblems words)
    : folder_(std::move(folder)), post_(std::move(post)), handlers_(std::move(handlers)), words_(std::move(words)) {
  reader_ = std::thread([this] { readFolder(); });
  checker_ = std::thread([this] { checkRows(); });
}

FolderLoading::~FolderLoading() {
  cancelled_ = true;
  {
    // Taking the lock keeps this wake-up from falling between the checker's test of cancelled_ and
    // its going to sleep, which would leave join() waiting.
    const std::lock_guard<std::mutex> lock(mutex_);
    toCheckReady_.notify_all();
  }
  reader_.join();
  checker_.join();
}

// The caller holds mutex_, so post_ must queue the task and not run it at once: deliver() takes
// the same mutex.
void FolderLoading::postDelivery() {
  if (deliveryPosted_) return;
  deliveryPosted_ = true;
  post_([this, alive = std::weak_ptr<int>(alive_)] {
    if (alive.expired()) return;
    deliver();
  });
}

void FolderLoading::readFolder() {
  std::vector<os::FolderEntry> entries;
  try {
    entries = os::listFolder(folder_);
    // Rows come in the one order of a folder's packages, the table's order before any sorting.
    package::sortInFolderOrder(entries);
  } catch (const std::exception& e) {
    const std::lock_guard<std::mutex> lock(mutex_);
    listingFailed_ = true;
    listingError_ = e.what();
    // A failed listing also counts as finished, otherwise the checker would wait for rows that
    // can't come.
    readerFinished_ = true;
    toCheckReady_.notify_all();
    postDelivery();
    return;
  }
  std::size_t index = 0;
  for (const os::FolderEntry& entry : entries) {
    // Entries are read outside the lock, so neither the checker nor a hand-over waits for the
    // disk.
    if (cancelled_) break;
    std::variant<PackageRow, OtherFile> read = readEntry(folder_, entry);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (auto* row = std::get_if<PackageRow>(&read)) {
      // Only packages use up an index: package, other file, package gives rows 0 and 1, matching
      // the numbering deliver() passes on. The path is built before the row is moved away.
      toCheck_.emplace_back(index++, os::pathInFolder(folder_, row->name));
      readyRows_.push_back(std::move(*row));
      rowsFound_ = index;
      toCheckReady_.notify_one();
    } else {
      readyOthers_.push_back(std::move(std::get<OtherFile>(read)));
    }
    postDelivery();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  readerFinished_ = true;
  toCheckReady_.notify_all();
  postDelivery();
}

void FolderLoading::checkRows() {
  package::EntryInflater inflater;
  for (;;) {
    std::pair<std::size_t, std::string> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Woken by a new row, the reader's end or cancellation. An empty queue after waking without
      // cancellation means nothing more will come.
      toCheckReady_.wait(lock, [this] { return cancelled_ || !toCheck_.empty() || readerFinished_; });
      if (cancelled_) break;
      if (toCheck_.empty()) break;  // the reader is done and every row checked
      next = std::move(toCheck_.front());
      toCheck_.pop_front();
    }
    RowCheck check = checkFile(next.second, words_, inflater);
    const std::lock_guard<std::mutex> lock(mutex_);
    readyChecks_.emplace_back(next.first, std::move(check));
    ++checksMade_;
    postDelivery();
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  // Also reached on cancellation, so the flag alone doesn't prove that each row was checked.
  checkerFinished_ = true;
  postDelivery();
}

void FolderLoading::deliver() {
  std::vector<PackageRow> rows;
  std::vector<OtherFile> others;
  std::vector<std::pair<std::size_t, RowCheck>> checks;
  std::size_t first = 0;
  bool failed = false;
  std::string error;
  bool readerDone = false, checkerDone = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the same lock as the swaps: a result arriving later posts a new task.
    deliveryPosted_ = false;
    rows.swap(readyRows_);
    others.swap(readyOthers_);
    checks.swap(readyChecks_);
    // Index of the batch's first row: after a batch of 3, a batch of 2 gets first = 3 and the next
    // starts at 5.
    first = rowsDelivered_;
    rowsDelivered_ += rows.size();
    failed = std::exchange(listingFailed_, false);
    error = listingError_;
    readerDone = readerFinished_;
    checkerDone = checkerFinished_;
  }
  // Once this hand-over is through, everything read is in: the handlers see it so.
  if (readerDone) valuesDelivered_ = true;
  if (checkerDone && readerDone) checksDelivered_ = true;
  if (failed && handlers_.listingFailed) handlers_.listingFailed(error);
  if ((!rows.empty() || !others.empty()) && handlers_.rows) handlers_.rows(first, std::move(rows), std::move(others));
  if (!checks.empty() && handlers_.checks) handlers_.checks(std::move(checks));
  if (handlers_.handedOver) handlers_.handedOver();
}

}  // namespace qh::model::folder
