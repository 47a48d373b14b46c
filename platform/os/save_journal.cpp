// What a start does with the journals it finds, on every system, over its
// primitives: which saves are pending, 恢复 and 保留当前文件, and the leftovers
// of saves that are over.
#include "platform/os/save_journal.h"

#include <cstdio>
#include <set>

#include "platform/os/save_parts.h"
#include "platform/os/save_primitives.h"
#include "platform/os/save_state_folder.h"

namespace qh::os {

namespace save {

namespace {

// A journal larger than this is none of ours (the same-length path keeps its
// ranges in memory well below it).
constexpr std::uint64_t kLargestJournal = std::uint64_t{1} << 30;

std::string rangesText(const std::vector<SavedRange>& ranges) {
  std::string text;
  std::size_t shown = 0;
  for (const SavedRange& range : ranges) {
    if (shown == 4) {
      text += " 等 " + std::to_string(ranges.size()) + " 处";
      break;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s0x%llX-0x%llX", shown ? "、" : "", static_cast<unsigned long long>(range.start),
                  static_cast<unsigned long long>(range.start + range.length - 1));
    text += buffer;
    ++shown;
  }
  return text.empty() ? "未知" : text;
}

std::string mixedText(const std::vector<SavedRange>& ranges) { return "文件可能混有新旧内容，位置：" + rangesText(ranges) + "。"; }

// What stands in the way of finishing the save from its copy; empty when the
// copy is ours, whole and where it must be. `copy` receives it, opened.
std::string checkCopy(Primitives& os, const StateFolder& folder, const PendingSave& pending, File* copy) {
  const std::string name = folder.nameOf(pending.copy);
  if (!hasNameForm(name, kCopyPrefix)) return "记录的副本“" + pending.copy + "”不在保存记录的文件夹中，不是本程序的副本。";
  const std::optional<FileFacts> facts = os.factsIn(folder.get(), name);
  if (!facts) return "新内容的副本已不在。";
  if (facts->link) return "新内容的副本是一个链接，不是本程序的副本。";
  if (!facts->regular) return "新内容的副本不是普通文件。";
  if (!facts->ours) return "新内容的副本属于另一个用户，不是本程序的副本。";
  if (facts->size != pending.size) return "新内容的副本大小与记录不符。";
  if (copy) {
    File opened(os, os.openIn(folder.get(), name));
    if (!opened) return "新内容的副本在检查时被换掉了。";
    const FileFacts now = os.facts(opened.get());
    if (now.device != facts->device || now.inode != facts->inode || !now.regular || !now.ours || now.size != pending.size) {
      return "新内容的副本在检查时被换掉了。";
    }
    *copy = std::move(opened);
  }
  return {};
}

// What stands in the way of writing into the journal's file; empty when the
// path leads, without a link, to the very file the journal is about. `target`
// receives it, opened.
std::string checkTarget(Primitives& os, const PendingSave& pending, bool forWriting, File* target) {
  NativeFile opened = kNoFile;
  int code = 0;
  switch (os.openNoFollow(pending.target, forWriting, opened, code)) {
    case NoFollowOpen::IsLink:
      return "文件现在是一个链接，不是中断时的那个文件。";
    case NoFollowOpen::Missing:
      return "文件已不在。";
    case NoFollowOpen::Failed:
      return "文件打不开：" + os.textOf(code) + "。";
    case NoFollowOpen::Opened:
      break;
  }
  File file(os, opened);
  const FileFacts facts = os.facts(file.get());
  if (!facts.regular || facts.device != pending.device || facts.inode != pending.inode) {
    return "这个名字下现在是另一个文件，不是中断时的那个文件。";
  }
  if (target) *target = std::move(file);
  return {};
}

std::string readAll(Primitives& os, NativeFile file) {
  std::string text;
  unsigned char buffer[1 << 16];
  for (;;) {
    const std::size_t n = os.read(file, buffer, sizeof buffer, text.size());
    if (n == 0) return text;
    text.append(reinterpret_cast<const char*>(buffer), n);
    if (text.size() > kLargestJournal) return {};
  }
}

// A journal of ours found in the folder, read.
struct FoundJournal {
  std::string name;
  JournalRecord record;
};

std::optional<JournalRecord> readOurFile(Primitives& os, const StateFolder& folder, const std::string& name) {
  File file(os, os.openIn(folder.get(), name));
  if (!file) return std::nullopt;
  const FileFacts facts = os.facts(file.get());
  if (!facts.regular || !facts.ours) return std::nullopt;
  if (os.lockedByALiveSave(file.get())) return std::nullopt;  // a save going on now
  return parseJournal(readAll(os, file.get()));
}

std::optional<FoundJournal> readJournal(Primitives& os, const StateFolder& folder, const std::string& name) {
  if (!hasNameForm(name, kJournalPrefix, kJournalSuffix)) return std::nullopt;
  std::optional<JournalRecord> record = readOurFile(os, folder, name);
  if (!record) return std::nullopt;
  return FoundJournal{name, std::move(*record)};
}

PendingSave pendingOf(const StateFolder& folder, const FoundJournal& found) {
  PendingSave pending;
  pending.journal = folder.path() + kPathSeparator + found.name;
  pending.target = found.record.target;
  pending.copy = found.record.copy;
  pending.size = found.record.size;
  pending.device = found.record.device;
  pending.inode = found.record.inode;
  pending.ranges = found.record.ranges;
  return pending;
}

// The problem that keeps 恢复 from finishing the save, if any.
std::string problemOf(Primitives& os, const StateFolder& folder, const FoundJournal& found, const PendingSave& pending) {
  std::string problem;
  if (!found.record.copy.empty()) {
    problem = checkCopy(os, folder, pending, nullptr);
  } else if (!found.record.complete) {
    problem = "记录的旧内容已不全。";
  }
  if (problem.empty()) problem = checkTarget(os, pending, false, nullptr);
  return problem.empty() ? problem : problem + mixedText(pending.ranges);
}

// Whether every range of a same-length save already holds its new bytes. Reads
// those ranges only, whatever the file's size.
bool newBytesAllThere(Primitives& os, const PendingSave& pending, const JournalRecord& record) {
  File target;
  if (!checkTarget(os, pending, false, &target).empty()) return false;
  std::uint64_t newAt = record.bytes.size() / 2;
  std::string now;
  for (const SavedRange& range : record.ranges) {
    now.resize(static_cast<std::size_t>(range.length));
    try {
      readExactly(os, target.get(), reinterpret_cast<unsigned char*>(now.data()), now.size(), range.start);
    } catch (const FileSaveError&) {
      return false;
    }
    if (record.bytes.compare(static_cast<std::size_t>(newAt), now.size(), now) != 0) return false;
    newAt += range.length;
  }
  return true;
}

bool isOld(Primitives& os, const FileFacts& facts) { return os.now() - facts.modified >= kLeftoverAge; }

// The new file a killed save left beside its target, when the note still names
// it: ours, regular, no link, in our name form, the very file the save made.
void removeNotedBesideFile(Primitives& os, const JournalRecord& note) {
  const std::size_t slash = note.target.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? note.target : note.target.substr(slash + 1);
  const std::size_t marker = name.find(kSaveTempMarker);
  if (name.empty() || name[0] != '.' || marker == std::string::npos ||
      name.size() != marker + std::string_view(kSaveTempMarker).size() + 6) {
    return;
  }
  const std::optional<FileFacts> facts = os.factsAt(note.target, false);
  if (facts && facts->regular && facts->ours && facts->device == note.device && facts->inode == note.inode) {
    os.remove(note.target);
  }
}

void removeLeftovers(Primitives& os, const StateFolder& folder, const std::set<std::string>& namedCopies) {
  for (const std::string& name : os.namesIn(folder.get())) {
    const bool copy = hasNameForm(name, kCopyPrefix) && namedCopies.count(name) == 0;
    const bool note = hasNameForm(name, kBesidePrefix);
    if (!copy && !note && !hasNameForm(name, kNewJournalPrefix)) continue;
    File file(os, os.openIn(folder.get(), name));
    if (!file) continue;
    const FileFacts facts = os.facts(file.get());
    if (!facts.regular || !facts.ours || !isOld(os, facts) || os.lockedByALiveSave(file.get())) continue;
    if (note) {
      if (const std::optional<JournalRecord> record = parseJournal(readAll(os, file.get()));
          record && record->copy.empty() && record->ranges.empty()) {
        removeNotedBesideFile(os, *record);
      }
    }
    os.removeIn(folder.get(), name);
  }
}

// The journal a PendingSave names, read again from the folder: what is on the
// disk now counts, never what was seen before the question.
FoundJournal journalAgain(Primitives& os, const StateFolder& folder, const PendingSave& pending) {
  const std::string name = folder ? folder.nameOf(pending.journal) : std::string();
  if (name.empty()) throw PendingSaveRefused("保存记录不在本程序的文件夹中。");
  std::optional<FoundJournal> found = readJournal(os, folder, name);
  if (!found) throw PendingSaveRefused("保存记录已不在或已损坏。");
  return std::move(*found);
}

}  // namespace

std::vector<PendingSave> pendingSavesWith(Primitives& os) {
  std::vector<PendingSave> pending;
  const StateFolder folder = StateFolder::openExisting(os);
  if (!folder) return pending;
  std::set<std::string> namedCopies;
  for (const std::string& name : os.namesIn(folder.get())) {
    std::optional<FoundJournal> found = readJournal(os, folder, name);
    if (!found) continue;
    PendingSave save = pendingOf(folder, *found);
    const std::string copyName = folder.nameOf(save.copy);
    if (!copyName.empty()) namedCopies.insert(copyName);
    save.problem = problemOf(os, folder, *found, save);
    // Killed after its last write: nothing is left to do.
    if (save.problem.empty() && save.copy.empty() && newBytesAllThere(os, save, found->record)) {
      os.removeIn(folder.get(), found->name);
      continue;
    }
    pending.push_back(std::move(save));
  }
  removeLeftovers(os, folder, namedCopies);
  return pending;
}

void restorePendingSaveWith(Primitives& os, const PendingSave& asked) {
  const StateFolder folder = StateFolder::openExisting(os);
  const FoundJournal found = journalAgain(os, folder, asked);
  const PendingSave pending = pendingOf(folder, found);
  File copy;
  std::string problem;
  if (!pending.copy.empty()) {
    problem = checkCopy(os, folder, pending, &copy);
  } else if (!found.record.complete) {
    problem = "记录的旧内容已不全。";
  }
  // Checked after the open: the file held is the journal's, whatever the name does next.
  File target;
  if (problem.empty()) problem = checkTarget(os, pending, true, &target);
  if (!problem.empty()) throw PendingSaveRefused(problem + mixedText(pending.ranges));
  os.lock(target.get());

  const SaveProgress noProgress;
  Progress progress(noProgress, pending.size);
  ContentWriter writer(os, target.get(), progress);
  if (copy) {
    writer.stretch(copy.get(), 0, pending.size);
    writer.flush();
    os.setSize(target.get(), pending.size);
  } else {
    std::uint64_t newAt = found.record.bytes.size() / 2;
    for (const SavedRange& range : pending.ranges) {
      writer.skip(range.start - writer.position());
      writer.bytes(reinterpret_cast<const unsigned char*>(found.record.bytes.data() + newAt), range.length);
      newAt += range.length;
    }
    writer.flush();
  }
  os.flush(target.get());
  discardPendingSaveWith(os, pending);
}

void discardPendingSaveWith(Primitives& os, const PendingSave& asked) {
  const StateFolder folder = StateFolder::openExisting(os);
  const FoundJournal found = journalAgain(os, folder, asked);
  const PendingSave pending = pendingOf(folder, found);
  // The copy goes only when it is ours, where ours are; then the journal.
  if (!pending.copy.empty() && checkCopy(os, folder, pending, nullptr).empty()) {
    os.removeIn(folder.get(), folder.nameOf(pending.copy));
  }
  os.removeIn(folder.get(), found.name);
}

}  // namespace save

std::vector<PendingSave> pendingSaves() { return save::pendingSavesWith(save::systemPrimitives()); }

std::vector<PendingSave> pendingSavesFor(const std::string& path) {
  save::Primitives& os = save::systemPrimitives();
  const std::optional<save::FileFacts> there = os.factsAt(path, true);
  std::vector<PendingSave> matching;
  for (PendingSave& pending : pendingSaves()) {
    const bool sameFile = there && there->device == pending.device && there->inode == pending.inode;
    if (sameFile || pending.target == path) matching.push_back(std::move(pending));
  }
  return matching;
}

void restorePendingSave(const PendingSave& pending) { save::restorePendingSaveWith(save::systemPrimitives(), pending); }

void discardPendingSave(const PendingSave& pending) { save::discardPendingSaveWith(save::systemPrimitives(), pending); }

}  // namespace qh::os
