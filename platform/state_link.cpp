// The registered writer of the state's key script.
#include "platform/state_link.h"

namespace platform {

static state_script_writer registered_writer = nullptr;

void register_state_script(state_script_writer writer) { registered_writer = writer; }

std::string state_script() { return registered_writer != nullptr ? registered_writer() : std::string(); }

}  // namespace platform
