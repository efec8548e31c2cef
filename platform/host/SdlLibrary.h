#pragma once

#include <SDL2/SDL.h>

struct SDL_SysWMinfo;

namespace core {
class DynamicLibrary;
}

namespace host {

// SDL2, opened only when a window is asked for, so that headless runs load none of it (nor the display,
// audio and input libraries it pulls in). Holds the functions the window host calls.
class SdlLibrary {
public:
    // The process's SDL, opened on first use; nullptr when the library or one of its functions is missing.
    static const SdlLibrary* shared();

    decltype(&::SDL_GetError) GetError{};
    decltype(&::SDL_InitSubSystem) InitSubSystem{};
    decltype(&::SDL_QuitSubSystem) QuitSubSystem{};
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver{};
    decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds{};
    decltype(&::SDL_CreateWindow) CreateWindow{};
    decltype(&::SDL_DestroyWindow) DestroyWindow{};
    decltype(&::SDL_SetHint) SetHint{};
    decltype(&::SDL_StartTextInput) StartTextInput{};
    decltype(&::SDL_StopTextInput) StopTextInput{};
    decltype(&::SDL_PollEvent) PollEvent{};
    decltype(&::SDL_free) Free{};
    decltype(&::SDL_GetWindowSurface) GetWindowSurface{};
    decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface{};
    decltype(&::SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom{};
    decltype(&::SDL_FreeSurface) FreeSurface{};
    decltype(&::SDL_SetSurfaceBlendMode) SetSurfaceBlendMode{};
    decltype(&::SDL_FillRect) FillRect{};
    decltype(&::SDL_UpperBlit) UpperBlit{};
    decltype(&::SDL_UpperBlitScaled) UpperBlitScaled{};
    decltype(&::SDL_SoftStretchLinear) SoftStretchLinear{};
    decltype(&::SDL_GetWindowDisplayMode) GetWindowDisplayMode{};
    decltype(&::SDL_SetTextInputRect) SetTextInputRect{};
    decltype(&::SDL_GetClipboardText) GetClipboardText{};
    decltype(&::SDL_SetClipboardText) SetClipboardText{};
    // SDL_syswm.h brings Xlib's macros: only the window host includes it.
    SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*){};

private:
    friend class core::DynamicLibrary;

    SdlLibrary() = default;
    bool open();
};

} // namespace host
