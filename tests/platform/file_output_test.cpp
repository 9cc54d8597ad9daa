// Whole-file output: a failed write leaves the old file as it was and nothing
// beside it.
#include "platform/file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test works in a new folder of its own, so that listing it shows the target and anything a
// write left beside it.
class FileOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array, and folder_
    // can be set only after the call.
    char pattern[] = "/tmp/vertolan-file-output-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The simulated failure lives outside the fixture and would otherwise carry over into the next
    // test.
    platform::clear_write_failure();
    fs::remove_all(folder_);
  }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Sorted because a directory iterator gives its entries in no fixed order.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder_;
};

// Longer than the largest limit below, 9999, so each simulated failure strikes before the write is
// complete.
const std::vector<std::uint8_t> new_bytes(10000, 'n');

TEST_F(FileOutput, AFailedWriteLeavesTheOldFileAndNothingBeside) {
  struct Case {
    const char* name;
    std::size_t fail_after;  // bytes written before the disk is full
    bool old_file;
  } cases[] = {
      {"at once, replacing", 0, true},      {"midway, replacing", 4096, true},
      {"one byte short, replacing", 9999, true}, {"at once, new file", 0, false},
      {"midway, new file", 4096, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = folder_ / "shot.png";
    // The cases share one folder, so the file of the case before must go first.
    fs::remove(target);
    if (c.old_file) put(target, "the good old snapshot");
    platform::fail_writes_after(c.fail_after, ENOSPC);
    // Zeroed so that an ENOSPC left by an earlier case cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(platform::write_file(target, new_bytes));
    EXPECT_EQ(errno, ENOSPC);
    platform::clear_write_failure();
    if (c.old_file) {
      EXPECT_EQ(contents(target), "the good old snapshot");
      EXPECT_EQ(names(), std::vector<std::string>{"shot.png"});
    } else {
      EXPECT_TRUE(names().empty());
    }
  }
}

TEST_F(FileOutput, ACompleteWriteReplacesTheFileKeepingItsPermissions) {
  fs::path target = folder_ / "shot.txt";
  put(target, "old");
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(platform::write_file(target, new_bytes));
  EXPECT_EQ(contents(target), std::string(new_bytes.begin(), new_bytes.end()));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file type bits, which st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"shot.txt"});
}

// A link stays a link: the file it names is the one replaced.
TEST_F(FileOutput, ASymbolicLinkKeepsPointingAtTheSnapshot) {
  put(folder_ / "real.txt", "old");
  // The link's target is a relative name, which counts from the folder holding the link and not
  // from the working directory.
  fs::create_symlink("real.txt", folder_ / "link.txt");
  ASSERT_TRUE(platform::write_file(folder_ / "link.txt", {'n', 'e', 'w'}));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(contents(folder_ / "real.txt"), "new");
}

TEST_F(FileOutput, AFolderOrAMissingFolderIsAFailedWrite) {
  fs::create_directory(folder_ / "dir.txt");
  EXPECT_FALSE(platform::write_file(folder_ / "dir.txt", new_bytes));
  // errno is read straight after each write, before another call can change it.
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(platform::write_file(folder_ / "none" / "shot.txt", new_bytes));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(names(), std::vector<std::string>{"dir.txt"});
}

// A device is written where it is: nothing is made beside /dev/null, and a
// full device fails.
TEST_F(FileOutput, ADeviceIsWrittenDirectly) {
  // On Linux /dev/null accepts every write and /dev/full answers each with ENOSPC, so here the
  // failure comes from the system and not from fail_writes_after.
  EXPECT_TRUE(platform::write_file("/dev/null", new_bytes));
  EXPECT_FALSE(platform::write_file("/dev/full", new_bytes));
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
