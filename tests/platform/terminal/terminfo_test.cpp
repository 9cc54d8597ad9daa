// Terminal capabilities: compiled terminfo entries made here, in both formats
// and both folder layouts, and the system's own entries for xterm and dumb.
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes the low byte first, the order of compiled entries on any host: 80 becomes 50 00 in hex. A
// value of -1 becomes FF FF, which marks an absent string capability.
void put_short(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry as tic writes it: header, names, booleans (bce at 28),
// numbers, string offsets (cup at 10) and the string table.
std::string compiled_entry(bool bce, bool cup, bool wide_numbers = false) {
  const std::string names = "test|a made-up terminal";
  std::string out;
  // The magic number tells a reader how wide the numbers are: 0432 octal (bytes 1A 01) means 16
  // bits each, 01036 (1E 02) means 32.
  put_short(out, wide_numbers ? 01036 : 0432);
  put_short(out, static_cast<int>(names.size()) + 1);
  put_short(out, 30);  // booleans
  put_short(out, 3);   // numbers
  put_short(out, 12);  // strings
  put_short(out, 7);   // string table
  out += names;
  out += '\0';
  for (int i = 0; i < 30; ++i) out += static_cast<char>(i == 28 && bce ? 1 : 0);
  // Numbers must start at an even offset. Here 12 header bytes, 24 of names and 30 booleans make
  // 66, so the pad comes in only if the name's length changes.
  if (out.size() % 2 != 0) out += '\0';
  for (int i = 0; i < 3; ++i) {
    put_short(out, 80);
    // The high half of a 32-bit number.
    if (wide_numbers) put_short(out, 0);
  }
  // An offset counts from the start of the string table, so 0 is a present string and must not be
  // taken for none.
  for (int i = 0; i < 12; ++i) put_short(out, i == 10 && cup ? 0 : -1);
  // The length 6 takes in the literal's own terminator after its five characters; the added one
  // makes the 7 bytes the header announces.
  out += std::string("\x1b[%p1", 6) + '\0';
  return out;
}

class Terminfo : public testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder.
  void SetUp() override { folder = fs::temp_directory_path() / ("vertolan-terminfo-" + std::to_string(getpid())); }
  void TearDown() override { fs::remove_all(folder); }

  void write_entry(const std::string& subfolder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder / subfolder);
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // test reads them.
    std::ofstream(folder / subfolder / name, std::ios::binary) << bytes;
  }
  // The first folder is never created, so each entry found also shows that the search goes on past
  // a missing one.
  platform::terminal_capabilities read(const std::string& term) {
    return platform::read_capabilities(term, {(folder / "missing").string(), folder.string()});
  }

  fs::path folder;
};

TEST_F(Terminfo, ReadsCursorAddressingAndBackgroundErase) {
  struct EntryCase {
    const char* name;
    bool bce, cup, wide;
  };
  const EntryCase cases[] = {
      {"full", true, true, false},
      {"nobce", false, true, false},
      {"nocup", true, false, false},
      {"neither", false, false, false},
      {"wide", false, true, true},
  };
  // The wide case catches a reader that takes its numbers as 16-bit: it would look for cup at byte
  // 92 instead of 98, find -1 there and report no cursor addressing.
  for (const EntryCase& c : cases) {
    write_entry(std::string(1, c.name[0]), c.name, compiled_entry(c.bce, c.cup, c.wide));
    platform::terminal_capabilities caps = read(c.name);
    EXPECT_TRUE(caps.described) << c.name;
    EXPECT_EQ(caps.cursor_addressing, c.cup) << c.name;
    EXPECT_EQ(caps.erase_fills, c.bce) << c.name;
  }
}

TEST_F(Terminfo, FindsTheHexadecimalFolderLayout) {
  write_entry("6e", "nocup", compiled_entry(true, false));  // 'n' is 0x6e
  EXPECT_TRUE(read("nocup").described);
  // An entry that was not found would give true here, so false proves the file itself was read.
  EXPECT_FALSE(read("nocup").cursor_addressing);
}

TEST_F(Terminfo, AssumesACapableTerminalWhereNoEntryCanBeRead) {
  // Byte 40 falls four bytes into the booleans. The damaged entries lack both capabilities, so a
  // true below can only come from the assumption.
  write_entry("s", "short", compiled_entry(false, false).substr(0, 40));
  write_entry("b", "badmagic", "\x01\x02" + compiled_entry(false, false).substr(2));
  write_entry("e", "empty", "");
  fs::create_directories(folder / "d" / "dir");  // a folder where the entry would be
  for (const char* term : {"short", "badmagic", "empty", "dir", "absent", "", "../t/full", "."}) {
    platform::terminal_capabilities caps = read(term);
    EXPECT_FALSE(caps.described) << term;
    EXPECT_TRUE(caps.cursor_addressing) << term;
    EXPECT_TRUE(caps.erase_fills) << term;
  }
}

// The entries every Debian system has (ncurses-base).
TEST(TerminfoOfTheSystem, XtermCanDoBothDumbNeither) {
  platform::terminal_capabilities xterm = platform::capabilities_of("xterm-256color");
  EXPECT_TRUE(xterm.described);
  EXPECT_TRUE(xterm.cursor_addressing);
  EXPECT_TRUE(xterm.erase_fills);
  // Needs the installed entry: without one the answer would be true, as for the made-up name in
  // the last check.
  EXPECT_FALSE(platform::capabilities_of("dumb").cursor_addressing);
  EXPECT_FALSE(platform::capabilities_of("vt100").erase_fills) << "a VT100 erases in its own colours";
  EXPECT_TRUE(platform::capabilities_of("tmux-256color").erase_fills) << "tmux fills though its entry says not";
  EXPECT_FALSE(platform::capabilities_of("screen").erase_fills) << "GNU screen erases in its default colours";
  EXPECT_TRUE(platform::capabilities_of("xterm-kitty-not-installed").cursor_addressing);
}

}  // namespace
