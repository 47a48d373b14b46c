/*
 * Turns the folder model's enum values, check results and exceptions into short Chinese texts for
 * table cells, lists and results. The functions share no state; oneLine is the common last step
 * for texts that may hold line breaks. The switches over a file's reason and a checksum's state
 * have no default, so a compiler can warn when a new value lacks its words.
 */
#include "window/folder_words.h"

#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "ui/error_text.h"
#include "window/package_problem_words.h"

using qh::model::folder::OtherReason;

std::string otherFileWords(const qh::model::folder::OtherFile& file) {
  switch (file.reason) {
    case OtherReason::folder: return "文件夹，已跳过";
    case OtherReason::link: return "链接，已跳过（不跟随链接）";
    case OtherReason::special: return "不是普通文件，已跳过";
    case OtherReason::tooShort: return "文件太短，不足 4 字节";
    case OtherReason::notPackage: return "不以 MRPG 开头，不是 MRP 包";
    case OtherReason::unreadable: return "无法读取：" + file.error;
  }
  return std::string();
}

std::string crcWords(const std::optional<qh::model::folder::RowCheck>& check) {
  if (!check) return "校验中";
  const qh::package::CrcOutcome& outcome = check->crc.outcome;
  // An outcome that is not known has two causes: without an error text there is no checksum to
  // judge, with one the check itself failed.
  if (!outcome.known) return outcome.error.empty() ? "无 CRC" : "无法校验";
  switch (outcome.state) {
    case qh::package::CrcState::ok: return "正确";
    case qh::package::CrcState::stale: return "已过期";
    case qh::package::CrcState::zero: return "为零";
  }
  return std::string();
}

std::string problemsWords(const qh::package::CheckReport& report) {
  std::string words;
  for (const qh::package::Problem& problem : report.problems) {
    // The separator goes in front of each problem but the first, so two problems read "A；B" with
    // nothing trailing.
    words += (words.empty() ? "" : "；") + oneLine(problemLine(problem, report.package.entries));
  }
  return words;
}

// Rethrows the error to tell its type, so `error` must not be null. Codes without words of their
// own and other exception types fall through to the general message, built from the same pointer.
std::string writeErrorWords(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const qh::os::FolderNotFileError&) {
    return "这是文件夹";
  } catch (const qh::os::IoError& e) {
    switch (e.code()) {
      case qh::os::iocode::kAccessDenied: return "文件只读或无权写入";
      case qh::os::iocode::kFileNotFound: return "文件已不存在";
      case qh::os::iocode::kSharingViolation: return "文件被其他程序锁定";
      default: break;
    }
  } catch (...) {
  }
  return qh::ui::errorMessage(error);
}

std::string oneLine(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' || utf8[i] == '\n') {
      // A CR LF pair counts as one break: "a\r\nb" becomes "a↵b", while "\n\n" gives two marks.
      // Going byte by byte is sound in UTF-8, where the bytes of longer characters are never CR or
      // LF.
      if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      out += "↵";
    } else {
      out += utf8[i];
    }
  }
  return out;
}
