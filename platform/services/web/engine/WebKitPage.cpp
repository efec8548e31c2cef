/*
 * Drives one WebKitGTK web view in an offscreen GTK window for a WebPageClient, turning the
 * engine's signals into the client's calls and the client's touches and keys into synthetic GDK
 * events. Navigations pass through decidePolicy, which lets the page's own load() through once and
 * asks the client about the rest. The load-changed, title and failure signals together decide when
 * pageDidFinishLoad is reported. Damage events mark the picture stale, so picture() copies the
 * window's cairo surface only when asked. Inputs go through a queue (input, releaseInput) that,
 * after a tap, holds later inputs until two script round trips show the page took the press and
 * the release.
 */
#include "platform/services/web/engine/WebKitPage.h"

#include "platform/services/web/engine/WebEngine.h"
#include "platform/ui/Pasteboard.h"

#include <cmath>

namespace services {

namespace {

// A finger that moves further than this, in points, scrolls instead of tapping.
constexpr double tapSlop = 8;
// The script world of the fences, apart from the page's own scripts.
constexpr const char* fenceWorld = "brv-input-fence";
// How long a finished load waits for its page's title.
constexpr guint titleWaitMs = 1000;

// Maps WebKit's navigation kinds one to one; OTHER falls through to Other.
WebNavigationType navigationType(WebKitNavigationType type) {
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return WebNavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return WebNavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return WebNavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return WebNavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return WebNavigationType::FormResubmitted;
    case WEBKIT_NAVIGATION_TYPE_OTHER:
        break;
    }
    return WebNavigationType::Other;
}

// Cancelled loads and loads cut short by a policy change both count as Cancelled, and a GIO
// time-out is TimedOut; every other error, whatever its domain, is reported as NoConnection.
net::HttpError loadError(const GError* error) {
    if (g_error_matches(error, webkit_network_error_quark(), WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, webkit_policy_error_quark(),
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return net::HttpError::Cancelled;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
        return net::HttpError::TimedOut;
    return net::HttpError::NoConnection;
}

// Empty when the URI does not parse or has no host; allowCertificate then gets the empty host.
std::string hostOf(const char* uri) {
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed)
        return {};
    std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
    g_uri_unref(parsed);
    return host;
}

// Synthetic pointer events carry the default seat's pointer as their device.
GdkDevice* pointerDevice() {
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

} // namespace

// The engine's signals, handed to the page.
struct WebKitPage::Signals {
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, WebKitPage* page) {
        // Returning FALSE leaves response decisions to the engine's default handling, while
        // new-window requests are always refused here.
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
            return FALSE;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
        auto kind = webkit_navigation_action_get_navigation_type(action);
        bool redirect = webkit_navigation_action_is_redirect(action);
        // The navigation that load() started arrives as type OTHER and not as a redirect. It was
        // already the client's choice, so it is used without asking, and the flag is cleared so
        // that a later OTHER navigation is asked about. A redirect of it is still asked about.
        if (page->m_ownLoadPending && !redirect && kind == WEBKIT_NAVIGATION_TYPE_OTHER) {
            page->m_ownLoadPending = false;
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        WebRequest request;
        request.url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // The client's answer is applied at once, and returning TRUE tells the engine the decision
        // is made.
        if (page->m_client.pageShouldNavigate(request, navigationType(kind)))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, WebKitPage* page) {
        // A new load clears the previous load's failure and cancels any finish still waiting for a
        // title, so an old finish cannot be reported during the new load.
        if (event == WEBKIT_LOAD_STARTED) {
            page->m_loadFailed = false;
            page->dropFinish();
            page->m_client.pageDidStartLoad();
        } else if (event == WEBKIT_LOAD_FINISHED && !page->m_loadFailed) {
            page->finished();
        }
    }

    static void titleChanged(WebKitWebView*, GParamSpec*, WebKitPage* page) {
        // Reports the waiting finish as soon as a title arrives; title changes outside the wait
        // are ignored.
        if (page->m_finishWait)
            page->reportFinish();
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, WebKitPage* page) {
        page->m_loadFailed = true;
        page->m_client.pageDidFailLoad(loadError(error));
        // TRUE marks the failure as handled, so the engine does not show its own error page.
        return TRUE;
    }

    // The same navigation again once the certificate is let through; it was asked about already.
    static gboolean tlsFailed(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                              GTlsCertificateFlags, WebKitPage* page) {
        auto* engine = WebEngine::shared();
        // Returning FALSE leaves the TLS failure to the engine.
        if (!engine || !engine->allowCertificate(certificate, hostOf(uri)))
            return FALSE;
        // The refused load still ends (load-changed, finished) before the new one starts: not a finish.
        page->m_loadFailed = true;
        page->m_ownLoadPending = true;
        webkit_web_view_load_uri(view, uri);
        return TRUE;
    }

    static void processEnded(WebKitWebView*, WebKitWebProcessTerminationReason, WebKitPage* page) {
        // A web process that ended is reported to the client as a lost connection for whatever was
        // loading.
        page->m_client.pageDidFailLoad(net::HttpError::NoConnection);
    }

    static gboolean damaged(GtkWidget*, GdkEvent*, WebKitPage* page) {
        page->m_damaged = true;
        page->m_client.pageDidDraw();
        // FALSE lets GTK go on handling the damage; the picture itself is copied later, in
        // picture().
        return FALSE;
    }

    // A fence's script answered (or failed: the answer is what counts); nothing once the page is gone.
    static void fenced(GObject* view, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        if (auto* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
            g_object_unref(value);
        // Only a cancellation skips passFence, and only the destructor cancels, after which the
        // page behind data may be gone.
        bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_clear_error(&error);
        if (!cancelled)
            static_cast<WebKitPage*>(data)->passFence();
    }
};

std::unique_ptr<WebPage> WebKitPage::make(WebPageClient& client) {
    // Checked here so that the constructor can use the shared engine's context without a null
    // check.
    if (!WebEngine::shared())
        return nullptr;
    return std::unique_ptr<WebPage>(new WebKitPage(client));
}

WebKitPage::WebKitPage(WebPageClient& client) : m_client(client), m_fenceCancellable(g_cancellable_new()) {
    m_window = gtk_offscreen_window_new();
    m_view =
        reinterpret_cast<WebKitWebView*>(webkit_web_view_new_with_context(WebEngine::shared()->context()));
    auto* settings = webkit_web_view_get_settings(m_view);
    webkit_settings_set_default_charset(settings, "utf-8");
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    gtk_container_add(reinterpret_cast<GtkContainer*>(m_window), reinterpret_cast<GtkWidget*>(m_view));
    connectSignals();
    resize({320, 480});
    gtk_widget_show_all(m_window);
    gtk_widget_grab_focus(reinterpret_cast<GtkWidget*>(m_view));
}

void WebKitPage::connectSignals() {
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(Signals::titleChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(Signals::loadFailed), this);
    g_signal_connect(m_view, "load-failed-with-tls-errors", G_CALLBACK(Signals::tlsFailed), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(Signals::processEnded), this);
    g_signal_connect(m_window, "damage-event", G_CALLBACK(Signals::damaged), this);
}

WebKitPage::~WebKitPage() {
    // Cancelling first makes any pending fence callback see a cancellation and leave the page
    // alone. The timer and the signal handlers are removed before stop_loading, so the signals the
    // stop causes reach no handler.
    g_cancellable_cancel(m_fenceCancellable);
    g_object_unref(m_fenceCancellable);
    dropFinish();
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    webkit_web_view_stop_loading(m_view);
    // Destroying the window also destroys the view it contains.
    gtk_widget_destroy(m_window);
}

void WebKitPage::load(const WebRequest& request) {
    auto* uriRequest = webkit_uri_request_new(request.url.c_str());
    // Only ReloadIgnoringLocalCacheData adds the no-cache request headers; other policies send the
    // request as is.
    if (request.cachePolicy == WebCachePolicy::ReloadIgnoringLocalCacheData) {
        if (auto* headers = webkit_uri_request_get_http_headers(uriRequest)) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    // Set before the load starts because the engine's decide-policy call for it comes next.
    m_ownLoadPending = true;
    webkit_web_view_load_request(m_view, uriRequest);
    g_object_unref(uriRequest);
}

// The engine may tell a page's title after its load finished: the finish waits for it a moment, so that
// the client reads the title when it hears of the finish. A page without a title ends the wait.
void WebKitPage::finished() {
    // When a title is already there, the finish is reported at once with no wait.
    if (!title().empty())
        return reportFinish();
    // Only one wait runs at a time: a finish that comes while another waits restarts the timer.
    dropFinish();
    m_finishWait = g_timeout_add(
        titleWaitMs,
        [](gpointer page) {
            auto* waiting = static_cast<WebKitPage*>(page);
            // Zeroed before reportFinish so that its dropFinish does not remove the source that is
            // running; G_SOURCE_REMOVE then ends it.
            waiting->m_finishWait = 0;
            waiting->reportFinish();
            return G_SOURCE_REMOVE;
        },
        this);
}

void WebKitPage::reportFinish() {
    dropFinish();
    m_client.pageDidFinishLoad();
}

void WebKitPage::dropFinish() {
    if (m_finishWait)
        g_source_remove(m_finishWait);
    m_finishWait = 0;
}

void WebKitPage::stop() {
    // Marking the load failed keeps the FINISHED that stopping causes from being reported, and
    // clearing m_ownLoadPending puts the next navigation to the client.
    dropFinish();
    m_ownLoadPending = false;
    m_loadFailed = true;
    webkit_web_view_stop_loading(m_view);
}

void WebKitPage::reload() {
    webkit_web_view_reload(m_view);
}

bool WebKitPage::canGoBack() const {
    return webkit_web_view_can_go_back(m_view);
}

bool WebKitPage::canGoForward() const {
    return webkit_web_view_can_go_forward(m_view);
}

void WebKitPage::goBack() {
    webkit_web_view_go_back(m_view);
}

void WebKitPage::goForward() {
    webkit_web_view_go_forward(m_view);
}

std::string WebKitPage::url() const {
    const char* uri = webkit_web_view_get_uri(m_view);
    return uri ? uri : "";
}

std::string WebKitPage::title() const {
    const char* title = webkit_web_view_get_title(m_view);
    return title ? title : "";
}

void WebKitPage::resize(ui::Size size) {
    // A size under one point on either side, or the current size, is ignored.
    if (size.width < 1 || size.height < 1 || (size.width == m_size.width && size.height == m_size.height))
        return;
    m_size = size;
    // Rounded to whole GTK units, so 320.6 by 480.4 becomes 321 by 480.
    int width = static_cast<int>(std::lround(size.width));
    int height = static_cast<int>(std::lround(size.height));
    gtk_widget_set_size_request(reinterpret_cast<GtkWidget*>(m_view), width, height);
    gtk_window_resize(reinterpret_cast<GtkWindow*>(m_window), width, height);
}

std::shared_ptr<const gfx::Image> WebKitPage::picture() {
    // Copies only after a damage event since the last copy; otherwise it returns the previous
    // picture, which stays null until the first copy.
    if (m_damaged)
        copyPicture();
    return m_picture;
}

// Copies the offscreen window's drawing into a picture of the screen's pixels.
void WebKitPage::copyPicture() {
    // Cleared first, so a copy that fails is not retried until the window is damaged again.
    m_damaged = false;
    cairo_surface_t* surface =
        gtk_offscreen_window_get_surface(reinterpret_cast<GtkOffscreenWindow*>(m_window));
    if (!surface)
        return;
    int scale = gtk_widget_get_scale_factor(m_window);
    // The pixel size is the allocated size times the scale factor: a 320 by 480 window at scale 2
    // gives 640 by 960 pixels, or 2,457,600 bytes.
    int width = gtk_widget_get_allocated_width(m_window) * scale;
    int height = gtk_widget_get_allocated_height(m_window) * scale;
    if (width <= 0 || height <= 0)
        return;
    // Rows of 32-bit words with no padding: cairo's own stride for the format.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    cairo_surface_t* copy =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = cairo_create(copy);
    // Drawing happens in window units scaled up, so the surface fills the pixel buffer.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    // SOURCE replaces the buffer's pixels instead of blending with them, so transparent parts are
    // copied as they are.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    // The buffer outlives its cairo surface and then moves into the image; cairo's ARGB32 is
    // premultiplied, hence fromPremultiplied.
    cairo_surface_destroy(copy);
    m_picture = std::make_shared<const gfx::Image>(
        gfx::Image::fromPremultiplied(width, height, std::move(pixels), scale));
}

void WebKitPage::touch(ui::TouchPhase phase, ui::Point point) {
    switch (phase) {
    case ui::TouchPhase::Began:
        m_touchStart = point;
        m_lastTouch = point;
        m_scrolling = false;
        break;
    case ui::TouchPhase::Moved:
        // Moves with no Began before them, or after Ended or Cancelled, are dropped.
        if (!m_touchStart)
            return;
        // Crossing the slop makes the touch a scroll until it ends. From (100,100), a move to
        // (105,105) is 7.07 points away and stays a tap; a move to (106,106) is 8.49 points away
        // and starts scrolling, with that same move already scrolling.
        if (!m_scrolling && std::hypot(point.x - m_touchStart->x, point.y - m_touchStart->y) > tapSlop)
            m_scrolling = true;
        if (m_scrolling)
            input([this, point, delta = ui::Point{m_lastTouch.x - point.x, m_lastTouch.y - point.y}] {
                sendScroll(point, delta);
            });
        m_lastTouch = point;
        break;
    case ui::TouchPhase::Ended:
        // A touch that never scrolled is a tap: a press and a release at the end point, fenced so
        // that later input waits until the page has taken both.
        if (m_touchStart && !m_scrolling) {
            input(
                [this, point] {
                    sendButton(true, point);
                    sendButton(false, point);
                },
                true);
        }
        m_touchStart.reset();
        break;
    case ui::TouchPhase::Cancelled:
        m_touchStart.reset();
        break;
    }
}

// No motion goes first: the engine sends a pointer event to the page only once the page has taken the one
// before, so typing that follows a tap would reach the page before the tap's press did.
void WebKitPage::input(std::function<void()> deliver, bool fenceAfter) {
    // Queued even when it could go at once, so it keeps its place behind inputs that wait for a
    // fence.
    m_inputs.emplace_back(std::move(deliver), fenceAfter);
    if (!m_fencesLeft)
        releaseInput();
}

void WebKitPage::releaseInput() {
    // Delivers queued inputs in order until one sets a fence; the rest wait until passFence calls
    // back here.
    while (!m_inputs.empty() && !m_fencesLeft) {
        auto [deliver, fenceAfter] = std::move(m_inputs.front());
        m_inputs.pop_front();
        deliver();
        if (fenceAfter) {
            // Two answers are needed: the first shows the press was taken, the second the release.
            m_fencesLeft = 2;
            fence();
        }
    }
}

// What follows a tap waits until the page has taken both its events. Every message to the page's process
// goes in order, but the engine holds the release until the page has taken the press: a script's answer
// comes once the press was taken (and so the release sent), a second script's once the release was.
void WebKitPage::fence() {
    // The script "0" runs in its own world, so the page's scripts never see it; only its answer
    // matters.
    webkit_web_view_evaluate_javascript(m_view, "0", -1, fenceWorld, nullptr, m_fenceCancellable,
                                        Signals::fenced, this);
}

void WebKitPage::passFence() {
    // After the first answer, a second round trip starts; after the second, the queue goes on.
    if (--m_fencesLeft > 0)
        return fence();
    releaseInput();
}

void WebKitPage::sendButton(bool press, ui::Point point) {
    auto* widget = reinterpret_cast<GtkWidget*>(m_view);
    auto* window = gtk_widget_get_window(widget);
    // With no GDK window, because the view is not realized, the event is dropped.
    if (!window)
        return;
    GdkEvent* event = gdk_event_new(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    event->button.window = static_cast<GdkWindow*>(g_object_ref(window));
    event->button.x = point.x;
    event->button.y = point.y;
    event->button.button = 1;
    event->button.time = GDK_CURRENT_TIME;
    // A release carries the button-1 state it ends, while a press has none yet.
    event->button.state = press ? 0 : GDK_BUTTON1_MASK;
    gdk_event_set_device(event, pointerDevice());
    gtk_widget_event(widget, event);
    gdk_event_free(event);
}

void WebKitPage::sendScroll(ui::Point point, ui::Point delta) {
    auto* widget = reinterpret_cast<GtkWidget*>(m_view);
    auto* window = gtk_widget_get_window(widget);
    if (!window)
        return;
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = static_cast<GdkWindow*>(g_object_ref(window));
    event->scroll.x = point.x;
    event->scroll.y = point.y;
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    // WebKit scrolls 40 pixels a unit of a smooth scroll.
    event->scroll.delta_x = delta.x / 40;
    event->scroll.delta_y = delta.y / 40;
    event->scroll.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, pointerDevice());
    gtk_widget_event(widget, event);
    gdk_event_free(event);
}

void WebKitPage::sendKey(unsigned keyval, unsigned modifiers) {
    input([this, keyval, modifiers] { deliverKey(keyval, modifiers); });
}

void WebKitPage::deliverKey(unsigned keyval, unsigned modifiers) {
    auto* widget = reinterpret_cast<GtkWidget*>(m_view);
    auto* window = gtk_widget_get_window(widget);
    if (!window)
        return;
    auto* display = gdk_display_get_default();
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
        count > 0)
        keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    // Each key is a press and then a release with the same modifiers.
    for (auto type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = static_cast<GdkWindow*>(g_object_ref(window));
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.state = modifiers;
        event->key.time = GDK_CURRENT_TIME;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_widget_event(widget, event);
        gdk_event_free(event);
    }
}

void WebKitPage::insertText(const std::string& text) {
    input([this, text] {
        // The text goes in by an editing command at the page's selection, in the same queue as the
        // keys.
        webkit_web_view_execute_editing_command_with_argument(m_view, "InsertText", text.c_str());
    });
}

void WebKitPage::deleteBackward() {
    sendKey(GDK_KEY_BackSpace);
}

void WebKitPage::pressReturn() {
    sendKey(GDK_KEY_Return);
}

void WebKitPage::pressKey(ui::EditingKey key, bool extendingSelection) {
    // Shift extends the selection for the movement keys; document start and end add Control to
    // Home and End.
    unsigned moving = extendingSelection ? GDK_SHIFT_MASK : 0;
    switch (key) {
    case ui::EditingKey::Left:
        return sendKey(GDK_KEY_Left, moving);
    case ui::EditingKey::Right:
        return sendKey(GDK_KEY_Right, moving);
    case ui::EditingKey::Up:
        return sendKey(GDK_KEY_Up, moving);
    case ui::EditingKey::Down:
        return sendKey(GDK_KEY_Down, moving);
    case ui::EditingKey::Home:
        return sendKey(GDK_KEY_Home, moving);
    case ui::EditingKey::End:
        return sendKey(GDK_KEY_End, moving);
    case ui::EditingKey::DocumentStart:
        return sendKey(GDK_KEY_Home, moving | GDK_CONTROL_MASK);
    case ui::EditingKey::DocumentEnd:
        return sendKey(GDK_KEY_End, moving | GDK_CONTROL_MASK);
    case ui::EditingKey::DeleteForward:
        return sendKey(GDK_KEY_Delete);
    case ui::EditingKey::SelectAll:
        return sendKey(GDK_KEY_a, GDK_CONTROL_MASK);
    case ui::EditingKey::Copy:
        return sendKey(GDK_KEY_c, GDK_CONTROL_MASK);
    case ui::EditingKey::Cut:
        return sendKey(GDK_KEY_x, GDK_CONTROL_MASK);
    case ui::EditingKey::Paste:
        // Paste inserts the pasteboard's string as text instead of sending a key.
        return insertText(ui::Pasteboard::string());
    }
}

} // namespace services
