// SDL2, loaded when a window is first asked for. The program does not link
// it: terminal and headless runs never load SDL and the fifty libraries
// behind it (sound servers, codecs, the session bus), so they start as fast
// and in as little memory as before, and run where SDL is not installed.
#pragma once

#include <SDL.h>

// As SDL_syswm.h declares it; that header brings Xlib's macros (None, Bool)
// with it, which only the unit that talks to X11 may see.
struct SDL_SysWMinfo;
extern "C" DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

#include <string>

namespace platform {

// The SDL routines the window calls.
#define VERTOLAN_SDL_FUNCTIONS(X)                                                                \
  X(SDL_Init) X(SDL_Quit) X(SDL_SetHint) X(SDL_GetError) X(SDL_EventState) X(SDL_WaitEvent)    \
  X(SDL_WaitEventTimeout) X(SDL_PollEvent) X(SDL_GetTicks) X(SDL_StartTextInput)                \
  X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetDisplayUsableBounds) X(SDL_GetWindowSurface) \
  X(SDL_FillRect) X(SDL_MapRGB) X(SDL_CreateRGBSurfaceWithFormat) X(SDL_FreeSurface)            \
  X(SDL_LockSurface) X(SDL_UnlockSurface) X(SDL_UpperBlit) X(SDL_UpdateWindowSurface)           \
  X(SDL_UpdateWindowSurfaceRects) X(SDL_IntersectRect) X(SDL_GetCurrentVideoDriver)                \
  X(SDL_ShowSimpleMessageBox) X(SDL_SetWindowMinimumSize) X(SDL_SetWindowFullscreen)             \
  X(SDL_GetWindowFlags) X(SDL_GetClipboardText) X(SDL_free) X(SDL_ShowWindow) X(SDL_GetWindowWMInfo)  \
  X(SDL_SetWindowIcon) X(SDL_InitSubSystem) X(SDL_OpenAudioDevice) X(SDL_QueueAudio) X(SDL_ClearQueuedAudio) \
  X(SDL_PauseAudioDevice) X(SDL_CloseAudioDevice)

// Routines of newer SDLs only, none where the library lacks them.
#define VERTOLAN_SDL_OPTIONAL_FUNCTIONS(X) X(SDL_GetPrimarySelectionText)

// One pointer for each routine, named as the routine.
struct sdl_library {
#define VERTOLAN_SDL_MEMBER(name) decltype(&::name) name;
  VERTOLAN_SDL_FUNCTIONS(VERTOLAN_SDL_MEMBER)
  VERTOLAN_SDL_OPTIONAL_FUNCTIONS(VERTOLAN_SDL_MEMBER)
#undef VERTOLAN_SDL_MEMBER
};

// Loads SDL2 (once; later calls give the same). None, with the reason in
// error, where the library is not installed or lacks a routine.
const sdl_library* load_sdl(std::string& error);

// The library that load_sdl loaded; only to be called after it succeeded.
const sdl_library& sdl();

}  // namespace platform
