/*
 * Reads a POST body within a byte limit and turns a URL-encoded body into request parameters.
 */
#include "tools/stand-in/BodyLimit.h"

namespace standin {

bool BodyLimit::take(size_t length) {
    // Once the limit is passed, the flag stays set. For example, with a limit of 10, chunks of 6
    // and then 5 leave 4 bytes and then fail. A chunk that exactly uses up the remaining bytes is
    // still accepted.
    m_passed = m_passed || length > m_left;
    if (!m_passed)
        m_left -= length;
    return !m_passed;
}

void BodyLimit::answerFailure(httplib::Response& response) const {
    if (m_passed)
        response.status = 413;
}

std::optional<httplib::Request> BodyLimit::readForm(const httplib::Request& request,
                                                    const httplib::ContentReader& reader, size_t limit,
                                                    httplib::Response& response) {
    // The reader of a multipart body needs a part handler.
    if (request.is_multipart_form_data()) {
        response.status = 400;
        response.set_content(R"({"Message":"the request body is no form"})",
                             "application/json; charset=utf-8");
        return std::nullopt;
    }
    BodyLimit counted(limit);
    // The request is copied so that the body and parameters read here can be added without
    // changing the server's own request.
    httplib::Request withForm = request;
    bool read = reader([&](const char* data, size_t length) {
        // Returning false makes the reader stop, so the rest of an oversized body is never
        // buffered.
        if (!counted.take(length))
            return false;
        withForm.body.append(data, length);
        return true;
    });
    if (!read) {
        counted.answerFailure(response);
        return std::nullopt;
    }
    // Only a URL-encoded body becomes parameters, added to those copied from the query string.
    // Other content types keep only their raw body.
    if (withForm.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        httplib::detail::parse_query_text(withForm.body, withForm.params);
    return withForm;
}

} // namespace standin
