#pragma once

#include "platform/core/MainLoop.h"
#include "platform/host/DisplayWatcher.h"
#include "platform/host/Host.h"
#include "platform/host/Script.h"
#include "platform/host/SdlLibrary.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// The host in an SDL window on the desktop (the simulator): the mouse is the finger, the wheel scrolls, the
// keyboard and the input method type (arrows, Home, End, Delete and Ctrl+A/C/X/V edit, with the desktop's
// clipboard), files dropped onto the window go to whoever listens, focus changes and closing the window reach
// the application. While a finger is down, something moves or the views changed, a main-loop timer polls
// SDL's events often and presents a frame, at most one for each refresh of the display: during a drag every
// pointer move is shown in the next frame the display can take. At rest nothing runs: the display's
// connection (X11) and the main loop's own work wake the host. Without a connection to watch (Wayland), a
// slower timer polls instead.
class WindowHost : public Host {
public:
    // How often events are polled while a finger is down or something moves, and at rest without a watched
    // connection.
    static constexpr double busyPollInterval = 1.0 / 500;
    static constexpr double idlePollInterval = 1.0 / 120;
    // The display's refresh when SDL does not know it.
    static constexpr double defaultRefreshInterval = 1.0 / 60;
    // Without a watched connection the screen is still redrawn this often at rest, and, in any case, this
    // often while a finger is held still. Frames wait for nothing else: a move shows at once.
    static constexpr double idleRefreshInterval = 0.25;
    static constexpr double heldRefreshInterval = 0.1;
    // After a key, events are polled this long: the input method's answer comes over a connection of its own.
    static constexpr double typingPollTime = 1;

    // Whether a display is there: DISPLAY or WAYLAND_DISPLAY is set, SDL loads and its video starts on X11 or
    // Wayland (or on the driver SDL_VIDEODRIVER names), never on a fallback whose windows nobody sees.
    static bool isDisplayAvailable();

    // Opens the window. With a snapshot folder, SIGUSR1 makes the host write the screen ("screen.png") and
    // its views, in window points ("views.txt"), into the folder, each file whole; for tests that drive the
    // window from outside. Throws std::runtime_error when SDL cannot be loaded or cannot make the window.
    explicit WindowHost(bool smallScreen = false, const std::string& title = "Phone",
                        std::filesystem::path snapshotFolder = {});
    ~WindowHost() override;

    // Runs the main loop (on the real clock) until the window is closed, showing the key window.
    void run();
    // Plays the script's steps (ScriptPlayer) in the window instead, its waits in real time, while the
    // window shows what they do; returns the screenshots written. Throws as the player does.
    std::vector<std::filesystem::path> run(const Script& script, const std::filesystem::path& folder);

    // Seconds between two refreshes of the display the window is on.
    double refreshInterval() const { return m_refreshInterval; }
    // Called after each frame is presented with the main loop's uptime when it was begun; for benches that
    // time the window.
    void setFrameObserver(std::function<void(double begun)> observer) {
        m_frameObserver = std::move(observer);
    }

private:
    // Shows the first frame and starts polling; false when the window is closed already.
    bool start();
    void didClose() override;
    void tick();
    void scheduleTick();
    void watchDisplay();
    void beforeWaiting();
    bool hasSceneChanged() const;
    void pollEvents();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleComposition(const char* text, int start);
    void placeInputMethod();
    void writeSnapshot();
    void handleDrop(const SDL_Event& event);
    bool needsFrame(double now) const;
    void present();
    gfx::Canvas* screenCanvas() override;
    void show(const gfx::Canvas& frame);
    void copyToSurface(const gfx::Canvas& frame, SDL_Surface* surface);
    ui::Point toPoints(double x, double y) const;
    [[noreturn]] void fail(const std::string& what) const;

    const SdlLibrary& m_sdl;

    SDL_Window* m_sdlWindow{nullptr};
    // Where the last frame went in the window's pixels.
    SDL_Rect m_shown{};
    core::TimerPtr m_timer;
    ui::Point m_pointer;
    bool m_dirty{true};
    bool m_drawnSinceRest{false};
    double m_lastFrame{-1};
    std::uint64_t m_sceneAtFrame{0};
    double m_typedAt{-1e9};
    std::unique_ptr<DisplayWatcher> m_watcher;
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
    double m_refreshInterval{defaultRefreshInterval};
    std::function<void(double)> m_frameObserver;
    std::filesystem::path m_snapshotFolder;
    SDL_Rect m_inputMethodArea{};
    // Over the window's surface while that has the frame's size.
    std::unique_ptr<gfx::Canvas> m_screenCanvas;
};

} // namespace host
