/*
 * Runs a forward search over the editor's current bytes and moves the caret to matches or given
 * offsets. findNext fills a request from the editor's state, hands findForward one callback that
 * reads the model and one that reports progress, and leaves the editor alone unless a match comes
 * back.
 */
#include "ui/hex/hex_find.h"

#include <memory>

#include "ui/hex/hex_editor.h"

namespace qh::hex {

std::uint64_t nextFindStart(const HexEditor& editor) {
  if (editor.hasSelection()) return editor.selectionStart() + 1;
  return editor.caret().offset;
}

SearchOutcome findNext(HexEditor& editor, const std::string& pattern, std::size_t blockSize) {
  const ByteModel& model = editor.document().model();
  SearchRequest request;
  request.contentSize = model.size();
  request.from = nextFindStart(editor);
  request.pattern = pattern;
  request.blockSize = blockSize;
  std::unique_ptr<HexProgress> progress = editor.surface().beginLongWork(HexLongWork::Find);
  const SearchResult result = findForward(
      request, [&model](std::uint64_t offset, unsigned char* out, std::size_t count) { model.read(offset, out, count); },
      [&progress](std::uint64_t done, std::uint64_t total) { return progress->advance(done, total); });
  // The search callback holds this pointer by reference, so it can go only after findForward has
  // returned; the report then ends before the match is shown.
  progress.reset();
  if (result.outcome == SearchOutcome::found) {
    // The last byte is included, hence the - 1: a 4-byte match at 100 selects 100 to 103, and the
    // next search starts at 101, so overlapping matches are found.
    editor.selectFound(result.offset, result.offset + pattern.size() - 1);
  }
  return result.outcome;
}

bool goToOffset(HexEditor& editor, std::uint64_t offset) {
  if (offset >= editor.document().size()) return false;
  editor.moveCaret(offset, editor.caret().pane, 0, false);
  // moveCaret scrolls just far enough to show the row, so centring has to come after it.
  editor.scrollToMiddle(offset);
  return true;
}

}  // namespace qh::hex
