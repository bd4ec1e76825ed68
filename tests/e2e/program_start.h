#pragma once
// The test binary's model program on an X session, as a person uses it: started with its
// frame found and ZIFFRAIL's greeting answered, its message windows read, its settings
// file read after it has quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "machine/model.h"
#include "tests/model.h"
#include "xsession.h"

namespace e2e {

// Letters in groups of five, a space behind each full group, as the message windows show.
inline std::string Grouped(const std::string& letters) {
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    out += letters[i];
    if (i % 5 == 4) out += ' ';
  }
  return out;
}

inline const char* const kProgram = ZIFFRA_NS::kModel.programName;
inline const std::string kFrameTitle = std::string("^") + ZIFFRA_NS::expects::kFrameCaption + "$";

// Closes the notice that comes up at start: ZIFFRAIL's greeting with Return, ZIFFSERV's
// photograph (shown for 5 seconds) with a click; saved to shot first, when one is given.
inline void CloseStartNotice(XSession& x, const std::string& frame, const std::string& shot = "") {
  if constexpr (!ZIFFRA_NS::kModel.hasPhotograph) {
    const std::string greeting = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(greeting.empty()) << "no greeting box";
    if (!shot.empty()) x.Screenshot(shot);
    ASSERT_TRUE(x.Key("Return", greeting));
    ASSERT_TRUE(x.WaitForWindowGone(greeting)) << "the greeting box stayed open";
  } else {
    const std::string photo = x.WaitForOtherWindow({frame});
    ASSERT_FALSE(photo.empty()) << "no photograph at start";
    if (!shot.empty()) x.Screenshot(shot);
    ASSERT_TRUE(x.Click(photo, 20, 20));
    ASSERT_TRUE(x.WaitForWindowGone(photo)) << "the photograph stayed open";
  }
}

// Starts the program and sets *frame to its frame window, with the start notice closed.
// Use with ASSERT_NO_FATAL_FAILURE.
inline void StartToFrame(XSession& x, std::string* frame, const std::string& greetingShot = "") {
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartProgram(ZIFFRA_BIN_DIR, kProgram)) << x.Error();
  *frame = x.WaitForWindow(kFrameTitle);
  ASSERT_FALSE(frame->empty()) << "no frame window";
  CloseStartNotice(x, *frame, greetingShot);
}

// Quits with Alt+F4 and "Yes" and waits for the program's end; its exit code in *code.
inline void QuitWithYes(XSession& x, const std::string& frame, int* code = nullptr) {
  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  ASSERT_TRUE(x.WaitForExit(15, code)) << "the program did not end";
}

enum class Message { In, Out };

// Clicks a message window clicks times, in the layout the program starts with (the right
// column holds Message In above Message Out).
inline void ClickMessage(XSession& x, const std::string& frame, Message which, int clicks = 1) {
  std::string geometry;
  x.Run({"xdotool", "getwindowgeometry", "--shell", frame}, &geometry);
  int width = 1280, height = 1024;
  std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
  const int column = width - (width - height * 100 / 115) / 2;
  const int y = which == Message::In ? height / 4 : height * 3 / 4;
  x.Run({"xdotool", "mousemove", "--window", frame, std::to_string(column), std::to_string(y),
         "click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
}

// The text a message window shows: a triple click selects its whole text, which X offers
// as the primary selection.
inline std::string ShownText(XSession& x, const std::string& frame, Message which) {
  ClickMessage(x, frame, which, 3);
  std::string text;
  x.Run({"xclip", "-o", "-selection", "primary"}, &text);
  return text;
}

// The text a message window shows once it is the expected one, read again until then
// (the program may still be dealing with the keys it was given); the last text read.
inline std::string WaitForShownText(XSession& x, const std::string& frame, Message which,
                                    const std::string& expected, double seconds = 15) {
  std::string text;
  x.WaitUntil([&] { return (text = ShownText(x, frame, which)) == expected; }, seconds);
  return text;
}

// A value of the program's settings file, "" when it has none.
inline std::string SettingValue(const std::string& path, const std::string& section,
                                const std::string& key) {
  std::ifstream in(path);
  std::string line, current;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[')
      current = line;
    else if (current == "[" + section + "]" && line.rfind(key + "=", 0) == 0)
      return line.substr(key.size() + 1);
  }
  return "";
}

}  // namespace e2e
