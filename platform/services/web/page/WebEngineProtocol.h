#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What the app and its web engine process (platform/services/web/engine) say to each other over their socket
// pair (SOCK_SEQPACKET): one message a packet, a fixed header and then a text of up to maxText bytes (UTF-8,
// no terminator). Each side checks every packet it reads (decode()) and drops one that does not fit.
//
// The app opens pages by an id of its choosing and sends them messages, each numbered (serial) per page.
// The engine process stamps each event of a page with the serial of the last message the page had taken, so
// the app can drop what a page said before a stop it has sent. A navigation the page starts is asked about
// (Ask, with the question's number) and waits in the engine process for its Answer. The page's picture lies
// in shared memory: Drawn passes the memory (a memfd, with SCM_RIGHTS) when it is new, and the engine process
// writes the memory again only once the app has answered Taken.
namespace services::webengine {

// The descriptor of the engine process's end of the socket pair in the engine process process.
constexpr int engineSocketFd = 3;
constexpr std::size_t maxText = 64 * 1024;
// The largest page picture, in pixels a side.
constexpr double maxPictureSide = 16384;

enum class Kind : std::uint8_t {
    // The app's commands.
    Open = 1,
    Close,
    Load, // code: WebCachePolicy; text: the URL
    Stop,
    Reload,
    GoBack,
    GoForward,
    Resize,     // x, y: the size in points
    Touch,      // code: ui::TouchPhase; x, y: the point
    InsertText, // text
    DeleteBackward,
    PressReturn,
    PressKey, // code: ui::EditingKey (not Paste: the app's pasteboard is the app's); flags: extending
    Answer,   // question; flags: allowed
    Taken,    // the picture was copied out of the shared memory
    Redraw,   // the app let go of its copy of the picture: the engine process sends it again
    // The engine process's events.
    Ready = 64, // page 0: the engine runs
    Ask,        // question; code: WebNavigationType; text: the URL
    Started,
    Finished,
    Failed, // code: net::HttpError
    State,  // flags: canGoBack, canGoForward; text: the URL, then the title from `split`
    Drawn,  // x, y: the picture's size in pixels; z: its scale; with a memfd when the memory is new
};

// The bits of Message::flags.
constexpr std::uint8_t allowed = 1, extending = 1, canGoBack = 1, canGoForward = 2;

// The fixed part of a message, as it travels (both ends are one build on one machine).
struct Header {
    Kind kind{};
    std::uint8_t code{0};
    std::uint8_t flags{0};
    std::uint8_t reserved{0};
    std::uint32_t page{0};
    // The app's: the message's number for its page. The engine process's: that of the last one the page had
    // taken.
    std::uint32_t serial{0};
    std::uint32_t question{0};
    std::uint32_t split{0};
    std::uint32_t padding{0};
    double x{0}, y{0}, z{0};
};
static_assert(sizeof(Header) == 48);

struct Message : Header {
    std::string text;

    bool isCommand() const { return kind < Kind::Ready; }
};

// The packet of a message; empty when the text is too long.
std::string encode(const Message& message);
// The message of a packet when it is well formed: a known kind, codes in range, sizes that make sense.
std::optional<Message> decode(const void* bytes, std::size_t size);

// A packet read from a socket.
struct Received {
    enum class Status { Message, Nothing, Ended, Invalid };
    Status status{Status::Nothing};
    Message message;
    // A descriptor passed with it (Drawn), owned by the reader; -1 when none.
    int fd{-1};
};

// Sends the message, with the descriptor when it is not -1; false when the peer is gone or blocks too long.
bool send(int socket, const Message& message, int fd = -1);
// Reads one packet; waits for it when `wait`, else Nothing when none is there.
Received receive(int socket, bool wait);

} // namespace services::webengine
