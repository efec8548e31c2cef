#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

struct Question {
    std::string message;
    std::string date;
    std::string productName;
    std::string feedback;
    std::string feedbackDate;
    bool read{false};
};

// A member account. An SNS member has no e-mail address and no password.
struct Member {
    int id{0};
    std::string email;
    std::string passwordRecord;
    std::string nickname;
    std::string phone;
    std::string imageUrl;
    std::string snsKey;
    int points{0};
    std::vector<int> favourites;
    std::vector<Question> questions;

    // The member record of the login, detail and update replies.
    nlohmann::json toJson() const;
};

} // namespace standin
