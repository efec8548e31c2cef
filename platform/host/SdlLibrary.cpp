/*
 * Loads SDL2 by its runtime library name on first use and fills SdlLibrary's function pointers
 * from it. shared hands out the instance that DynamicLibrary::openOnce gives for this type, which
 * calls the private open.
 */
#include "platform/host/SdlLibrary.h"

#include "platform/core/DynamicLibrary.h"

namespace host {

namespace {

// The versioned runtime name, so that only SDL 2's shared object is opened.
constexpr const char* libraryName = "libSDL2-2.0.so.0";

} // namespace

const SdlLibrary* SdlLibrary::shared() {
    return core::DynamicLibrary::openOnce<SdlLibrary>();
}

bool SdlLibrary::open() {
    core::DynamicLibrary sdl(libraryName);
    // The binds are chained with &&, so binding stops at the first name that does not bind and
    // open returns false. GetWindowWMInfo is bound like the rest, although its type is written out
    // in the header.
    return sdl.bind("SDL_GetError", GetError) && sdl.bind("SDL_InitSubSystem", InitSubSystem) &&
           sdl.bind("SDL_QuitSubSystem", QuitSubSystem) &&
           sdl.bind("SDL_GetCurrentVideoDriver", GetCurrentVideoDriver) &&
           sdl.bind("SDL_GetDisplayUsableBounds", GetDisplayUsableBounds) &&
           sdl.bind("SDL_CreateWindow", CreateWindow) && sdl.bind("SDL_DestroyWindow", DestroyWindow) &&
           sdl.bind("SDL_SetHint", SetHint) && sdl.bind("SDL_StartTextInput", StartTextInput) &&
           sdl.bind("SDL_StopTextInput", StopTextInput) && sdl.bind("SDL_PollEvent", PollEvent) &&
           sdl.bind("SDL_free", Free) && sdl.bind("SDL_GetWindowSurface", GetWindowSurface) &&
           sdl.bind("SDL_UpdateWindowSurface", UpdateWindowSurface) &&
           sdl.bind("SDL_CreateRGBSurfaceWithFormatFrom", CreateRGBSurfaceWithFormatFrom) &&
           sdl.bind("SDL_FreeSurface", FreeSurface) &&
           sdl.bind("SDL_SetSurfaceBlendMode", SetSurfaceBlendMode) && sdl.bind("SDL_FillRect", FillRect) &&
           sdl.bind("SDL_UpperBlit", UpperBlit) && sdl.bind("SDL_UpperBlitScaled", UpperBlitScaled) &&
           sdl.bind("SDL_SoftStretchLinear", SoftStretchLinear) &&
           sdl.bind("SDL_GetWindowDisplayMode", GetWindowDisplayMode) &&
           sdl.bind("SDL_SetTextInputRect", SetTextInputRect) &&
           sdl.bind("SDL_GetClipboardText", GetClipboardText) &&
           sdl.bind("SDL_SetClipboardText", SetClipboardText) &&
           sdl.bind("SDL_GetWindowWMInfo", GetWindowWMInfo);
}

} // namespace host
