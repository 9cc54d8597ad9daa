// Keys typed first: handed out before the shown backend's own, each told to
// it as a key at hand, with the ways out passed on.
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct record {
  int keys_at_hand = 0, waits = 0, restores = 0;
  std::optional<int> ended;
};

class recording_backend final : public platform::backend {
 public:
  explicit recording_backend(record& r) : record_(r) {}
  int wait_key() override { return 1000 + ++record_.waits; }
  void restore() override { ++record_.restores; }
  void end(int code, std::optional<std::string_view>) override { record_.ended = code; }
  void key_at_hand() override { ++record_.keys_at_hand; }

 private:
  record& record_;
};

TEST(TypingFirst, TypedKeysComeFirstThenTheShownBackendsOwn) {
  record r;
  auto b = platform::typing_first(std::make_unique<recording_backend>(r), {7, 8});
  std::vector<int> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(b->wait_key());
  EXPECT_EQ(keys, (std::vector<int>{7, 8, 1001, 1002}));
  EXPECT_EQ(r.keys_at_hand, 2);  // the typed keys only
  EXPECT_EQ(r.waits, 2);
}

TEST(TypingFirst, TheWaysOutAreTheShownBackends) {
  record r;
  auto b = platform::typing_first(std::make_unique<recording_backend>(r), {7});
  b->restore();
  b->end(3, std::nullopt);
  EXPECT_EQ(r.restores, 1);
  EXPECT_EQ(r.ended, 3);
}

TEST(TypingFirst, NoKeysIsTheShownBackendItself) {
  record r;
  auto shown = std::make_unique<recording_backend>(r);
  platform::backend* plain = shown.get();
  EXPECT_EQ(platform::typing_first(std::move(shown), {}).get(), plain);
}

}  // namespace
