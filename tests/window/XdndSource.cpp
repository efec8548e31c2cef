/*
 * Drops a file onto another client's X window by playing the XDND source side. A hidden 1×1 window
 * owns the XdndSelection and receives the target's replies. drop() sends Enter and Position, waits
 * for Status, checks that the target accepts, then sends Drop and waits for Finished. While
 * waiting, waitForMessage answers any SelectionRequest through handOver, which writes the file's
 * URI into the requestor's property. The error handler set in the constructor is process-wide, so
 * an X error fails only the exchange where it occurs.
 */
#include "tests/window/XdndSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <array>
#include <chrono>
#include <poll.h>

namespace testing_support {

namespace {

// Sent in the top byte of the Enter message's second word, as version << 24.
constexpr long xdndVersion = 5;
// Applies to each wait separately, so a full drop can wait up to twice this long.
constexpr auto replyLimit = std::chrono::seconds(20);

// An X error (a window gone meanwhile) fails the exchange that meets it, not the process.
int ignoreErrors(Display*, XErrorEvent*) {
    // Replaces Xlib's default handler, which exits the process; Xlib does not use the return
    // value.
    return 0;
}

} // namespace

// Interned once per connection; with only_if_exists False, a missing atom is created rather than
// returned as None.
struct XdndSource::Atoms {
    explicit Atoms(Display* display)
        : enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)), drop(XInternAtom(display, "XdndDrop", False)),
          finished(XInternAtom(display, "XdndFinished", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          copy(XInternAtom(display, "XdndActionCopy", False)),
          uriList(XInternAtom(display, "text/uri-list", False)) {}

    Atom enter, position, status, drop, finished, selection, copy, uriList;
};

// If the display cannot be opened, m_atoms stays null and m_source stays 0; drop() and the
// destructor check m_display before touching either.
XdndSource::XdndSource() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display)
        return;
    // The handler is process-wide and is not restored when this object is destroyed.
    XSetErrorHandler(ignoreErrors);
    m_atoms = std::make_unique<Atoms>(m_display);
    // Never mapped; it exists only to own the selection and to give the target a window id to send
    // Status and Finished to.
    m_source = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
}

XdndSource::~XdndSource() {
    if (!m_display)
        return;
    // The window is destroyed before the connection that created it is closed.
    XDestroyWindow(m_display, m_source);
    XCloseDisplay(m_display);
}

bool XdndSource::drop(unsigned long window, int x, int y, const std::filesystem::path& file,
                      std::string& why) {
    if (!m_display) {
        why = "no display";
        return false;
    }
    // Must happen before Enter, because the target may ask for the data as soon as it learns of
    // the drop.
    XSetSelectionOwner(m_display, m_atoms->selection, m_source, CurrentTime);
    std::string uriList = "file://" + std::filesystem::absolute(file).string() + "\r\n";
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Position carries root-window coordinates, so the window-relative point is translated first;
    // a False return ends the drop before any message is sent.
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY,
                               &child)) {
        why = "the window is not on the display";
        return false;
    }

    // Enter: version and the one type offered, in the message itself.
    send(window, m_atoms->enter, {xdndVersion << 24, static_cast<long>(m_atoms->uriList), 0, 0});
    // Root coordinates are packed x high and y low, for example (100, 50) gives (100 << 16) | 50 =
    // 6553650; the last word requests the copy action.
    send(window, m_atoms->position,
         {0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime, static_cast<long>(m_atoms->copy)});
    XEvent reply;
    // Selection requests that arrive during this wait are answered and do not end it.
    if (!waitForMessage(m_atoms->status, uriList, reply)) {
        why = "no status after the position";
        return false;
    }
    // Bit 0 of the Status message's second word is the target's accept flag.
    if ((reply.xclient.data.l[1] & 1) == 0) {
        why = "the window does not accept the drop";
        return false;
    }
    send(window, m_atoms->drop, {0, CurrentTime, 0, 0});
    // The target typically fetches the data during this wait; any Finished message ends it,
    // whatever its words say.
    if (!waitForMessage(m_atoms->finished, uriList, reply)) {
        why = "no finish after the drop";
        return false;
    }
    return true;
}

// Word 0 is always the source window id; the four given words fill words 1 to 4.
void XdndSource::send(unsigned long window, unsigned long type, std::array<long, 4> words) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.display = m_display;
    message.xclient.window = window;
    message.xclient.message_type = type;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(m_source);
    for (size_t word = 0; word < words.size(); ++word)
        message.xclient.data.l[word + 1] = words[word];
    // With an empty event mask the event goes to the client that created the window; the flush
    // makes sure it is on the wire before the caller starts waiting.
    XSendEvent(m_display, window, False, NoEventMask, &message);
    XFlush(m_display);
}

// Drains the queue, answers selection requests, and discards every other event, including client
// messages of other types; it returns only on a match or when the deadline passes.
bool XdndSource::waitForMessage(unsigned long type, const std::string& uriList, XEvent& message) {
    auto deadline = std::chrono::steady_clock::now() + replyLimit;
    // Waiting on the connection's socket wakes the loop as soon as bytes arrive; the 100 ms
    // timeout lets it recheck the deadline.
    pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(m_display) > 0) {
            XNextEvent(m_display, &message);
            if (message.type == SelectionRequest)
                handOver(message, uriList);
            else if (message.type == ClientMessage && message.xclient.message_type == type)
                return true;
        }
        ::poll(&connection, 1, 100);
    }
    return false;
}

// Answers with SelectionNotify. The property is None, which is a refusal, unless the request asks
// for text/uri-list into a named property; in that case the whole URI list is stored as 8-bit
// data, replacing any earlier value.
void XdndSource::handOver(const XEvent& request, const std::string& uriList) {
    const auto& asked = request.xselectionrequest;
    XEvent answer{};
    answer.xselection.type = SelectionNotify;
    answer.xselection.display = asked.display;
    answer.xselection.requestor = asked.requestor;
    answer.xselection.selection = asked.selection;
    answer.xselection.target = asked.target;
    answer.xselection.time = asked.time;
    answer.xselection.property = None;
    if (asked.target == m_atoms->uriList && asked.property != None) {
        XChangeProperty(m_display, asked.requestor, asked.property, m_atoms->uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()),
                        static_cast<int>(uriList.size()));
        answer.xselection.property = asked.property;
    }
    XSendEvent(m_display, asked.requestor, False, NoEventMask, &answer);
    XFlush(m_display);
}

} // namespace testing_support
