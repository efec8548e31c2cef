#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// A request the service refuses with 400 and the message.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One call of the web API: its parameters (query string of a GET, form of a POST), its token and
// signed-in member, and the reply. The parameter readers throw BadInput for a missing or malformed value.
class ApiCall {
public:
    ApiCall(const httplib::Request& request, httplib::Response& response);

    // Throws BadInput when a parameter's name or value is not UTF-8.
    void requireText() const;

    bool has(const std::string& name) const;
    std::string text(const std::string& name) const;
    std::string optionalText(const std::string& name) const;
    // A required text that is not empty.
    std::string nonEmptyText(const std::string& name) const;
    int integer(const std::string& name) const;
    std::optional<int> optionalInteger(const std::string& name) const;
    // A required integer from lowest to highest.
    int integerIn(const std::string& name, int lowest, int highest) const;
    double number(const std::string& name) const;
    std::optional<double> optionalNumber(const std::string& name) const;
    // Every value of a repeated key, as integers.
    std::vector<int> integers(const std::string& name) const;
    // A comma-separated list of integers; empty parts are skipped.
    std::vector<int> commaIntegers(const std::string& name) const;

    const std::string& token() const { return m_token; }
    void setToken(std::string token) { m_token = std::move(token); }
    int memberId() const { return m_memberId.value_or(0); }
    std::optional<int> signedInMember() const { return m_memberId; }
    void setMemberId(std::optional<int> memberId) { m_memberId = memberId; }

    void replyJson(const nlohmann::json& body, int status = 200);
    void replyText(const std::string& body, const std::string& contentType, int status = 200);
    // A status with a short JSON message.
    void replyError(int status, const std::string& message);
    void replyNoContent();

    const httplib::Request& request() const { return m_request; }
    // The address the client reached the service at ("http://HOST:PORT"), for links into the service.
    std::string ownAddress() const;

private:
    const httplib::Request& m_request;
    httplib::Response& m_response;
    std::string m_token;
    std::optional<int> m_memberId;
};

} // namespace standin
