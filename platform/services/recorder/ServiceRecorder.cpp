#include "platform/services/recorder/ServiceRecorder.h"

#include "platform/core/Directories.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace services {

namespace {

constexpr const char* fileName = "services.jsonl";
constexpr size_t shownSecretCharacters = 2;
constexpr size_t shortestShownSecret = 8;

} // namespace

ServiceRecorder& ServiceRecorder::shared() {
    static ServiceRecorder recorder;
    return recorder;
}

void ServiceRecorder::record(std::string_view client, std::string_view operation,
                             core::Dictionary arguments) {
    RecordedCall call{std::string(client), std::string(operation), std::move(arguments)};
    std::lock_guard guard(m_lock);
    // The line is written while the lock is held, so lines from this recorder never interleave and
    // the file keeps the deque's order.
    append(line(call));
    m_calls.push_back(std::move(call));
    // Past the cap the oldest call is dropped, leaving the latest 1000.
    if (m_calls.size() > recentLimit)
        m_calls.pop_front();
}

std::vector<RecordedCall> ServiceRecorder::calls(std::string_view client) const {
    std::lock_guard guard(m_lock);
    std::vector<RecordedCall> result;
    for (auto const& call : m_calls) {
        if (client.empty() || call.client == client)
            result.push_back(call);
    }
    return result;
}

void ServiceRecorder::clear() {
    std::lock_guard guard(m_lock);
    m_calls.clear();
}

std::string ServiceRecorder::mask(std::string_view secret) {
    if (secret.empty())
        return {};
    if (secret.size() < shortestShownSecret)
        return "***";
    // For example, "abcdefghij" becomes "***ij".
    return "***" + std::string(secret.substr(secret.size() - shownSecretCharacters));
}

std::string ServiceRecorder::line(const RecordedCall& call) {
    core::Dictionary entry{{"client", call.client}, {"call", call.operation}, {"arguments", call.arguments}};
    return core::Value(std::move(entry)).toJSON() + "\n";
}

void ServiceRecorder::append(const std::string& line) {
    auto path = core::Directories::data() / fileName;
    // The file is opened for each line and closed again, and O_APPEND puts each write at the
    // current end. A failed open only logs, and the call is still kept in memory.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        core::Log::line("ServiceRecorder: cannot open " + path.string() + ": " + std::strerror(errno));
        return;
    }
    size_t written = 0;
    // Retries on EINTR and continues after a short write. Any other failure logs and leaves the
    // line partly written.
    while (written < line.size()) {
        ssize_t count = ::write(descriptor, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            core::Log::line("ServiceRecorder: cannot append to " + path.string() + ": " +
                            std::strerror(errno));
            break;
        }
        written += static_cast<size_t>(count);
    }
    ::close(descriptor);
}

} // namespace services
