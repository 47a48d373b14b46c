#include "fuzz/ini_reader/ini_model.h"

namespace qh::fuzz {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(std::string s) {
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool trail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

std::string folded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (lead(c) && i + 1 < s.size() && trail(static_cast<unsigned char>(s[i + 1]))) {
      out += s[i];
      out += s[++i];
    } else {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
  }
  return out;
}

}  // namespace

bool sameName(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

std::string readerValue(std::string raw) {
  std::string v = trim(raw);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  std::size_t nul = v.find('\0');
  if (nul != std::string::npos) v.resize(nul);
  std::size_t n = 0;
  while (n < v.size()) {
    std::size_t width = lead(static_cast<unsigned char>(v[n])) && n + 1 < v.size() &&
                                trail(static_cast<unsigned char>(v[n + 1]))
                            ? 2
                            : 1;
    if (n + width > 2047) break;
    n += width;
  }
  v.resize(n);
  return v;
}

IniModel IniModel::parse(const std::string& fileBytes) {
  IniModel model;
  std::string text = fileBytes;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // Lines end at CR, LF or CR LF.
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);

  Section* current = nullptr;  // keys before any section belong to none
  for (const std::string& raw : lines) {
    std::string l = trim(raw);
    if (l.empty() || l[0] == ';' || l[0] == '#') continue;
    if (l[0] == '[') {
      std::size_t close = l.find(']');
      if (close == std::string::npos) continue;  // not a section line, nor a key line
      model.sections.push_back({trim(l.substr(1, close - 1)), {}});
      current = &model.sections.back();
      continue;
    }
    std::size_t eq = l.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (current) current->entries.push_back({trim(l.substr(0, eq)), readerValue(l.substr(eq + 1))});
  }
  return model;
}

std::optional<std::string> IniModel::lookUp(const std::string& section, const std::string& key) const {
  for (const Section& s : sections) {
    if (!sameName(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (sameName(e.key, key)) return e.value;
    }
    return std::nullopt;  // only the first section of a name counts
  }
  return std::nullopt;
}

}  // namespace qh::fuzz
