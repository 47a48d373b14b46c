#pragma once
// Reading a folder into the table off the window's thread: one thread lists the
// folder and reads each file's first bytes, another works out each package's
// checksum state and problems as the rows arrive. What is ready waits under a
// lock and is handed over on the window's thread (one posted task at a time
// collects all of it), so the window never waits for a file and ten thousand
// files cost two threads, with no file held open between reads.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/folder/package_row.h"
#include "package/package_check.h"

namespace qh::model::folder {

class FolderLoading {
 public:
  // Runs a task on the window's thread (Desktop::runOnWindowThread).
  using Post = std::function<void(std::function<void()>)>;
  // A package's problems in the caller's words; runs on the checking thread.
  using WordProblems = std::function<std::string(const package::CheckReport&)>;
  // Each runs on the window's thread, from deliver().
  struct Handlers {
    // New rows, in order: the first is row `first` of this loading.
    std::function<void(std::size_t first, std::vector<PackageRow> rows, std::vector<OtherFile> others)> rows;
    std::function<void(const std::string& error)> listingFailed;
    // Checks for rows already handed over, by row index.
    std::function<void(std::vector<std::pair<std::size_t, RowCheck>> checks)> checks;
    // After each hand-over, also one that brought only the news that a thread is done.
    std::function<void()> handedOver;
  };

  // Starts at once.
  FolderLoading(std::string folder, Post post, Handlers handlers, WordProblems words);
  // Stops both threads (within the file each is at) and drops what was not handed over.
  ~FolderLoading();
  FolderLoading(const FolderLoading&) = delete;
  FolderLoading& operator=(const FolderLoading&) = delete;

  // Hands over what is ready now; the posted task calls it, and so may a caller
  // that waited (checksWorkedOut()) and wants the results at once.
  void deliver();
  // Every file read and handed over / every check too (window's thread).
  bool valuesRead() const { return valuesDelivered_; }
  bool checksDone() const { return checksDelivered_; }
  // Any thread: every check worked out (perhaps not handed over yet), and how far.
  bool checksWorkedOut() const { return checkerFinished_.load(); }
  std::size_t checksMade() const { return checksMade_.load(); }
  std::size_t rowsFound() const { return rowsFound_.load(); }

 private:
  void readFolder();
  void checkRows();
  // Under mutex_: posts one deliver() unless one is on its way.
  void postDelivery();

  const std::string folder_;
  const Post post_;
  const Handlers handlers_;
  const WordProblems words_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // posted tasks run only while it lives

  std::atomic<bool> cancelled_{false};
  std::atomic<bool> checkerFinished_{false};
  std::atomic<std::size_t> checksMade_{0};
  std::atomic<std::size_t> rowsFound_{0};

  mutable std::mutex mutex_;
  std::condition_variable toCheckReady_;
  bool deliveryPosted_ = false;
  bool readerFinished_ = false;
  std::string listingError_;
  bool listingFailed_ = false;
  std::vector<PackageRow> readyRows_;
  std::vector<OtherFile> readyOthers_;
  std::size_t rowsDelivered_ = 0;
  std::deque<std::pair<std::size_t, std::string>> toCheck_;  // row index, path
  std::vector<std::pair<std::size_t, RowCheck>> readyChecks_;

  // Window's thread only.
  bool valuesDelivered_ = false;
  bool checksDelivered_ = false;

  std::thread reader_;   // last: they start once everything above is ready
  std::thread checker_;
};

}  // namespace qh::model::folder
