// Whole-file output: a new file beside the target, renamed over it when done.
#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace platform {

namespace {

#ifdef VERTOLAN_TEST_HOOKS
std::optional<std::size_t> writes_left;  // the test hook's budget
int injected_error = 0;

// write(2) of size bytes, cut short where the test hook says the disk is full.
ssize_t write_some(int fd, const std::uint8_t* data, std::size_t size) {
  if (writes_left) {
    if (*writes_left == 0) {
      errno = injected_error;
      return -1;
    }
    if (size > *writes_left) size = *writes_left;
  }
  ssize_t written = ::write(fd, data, size);
  if (written > 0 && writes_left) *writes_left -= static_cast<std::size_t>(written);
  return written;
}
#else
ssize_t write_some(int fd, const std::uint8_t* data, std::size_t size) { return ::write(fd, data, size); }
#endif

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write_some(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// close(2), keeping errno of an earlier failure.
bool close_keeping_errno(int fd, bool ok) {
  int saved = errno;
  bool closed = ::close(fd) == 0;
  if (!ok) errno = saved;
  return ok && closed;
}

bool write_directly(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  return close_keeping_errno(fd, write_all(fd, bytes));
}

// A name in the folder of target for the new file: hidden, with the process
// and a count in it; the target's own name is shortened so that the new name
// never grows past the longest name a folder takes.
std::string sibling_name(const std::string& target, unsigned attempt) {
  std::size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string_view base = std::string_view(target).substr(slash == std::string::npos ? 0 : slash + 1);
  return folder + "." + std::string(base.substr(0, 100)) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(attempt) + ".tmp";
}

// Creates the new file beside target (never an existing one); its name in temp.
int create_sibling(const std::string& target, std::string& temp) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temp = sibling_name(target, attempt);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The file that a replacement is renamed over: a symbolic link keeps
// pointing at the snapshot, so the file it names is the one replaced.
std::string replaced_file(const std::string& path, bool exists) {
  if (!exists) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

bool write_beside(const std::string& path, const std::vector<std::uint8_t>& bytes, const struct stat* old) {
  std::string target = replaced_file(path, old != nullptr);
  std::string temp;
  int fd = create_sibling(target, temp);
  if (fd < 0) return false;
  // A replaced file keeps its permissions; a new one gets the usual ones.
  bool ok = (old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0) && write_all(fd, bytes);
  ok = close_keeping_errno(fd, ok) && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
  }
  return ok;
}

}  // namespace

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return false;
    return write_beside(path, bytes, nullptr);
  }
  if (S_ISREG(info.st_mode)) return write_beside(path, bytes, &info);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return write_directly(path, bytes);
}

#ifdef VERTOLAN_TEST_HOOKS
void fail_writes_after(std::size_t bytes, int error) {
  writes_left = bytes;
  injected_error = error;
}

void clear_write_failure() { writes_left.reset(); }
#endif

}  // namespace platform
