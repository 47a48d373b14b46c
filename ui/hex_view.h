#pragma once
// The hex view control as the main window uses it: the file it shows, its
// changes, the caret's byte, and two events. The view itself (caret,
// selection, typing, painting) lies behind it; its context menu is built by the
// face with the view.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/os/base_file.h"
#include "ui/controls.h"

namespace qh::hex {
class HexDocument;
}  // namespace qh::hex

namespace qh::ui {

// Where the view stands: the caret's byte and pane, and the row shown at the top.
struct HexViewPlace {
  std::uint64_t caret = 0;
  bool characterPane = false;
  std::uint64_t topRow = 0;
};

enum class HexFindResult { found, notFound, cancelled };

// The view's own editing commands, offered by its context menu.
enum class HexEditCommand { copy, paste, selectAll };

class HexView : public Control {
 public:
  // Shows `document`, which the window's owner of the open package holds and
  // which outlives the view: loads and saves go to it; the view keeps only its
  // place in it (caret, selection, scrolling).
  virtual void showDocument(qh::hex::HexDocument& document) = 0;
  // Makes the file at `path` (exact bytes) the content; throws on failure
  // (everything else stays, the file counts as not writable).
  virtual void LoadHexFile(const std::string& path) = 0;
  // Writes the whole content to `path`; false when the user cancelled it.
  virtual bool SaveHexFile(const std::string& path) = 0;
  // The caret's byte offset, and the byte there (-1 when there is none).
  virtual std::int64_t HexCursorOffset() const = 0;
  virtual int HexCurrentValue() const = 0;

  // The path of the file loaded last (empty when none).
  virtual std::string fileName() const = 0;
  // Whether the content differs from what was loaded or saved last.
  virtual bool isModified() const = 0;
  // Counts every change of the content, undo included, so that "unchanged
  // since" can be told.
  virtual std::uint64_t changeCount() const = 0;
  // How the file under `path` stands against the version loaded.
  virtual qh::os::FileChange fileChangeAt(const std::string& path) const = 0;
  // Whether the loaded file still holds all that was loaded.
  virtual bool contentReadable() const = 0;
  // Whether the file under `path` holds at [offset, offset + count) what it held at the load.
  // The user chose to save over the file another program put under `path`: the
  // next save may replace it, as long as it is still that file, unchanged.
  virtual void acceptFileNowAt(const std::string& path) = 0;
  virtual bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const = 0;

  // Whether the view has the keyboard focus.
  virtual bool hasFocus() const = 0;
  // How many bytes the view holds.
  virtual std::uint64_t contentSize() const = 0;
  virtual HexViewPlace place() const = 0;
  // Back to `place`, kept inside the content.
  virtual void setPlace(const HexViewPlace& place) = 0;
  // The caret onto the byte at `offset` (< contentSize()), nothing selected, in view.
  virtual void goToOffset(std::uint64_t offset) = 0;
  // Looks for `pattern` (bytes, not empty) from just after the first selected
  // byte, or from the caret, to the end, showing progress with 取消 when it
  // takes long; a match is selected and shown.
  virtual HexFindResult findNext(const std::string& pattern) = 0;
  virtual void runEditCommand(HexEditCommand command) = 0;

  // A click in the view (the caret may have moved).
  std::function<void()> onClick;
  // The view could not read more of a file another program changed.
  std::function<void()> onFileChanged;
  // A paste of text GBK cannot hold pasted nothing.
  std::function<void()> onPasteRefused;
};

}  // namespace qh::ui
