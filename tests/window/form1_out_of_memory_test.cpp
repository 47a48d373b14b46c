// A command that runs out of memory ends with an error box a user can act on,
// and the window goes on.
#include <new>

#include "form1_fixture.h"
#include "ui/error_text.h"

namespace qh::test {
namespace {

TEST_F(Form1Test, CommandOutOfMemoryShowsWhatToDoAndTheWindowGoesOn) {
  form.runCommand([] { throw std::bad_alloc(); });
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], std::string(qh::ui::kOutOfMemoryMessage));
  form.Edit1->setText("Chess");
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
}

}  // namespace
}  // namespace qh::test
