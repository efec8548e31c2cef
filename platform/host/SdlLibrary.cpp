#include "platform/host/SdlLibrary.h"

#include <dlfcn.h>
#include <memory>

namespace host {

namespace {

constexpr const char* libraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

const SdlLibrary* SdlLibrary::shared() {
    // Kept open for the life of the process, like a linked library.
    static const std::unique_ptr<SdlLibrary> library = [] {
        std::unique_ptr<SdlLibrary> opened(new SdlLibrary);
        if (!opened->open())
            opened.reset();
        return opened;
    }();
    return library.get();
}

bool SdlLibrary::open() {
    m_handle = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        return false;
    return bind(m_handle, "SDL_GetError", GetError) && bind(m_handle, "SDL_InitSubSystem", InitSubSystem) &&
           bind(m_handle, "SDL_QuitSubSystem", QuitSubSystem) &&
           bind(m_handle, "SDL_GetCurrentVideoDriver", GetCurrentVideoDriver) &&
           bind(m_handle, "SDL_GetDisplayUsableBounds", GetDisplayUsableBounds) &&
           bind(m_handle, "SDL_CreateWindow", CreateWindow) &&
           bind(m_handle, "SDL_DestroyWindow", DestroyWindow) &&
           bind(m_handle, "SDL_CreateRenderer", CreateRenderer) &&
           bind(m_handle, "SDL_DestroyRenderer", DestroyRenderer) &&
           bind(m_handle, "SDL_RenderSetLogicalSize", RenderSetLogicalSize) &&
           bind(m_handle, "SDL_SetHint", SetHint) && bind(m_handle, "SDL_StartTextInput", StartTextInput) &&
           bind(m_handle, "SDL_StopTextInput", StopTextInput) && bind(m_handle, "SDL_PollEvent", PollEvent) &&
           bind(m_handle, "SDL_free", Free) && bind(m_handle, "SDL_CreateTexture", CreateTexture) &&
           bind(m_handle, "SDL_DestroyTexture", DestroyTexture) &&
           bind(m_handle, "SDL_SetTextureBlendMode", SetTextureBlendMode) &&
           bind(m_handle, "SDL_UpdateTexture", UpdateTexture) &&
           bind(m_handle, "SDL_RenderClear", RenderClear) && bind(m_handle, "SDL_RenderCopy", RenderCopy) &&
           bind(m_handle, "SDL_RenderPresent", RenderPresent) &&
           bind(m_handle, "SDL_GetWindowSize", GetWindowSize) &&
           bind(m_handle, "SDL_GetWindowDisplayMode", GetWindowDisplayMode) &&
           bind(m_handle, "SDL_SetTextInputRect", SetTextInputRect) &&
           bind(m_handle, "SDL_GetClipboardText", GetClipboardText) &&
           bind(m_handle, "SDL_SetClipboardText", SetClipboardText) &&
           bind(m_handle, "SDL_GetWindowWMInfo", GetWindowWMInfo);
}

} // namespace host
