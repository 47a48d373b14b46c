// The settings reader against a plain model of the Windows profile reader, on
// arbitrary file contents; then one write, after which the written key reads
// back as written and every other key as before.
//
// Input: three choice bytes (section, key, case flips), the value to write up
// to the first line feed, then the file's bytes.
#include "fuzz/fuzz_check.h"
#include "fuzz/ini_reader/ini_model.h"
#include "model/settings/profile_file.h"
#include "model/settings/profile_lookup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using qh::fuzz::IniModel;

const std::string& scratchFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/qh-fuzz-ini-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    return std::string(name);
  }();
  return folder;
}

void writeWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  FUZZ_CHECK(std::fclose(f) == 0);
}

std::string flipCase(std::string name, unsigned bits) {
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) {
    char& c = name[i];
    if ((bits >> i) & 1) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
  }
  return name;
}

// Names that occur in the file first, so lookups mostly hit, then a few fixed ones.
std::vector<std::string> candidateSections(const IniModel& model) {
  std::vector<std::string> names;
  for (const auto& s : model.sections) names.push_back(s.name);
  for (const char* n : {"QQ", "Main", "a", "sec tion", "\xB2\xE2\xCA\xD4", "\xB2\x41"}) names.push_back(n);
  return names;
}

std::vector<std::string> candidateKeys(const IniModel& model) {
  std::vector<std::string> names;
  for (const auto& s : model.sections)
    for (const auto& e : s.entries) names.push_back(e.key);
  for (const char* n : {"APPID", "name", "k", "two words", "\xC3\xFB\xB3\xC6", "\xB2\x61"}) names.push_back(n);
  return names;
}

bool writableSection(const std::string& s) {
  return !s.empty() && s.find_first_of("\r\n]") == std::string::npos && s.front() != ' ' && s.front() != '\t' &&
         s.back() != ' ' && s.back() != '\t';
}

bool writableKey(const std::string& k) {
  return !k.empty() && k.find_first_of("\r\n=") == std::string::npos && k.front() != ' ' && k.front() != '\t' &&
         k.back() != ' ' && k.back() != '\t' && k.front() != ';' && k.front() != '#' && k.front() != '[';
}

// Every section/key pair worth asking about in a file.
std::vector<std::pair<std::string, std::string>> pairsOf(const IniModel& model) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& s : model.sections)
    for (const auto& e : s.entries) pairs.emplace_back(s.name, e.key);
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 8192) return 0;
  const unsigned sectionChoice = data[0], keyChoice = data[1], flips = data[2];
  std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  std::size_t lf = rest.find('\n');
  std::string value = lf == std::string::npos ? std::string() : rest.substr(0, lf);
  std::string file = lf == std::string::npos ? rest : rest.substr(lf + 1);
  // The system's writer takes a C string on one line.
  std::string cleanValue;
  for (char c : value)
    if (c != '\r' && c != '\0') cleanValue += c;

  const IniModel before = IniModel::parse(file);
  const auto sections = candidateSections(before);
  const auto keys = candidateKeys(before);
  const std::string section = flipCase(sections[sectionChoice % sections.size()], flips);
  const std::string key = flipCase(keys[keyChoice % keys.size()], flips >> 4);

  // Reading: every pair of the file, and the chosen one.
  auto pairs = pairsOf(before);
  pairs.emplace_back(section, key);
  for (const auto& [s, k] : pairs) {
    FUZZ_CHECK(qh::profile::lookUpValue(before.text, s, k) == before.lookUp(s, k));
  }

  // Defaults: a missing file, and the chosen pair in a file on disk.
  const std::string path = scratchFolder() + "/settings.ini";
  ::unlink(path.c_str());
  FUZZ_CHECK(qh::profile::ProfileFile(path).readString(section, key, "dflt") == "dflt");
  writeWhole(path, file);
  qh::profile::ProfileFile settings(path);
  const auto chosenRead = before.readBack(section, key);
  FUZZ_CHECK(settings.readString(section, key, "\x01") == (chosenRead ? *chosenRead : std::string("\x01")));

  // Writing. A file marked UTF-16 that is none is refused and left as it was.
  try {
    settings.writeString(section, key, cleanValue);
  } catch (const qh::profile::ProfileWriteError&) {
    FUZZ_CHECK(!before.validText);
    return 0;
  } catch (const std::invalid_argument&) {
    FUZZ_CHECK(!writableSection(section) || !writableKey(key));
    return 0;
  }
  FUZZ_CHECK(writableSection(section) && writableKey(key) && before.validText);
  const std::string written = [&] {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    std::string bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
  }();
  const IniModel after = IniModel::parse(written);
  // A UTF-8 file without the mark is told by its bytes: the write may take away
  // the only ones that set it apart from GBK text (or ASCII), and then the file
  // is GBK text from now on, which the model knows. Any other file keeps its kind.
  // Likewise GBK bytes written into ASCII text can make a valid UTF-8 file that is
  // no plain GBK text, read as UTF-8 from then on.
  if ((before.encoding == "utf8" && after.encoding == "gbk") || (before.encoding == "gbk" && after.encoding == "utf8")) {
    return 0;
  }
  FUZZ_CHECK(after.encoding == before.encoding);
  // The value reads back as written, unless a UTF-8 file holds it in more bytes
  // than the reader gives back.
  if (!before.utf8 || qh::fuzz::utf8Form(cleanValue).size() <= 2047) {
    FUZZ_CHECK(settings.readString(section, key, "\x01") == qh::fuzz::readerValue(cleanValue));
  }
  FUZZ_CHECK(settings.readString(section, key, "\x01") == after.readBack(section, key));
  // A UTF-8 file holds the names in their UTF-8 form.
  const std::string sectionInFile = before.utf8 ? qh::fuzz::utf8Form(section) : section;
  const std::string keyInFile = before.utf8 ? qh::fuzz::utf8Form(key) : key;
  for (const auto& [s, k] : pairsOf(before)) {
    if (qh::fuzz::sameName(s, sectionInFile) && qh::fuzz::sameName(k, keyInFile)) continue;
    FUZZ_CHECK(after.lookUp(s, k) == before.lookUp(s, k));
    FUZZ_CHECK(qh::profile::lookUpValue(after.text, s, k) == after.lookUp(s, k));
  }
  return 0;
}
