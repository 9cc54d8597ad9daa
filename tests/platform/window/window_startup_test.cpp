// The start of the window: a failure is shown in a message box only for a
// start from a desktop menu, with neither input nor error output a terminal.
#include "platform/window/window_startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A terminal (the near side of a new pseudo-terminal) and a pipe, closed at
// the end.
class WindowStartup : public testing::Test {
 protected:
  void SetUp() override {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    ASSERT_EQ(grantpt(terminal_), 0);
    ASSERT_EQ(unlockpt(terminal_), 0);
    const char* name = ptsname(terminal_);
    ASSERT_NE(name, nullptr);
    near_ = ::open(name, O_RDWR | O_NOCTTY);
    ASSERT_GE(near_, 0);
    ASSERT_EQ(::pipe(pipe_), 0);
  }
  void TearDown() override {
    for (int fd : {terminal_, near_, pipe_[0], pipe_[1]})
      if (fd >= 0) ::close(fd);
  }
  int terminal_ = -1, near_ = -1, pipe_[2] = {-1, -1};
};

TEST_F(WindowStartup, OnlyNoTerminalAtAllIsADesktopStart) {
  struct case_t {
    const char* name;
    int input, error;
    bool desktop;
  };
  const case_t cases[] = {
      {"a shell", near_, near_, false},
      {"a shell with 2>log", near_, pipe_[1], false},
      {"a shell with <file", pipe_[0], near_, false},
      {"a desktop menu", pipe_[0], pipe_[1], true},
  };
  for (const case_t& c : cases) EXPECT_EQ(platform::started_from_desktop(c.input, c.error), c.desktop) << c.name;
}

}  // namespace
