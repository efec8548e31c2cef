#pragma once

#include <cstddef>
#include <httplib.h>
#include <optional>

namespace standin {

// Counts a request body's bytes as the server's content reader hands them over, so that a body over the
// service's limit is refused however it comes (with a length, in chunks or without either).
class BodyLimit {
public:
    explicit BodyLimit(size_t limit) : m_left(limit) {}

    // Counts `length` more bytes; false once they pass the limit, which ends the reading.
    bool take(size_t length);
    // After a reading that failed: 413 when the limit ended it (the library has set its own status else).
    void answerFailure(httplib::Response& response) const;

    // The request with its body read within `limit` and, for a URL-encoded form, its parameters; nothing
    // when the body could not be read or is multipart (400), with the response saying why.
    static std::optional<httplib::Request> readForm(const httplib::Request& request,
                                                    const httplib::ContentReader& reader, size_t limit,
                                                    httplib::Response& response);

private:
    size_t m_left;
    bool m_passed{false};
};

} // namespace standin
