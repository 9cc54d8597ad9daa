// Test support for the dialogues: keys played in stages, with a check run
// while the program waits between two stages, so one run can look at the
// screen in the middle of a dialogue and then carry on.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/menu.h"
#include "platform/backend.h"
#include "platform/keys/key_script.h"
#include "support/test_host.h"

namespace staged_keys {

// A stage: keys in key script syntax, or a check of the screen.
using stage = std::variant<std::string, std::function<void()>>;

class staged_backend : public platform::backend {
 public:
  explicit staged_backend(const std::vector<stage>& stages) {
    for (const stage& s : stages) {
      if (const auto* check = std::get_if<std::function<void()>>(&s)) {
        steps_.emplace_back(*check);
        continue;
      }
      platform::key_script keys;
      std::string error;
      if (!platform::parse_key_script(std::get<std::string>(s), keys, error))
        throw std::invalid_argument(error);
      for (std::uint16_t key : keys.keys) steps_.emplace_back(static_cast<int>(key));
    }
  }

  // Runs the checks that are due, then hands out the next key; with the keys
  // used up, the program is stopped by throwing keys_used_up.
  int wait_key() override {
    while (!steps_.empty() && std::holds_alternative<std::function<void()>>(steps_.front())) {
      auto check = std::get<std::function<void()>>(std::move(steps_.front()));
      steps_.pop_front();
      check();
    }
    if (steps_.empty()) throw test_host::keys_used_up();
    int key = std::get<int>(steps_.front());
    steps_.pop_front();
    return key;
  }

  void restore() override {}

 private:
  std::deque<std::variant<int, std::function<void()>>> steps_;
};

// Installs a backend that plays stages to the next bioskey calls.
inline void play(const std::vector<stage>& stages) {
  platform::install_backend(std::make_unique<staged_backend>(stages));
}

// Plays stages from the menu, then P, and runs the menu: it returns only when
// every dialogue the stages entered has finished.
inline void play_from_menu(std::vector<stage> stages) {
  stages.emplace_back("P");
  play(stages);
  run_menu();
}

// A fixture for dialogue tests: the program started on the main screen, and
// stages played from the menu.
class dialogue_test : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::reset();
    test_host::start_program();
  }

  // Plays the stages to the menu, then P: every dialog must have finished.
  static void run(std::vector<stage> stages) { ASSERT_NO_THROW(play_from_menu(std::move(stages))); }
};

}  // namespace staged_keys
