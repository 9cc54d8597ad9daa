// Key script parsing.
#include "platform/keys/key_script.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/keys/keys.h"
#include "platform/keys/text_keys.h"

namespace platform {

namespace {

bool parse_hex_key(std::string_view name, int& value) {
  if (name.size() < 3 || name.size() > 6 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X'))
    return false;
  value = 0;
  for (std::size_t i = 2; i < name.size(); ++i) {
    int digit = std::isdigit(static_cast<unsigned char>(name[i])) ? name[i] - '0'
                : std::isxdigit(static_cast<unsigned char>(name[i]))
                    ? std::tolower(static_cast<unsigned char>(name[i])) - 'a' + 10
                    : -1;
    if (digit < 0) return false;
    value = value * 16 + digit;
  }
  return true;
}

bool has_snapshot_extension(std::string_view path) {
  for (const char* ext : {".txt", ".cells", ".png", ".svg", ".wav"}) {
    std::string_view e(ext);
    if (path.size() > e.size() && path.substr(path.size() - e.size()) == e) return true;
  }
  return false;
}

// A part of the script as an error message quotes it: a name or path of any
// length would make a message of any length.
std::string quoted(std::string_view text) {
  constexpr std::size_t longest = 80;
  if (text.size() <= longest) return std::string(text);
  return std::string(text.substr(0, longest)) + "...";
}

// Where the parsed steps go: the first pass over a script only counts them,
// so that the second stores them in room of exactly their size (growth by
// doubling would need up to three times that while it copies).
struct step_sink {
  key_script* out = nullptr;  // none while counting
  std::size_t keys = 0, snapshots = 0, path_bytes = 0;

  void key(int value) {
    if (out != nullptr) out->keys.push_back(static_cast<std::uint16_t>(value));
    ++keys;
  }
  void snapshot(std::string_view path) {
    // The script is at most MAX_SCRIPT_BYTES, so every count fits 32 bits.
    if (out != nullptr) {
      out->snapshots.push_back({static_cast<std::uint32_t>(keys), static_cast<std::uint32_t>(path_bytes),
                                static_cast<std::uint32_t>(path.size())});
      out->paths += path;
    }
    ++snapshots;
    path_bytes += path.size();
  }
};

bool parse_name(std::string_view name, step_sink& sink, std::string& error) {
  if (name.substr(0, 5) == "snap ") {
    std::string_view path = name.substr(5);
    if (!has_snapshot_extension(path)) {
      error = "snapshot path must end in .txt, .cells, .png, .svg or .wav: " + quoted(path);
      return false;
    }
    sink.snapshot(path);
    return true;
  }
  int key = key_named(name);
  if (key >= 0 || parse_hex_key(name, key)) {
    sink.key(key);
    return true;
  }
  error = "unknown key name <" + quoted(name) + ">";
  return false;
}

bool parse_character(std::string_view script, std::size_t& pos, step_sink& sink, std::string& error) {
  int key = key_of_byte_character(cp437::next_utf8(script, pos));
  if (key == NO_KEY) {
    error = "character without a code page 437 form";
    return false;
  }
  sink.key(key);
  return true;
}

// The number, from 1, of the character (UTF-8 code point) at byte offset of script.
std::size_t character_number(std::string_view script, std::size_t offset) {
  std::size_t number = 1;
  for (std::size_t i = 0; i < offset && i < script.size(); ++i)
    if ((static_cast<unsigned char>(script[i]) & 0xC0) != 0x80) ++number;
  return number;
}

// Parses the steps into sink; at a fault, fault_at is the byte offset where
// the faulty step begins.
bool parse_steps(std::string_view script, step_sink& sink, std::string& error, std::size_t& fault_at) {
  std::size_t pos = 0;
  while (pos < script.size()) {
    fault_at = pos;
    if (script[pos] != '<') {
      if (!parse_character(script, pos, sink, error)) return false;
      continue;
    }
    std::size_t close = script.find('>', pos + 1);
    if (close == std::string_view::npos) {
      error = "unclosed '<'";
      return false;
    }
    if (!parse_name(script.substr(pos + 1, close - pos - 1), sink, error)) return false;
    pos = close + 1;
  }
  return true;
}

// As parse_steps, a fault's message ending in its place ("at character N").
bool parse_steps_placed(std::string_view script, step_sink& sink, std::string& error, std::size_t* fault_character) {
  std::size_t fault_at = 0;
  if (parse_steps(script, sink, error, fault_at)) return true;
  std::size_t number = character_number(script, fault_at);
  error += " at character " + std::to_string(number);
  if (fault_character != nullptr) *fault_character = number;
  return false;
}

}  // namespace

bool parse_key_script(std::string_view script, key_script& parsed, std::string& error, std::size_t* fault_character) {
  parsed = key_script{};
  if (script.size() > MAX_SCRIPT_BYTES) {
    error = "key script longer than " + std::to_string(MAX_SCRIPT_MIB) + " MiB";
    return false;
  }
  step_sink count;
  if (!parse_steps_placed(script, count, error, fault_character)) return false;
  parsed.keys.reserve(count.keys);
  parsed.snapshots.reserve(count.snapshots);
  parsed.paths.reserve(count.path_bytes);
  step_sink store{&parsed};
  return parse_steps_placed(script, store, error, fault_character);
}

typed_script_fault parse_typed_script(std::string_view script, std::vector<std::uint16_t>& keys, std::string& error,
                                      std::size_t* fault_character) {
  keys.clear();
  key_script parsed;
  if (!parse_key_script(script, parsed, error, fault_character)) return typed_script_fault::malformed;
  if (!parsed.snapshots.empty()) return typed_script_fault::has_snapshots;
  keys = std::move(parsed.keys);
  return typed_script_fault::none;
}

}  // namespace platform
