#include "platform/services/web/engine/PageRelay.h"

#include "platform/services/web/engine/AppConnection.h"
#include "platform/services/web/engine/WebKitPage.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace services {

// WebKitPage::make may give no page; take then ignores every command.
PageRelay::PageRelay(AppConnection& host, std::uint32_t id) : m_host(host), m_id(id) {
    m_page = WebKitPage::make(*this);
}

// The idle callback is removed first so it cannot run on a destroyed relay; the page goes before
// the shared memory.
PageRelay::~PageRelay() {
    if (m_pictureIdle)
        g_source_remove(m_pictureIdle);
    m_page.reset();
    dropMemory();
}

void PageRelay::take(const webengine::Message& message) {
    using webengine::Kind;
    // The serial is recorded before the null-page check, so each event carries the serial of the
    // last command taken.
    m_serial = message.serial;
    if (!m_page)
        return;
    ui::Point point{message.x, message.y};
    switch (message.kind) {
    case Kind::Load:
        return m_page->load(WebRequest{message.text, static_cast<WebCachePolicy>(message.code)});
    case Kind::Stop:
        return m_page->stop();
    case Kind::Reload:
        return m_page->reload();
    case Kind::GoBack:
        return m_page->goBack();
    case Kind::GoForward:
        return m_page->goForward();
    case Kind::Resize:
        // For Resize, x and y carry the width and height.
        return m_page->resize({message.x, message.y});
    case Kind::Touch:
        return m_page->touch(static_cast<ui::TouchPhase>(message.code), point);
    case Kind::InsertText:
        return m_page->insertText(message.text);
    case Kind::DeleteBackward:
        return m_page->deleteBackward();
    case Kind::PressReturn:
        return m_page->pressReturn();
    case Kind::PressKey:
        return m_page->pressKey(static_cast<ui::EditingKey>(message.code),
                                message.flags & webengine::extending);
    // The app has taken the last picture; if the page drew since then, a new one is sent.
    case Kind::Taken:
        m_pictureUntaken = false;
        if (m_drawn)
            sendPictureSoon();
        return;
    case Kind::Redraw:
        // The app asks for a picture even though no draw happened.
        m_drawn = true;
        return sendPictureSoon();
    default:
        return;
    }
}

// The state goes out before the event, so the app's getters are up to date when it handles the
// event.
webengine::Message PageRelay::event(webengine::Kind kind) {
    sendState();
    webengine::Message message;
    message.kind = kind;
    message.page = m_id;
    message.serial = m_serial;
    return message;
}

// The state the app answers its getters from, when it changed.
void PageRelay::sendState() {
    std::uint8_t flags = (m_page->canGoBack() ? webengine::canGoBack : 0) |
                         (m_page->canGoForward() ? webengine::canGoForward : 0);
    auto url = m_page->url();
    auto title = m_page->title();
    // The URL keeps up to maxText bytes and the title fills what is left; split records where the
    // URL ends. Example: a 10-byte URL and a 5-byte title give 15 bytes of text and a split of 10.
    url.resize(std::min(url.size(), webengine::maxText));
    title.resize(std::min(title.size(), webengine::maxText - url.size()));
    auto text = url + title;
    auto split = static_cast<std::uint32_t>(url.size());
    if (flags == m_sentFlags && split == m_sentSplit && text == m_sentText)
        return;
    webengine::Message state;
    state.kind = webengine::Kind::State;
    state.page = m_id;
    state.serial = m_serial;
    state.flags = flags;
    state.split = split;
    state.text = text;
    // The last-sent values change only when the send succeeds, so a failed state is sent again
    // with the next event.
    if (m_host.send(state)) {
        m_sentFlags = flags;
        m_sentSplit = split;
        m_sentText = std::move(text);
    }
}

bool PageRelay::pageShouldNavigate(const WebRequest& request, WebNavigationType type) {
    // Blocks until the app answers; commands that arrive meanwhile are taken after the answer.
    auto question = event(webengine::Kind::Ask);
    question.code = static_cast<std::uint8_t>(type);
    question.text = request.url;
    return m_host.ask(std::move(question));
}

void PageRelay::pageDidStartLoad() {
    m_host.send(event(webengine::Kind::Started));
}

void PageRelay::pageDidFinishLoad() {
    m_host.send(event(webengine::Kind::Finished));
}

void PageRelay::pageDidFailLoad(net::HttpError error) {
    auto failed = event(webengine::Kind::Failed);
    failed.code = static_cast<std::uint8_t>(error);
    m_host.send(failed);
}

void PageRelay::pageDidDraw() {
    m_drawn = true;
    sendPictureSoon();
}

// Once for all the damage of a turn of the loop.
void PageRelay::sendPictureSoon() {
    // At most one picture is queued, and none while the app still holds the previous one.
    if (m_pictureIdle || m_pictureUntaken)
        return;
    m_pictureIdle = g_idle_add(
        [](gpointer page) {
            auto* self = static_cast<PageRelay*>(page);
            self->m_pictureIdle = 0;
            self->sendPicture();
            return G_SOURCE_REMOVE;
        },
        this);
}

void PageRelay::sendPicture() {
    // Cleared first, so a draw during the copy sets it again and a Taken triggers another send.
    m_drawn = false;
    auto picture = m_page->picture();
    if (!picture || picture->isEmpty())
        return;
    const auto& pixels = picture->premultipliedPixels();
    // New memory is needed only when the byte size changes; otherwise the app's existing mapping
    // is reused and no descriptor is sent.
    bool remade = pixels.size() != m_memorySize;
    if (remade && !remakeMemory(pixels.size()))
        return;
    std::memcpy(m_memory, pixels.data(), pixels.size());
    auto drawn = event(webengine::Kind::Drawn);
    drawn.x = picture->width();
    drawn.y = picture->height();
    drawn.z = picture->scale();
    // m_pictureUntaken is set only when the send succeeds; after a failed send the next draw can
    // try again.
    m_pictureUntaken = m_host.send(drawn, remade ? m_memoryFd : -1);
    if (remade) {
        ::close(m_memoryFd);
        m_memoryFd = -1;
    }
}

// Shared memory of the size, sealed so that the app can rely on its size.
bool PageRelay::remakeMemory(std::size_t size) {
    dropMemory();
    m_memoryFd = memfd_create("brv-web-page", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (m_memoryFd < 0)
        return false;
    if (::ftruncate(m_memoryFd, static_cast<off_t>(size)) != 0 ||
        ::fcntl(m_memoryFd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        dropMemory();
        return false;
    }
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_memoryFd, 0);
    if (memory == MAP_FAILED) {
        dropMemory();
        return false;
    }
    m_memory = memory;
    m_memorySize = size;
    return true;
}

// Can be called any number of times; it always leaves the relay with no memory and no descriptor.
void PageRelay::dropMemory() {
    if (m_memory)
        ::munmap(m_memory, m_memorySize);
    if (m_memoryFd >= 0)
        ::close(m_memoryFd);
    m_memory = nullptr;
    m_memorySize = 0;
    m_memoryFd = -1;
}

} // namespace services
