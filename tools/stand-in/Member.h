#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

// A member's question. Its answer is there from answerTime on (seconds since 1970).
struct Question {
    std::string message;
    std::string date;
    std::string productName;
    std::string feedback;
    long long answerTime{0};
    bool read{false};

    bool isAnswered(long long now) const { return !feedback.empty() && now >= answerTime; }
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
