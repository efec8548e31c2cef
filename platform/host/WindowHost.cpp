#include "platform/host/WindowHost.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/LargeBlocks.h"
#include "platform/core/Log.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/host/ViewLookup.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

// Last: it brings Xlib's macros.
#include <SDL2/SDL_syswm.h>

namespace host {

namespace {

// Zoom levels a pinch the size of the whole touch pad moves a map.
constexpr double pinchZoomPerSpread = 6;

core::MainLoop& loop() {
    return core::MainLoop::main();
}

volatile std::sig_atomic_t snapshotAsked = 0;

void askForSnapshot(int) {
    snapshotAsked = 1;
    DisplayWatcher::wakeFromSignal();
}

// The editing keys, plain or with Ctrl (or the command key); Shift with a key that moves the caret extends
// the selection.
std::optional<ui::EditingKey> editingKeyOf(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_GUI)) {
        switch (key.sym) {
        case SDLK_HOME:
            return ui::EditingKey::DocumentStart;
        case SDLK_END:
            return ui::EditingKey::DocumentEnd;
        case SDLK_a:
            return ui::EditingKey::SelectAll;
        case SDLK_c:
            return ui::EditingKey::Copy;
        case SDLK_x:
            return ui::EditingKey::Cut;
        case SDLK_v:
            return ui::EditingKey::Paste;
        default:
            return std::nullopt;
        }
    }
    switch (key.sym) {
    case SDLK_LEFT:
        return ui::EditingKey::Left;
    case SDLK_RIGHT:
        return ui::EditingKey::Right;
    case SDLK_UP:
        return ui::EditingKey::Up;
    case SDLK_DOWN:
        return ui::EditingKey::Down;
    case SDLK_HOME:
        return ui::EditingKey::Home;
    case SDLK_END:
        return ui::EditingKey::End;
    case SDLK_DELETE:
        return ui::EditingKey::DeleteForward;
    default:
        return std::nullopt;
    }
}

// The byte where a composition's cursor, counted in characters, stands.
size_t byteOffset(const std::string& text, int characters) {
    size_t at = 0;
    for (int passed = 0; at < text.size() && passed < characters; ++passed) {
        while (++at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        }
    }
    return at;
}

// Keys and the input method's text: the input method answers over its own connection, which only polling
// reads.
bool isTyping(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_TEXTEDITING ||
           event.type == SDL_TEXTEDITING_EXT;
}

// SDL's video on the desktop (X11, else Wayland) or on the driver that SDL_VIDEODRIVER names, never on one of
// SDL's fallbacks whose windows nobody sees.
bool startVideo(const SdlLibrary& sdl) {
    sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    return sdl.InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Whether the format's pixels hold the bytes of the canvas's opaque ones (the alpha byte ignored or opaque).
bool holdsCanvasBytes(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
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
    if (!sdl || !startVideo(*sdl))
        return false;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

WindowHost::WindowHost(bool smallScreen, const std::string& title, std::filesystem::path snapshotFolder)
    : Host(smallScreen), m_sdl(openSdl()), m_snapshotFolder(std::move(snapshotFolder)) {
    // Asked for before the window shows, so that a request never finds the signal's default (the end).
    if (!m_snapshotFolder.empty())
        std::signal(SIGUSR1, askForSnapshot);
    if (!startVideo(m_sdl))
        fail("cannot start SDL video");
    auto size = window().bounds().size;
    int width = static_cast<int>(size.width * scale);
    int height = static_cast<int>(size.height * scale);
    // A window of the screen's pixels when the display has room for it, else of its points.
    SDL_Rect usable{};
    bool fits = m_sdl.GetDisplayUsableBounds(0, &usable) == 0 && usable.h >= height;
    m_shown = {0, 0, fits ? width : width / 2, fits ? height : height / 2};
    m_sdlWindow = m_sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_shown.w,
                                     m_shown.h, SDL_WINDOW_RESIZABLE);
    if (!m_sdlWindow)
        fail("cannot open the window");
    SDL_DisplayMode mode{};
    if (m_sdl.GetWindowDisplayMode(m_sdlWindow, &mode) == 0 && mode.refresh_rate > 0)
        m_refreshInterval = 1.0 / mode.refresh_rate;
    // The frame is drawn in memory already and only copied to the window's surface: on X11 the server's
    // shared memory, where SDL would otherwise put a GL texture between them (and load a GL driver: on a
    // display without a graphics card, a compiler and its threads, over 100 MB) for the same copy. Wayland
    // has no such surface of SDL's own: there SDL keeps its texture.
    if (std::string_view(m_sdl.GetCurrentVideoDriver()) == "x11")
        m_sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Long compositions come whole, in the extended editing event.
    m_sdl.SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    m_sdl.StartTextInput();
    const SdlLibrary* sdl = &m_sdl;
    ui::Pasteboard::setStore({[sdl] {
                                  char* text = sdl->GetClipboardText();
                                  std::string copied = text ? text : "";
                                  sdl->Free(text);
                                  return copied;
                              },
                              [sdl](const std::string& text) { sdl->SetClipboardText(text.c_str()); }});
    core::Device::setHasDesktop(true);
    watchDisplay();
}

// X11 only: Wayland's connection is read by SDL and by the GL driver through their own queues.
void WindowHost::watchDisplay() {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (m_sdl.GetWindowWMInfo(m_sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_watcher = std::make_unique<DisplayWatcher>(ConnectionNumber(info.info.x11.display), [this, alive] {
        if (alive.lock())
            tick();
    });
}

WindowHost::~WindowHost() {
    if (m_timer)
        m_timer->invalidate();
    loop().setBeforeWaiting({});
    m_watcher.reset();
    if (!m_snapshotFolder.empty())
        std::signal(SIGUSR1, SIG_DFL);
    ui::Pasteboard::setStore({});
    m_sdl.StopTextInput();
    if (m_sdlWindow)
        m_sdl.DestroyWindow(m_sdlWindow);
    m_sdl.QuitSubSystem(SDL_INIT_VIDEO);
    core::Device::setHasDesktop(false);
}

void WindowHost::run() {
    if (start())
        loop().run();
}

std::vector<std::filesystem::path> WindowHost::run(const Script& script,
                                                   const std::filesystem::path& folder) {
    if (!start())
        return {};
    auto waitUntil = [](const std::function<bool()>& done, double seconds) {
        return loop().runUntil(done, seconds);
    };
    auto wait = [this](double seconds) { loop().runUntil([this] { return isClosed(); }, seconds); };
    return ScriptPlayer(*this, wait, waitUntil).run(script, folder);
}

bool WindowHost::start() {
    if (loop().clockMode() != core::MainLoop::ClockMode::Real)
        throw std::logic_error("the window host needs the main loop on the real clock");
    if (isClosed())
        return false;
    present();
    scheduleTick();
    loop().setBeforeWaiting([this] { beforeWaiting(); });
    return true;
}

// Polls soon while anything may change the screen; at rest, waits for the display's connection, once the
// memory that the frames since the last rest freed (a screen that went, its pictures) is given back.
void WindowHost::scheduleTick() {
    bool typing = loop().uptime() - m_typedAt < typingPollTime;
    bool busy = m_dirty || hasSceneChanged() || isPointerDown() || typing || isAnimating();
    if (!busy && m_drawnSinceRest) {
        m_drawnSinceRest = false;
        core::giveFreedPagesBack();
    }
    if (busy || !m_watcher)
        m_timer = loop().schedule(busy ? busyPollInterval : idlePollInterval, false, [this] { tick(); });
    else
        m_watcher->rearm();
}

// The main loop's work (replies, timers) may have changed the views while no tick was due.
void WindowHost::beforeWaiting() {
    if (!m_timer && !isClosed() && (hasSceneChanged() || isAnimating()))
        m_timer = loop().schedule(0, false, [this] { tick(); });
}

bool WindowHost::hasSceneChanged() const {
    return ui::View::sceneStamp() != m_sceneAtFrame;
}

void WindowHost::writeSnapshot() {
    snapshotAsked = 0;
    std::error_code error;
    std::filesystem::create_directories(m_snapshotFolder, error);
    auto png = screenshotPng();
    auto views = ViewLookup::describeTree(window(), true);
    bool written =
        core::writeFileAtomically(m_snapshotFolder / "screen.png", std::string_view(png.data(), png.size()),
                                  0644, core::FolderSync::No) &&
        core::writeFileAtomically(m_snapshotFolder / "views.txt", views, 0644, core::FolderSync::No);
    if (!written)
        core::Log::line("host: cannot write the snapshot into " + m_snapshotFolder.string());
}

void WindowHost::didClose() {
    if (m_timer)
        m_timer->invalidate();
    loop().setBeforeWaiting({});
    loop().quit();
}

void WindowHost::tick() {
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (DisplayWatcher::isEndAsked())
        return close();
    auto shown = sharedWindow();
    followKeyWindow();
    m_dirty |= sharedWindow() != shown;
    pollEvents();
    if (snapshotAsked && !isClosed())
        writeSnapshot();
    if (isClosed())
        return;
    if (needsFrame(loop().uptime()))
        present();
    // What presenting read from the connection is taken now, before the watcher waits on it again.
    pollEvents();
    if (!isClosed())
        scheduleTick();
}

void WindowHost::pollEvents() {
    SDL_Event event;
    while (!isClosed() && m_sdl.PollEvent(&event))
        handle(event);
}

void WindowHost::handle(const SDL_Event& event) {
    if (isTyping(event))
        m_typedAt = loop().uptime();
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
    case SDL_TEXTEDITING:
        return handleComposition(event.edit.text, event.edit.start);
    case SDL_TEXTEDITING_EXT:
        handleComposition(event.editExt.text, event.editExt.start);
        m_sdl.Free(event.editExt.text);
        return;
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
    m_dirty = true;
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        return deleteBackward();
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return pressReturn();
    default:
        if (auto key = editingKeyOf(event.key.keysym))
            pressKey(*key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        return;
    }
}

void WindowHost::handleComposition(const char* text, int start) {
    m_dirty = true;
    std::string composed = text ? text : "";
    setMarkedText(composed, byteOffset(composed, start));
}

// The input method's candidates open under the caret of the field being edited.
void WindowHost::placeInputMethod() {
    auto input = std::dynamic_pointer_cast<ui::TextInput>(window().firstResponder());
    if (!input || !input->isEditing())
        return;
    auto caret = input->textLayout().caretAt(input->shownText().caret);
    auto inWindow = input->convertRectTo({caret.x, caret.y, 2, caret.height}, nullptr);
    double pixels = m_shown.w / window().bounds().width();
    SDL_Rect area{m_shown.x + static_cast<int>(inWindow.x() * pixels),
                  m_shown.y + static_cast<int>(inWindow.y() * pixels),
                  static_cast<int>(inWindow.width() * pixels), static_cast<int>(inWindow.height() * pixels)};
    if (area.x == m_inputMethodArea.x && area.y == m_inputMethodArea.y && area.h == m_inputMethodArea.h)
        return;
    m_inputMethodArea = area;
    m_sdl.SetTextInputRect(&area);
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
    if (now - m_lastFrame < m_refreshInterval)
        return false;
    // A finger held still changes nothing by itself; what its timers change shows soon after.
    if (m_dirty || hasSceneChanged() || isAnimating())
        return true;
    if (isPointerDown())
        return now - m_lastFrame >= heldRefreshInterval;
    return !m_watcher && now - m_lastFrame >= idleRefreshInterval;
}

void WindowHost::present() {
    // Frames are a refresh apart from their starts, however long each takes.
    m_lastFrame = loop().uptime();
    show(drawFrame());
    m_drawnSinceRest = true;
    ui::NextFrame::shown();
    placeInputMethod();
    m_dirty = false;
    m_sceneAtFrame = ui::View::sceneStamp();
    if (m_frameObserver)
        m_frameObserver(m_lastFrame);
}

// A window of the frame's size whose surface holds the canvas's bytes is drawn on directly. Drawing there
// between two frames (a screenshot) shows nothing until the next frame: SDL's update returns once the display
// has taken the pixels.
gfx::Canvas* WindowHost::screenCanvas() {
    SDL_Surface* surface = m_sdl.GetWindowSurface(m_sdlWindow);
    auto size = window().bounds().size;
    bool fits = surface && surface->w == static_cast<int>(size.width * scale) &&
                surface->h == static_cast<int>(size.height * scale) &&
                holdsCanvasBytes(surface->format->format) && surface->pitch % 4 == 0;
    if (!fits) {
        m_screenCanvas.reset();
        return nullptr;
    }
    if (!m_screenCanvas || m_screenCanvas->pixelData() != surface->pixels)
        m_screenCanvas = std::make_unique<gfx::Canvas>(static_cast<unsigned char*>(surface->pixels),
                                                       surface->w, surface->h, surface->pitch, scale);
    return m_screenCanvas.get();
}

// The frame drawn on the window's surface is shown as it is; another goes there at its size, or scaled to the
// largest size of its shape that the window holds, black bars around it. The frame is opaque: its
// premultiplied pixels are the plain ones, and read as the surface's own format where that holds the same
// bytes, they are copied unconverted.
void WindowHost::show(const gfx::Canvas& frame) {
    SDL_Surface* surface = m_sdl.GetWindowSurface(m_sdlWindow);
    if (!surface)
        fail("cannot draw in the window");
    if (frame.pixelData() == surface->pixels)
        m_shown = {0, 0, surface->w, surface->h};
    else
        copyToSurface(frame, surface);
    m_sdl.UpdateWindowSurface(m_sdlWindow);
}

void WindowHost::copyToSurface(const gfx::Canvas& frame, SDL_Surface* surface) {
    auto format = surface->format->format;
    bool sameBytes = holdsCanvasBytes(format);
    int width = frame.pixelWidth();
    int height = frame.pixelHeight();
    SDL_Surface* pixels = m_sdl.CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(frame.pixelData()), width, height, 32, frame.stride(),
        sameBytes ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    if (!pixels)
        fail("cannot copy the frame");
    m_sdl.SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    double fit = std::min(static_cast<double>(surface->w) / width, static_cast<double>(surface->h) / height);
    int shownWidth = std::max(1, static_cast<int>(std::lround(width * fit)));
    int shownHeight = std::max(1, static_cast<int>(std::lround(height * fit)));
    m_shown = {(surface->w - shownWidth) / 2, (surface->h - shownHeight) / 2, shownWidth, shownHeight};
    if (shownWidth == width && shownHeight == height) {
        SDL_Rect at = m_shown;
        m_sdl.UpperBlit(pixels, nullptr, surface, &at);
    } else {
        m_sdl.FillRect(surface, nullptr, 0);
        SDL_Rect at = m_shown;
        if (!sameBytes || m_sdl.SoftStretchLinear(pixels, nullptr, surface, &at) != 0)
            m_sdl.UpperBlitScaled(pixels, nullptr, surface, &at);
    }
    m_sdl.FreeSurface(pixels);
}

ui::Point WindowHost::toPoints(double x, double y) const {
    auto size = sharedWindow()->bounds().size;
    return {(x - m_shown.x) * size.width / m_shown.w, (y - m_shown.y) * size.height / m_shown.h};
}

void WindowHost::fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + m_sdl.GetError());
}

} // namespace host
