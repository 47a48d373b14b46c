// The message of an input/output error by its code.
#include "platform/os/errors.h"
#include "platform/os/header_file.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// A code and the exact text shown for it; the code also forms the test's name.
struct MessageCase {
  int code;
  const char* message;
};

class IoErrorMessage : public ::testing::TestWithParam<MessageCase> {};

// The text is checked twice, on an exception object and through the static messageFor, so the two
// cannot drift apart.
TEST_P(IoErrorMessage, ByCode) {
  const MessageCase c = GetParam();
  qh::os::IoError e(c.code);
  EXPECT_EQ(e.code(), c.code);
  EXPECT_STREQ(e.what(), c.message);
  EXPECT_EQ(qh::os::IoError::messageFor(c.code), c.message);
}

// Codes with words of their own stand beside codes without, which get "I/O error" and the number.
// 99 and 102 border the 100 and 101 entries, and 0 and -3 show that no range is assumed. testName
// is needed because "Code-3" holds a minus, which GoogleTest does not allow in a name.
INSTANTIATE_TEST_SUITE_P(Table, IoErrorMessage,
                         ::testing::Values(MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"},
                                           MessageCase{4, "Too many open files"}, MessageCase{5, "File access denied"},
                                           MessageCase{100, "Read beyond end of file"}, MessageCase{101, "Disk full"},
                                           MessageCase{106, "Invalid numeric input"}, MessageCase{1, "I/O error 1"},
                                           MessageCase{32, "I/O error 32"}, MessageCase{0, "I/O error 0"},
                                           MessageCase{99, "I/O error 99"}, MessageCase{102, "I/O error 102"},
                                           MessageCase{-3, "I/O error -3"}),
                         [](const auto& info) { return qh::test::testName("Code" + std::to_string(info.param.code)); });

TEST(IoError, OpenErrorIsAnIoErrorWithTheSameMessage) {
  qh::os::OpenError e(5);
  // Looked at through the base class, as a handler for IoError would see it. Where both types are
  // caught, the OpenError handler must therefore come first.
  const qh::os::IoError& io = e;
  EXPECT_EQ(io.code(), 5);
  EXPECT_STREQ(io.what(), "File access denied");
}

// A system's own error number and the code expected for it; the rows differ by platform.
struct SystemErrorCase {
  const char* name;
  int systemError;
  int code;
};

class SystemErrorMapping : public ::testing::TestWithParam<SystemErrorCase> {};

// Together with the message table this fixes what a user reads: ENOSPC becomes 101, and 101 reads
// "Disk full".
TEST_P(SystemErrorMapping, ToTheCodeOfTheTable) {
  EXPECT_EQ(qh::os::ioCodeFromSystemError(GetParam().systemError), GetParam().code);
}

#ifdef _WIN32
// Windows's own codes are the codes of the table: they pass unchanged.
INSTANTIATE_TEST_SUITE_P(WindowsCodes, SystemErrorMapping,
                         ::testing::Values(SystemErrorCase{"FileNotFound", 2, 2}, SystemErrorCase{"PathNotFound", 3, 3},
                                           SystemErrorCase{"AccessDenied", 5, 5},
                                           SystemErrorCase{"SharingViolation", 32, 32},
                                           SystemErrorCase{"DiskFull", 112, 112},
                                           SystemErrorCase{"InvalidName", 123, 123}),
                         [](const auto& info) { return std::string(info.param.name); });
#else
// Several errors share one code: ENOTDIR and ENAMETOOLONG both become 3, and EACCES, EISDIR and
// EROFS all become 5. EIO stands for the errors without an entry, which come back unchanged. The
// errno names are used because their numbers vary between systems.
INSTANTIATE_TEST_SUITE_P(Errno, SystemErrorMapping,
                         ::testing::Values(SystemErrorCase{"ENOENT", ENOENT, 2}, SystemErrorCase{"ENOTDIR", ENOTDIR, 3},
                                           SystemErrorCase{"ENAMETOOLONG", ENAMETOOLONG, 3},
                                           SystemErrorCase{"EMFILE", EMFILE, 4}, SystemErrorCase{"EACCES", EACCES, 5},
                                           SystemErrorCase{"EISDIR", EISDIR, 5}, SystemErrorCase{"EROFS", EROFS, 5},
                                           SystemErrorCase{"ENOSPC", ENOSPC, 101}, SystemErrorCase{"EIO", EIO, EIO}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
