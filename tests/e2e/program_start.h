#pragma once
// Starting the test binary's model program on an X session: its frame found, and
// ZIFFRAIL's greeting box answered with its OK button.
#include <gtest/gtest.h>

#include <string>

#include "machine/model.h"
#include "xsession.h"

namespace e2e {

inline const char* const kProgram = ZIFFRA_NS::kServ ? "ziffserv" : "ziffrail";
inline const char* const kFrameTitle = ZIFFRA_NS::kServ ? "^ZIFFSERV$" : "^ZiffRail$";

// Starts the program and sets *frame to its frame window; a greeting that comes up is
// saved to greetingShot first, when one is given. Use with ASSERT_NO_FATAL_FAILURE.
inline void StartToFrame(XSession& x, std::string* frame, const std::string& greetingShot = "") {
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();
  *frame = x.WaitForWindow(kFrameTitle);
  ASSERT_FALSE(frame->empty()) << "no frame window";
  if constexpr (ZIFFRA_NS::kRail) {
    const std::string greeting = x.WaitForOtherWindow({*frame});
    ASSERT_FALSE(greeting.empty()) << "no greeting box";
    if (!greetingShot.empty()) x.Screenshot(greetingShot);
    ASSERT_TRUE(x.Key("Return", greeting));
    ASSERT_TRUE(x.WaitForWindowGone(greeting)) << "the greeting box stayed open";
  }
}

}  // namespace e2e
