// The installed backend.
#include "platform/backend.h"

namespace platform {

static std::unique_ptr<backend> installed;

void install_backend(std::unique_ptr<backend> b) { installed = std::move(b); }

backend* current_backend() { return installed.get(); }

}  // namespace platform
