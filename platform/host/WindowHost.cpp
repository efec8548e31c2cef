#include "platform/host/WindowHost.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <stdexcept>

namespace host {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

} // namespace

bool WindowHost::isDisplayAvailable() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowHost::WindowHost(bool smallScreen, const std::string& title) : Host(smallScreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("cannot start SDL video");
    auto size = window().bounds().size;
    int width = static_cast<int>(size.width * scale);
    int height = static_cast<int>(size.height * scale);
    // A window of the screen's pixels when the display has room for it, else of its points.
    SDL_Rect usable{};
    bool fits = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h >= height;
    m_sdlWindow =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         fits ? width : width / 2, fits ? height : height / 2, SDL_WINDOW_RESIZABLE);
    if (!m_sdlWindow)
        fail("cannot open the window");
    m_sdlRenderer = SDL_CreateRenderer(m_sdlWindow, -1, 0);
    if (!m_sdlRenderer)
        m_sdlRenderer = SDL_CreateRenderer(m_sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdlRenderer)
        fail("cannot draw in the window");
    // Mouse events then come in the screen's pixels, whatever the window's size.
    SDL_RenderSetLogicalSize(m_sdlRenderer, width, height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_StartTextInput();
}

WindowHost::~WindowHost() {
    if (m_timer)
        m_timer->invalidate();
    SDL_StopTextInput();
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_sdlWindow)
        SDL_DestroyWindow(m_sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHost::run() {
    if (loop().clockMode() != core::MainLoop::ClockMode::Real)
        throw std::logic_error("the window host needs the main loop on the real clock");
    if (isClosed())
        return;
    m_timer = loop().schedule(pollInterval, true, [this] { tick(); });
    present();
    loop().run();
}

void WindowHost::didClose() {
    if (m_timer)
        m_timer->invalidate();
    loop().quit();
}

void WindowHost::tick() {
    auto shown = sharedWindow();
    followKeyWindow();
    m_dirty |= sharedWindow() != shown;
    pollEvents();
    if (!isClosed() && needsFrame(loop().uptime()))
        present();
}

void WindowHost::pollEvents() {
    SDL_Event event;
    while (!isClosed() && SDL_PollEvent(&event))
        handle(event);
}

void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return close();
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return;
        m_pointer = toPoints(event.button.x, event.button.y);
        m_dirty = true;
        return event.type == SDL_MOUSEBUTTONDOWN ? pointerDown(m_pointer) : pointerUp(m_pointer);
    case SDL_MOUSEMOTION:
        m_pointer = toPoints(event.motion.x, event.motion.y);
        if (isPointerDown()) {
            m_dirty = true;
            pointerMoved(m_pointer);
        }
        return;
    case SDL_MOUSEWHEEL: {
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        m_dirty |= wheel(m_pointer, flip * event.wheel.preciseX, flip * event.wheel.preciseY);
        return;
    }
    case SDL_TEXTINPUT:
        m_dirty = true;
        return insertText(event.text.text);
    case SDL_KEYDOWN:
        return handleKey(event);
    default:
        return;
    }
}

void WindowHost::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return focusLost();
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_dirty = true;
        return focusGained();
    case SDL_WINDOWEVENT_CLOSE:
        return close();
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_dirty = true;
        return;
    default:
        return;
    }
}

void WindowHost::handleKey(const SDL_Event& event) {
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        m_dirty = true;
        return deleteBackward();
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        m_dirty = true;
        return pressReturn();
    default:
        return;
    }
}

bool WindowHost::needsFrame(double now) const {
    if (now - m_lastFrame < frameInterval)
        return false;
    return m_dirty || isPointerDown() || isAnimating() || now - m_lastFrame >= idleRefreshInterval;
}

void WindowHost::present() {
    auto image = screenshot();
    if (image.isEmpty())
        return;
    if (!m_texture || m_textureWidth != image.width() || m_textureHeight != image.height()) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      image.width(), image.height());
        if (!m_texture)
            fail("cannot make the screen's texture");
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_textureWidth = image.width();
        m_textureHeight = image.height();
    }
    SDL_UpdateTexture(m_texture, nullptr, image.pixels().data(), image.width() * 4);
    SDL_RenderClear(m_sdlRenderer);
    SDL_RenderCopy(m_sdlRenderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_sdlRenderer);
    m_dirty = false;
    m_lastFrame = loop().uptime();
}

ui::Point WindowHost::toPoints(double x, double y) const {
    return {x / scale, y / scale};
}

} // namespace host
