#pragma once
// The neutral controls a face made from a form's description, by designer
// name: how the form's behaviour finds them whatever the face. A name asked
// for that the face did not make, or made as another kind, is a fault of the
// face, reported at once.

#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "ui/controls.h"
#include "ui/data_table.h"
#include "ui/hex_view.h"
#include "ui/list_table.h"
#include "ui/menu_list.h"

namespace qh::ui {

class BuiltForm {
 public:
  using Part = std::variant<Label*, TextBox*, Button*, CheckBox*, HexView*, StatusBar*, Timer*, MenuItem*, ListTable*, DataTable*, MenuList*>;

  void add(const std::string& name, Part part) { parts_[name] = part; }

  template <class T>
  T* get(const std::string& name) const {
    const auto found = parts_.find(name);
    if (found == parts_.end()) throw std::logic_error("the face made no " + name);
    T* const* part = std::get_if<T*>(&found->second);
    if (part == nullptr) throw std::logic_error("the face made " + name + " as another kind of control");
    return *part;
  }

  bool has(const std::string& name) const { return parts_.count(name) != 0; }

 private:
  std::map<std::string, Part> parts_;
};

}  // namespace qh::ui
