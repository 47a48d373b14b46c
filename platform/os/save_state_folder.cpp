/*
 * Makes and names the files a save keeps in the state folder, and gives a journal its final name
 * only once its text is whole. Names are drawn at random and drawn again until the system accepts
 * one. WrittenJournal keeps a reference to its StateFolder, which must therefore outlive it, while
 * BesideNote owns the folder it opens.
 */
#include "platform/os/save_state_folder.h"

#include <random>

namespace qh::os::save {

bool hasNameForm(const std::string& name, const char* prefix, const char* suffix) {
  const std::string_view p(prefix), s(suffix);
  // For "save-" and ".journal" this asks for 5 + 12 + 8 = 25 characters; the exact length also
  // keeps the compares and the loop below inside the name.
  if (name.size() != p.size() + kNameSuffixLength + s.size()) return false;
  if (name.compare(0, p.size(), p) != 0) return false;
  if (name.compare(name.size() - s.size(), s.size(), s) != 0) return false;
  for (std::size_t i = p.size(); i < p.size() + kNameSuffixLength; ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string randomName(Primitives& os, const std::string& prefix, std::size_t letters, const std::string& suffix) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator for each thread, seeded at that thread's first call, so threads share no state
  // and need no lock.
  static thread_local std::mt19937_64 random(std::random_device{}() ^ os.processId());
  std::string name = prefix;
  // sizeof counts the closing zero of the array: 63 - 1 leaves the 62 usable characters.
  for (std::size_t i = 0; i < letters; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name + suffix;
}

StateFolder StateFolder::open(Primitives& os) {
  StateFolder folder;
  folder.path_ = saveJournalFolder();
  int code = 0;
  const NativeFile file = os.openStateFolder(folder.path_, true, code);
  if (file == kNoFile) throw FileSaveError(code, {}, "the state folder " + folder.path_);
  folder.file_ = File(os, file);
  return folder;
}

StateFolder StateFolder::openExisting(Primitives& os) {
  StateFolder folder;
  folder.path_ = saveJournalFolder();
  int code = 0;
  const NativeFile file = os.openStateFolder(folder.path_, false, code);
  // Returns a fresh object, not `folder`, whose path is already set.
  if (file == kNoFile) return {};
  folder.file_ = File(os, file);
  return folder;
}

std::string StateFolder::nameOf(const std::string& path) const {
  const std::string prefix = path_ + kPathSeparator;
  // The separator is part of the prefix, so with the folder "/a/state" neither "/a/state" itself
  // nor "/a/state2/x" passes.
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return {};
  const std::string name = path.substr(prefix.size());
  // A path into a subfolder gives an empty name too.
  return name.find_first_of("/\\") == std::string::npos ? name : std::string();
}

MadeFile StateFolder::create(Primitives& os, const char* prefix, const char* suffix) const {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = randomName(os, prefix, kNameSuffixLength, suffix);
    const NativeFile made = os.createIn(get(), name);
    if (made != kNoFile) {
      std::string path = path_ + kPathSeparator + name;
      return MadeFile(os, File(os, made), get(), std::move(name), std::move(path));
    }
  }
  fail(os, Problem::NameTaken);
}

WrittenJournal::WrittenJournal(Primitives& os, const StateFolder& folder, const JournalRecord& record)
    : os_(os), folder_(folder) {
  // Written whole under a name no start takes for a journal, then given its
  // name: a journal found under its name is always whole.
  MadeFile written = folder.create(os, kNewJournalPrefix);
  const std::string text = journalText(record);
  writeExactly(os, written.get(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0);
  for (int attempt = 0;; ++attempt) {
    std::string name = randomName(os, kJournalPrefix, kNameSuffixLength, kJournalSuffix);
    if (os.linkIn(folder.get(), written.name(), name)) {
      name_ = std::move(name);
      break;
    }
    // Tries 0 to 100 make 101 links before giving up; the unlinked file then goes with `written`.
    if (attempt == 100) fail(os, Problem::NameTaken);
  }
  // The open file keeps the lock while the save goes on; its first name goes.
  file_ = written.takeFile();
  written = MadeFile();
  // One flush for the bytes and the name where the file system's flush of a
  // file also makes durable the names given to it; elsewhere the folder too.
  try {
    os.flush(file_.get());
    if (!os.flushesInOrder(folder.get())) os.flushFolder(folder.get());
  } catch (...) {
    // A constructor that throws gets no destructor call, so the journal's name has to be removed
    // here.
    finish();
    throw;
  }
}

WrittenJournal::~WrittenJournal() { finish(); }

bool WrittenJournal::finish() {
  // An empty name means nothing is left to remove, so the destructor does nothing after keep() or
  // an earlier finish(). The name is cleared even when the removal fails, so it is tried only
  // once.
  const bool removed = name_.empty() || os_.removeIn(folder_.get(), name_);
  name_.clear();
  return removed;
}

BesideNote::BesideNote(Primitives& os, const std::string& besidePath, const FileFacts& beside) {
  try {
    folder_ = StateFolder::open(os);
    note_ = folder_.create(os, kBesidePrefix);
    JournalRecord record;
    record.pid = os.processId();
    record.target = os.absolute(besidePath);
    record.device = beside.device;
    record.inode = beside.inode;
    const std::string text = journalText(record);
    writeExactly(os, note_.get(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0);
  } catch (const FileSaveError&) {
    // Drops a half-written note; the save goes on without one. Exceptions of other types still
    // reach the caller.
    note_ = MadeFile();
  }
}

}  // namespace qh::os::save
