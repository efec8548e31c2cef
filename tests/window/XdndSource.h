#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct _XDisplay;
union _XEvent;

namespace testing_support {

// Drops a file onto an X window as a file manager does: the XDND protocol's source side (enter, position,
// drop), offering the file as a text/uri-list and handing it over when the target asks for it.
class XdndSource {
public:
    // Connects to the display of DISPLAY; isOpen() tells whether that worked.
    XdndSource();
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // Drops the file at the point (in the window's pixels) of the window; whether the window took it. On
    // failure, `why` says where the exchange stopped.
    bool drop(unsigned long window, int x, int y, const std::filesystem::path& file, std::string& why);

private:
    struct Atoms;

    // A client message to the window from the source, with the words after the source's id.
    void send(unsigned long window, unsigned long type, std::array<long, 4> words);
    // Waits for a client message of the type to the source, handing the file over when asked meanwhile.
    bool waitForMessage(unsigned long type, const std::string& uriList, _XEvent& message);
    void handOver(const _XEvent& request, const std::string& uriList);

    _XDisplay* m_display{nullptr};
    unsigned long m_source{0};
    std::unique_ptr<Atoms> m_atoms;
};

} // namespace testing_support
