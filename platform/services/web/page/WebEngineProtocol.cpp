/*
 * Packs and checks the messages the app and its web engine process exchange, and moves them over
 * the socket with sendmsg and recvmsg. A packet is the 48-byte Header copied byte for byte,
 * followed by the text. decode refuses any packet whose kind, page, code, split or numbers fall
 * outside what its kind allows. receive keeps at most one passed descriptor, and only for a Drawn,
 * and closes the rest.
 */
#include "platform/services/web/page/WebEngineProtocol.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace services::webengine {

namespace {

// The largest code of each kind that has one (the last member of its enumeration); 0 for the others.
std::uint8_t largestCode(Kind kind) {
    // decode refuses codes above these, so a Load with code 2 or a Touch with code 4 is dropped.
    switch (kind) {
    case Kind::Load:
        return 1; // WebCachePolicy
    case Kind::Touch:
        return 3; // ui::TouchPhase
    case Kind::PressKey:
        return 11; // ui::EditingKey before Paste
    case Kind::Ask:
        return 5; // WebNavigationType
    case Kind::Failed:
        return 3; // net::HttpError
    default:
        return 0;
    }
}

// Commands run from 1 to 16 and events from 64 to 70; 0, 17 to 63 and anything above 70 are
// unknown.
bool knownKind(std::uint8_t kind) {
    return (kind >= static_cast<std::uint8_t>(Kind::Open) &&
            kind <= static_cast<std::uint8_t>(Kind::Redraw)) ||
           (kind >= static_cast<std::uint8_t>(Kind::Ready) && kind <= static_cast<std::uint8_t>(Kind::Drawn));
}

bool isWholeSide(double value) {
    // Whole numbers from 1 to maxPictureSide are accepted, so 640 fits but 0, 640.5 and 16385 do
    // not.
    return value >= 1 && value <= maxPictureSide && value == std::floor(value);
}

// What the numbers of a message must be, by kind.
bool numbersFit(const Message& message) {
    // NaN and infinities are refused for every kind, even for kinds that do not use the numbers.
    if (!std::isfinite(message.x) || !std::isfinite(message.y) || !std::isfinite(message.z))
        return false;
    switch (message.kind) {
    case Kind::Resize:
        return message.x > 0 && message.y > 0 && message.x <= maxPictureSide && message.y <= maxPictureSide;
    case Kind::Touch:
        return std::abs(message.x) <= 1e6 && std::abs(message.y) <= 1e6;
    case Kind::Drawn:
        return isWholeSide(message.x) && isWholeSide(message.y) && message.z >= 1 && message.z <= 4;
    default:
        return true;
    }
}

} // namespace

std::string encode(const Message& message) {
    // An empty result can only mean refusal, because a real packet always holds the 48-byte
    // header.
    if (message.text.size() > maxText)
        return {};
    std::string packet(sizeof(Header), '\0');
    std::memcpy(packet.data(), static_cast<const Header*>(&message), sizeof(Header));
    return packet + message.text;
}

std::optional<Message> decode(const void* bytes, std::size_t size) {
    // A packet shorter than the header, or with more than maxText bytes of text, is refused before
    // anything is copied.
    if (size < sizeof(Header) || size - sizeof(Header) > maxText)
        return std::nullopt;
    Message message;
    std::memcpy(static_cast<Header*>(&message), bytes, sizeof(Header));
    if (!knownKind(static_cast<std::uint8_t>(message.kind)))
        return std::nullopt;
    message.text.assign(static_cast<const char*>(bytes) + sizeof(Header), size - sizeof(Header));
    // Only Ready uses page 0, and every other kind must name a page.
    bool pageFits = message.kind == Kind::Ready ? message.page == 0 : message.page != 0;
    // split must lie within the text, so State's split between URL and title cannot run past the
    // end.
    if (!pageFits || message.code > largestCode(message.kind) || message.split > message.text.size() ||
        !numbersFit(message))
        return std::nullopt;
    return message;
}

bool send(int socket, const Message& message, int fd) {
    auto packet = encode(message);
    if (packet.empty())
        return false;
    iovec part{packet.data(), packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Has room for one descriptor and is attached only when fd is given.
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control{};
    if (fd >= 0) {
        header.msg_control = control.data();
        header.msg_controllen = control.size();
        cmsghdr* passed = CMSG_FIRSTHDR(&header);
        passed->cmsg_level = SOL_SOCKET;
        passed->cmsg_type = SCM_RIGHTS;
        passed->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(passed), &fd, sizeof fd);
    }
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and a partial send counts
    // as failure.
    return ::sendmsg(socket, &header, MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size());
}

Received receive(int socket, bool wait) {
    Received received;
    // One byte larger than the largest valid packet, so an oversized packet shows as too long
    // instead of fitting exactly.
    std::vector<char> packet(sizeof(Header) + maxText + 1);
    iovec part{packet.data(), packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * 4)> control{};
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    // MSG_CMSG_CLOEXEC marks received descriptors close-on-exec.
    ssize_t size = ::recvmsg(socket, &header, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    if (size < 0) {
        // A read that would block or was interrupted is Nothing; any other error ends the
        // connection.
        received.status =
            errno == EAGAIN || errno == EINTR ? Received::Status::Nothing : Received::Status::Ended;
        return received;
    }
    // A zero-byte read means the peer closed its end, since a valid packet is never empty.
    if (size == 0) {
        received.status = Received::Status::Ended;
        return received;
    }
    // Every descriptor passed is ours to close; only the first one of a Drawn is kept.
    for (cmsghdr* passed = CMSG_FIRSTHDR(&header); passed; passed = CMSG_NXTHDR(&header, passed)) {
        if (passed->cmsg_level != SOL_SOCKET || passed->cmsg_type != SCM_RIGHTS)
            continue;
        std::size_t count = (passed->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(passed) + i * sizeof(int), sizeof fd);
            if (received.fd < 0)
                received.fd = fd;
            else
                ::close(fd);
        }
    }
    // A packet or control block the kernel truncated is invalid, whatever its bytes.
    auto message = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
                       ? std::nullopt
                       : decode(packet.data(), static_cast<std::size_t>(size));
    // A descriptor on any kind but Drawn makes the packet invalid, and that descriptor is closed.
    if (!message || (received.fd >= 0 && message->kind != Kind::Drawn)) {
        if (received.fd >= 0)
            ::close(received.fd);
        received.fd = -1;
        received.status = Received::Status::Invalid;
        return received;
    }
    received.status = Received::Status::Message;
    received.message = std::move(*message);
    return received;
}

} // namespace services::webengine
