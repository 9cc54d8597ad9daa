// The installed backend.
#include "platform/backend.h"

namespace platform {

namespace {

// Sole owner of the current backend; null until install_backend is given one.
std::unique_ptr<backend> installed;

class typed_first final : public backend {
 public:
  typed_first(std::unique_ptr<backend> shown, std::vector<std::uint16_t> keys)
      : shown_(std::move(shown)), keys_(std::move(keys)) {}
  int wait_key() override {
    // With two keys, calls one and two return keys_[0] and keys_[1]; the third and later ones wait
    // on shown_.
    if (next_ == keys_.size()) return shown_->wait_key();
    shown_->key_at_hand();
    return keys_[next_++];
  }
  void restore() override { shown_->restore(); }
  void end(int code, std::optional<std::string_view> message) override { shown_->end(code, message); }
  void key_at_hand() override { shown_->key_at_hand(); }

 private:
  std::unique_ptr<backend> shown_;
  std::vector<std::uint16_t> keys_;
  std::size_t next_ = 0;  // the first key not yet typed
};

}  // namespace

std::unique_ptr<backend> typing_first(std::unique_ptr<backend> shown, std::vector<std::uint16_t> keys) {
  // Without keys the wrapper would only forward, so shown itself goes back.
  if (keys.empty()) return shown;
  return std::make_unique<typed_first>(std::move(shown), std::move(keys));
}

// Replacing the backend destroys the previous one, so pointers obtained earlier from
// current_backend dangle.
void install_backend(std::unique_ptr<backend> b) { installed = std::move(b); }

backend* current_backend() { return installed.get(); }

}  // namespace platform
