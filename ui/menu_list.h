#pragma once
// A run of menu items whose captions the form sets while the program runs (a
// list of recent files, say), shown as a submenu of its own: the static
// description names where the submenu sits, the form fills it. Captions are
// plain UTF-8 text: a face shows "&" as itself, never as an accelerator mark.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qh::ui {

class MenuList {
 public:
  // The most items a face shows; the form keeps its lists shorter.
  static constexpr std::size_t kMaxItems = 32;

  virtual ~MenuList() = default;
  // Replaces every item; with none the submenu's own item is disabled.
  virtual void setItems(const std::vector<std::string>& captions) = 0;
  virtual std::vector<std::string> items() const = 0;
  // As a choice of the user's: runs onChoose with the item's index.
  virtual void choose(std::size_t index) = 0;

  std::function<void(std::size_t index)> onChoose;
};

}  // namespace qh::ui
