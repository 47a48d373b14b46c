/*
 * Forwards the window's calls to the behaviour object that a derived face supplies, and keeps no
 * state of its own. Editing and caret queries go on to the editor, questions about the file and
 * its content go to the document, and what touches several of them at once is left to the
 * behaviour itself.
 */
#pragma once
// The hex view as the main window uses it (ui::HexView), written once over the
// view's behaviour: a face adds only what any of its controls has (shown,
// enabled, the focus) and raises the three events.

#include "ui/hex/hex_view_behaviour.h"
#include "ui/hex_view.h"

namespace qh::hex {

class HexViewAdapter : public ui::HexView {
 public:
  // The behaviour keeps a pointer to the document, which must therefore outlive its use here.
  void showDocument(HexDocument& document) override { behaviour().showDocument(document); }
  // Loads into the document already shown; it does not switch to another one.
  void LoadHexFile(const std::string& path) override { behaviour().load(path); }
  bool SaveHexFile(const std::string& path) override { return behaviour().save(path); }
  std::int64_t HexCursorOffset() const override { return behaviour().editor().cursorOffset(); }
  int HexCurrentValue() const override { return behaviour().editor().currentValue(); }
  std::string fileName() const override { return behaviour().document().fileName(); }
  bool isModified() const override { return behaviour().document().isModified(); }
  // The count is kept by the model under the document, not by the editor.
  std::uint64_t changeCount() const override { return behaviour().document().model().changeCount(); }
  qh::os::FileChange fileChangeAt(const std::string& path) const override {
    return behaviour().document().fileChangeAt(path);
  }
  bool contentReadable() const override { return behaviour().document().contentReadable(); }
  void acceptFileNowAt(const std::string& path) override { behaviour().document().acceptFileNowAt(path); }
  bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const override {
    return behaviour().document().fileBytesAsLoaded(path, offset, count);
  }
  bool hasFocus() const override { return behaviour().hasFocus(); }
  std::uint64_t contentSize() const override { return behaviour().document().size(); }
  ui::HexViewPlace place() const override { return behaviour().place(); }
  void setPlace(const ui::HexViewPlace& place) override { behaviour().setPlace(place); }
  void goToOffset(std::uint64_t offset) override { behaviour().goToOffset(offset); }
  ui::HexFindResult findNext(const std::string& pattern) override { return behaviour().findNext(pattern); }
  void runEditCommand(ui::HexEditCommand command) override { behaviour().runEditCommand(command); }

 protected:
  // Both overloads must give the same live object, the const one serving the queries. Being pure
  // virtual, they cannot be relied on while this base is being constructed or destroyed.
  virtual HexViewBehaviour& behaviour() = 0;
  virtual const HexViewBehaviour& behaviour() const = 0;
};

}  // namespace qh::hex
