// Terminal capabilities from the compiled terminfo entries (term(5)).
#include "platform/terminal/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

constexpr int MAGIC_16BIT = 0432, MAGIC_32BIT = 01036;  // the two formats of term(5)
constexpr std::size_t BCE_INDEX = 28;                    // back_color_erase among the booleans
constexpr std::size_t CUP_INDEX = 10;                    // cursor_address among the strings
constexpr std::size_t MAX_ENTRY = 1 << 16;               // entries are a few kilobytes

int short_at(const std::string& bytes, std::size_t at) {
  auto low = static_cast<unsigned char>(bytes[at]), high = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

// The capabilities in a compiled entry; undescribed where it is malformed.
terminal_capabilities parse_entry(const std::string& bytes) {
  terminal_capabilities caps;
  if (bytes.size() < 12) return caps;
  int magic = short_at(bytes, 0);
  if (magic != MAGIC_16BIT && magic != MAGIC_32BIT) return caps;
  int names = short_at(bytes, 2), booleans = short_at(bytes, 4), numbers = short_at(bytes, 6),
      strings = short_at(bytes, 8);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0) return caps;
  std::size_t booleans_at = 12 + static_cast<std::size_t>(names);
  std::size_t numbers_at = booleans_at + static_cast<std::size_t>(booleans);
  numbers_at += numbers_at % 2;  // numbers start on an even byte
  std::size_t strings_at = numbers_at + static_cast<std::size_t>(numbers) * (magic == MAGIC_32BIT ? 4 : 2);
  if (strings_at + static_cast<std::size_t>(strings) * 2 > bytes.size()) return caps;
  caps.described = true;
  caps.erase_fills = BCE_INDEX < static_cast<std::size_t>(booleans) && bytes[booleans_at + BCE_INDEX] == 1;
  // An offset below 0 is an absent (-1) or cancelled (-2) capability.
  caps.cursor_addressing = CUP_INDEX < static_cast<std::size_t>(strings) &&
                           short_at(bytes, strings_at + CUP_INDEX * 2) >= 0;
  return caps;
}

// The whole of a regular file of at most MAX_ENTRY bytes (a folder, a
// device or a huge file is no entry).
bool read_small_file(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  bool fits = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= static_cast<off_t>(MAX_ENTRY);
  bytes.assign(fits ? static_cast<std::size_t>(info.st_size) : 0, '\0');
  std::size_t got = 0;
  while (fits && got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fits = false;
    else got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return fits;
}

// A name that could leave the folder (a path, ..) is no terminal type.
bool plain_name(const std::string& term) {
  return !term.empty() && term.find('/') == std::string::npos && term != "." && term != "..";
}

std::string hex_of(char c) {
  const char* digits = "0123456789abcdef";
  auto b = static_cast<unsigned char>(c);
  return {digits[b >> 4], digits[b & 15]};
}

void add_list(std::vector<std::string>& folders, const char* list) {
  if (list == nullptr) return;
  std::string all(list);
  std::size_t start = 0;
  for (std::size_t end; (end = all.find(':', start)) != std::string::npos; start = end + 1)
    if (end > start) folders.push_back(all.substr(start, end - start));
  if (start < all.size()) folders.push_back(all.substr(start));
}

}  // namespace

terminal_capabilities read_capabilities(const std::string& term, const std::vector<std::string>& folders) {
  if (!plain_name(term)) return {};
  std::string bytes;
  for (const std::string& folder : folders)
    for (const std::string& letter : {std::string(1, term[0]), hex_of(term[0])})
      if (read_small_file(folder + "/" + letter + "/" + term, bytes)) return parse_entry(bytes);
  return {};
}

std::vector<std::string> terminfo_folders() {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') folders.emplace_back(own);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    folders.push_back(std::string(home) + "/.terminfo");
  add_list(folders, std::getenv("TERMINFO_DIRS"));
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) folders.emplace_back(system);
  return folders;
}

terminal_capabilities capabilities_of(const std::string& term) {
  terminal_capabilities caps = read_capabilities(term, terminfo_folders());
  if (term == "dumb") caps.cursor_addressing = false;
  // tmux erases in the background colour though its entry leaves bce out;
  // GNU screen does only with its defbce option, as its entry says.
  if (term.rfind("tmux", 0) == 0) caps.erase_fills = true;
  return caps;
}

}  // namespace platform
