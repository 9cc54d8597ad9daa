// SDL2, loaded when a window is first asked for.
#include "platform/window/sdl_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

constexpr const char* LIBRARY_FILE = "libSDL2-2.0.so.0";

sdl_library loaded;
bool load_done = false;

template <typename F>
bool resolve(void* handle, const char* name, F& function, std::string& error) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    error = std::string(LIBRARY_FILE) + " has no " + name;
    return false;
  }
  function = reinterpret_cast<F>(address);
  return true;
}

}  // namespace

const sdl_library* load_sdl(std::string& error) {
  if (load_done) return &loaded;
  // Kept loaded to the end: SDL's threads and handlers live as long as the process.
  void* handle = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : LIBRARY_FILE;
    return nullptr;
  }
  sdl_library candidate{};
#define VERTOLAN_SDL_RESOLVE(name) \
  if (!resolve(handle, #name, candidate.name, error)) return nullptr;
  VERTOLAN_SDL_FUNCTIONS(VERTOLAN_SDL_RESOLVE)
#undef VERTOLAN_SDL_RESOLVE
#define VERTOLAN_SDL_RESOLVE_OPTIONAL(name) \
  candidate.name = reinterpret_cast<decltype(candidate.name)>(dlsym(handle, #name));
  VERTOLAN_SDL_OPTIONAL_FUNCTIONS(VERTOLAN_SDL_RESOLVE_OPTIONAL)
#undef VERTOLAN_SDL_RESOLVE_OPTIONAL
  loaded = candidate;
  load_done = true;
  return &loaded;
}

const sdl_library& sdl() { return loaded; }

}  // namespace platform
