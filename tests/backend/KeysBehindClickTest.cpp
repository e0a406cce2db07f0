#include <gtest/gtest.h>

#include <string>

#include "backend/KeysBehindClick.h"

namespace {

// Keys typed at X server times, a click among them; what the program got, in order.
struct Typing {
  KeysBehindClick keys;
  std::string got;
  void Key(unsigned long time, char c, uint64_t now = 0) {
    keys.Hold(time, now, [this, c] { got += c; });
  }
  void Button(unsigned long time, bool press) {
    keys.ButtonComing(time, press);
    got += press ? '[' : ']';
  }
};

}  // namespace

// The keys stand with the press and the release as the X server timed them (one of the press's
// millisecond before it), also where its clock wrapped round between them; those after the
// release wait until the X server holds no button.
TEST(KeysBehindClick, KeysStandWithThePressAndTheReleaseInTheServersOrder) {
  for (const unsigned long start : {1000ul, 0xFFFFFFF0ul}) {
    SCOPED_TRACE(start);
    Typing typing;
    typing.Key(start - 5, 'a');
    typing.Key(start, 'b');
    typing.Key(start + 3, 'c');
    typing.Key(start + 30, 'd');
    typing.keys.ServerSaid(true, true, 0);
    typing.keys.HandOnWhenDue(false, 10);
    EXPECT_EQ(typing.got, "");
    typing.Button(start, true);
    typing.Button(start + 20, false);
    EXPECT_EQ(typing.got, "ab[c]");
    typing.keys.ServerSaid(false, false, 20);
    typing.keys.HandOnWhenDue(false, 20);
    EXPECT_EQ(typing.got, "ab[c]d");
    EXPECT_FALSE(typing.keys.Holding());
  }
}

// The X server may say no button is down a moment before it sends the click it let go of: the
// keys wait for the click, or for the X server to hold none a while (the window manager kept the
// press), and never longer than the longest wait.
TEST(KeysBehindClick, AServerWithNoButtonDownFreesTheKeysOnlyOnceTheClickCameOrAWhileAfter) {
  Typing typing;
  typing.Key(100, 'a');
  typing.keys.ServerSaid(false, false, 0);
  typing.keys.HandOnWhenDue(false, 0);
  EXPECT_EQ(typing.got, "") << "freed before the click came";
  typing.Button(50, true);
  typing.keys.HandOnWhenDue(true, 1);
  EXPECT_EQ(typing.got, "[") << "freed before the release came";
  typing.Button(60, false);
  typing.keys.HandOnWhenDue(false, 1);
  EXPECT_EQ(typing.got, "[]a");

  Typing kept;
  kept.Key(100, 'a');
  kept.keys.ServerSaid(false, false, 0);
  kept.keys.HandOnWhenDue(false, KeysBehindClick::kPressGoneMs - 1);
  EXPECT_EQ(kept.got, "");
  kept.keys.ServerSaid(false, false, KeysBehindClick::kPressGoneMs);
  kept.keys.HandOnWhenDue(false, KeysBehindClick::kPressGoneMs);
  EXPECT_EQ(kept.got, "a");

  Typing held;
  held.Key(100, 'a', 5);
  held.keys.ServerSaid(true, true, 5);
  held.keys.HandOnWhenDue(false, 5 + KeysBehindClick::kLongestWaitMs - 1);
  EXPECT_EQ(held.got, "");
  held.keys.HandOnWhenDue(false, 5 + KeysBehindClick::kLongestWaitMs);
  EXPECT_EQ(held.got, "a");
}
