#pragma once

#include "platform/services/web/page/WebPage.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

namespace services {

// A page of the WebKitGTK engine (WebEngine): a web view in an offscreen window of the view's size, whose
// drawing is copied out each time the window is damaged. Touches become pointer events (a tap a click, a
// drag a scroll), keys key events, and typed text is inserted at the focused field as an input method
// commits it. Every navigation the engine starts is put to the client before its request goes out. A load
// has no time-out here: the web engine process's client (RemoteWebPage) keeps it.
class WebKitPage final : public WebPage {
public:
    // Null when the engine cannot run here.
    static std::unique_ptr<WebPage> make(WebPageClient& client);

    ~WebKitPage() override;

    void load(const WebRequest& request) override;
    void stop() override;
    void reload() override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    void goBack() override;
    void goForward() override;
    std::string url() const override;
    std::string title() const override;
    void resize(ui::Size size) override;
    std::shared_ptr<const gfx::Image> picture() override;
    // The engine process keeps the picture: it sends it again when the app asks.
    void dropPicture() override {}
    void touch(ui::TouchPhase phase, ui::Point point) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    void pressKey(ui::EditingKey key, bool extendingSelection) override;

private:
    struct Signals;

    explicit WebKitPage(WebPageClient& client);
    void connectSignals();
    void copyPicture();
    void sendButton(bool press, ui::Point point);
    void sendScroll(ui::Point point, ui::Point delta);
    void sendKey(unsigned keyval, unsigned modifiers = 0);
    void deliverKey(unsigned keyval, unsigned modifiers);
    void finished();
    void reportFinish();
    void dropFinish();
    // Runs a pointer or key input in the order given; after a tap the next input waits for the page.
    void input(std::function<void()> deliver, bool fenceAfter = false);
    void releaseInput();
    void fence();
    void passFence();

    WebPageClient& m_client;
    GtkWidget* m_window{nullptr};
    WebKitWebView* m_view{nullptr};
    ui::Size m_size;
    std::shared_ptr<const gfx::Image> m_picture;
    bool m_damaged{false};
    // A load of ours, already let through, whose navigation the engine asks about next.
    bool m_ownLoadPending{false};
    bool m_loadFailed{false};
    // A finished load waiting for its title.
    unsigned m_finishWait{0};
    std::optional<ui::Point> m_touchStart;
    ui::Point m_lastTouch;
    bool m_scrolling{false};
    std::deque<std::pair<std::function<void()>, bool>> m_inputs;
    // The fences still to pass before the next input goes.
    int m_fencesLeft{0};
    GCancellable* m_fenceCancellable{nullptr};
};

} // namespace services
