// A signal that asks the program to end becomes an event for its loop; when the loop does not take
// it (something holds the loop: a call that waits on the display), the program is ended all the
// same, from the thread of the signals, in a child process here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "backend/QuitSignals.h"

TEST(QuitSignals, ASignalTheHeldUpLoopDoesNotTakeEndsTheProgramAllTheSame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(60);  // a program that does not end fails the test rather than hanging it
        QuitSignals signals(SDL_RegisterEvents(1), [](int signal) { _exit(signal); });
        raise(SIGTERM);
        // The loop, held up: it never takes the event.
        for (;;) pause();
      },
      testing::ExitedWithCode(SIGTERM), "");
}
