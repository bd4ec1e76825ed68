// ZIFFSERV's photograph closes from the keyboard as it does with a click.
#include "photo/photo.h"
#include "program_fixture.h"
#include "shell/commands.h"

using namespace ZIFFRA_NS;

namespace {

using PhotoKeys = ProgramTest;

// Opens the photograph once for each of six pairs of key and wait, then once more for a mouse
// press. Answers are queued before the command because the dialog runs them while it is open.
TEST_F(PhotoKeys, EscapeEnterAndSpaceCloseItBeforeAndAfterItIsDrawn) {
  for (const char* key : {"Esc", "Return", "Space"}) {
    for (const DWORD wait : {0u, 50u}) {
      SCOPED_TRACE(testing::Message() << key << " after " << wait << " ms");
      HWND shown = 0;
      testing_seam::AnswerDialog("DialGen", [&](HWND photo) {
        shown = photo;
        testing_seam::AdvanceClock(wait);
        testing_seam::RunQueue();
        ASSERT_TRUE(testing_seam::DialogKey(photo, key));
        testing_seam::RunQueue();
      });
      Command(CMD_VIEW_MACHINE);
      // A null handle would mean that the answer never ran, and the check after it would then say
      // nothing about the key.
      EXPECT_NE(shown, nullptr);
      EXPECT_FALSE(testing_seam::DialogOpen(shown));
    }
  }
  testing_seam::AnswerDialog("DialGen", [](HWND photo) {
    testing_seam::DialogKey(photo, "A");  // any other key leaves it open
    EXPECT_TRUE(testing_seam::DialogOpen(photo));
    testing_seam::MouseDown(photo, 1, 1);
    testing_seam::RunQueue();
  });
  Command(CMD_VIEW_MACHINE);
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
}

}  // namespace
