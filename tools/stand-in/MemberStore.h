#pragma once

#include "tools/stand-in/Member.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct Registration {
    std::string status;
    std::optional<Member> member;
};

// The members in memory, with their favourites and questions. Passwords are kept only as
// PBKDF2 records. Thread-safe; every answer is a copy.
class MemberStore {
public:
    // "Success" with the new member, or the status word of the first rule the input breaks.
    Registration registerMember(const std::string& email, const std::string& password,
                                const std::string& nickname, const std::string& phone);
    // By e-mail address or mobile number; nothing when unknown or the password is wrong.
    std::optional<Member> login(const std::string& username, const std::string& password);
    // The member of that network account, made on its first sign-in.
    Member snsLogin(const std::string& snsType, const std::string& snsUserId, const std::string& nickname,
                    const std::string& imageUrl);
    std::optional<Member> find(int memberId);

    bool isKnownEmail(const std::string& email);
    bool isKnownPhone(const std::string& phone);
    bool isKnownNickname(const std::string& nickname);

    enum class InfoUpdate { Updated, PhoneInUse, Invalid };
    // An empty nickname or phone number keeps the member's own, as the app sends one of the two empty.
    InfoUpdate updateInfo(int memberId, const std::string& nickname, const std::string& phone);
    void setImageUrl(int memberId, const std::string& imageUrl);
    // A status word of the password change.
    std::string changePassword(int memberId, const std::string& current, const std::string& replacement);

    void addFavourites(int memberId, const std::vector<int>& lookIds);
    void removeFavourite(int memberId, int lookId);

    void addQuestion(int memberId, Question question);
    // The member's questions, newest first; the answers there by `now` count as read from then on.
    std::vector<Question> takeQuestions(int memberId, long long now);
    int unreadAnswers(int memberId, long long now);

    static bool isValidEmail(const std::string& email);
    static bool isValidPassword(const std::string& password);
    static bool isValidNickname(const std::string& nickname);
    static bool isValidPhone(const std::string& phone);

private:
    Member* findLocked(int memberId);
    Member* findByLocked(std::string Member::*field, const std::string& value);

    std::mutex m_mutex;
    std::map<int, Member> m_members;
    int m_nextId{1};
};

} // namespace standin
