/*
 * Reads and validates the parameters of one HTTP request and writes its reply. The required
 * readers build on text, which throws BadInput for a missing name. The numeric parsers are strict,
 * so a handler can read what it needs and leave the exception to become a 400. Replies set the
 * status and body on the response held by reference, so an ApiCall must not outlive the request
 * and response it wraps.
 */
#include "tools/stand-in/ApiCall.h"

#include "platform/core/Utf8.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace standin {

namespace {

std::optional<int> parseInteger(const std::string& text) {
    int value = 0;
    auto begin = text.data();
    auto end = text.data() + text.size();
    // from_chars accepts a leading '-' but not '+', so a '+' is skipped here first.
    if (begin != end && *begin == '+')
        ++begin;
    auto [last, error] = std::from_chars(begin, end, value);
    // Trailing characters, overflow of int and an empty text (including a lone "+") are all
    // refused.
    if (error != std::errc() || last != end || begin == end)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string& text) {
    // Texts longer than 64 characters are refused before strtod reads them.
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    char* last = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &last);
    // ERANGE, unparsed trailing characters, and infinities or NaNs that strtod accepts are all
    // refused.
    if (errno != 0 || last != text.c_str() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ApiCall::ApiCall(const httplib::Request& request, httplib::Response& response)
    : m_request(request), m_response(response) {}

void ApiCall::requireText() const {
    for (auto& [name, value] : m_request.params) {
        if (!core::isValidUTF8(name))
            throw BadInput("a parameter name is not UTF-8");
        if (!core::isValidUTF8(value))
            throw BadInput("parameter \"" + name + "\" is not UTF-8");
    }
}

std::string ApiCall::ownAddress() const {
    // The Host header is taken as the client sent it; without one, the server's local address and
    // port stand in.
    auto host = m_request.get_header_value("Host");
    if (host.empty())
        host = m_request.local_addr + ":" + std::to_string(m_request.local_port);
    return "http://" + host;
}

bool ApiCall::has(const std::string& name) const {
    return m_request.has_param(name.c_str());
}

std::string ApiCall::text(const std::string& name) const {
    if (!has(name))
        throw BadInput("missing parameter \"" + name + "\"");
    return m_request.get_param_value(name.c_str());
}

std::string ApiCall::optionalText(const std::string& name) const {
    return has(name) ? m_request.get_param_value(name.c_str()) : std::string();
}

std::string ApiCall::nonEmptyText(const std::string& name) const {
    auto value = text(name);
    if (value.empty())
        throw BadInput("parameter \"" + name + "\" is empty");
    return value;
}

int ApiCall::integer(const std::string& name) const {
    auto value = parseInteger(text(name));
    if (!value)
        throw BadInput("parameter \"" + name + "\" is not an integer");
    return *value;
}

std::optional<int> ApiCall::optionalInteger(const std::string& name) const {
    // An absent or empty value gives nothing, but a non-empty malformed one still throws through
    // integer.
    if (!has(name) || optionalText(name).empty())
        return std::nullopt;
    return integer(name);
}

int ApiCall::integerIn(const std::string& name, int lowest, int highest) const {
    int value = integer(name);
    // Both bounds are inclusive.
    if (value < lowest || value > highest)
        throw BadInput("parameter \"" + name + "\" must be from " + std::to_string(lowest) + " to " +
                       std::to_string(highest));
    return value;
}

double ApiCall::number(const std::string& name) const {
    auto value = parseNumber(text(name));
    if (!value)
        throw BadInput("parameter \"" + name + "\" is not a number");
    return *value;
}

std::optional<double> ApiCall::optionalNumber(const std::string& name) const {
    // optionalText gives an empty text for an absent name, so this one check covers both absence
    // and emptiness.
    if (optionalText(name).empty())
        return std::nullopt;
    return number(name);
}

std::vector<int> ApiCall::integers(const std::string& name) const {
    std::vector<int> result;
    // A key that is absent gives an empty vector, not an error. A value that is present but empty
    // fails to parse and throws.
    auto count = m_request.get_param_value_count(name.c_str());
    for (size_t i = 0; i < count; ++i) {
        auto value = parseInteger(m_request.get_param_value(name.c_str(), i));
        if (!value)
            throw BadInput("parameter \"" + name + "\" is not an integer");
        result.push_back(*value);
    }
    return result;
}

std::vector<int> ApiCall::commaIntegers(const std::string& name) const {
    std::vector<int> result;
    auto list = text(name);
    size_t start = 0;
    // The loop also runs once past the last comma, so a trailing part is read. For example, "4,7"
    // gives parts "4" and "7"; "1,,2," skips the empty parts and gives [1, 2]; and "" gives [].
    while (start <= list.size()) {
        auto end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        auto part = list.substr(start, end - start);
        if (!part.empty()) {
            auto value = parseInteger(part);
            if (!value)
                throw BadInput("parameter \"" + name + "\" is not a list of integers");
            result.push_back(*value);
        }
        start = end + 1;
    }
    return result;
}

void ApiCall::replyJson(const nlohmann::json& body, int status) {
    m_response.status = status;
    m_response.set_content(body.dump(), "application/json; charset=utf-8");
}

void ApiCall::replyText(const std::string& body, const std::string& contentType, int status) {
    m_response.status = status;
    m_response.set_content(body, contentType.c_str());
}

void ApiCall::replyError(int status, const std::string& message) {
    replyJson({{"Message", message}}, status);
}

void ApiCall::replyNoContent() {
    // Only the status is set; no body is written.
    m_response.status = 204;
}

} // namespace standin
