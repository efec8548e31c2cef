#include "platform/host/WindowHost.h"

#include "platform/core/Device.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace host {

namespace {

// Zoom levels a pinch the size of the whole touch pad moves a map.
constexpr double pinchZoomPerSpread = 6;

core::MainLoop& loop() {
    return core::MainLoop::main();
}

const SdlLibrary& openSdl() {
    auto* sdl = SdlLibrary::shared();
    if (!sdl)
        throw std::runtime_error("cannot load SDL");
    return *sdl;
}

} // namespace

bool WindowHost::isDisplayAvailable() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return false;
    auto* sdl = SdlLibrary::shared();
    if (!sdl || sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowHost::WindowHost(bool smallScreen, const std::string& title) : Host(smallScreen), m_sdl(openSdl()) {
    if (m_sdl.InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail("cannot start SDL video");
    auto size = window().bounds().size;
    int width = static_cast<int>(size.width * scale);
    int height = static_cast<int>(size.height * scale);
    // A window of the screen's pixels when the display has room for it, else of its points.
    SDL_Rect usable{};
    bool fits = m_sdl.GetDisplayUsableBounds(0, &usable) == 0 && usable.h >= height;
    m_sdlWindow =
        m_sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           fits ? width : width / 2, fits ? height : height / 2, SDL_WINDOW_RESIZABLE);
    if (!m_sdlWindow)
        fail("cannot open the window");
    m_sdlRenderer = m_sdl.CreateRenderer(m_sdlWindow, -1, 0);
    if (!m_sdlRenderer)
        m_sdlRenderer = m_sdl.CreateRenderer(m_sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdlRenderer)
        fail("cannot draw in the window");
    // Mouse events then come in the screen's pixels, whatever the window's size.
    m_sdl.RenderSetLogicalSize(m_sdlRenderer, width, height);
    m_sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_sdl.StartTextInput();
    core::Device::setHasDesktop(true);
}

WindowHost::~WindowHost() {
    if (m_timer)
        m_timer->invalidate();
    m_sdl.StopTextInput();
    if (m_texture)
        m_sdl.DestroyTexture(m_texture);
    if (m_sdlRenderer)
        m_sdl.DestroyRenderer(m_sdlRenderer);
    if (m_sdlWindow)
        m_sdl.DestroyWindow(m_sdlWindow);
    m_sdl.QuitSubSystem(SDL_INIT_VIDEO);
    core::Device::setHasDesktop(false);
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
    while (!isClosed() && m_sdl.PollEvent(&event))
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
    case SDL_MULTIGESTURE:
        // Two fingers on a touch pad: their spread (a share of the pad's size) zooms the map under the
        // pointer.
        m_dirty |= pinch(m_pointer, std::exp2(event.mgesture.dDist * pinchZoomPerSpread));
        return;
    case SDL_TEXTINPUT:
        m_dirty = true;
        return insertText(event.text.text);
    case SDL_KEYDOWN:
        return handleKey(event);
    case SDL_DROPFILE:
        return handleDrop(event);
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

void WindowHost::handleDrop(const SDL_Event& event) {
    if (!event.drop.file)
        return;
    std::filesystem::path file(event.drop.file);
    m_sdl.Free(event.drop.file);
    m_dirty = true;
    dropFile(file);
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
            m_sdl.DestroyTexture(m_texture);
        m_texture = m_sdl.CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                        image.width(), image.height());
        if (!m_texture)
            fail("cannot make the screen's texture");
        m_sdl.SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_textureWidth = image.width();
        m_textureHeight = image.height();
    }
    m_sdl.UpdateTexture(m_texture, nullptr, image.pixels().data(), image.width() * 4);
    m_sdl.RenderClear(m_sdlRenderer);
    m_sdl.RenderCopy(m_sdlRenderer, m_texture, nullptr, nullptr);
    m_sdl.RenderPresent(m_sdlRenderer);
    m_dirty = false;
    m_lastFrame = loop().uptime();
}

ui::Point WindowHost::toPoints(double x, double y) const {
    return {x / scale, y / scale};
}

void WindowHost::fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + m_sdl.GetError());
}

} // namespace host
