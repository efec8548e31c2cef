/*
 * Carries a page's commands to the shared engine process as numbered messages and turns that
 * process's events back into client callbacks. Each sent message takes the page id and the next
 * serial, and stop() records its own serial to ignore older load events and questions. loadEnded()
 * cancels the time-out timer and the send-failure timer together. Pictures arrive as Drawn
 * messages, are copied out of shared memory and are acknowledged with Taken.
 */
#include "platform/services/web/RemoteWebPage.h"

#include "platform/core/Log.h"
#include "platform/services/web/WebEngineProcess.h"
#include "platform/ui/Pasteboard.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace services {

std::unique_ptr<WebPage> RemoteWebPage::make(WebPageClient& client) {
    // Without a running engine process the page still exists with no host, and every navigation
    // fails with no connection.
    return std::unique_ptr<WebPage>(new RemoteWebPage(client, WebEngineProcess::shared()));
}

RemoteWebPage::RemoteWebPage(WebPageClient& client, std::shared_ptr<WebEngineProcess> host)
    : m_client(client), m_host(std::move(host)) {
    if (m_host)
        m_id = m_host->addPage(*this);
}

RemoteWebPage::~RemoteWebPage() {
    // The timers capture this, so they are cancelled before the page goes.
    loadEnded();
    if (m_host)
        m_host->removePage(m_id);
    if (m_memory >= 0)
        ::close(m_memory);
}

bool RemoteWebPage::send(webengine::Kind kind, webengine::Message message) {
    message.kind = kind;
    message.page = m_id;
    message.serial = ++m_serial;
    return m_host && m_host->send(message);
}

void RemoteWebPage::navigate(webengine::Kind kind, webengine::Message message) {
    m_loading = true;
    if (send(kind, std::move(message)))
        return;
    if (m_failure)
        m_failure->invalidate();
    // The failure is reported from the main loop rather than inside the call, so load() returns
    // before pageDidFailLoad; a pending failure is replaced.
    m_failure = core::MainLoop::main().schedule(0, false, [this] {
        loadEnded();
        m_client.pageDidFailLoad(net::HttpError::NoConnection);
    });
}

void RemoteWebPage::load(const WebRequest& request) {
    webengine::Message message;
    message.code = static_cast<std::uint8_t>(request.cachePolicy);
    message.text = request.url;
    navigate(webengine::Kind::Load, std::move(message));
    // The engine has no time-out of its own for a load.
    if (m_timeout)
        m_timeout->invalidate();
    // Whichever comes first wins: a finish or failure runs loadEnded, which cancels this timer,
    // and the time-out runs stop(), which cancels a pending failure.
    m_timeout = core::MainLoop::main().schedule(request.timeoutSeconds, false, [this] {
        stop();
        m_client.pageDidFailLoad(net::HttpError::TimedOut);
    });
}

void RemoteWebPage::stop() {
    loadEnded();
    send(webengine::Kind::Stop);
    // Example: a load sent as serial 3 and then a stop sent as serial 4 set m_stopSerial to 4, so
    // later Started, Finished, Failed or Ask messages numbered 3 are ignored.
    m_stopSerial = m_serial;
}

void RemoteWebPage::loadEnded() {
    m_loading = false;
    for (auto* timer : {&m_timeout, &m_failure}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
}

void RemoteWebPage::reload() {
    navigate(webengine::Kind::Reload);
}

void RemoteWebPage::goBack() {
    navigate(webengine::Kind::GoBack);
}

void RemoteWebPage::goForward() {
    navigate(webengine::Kind::GoForward);
}

void RemoteWebPage::resize(ui::Size size) {
    // Sizes below one and the size already sent are not passed on.
    if (size.width < 1 || size.height < 1 || (size.width == m_size.width && size.height == m_size.height))
        return;
    m_size = size;
    webengine::Message message;
    message.x = size.width;
    message.y = size.height;
    send(webengine::Kind::Resize, message);
}

void RemoteWebPage::touch(ui::TouchPhase phase, ui::Point point) {
    webengine::Message message;
    message.code = static_cast<std::uint8_t>(phase);
    message.x = point.x;
    message.y = point.y;
    send(webengine::Kind::Touch, message);
}

void RemoteWebPage::insertText(const std::string& text) {
    webengine::Message message;
    message.text = text;
    send(webengine::Kind::InsertText, std::move(message));
}

void RemoteWebPage::deleteBackward() {
    send(webengine::Kind::DeleteBackward);
}

void RemoteWebPage::pressReturn() {
    send(webengine::Kind::PressReturn);
}

void RemoteWebPage::pressKey(ui::EditingKey key, bool extendingSelection) {
    // The pasteboard is the app's.
    if (key == ui::EditingKey::Paste)
        return insertText(ui::Pasteboard::string());
    webengine::Message message;
    message.code = static_cast<std::uint8_t>(key);
    message.flags = extendingSelection ? webengine::extending : 0;
    send(webengine::Kind::PressKey, message);
}

void RemoteWebPage::received(const webengine::Message& message, int fd) {
    using webengine::Kind;
    // Drawn and State are handled before the serial check, so the picture, address, title and
    // history stay current after a stop; Ask applies its own check.
    if (message.kind == Kind::Drawn)
        return takePicture(message, fd);
    if (message.kind == Kind::State) {
        m_canGoBack = message.flags & webengine::canGoBack;
        m_canGoForward = message.flags & webengine::canGoForward;
        m_url = message.text.substr(0, message.split);
        m_title = message.text.substr(message.split);
        return;
    }
    if (message.kind == Kind::Ask)
        return answer(message);
    if (message.serial < m_stopSerial)
        return;
    switch (message.kind) {
    case Kind::Started:
        m_loading = true;
        return m_client.pageDidStartLoad();
    case Kind::Finished:
        loadEnded();
        return m_client.pageDidFinishLoad();
    case Kind::Failed:
        loadEnded();
        return m_client.pageDidFailLoad(static_cast<net::HttpError>(message.code));
    default:
        return;
    }
}

// A question the engine process put before this page's last stop is dropped.
void RemoteWebPage::answer(const webengine::Message& question) {
    WebRequest request;
    request.url = question.text;
    bool allowed = question.serial >= m_stopSerial &&
                   m_client.pageShouldNavigate(request, static_cast<WebNavigationType>(question.code));
    // Every question is answered, with flags 0 when refused, and an allowed one counts as a load
    // under way, so engineEnded reports it.
    if (allowed)
        m_loading = true;
    webengine::Message answer;
    answer.question = question.question;
    answer.flags = allowed ? webengine::allowed : 0;
    send(webengine::Kind::Answer, answer);
}

std::shared_ptr<const gfx::Image> RemoteWebPage::picture() {
    // After a drop, this call still returns no picture: it asks for a redraw, and the new picture
    // is announced by pageDidDraw.
    if (m_pictureDropped) {
        m_pictureDropped = false;
        send(webengine::Kind::Redraw);
    }
    return m_picture;
}

void RemoteWebPage::dropPicture() {
    m_picture.reset();
    m_pictureDropped = true;
}

// The picture is read out of the engine process's memory, not mapped: the app holds one copy of it.
void RemoteWebPage::takePicture(const webengine::Message& drawn, int fd) {
    if (fd >= 0) {
        if (m_memory >= 0)
            ::close(m_memory);
        m_memory = fd;
    }
    // Taken is sent whether or not the picture was read, so each Drawn message gets its
    // acknowledgement.
    bool taken = !m_pictureDropped && readPicture(drawn);
    send(webengine::Kind::Taken);
    if (taken)
        m_client.pageDidDraw();
}

bool RemoteWebPage::readPicture(const webengine::Message& drawn) {
    auto width = static_cast<int>(drawn.x);
    auto height = static_cast<int>(drawn.y);
    // Four bytes a pixel: 320 by 480 gives 614400 bytes, read from the start of the shared memory.
    auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (m_memory < 0)
        return false;
    // The picture before goes first, so that two are not held at once.
    m_picture.reset();
    std::vector<std::uint8_t> pixels(size);
    std::size_t done = 0;
    while (done < size) {
        auto count = ::pread(m_memory, pixels.data() + done, size - done, static_cast<off_t>(done));
        // A read cut by a signal is retried. An error or the end of the memory before size bytes
        // leaves no picture, since the earlier one is already released.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            core::Log::line("web view: the web engine process's picture memory cannot be read");
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    m_picture = std::make_shared<const gfx::Image>(
        gfx::Image::fromPremultiplied(width, height, std::move(pixels), drawn.z));
    return true;
}

void RemoteWebPage::engineEnded() {
    m_canGoBack = false;
    m_canGoForward = false;
    // Only a load under way is reported as failed; an idle page just loses its history flags.
    if (!m_loading)
        return;
    loadEnded();
    m_client.pageDidFailLoad(net::HttpError::NoConnection);
}

} // namespace services
