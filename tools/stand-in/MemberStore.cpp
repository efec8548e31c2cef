/*
 * Keeps the service's members in a map keyed by id under one mutex and answers with copies, so
 * callers never hold a pointer into the map. Input is validated before the lock is taken, and the
 * slow PBKDF2 work in PasswordHasher runs outside it; uniqueness checks and writes then happen
 * under the lock. The ...Locked helpers expect the caller to hold m_mutex already. Favourites and
 * questions live inside each Member and are kept newest first, and reading the questions marks the
 * answered ones as read.
 */
#include "tools/stand-in/MemberStore.h"

#include "tools/stand-in/PasswordHasher.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

// Characters, not bytes: a Chinese nickname counts one per character.
size_t characterCount(const std::string& text) {
    // A UTF-8 continuation byte has the pattern 10xxxxxx, so counting only the other bytes counts
    // each character once: "é" is the two bytes C3 A9 and counts 1, and a three-byte character
    // also counts 1.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

bool MemberStore::isValidEmail(const std::string& email) {
    auto at = email.find('@');
    // Requires exactly one '@', not in first place, and at most 100 bytes in all.
    if (at == std::string::npos || at == 0 || email.size() > 100 ||
        email.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = email.find('.', at);
    return dot != std::string::npos && dot > at + 1 && dot + 1 < email.size() &&
           std::none_of(email.begin(), email.end(),
                        [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool MemberStore::isValidPassword(const std::string& password) {
    // Length is counted in bytes, not characters, from 6 to 20 inclusive.
    return password.size() >= 6 && password.size() <= 20;
}

bool MemberStore::isValidNickname(const std::string& nickname) {
    // As long as the app allows, counted as it counts: without the blanks at either end, which the
    // registration form sends as typed.
    auto first = nickname.find_first_not_of(" \t");
    auto last = nickname.find_last_not_of(" \t");
    // For example, "  Ann " gives first 2 and last 4, so "Ann" counts 3. A name made only of
    // blanks has no first non-blank, counts 0 and fails.
    auto count = first == std::string::npos ? 0 : characterCount(nickname.substr(first, last - first + 1));
    return count >= 1 && count <= 32;
}

bool MemberStore::isValidPhone(const std::string& phone) {
    // Requires eleven ASCII digits with a leading 1, so '+', spaces or dashes fail.
    return phone.size() == 11 && phone[0] == '1' &&
           std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must hold m_mutex, and the pointer is good only while it is held.
Member* MemberStore::findLocked(int memberId) {
    auto found = m_members.find(memberId);
    return found == m_members.end() ? nullptr : &found->second;
}

// Scans the given member field linearly in id order and returns the lowest-id match. An empty
// value matches nothing, so members with an empty e-mail or phone are never found by it. The
// caller must hold m_mutex.
Member* MemberStore::findByLocked(std::string Member::*field, const std::string& value) {
    if (value.empty())
        return nullptr;
    for (auto& [id, member] : m_members) {
        if (member.*field == value)
            return &member;
    }
    return nullptr;
}

Registration MemberStore::registerMember(const std::string& email, const std::string& password,
                                         const std::string& nickname, const std::string& phone) {
    // The checks run in a fixed order (e-mail, password, nickname, phone), and the first failure
    // names the status.
    if (!isValidEmail(email))
        return {"EmailNotPassValidation", std::nullopt};
    if (!isValidPassword(password))
        return {"PasswordNotPassValidation", std::nullopt};
    if (!isValidNickname(nickname))
        return {"NickNameNotPassValidation", std::nullopt};
    if (!isValidPhone(phone))
        return {"PhoneNotPassValidation", std::nullopt};
    // Hashing is done before locking because it is slow. The duplicate checks below run under the
    // lock, so two registrations with the same address cannot both pass.
    auto record = PasswordHasher::hash(password);
    std::lock_guard lock(m_mutex);
    if (findByLocked(&Member::email, email))
        return {"EmailAlreadyExist", std::nullopt};
    if (findByLocked(&Member::phone, phone))
        return {"PhoneAlreadyExist", std::nullopt};
    // A new member starts with the default photo path and 100 points. The map and the reply each
    // get their own copy.
    Member member;
    member.id = m_nextId++;
    member.email = email;
    member.passwordRecord = std::move(record);
    member.nickname = nickname;
    member.phone = phone;
    member.imageUrl = "~/media/members/default.png";
    member.points = 100;
    m_members[member.id] = member;
    return {"Success", member};
}

std::optional<Member> MemberStore::login(const std::string& username, const std::string& password) {
    std::unique_lock lock(m_mutex);
    // The username is tried as an e-mail address first, then as a phone number.
    auto* member = findByLocked(&Member::email, username);
    if (!member)
        member = findByLocked(&Member::phone, username);
    // Members made by snsLogin have no password record, so they cannot sign in this way.
    if (!member || member->passwordRecord.empty())
        return std::nullopt;
    // The copy lets the lock go before the slow verify, so other calls are not held up.
    Member copy = *member;
    lock.unlock();
    if (!PasswordHasher::verify(password, copy.passwordRecord))
        return std::nullopt;
    return copy;
}

Member MemberStore::snsLogin(const std::string& snsType, const std::string& snsUserId,
                             const std::string& nickname, const std::string& imageUrl) {
    // For example, type "wx" and id "42" give the key "wx:42". The first sign-in with a key makes
    // a member holding only an id and this key.
    auto key = snsType + ":" + snsUserId;
    std::lock_guard lock(m_mutex);
    auto* member = findByLocked(&Member::snsKey, key);
    if (!member) {
        Member fresh;
        fresh.id = m_nextId++;
        fresh.snsKey = key;
        member = &(m_members[fresh.id] = fresh);
    }
    // An empty nickname keeps the stored one, but the photo URL is replaced on every sign-in,
    // empty or not.
    if (!nickname.empty())
        member->nickname = nickname;
    member->imageUrl = imageUrl;
    return *member;
}

std::optional<Member> MemberStore::find(int memberId) {
    std::lock_guard lock(m_mutex);
    auto* member = findLocked(memberId);
    return member ? std::optional<Member>(*member) : std::nullopt;
}

bool MemberStore::isKnownEmail(const std::string& email) {
    std::lock_guard lock(m_mutex);
    return findByLocked(&Member::email, email) != nullptr;
}

bool MemberStore::isKnownPhone(const std::string& phone) {
    std::lock_guard lock(m_mutex);
    return findByLocked(&Member::phone, phone) != nullptr;
}

bool MemberStore::isKnownNickname(const std::string& nickname) {
    std::lock_guard lock(m_mutex);
    return findByLocked(&Member::nickname, nickname) != nullptr;
}

MemberStore::InfoUpdate MemberStore::updateInfo(int memberId, const std::string& nickname,
                                                const std::string& phone) {
    // Validation needs no lock. An empty field skips its check, since it leaves the stored value
    // as it is.
    if ((!nickname.empty() && !isValidNickname(nickname)) || (!phone.empty() && !isValidPhone(phone)))
        return InfoUpdate::Invalid;
    std::lock_guard lock(m_mutex);
    // A number already held by this same member is no conflict. The conflict is checked before the
    // member's existence, so an unknown id with a taken number gets PhoneInUse.
    auto* owner = phone.empty() ? nullptr : findByLocked(&Member::phone, phone);
    if (owner && owner->id != memberId)
        return InfoUpdate::PhoneInUse;
    auto* member = findLocked(memberId);
    if (!member)
        return InfoUpdate::Invalid;
    if (!nickname.empty())
        member->nickname = nickname;
    if (!phone.empty())
        member->phone = phone;
    return InfoUpdate::Updated;
}

void MemberStore::setImageUrl(int memberId, const std::string& imageUrl) {
    std::lock_guard lock(m_mutex);
    if (auto* member = findLocked(memberId))
        member->imageUrl = imageUrl;
}

std::string MemberStore::changePassword(int memberId, const std::string& current,
                                        const std::string& replacement) {
    // The statuses come in order: a malformed password, then both passwords equal, then a current
    // password that does not match.
    if (!isValidPassword(current))
        return "CurrentPasswordNotPassValidation";
    if (!isValidPassword(replacement))
        return "NewPasswordNotPassValidation";
    if (current == replacement)
        return "SamePassword";
    // find copies the member and releases the lock, so the slow verify and hash run unlocked. The
    // lock is taken again only to store the new record.
    auto member = find(memberId);
    if (!member || member->passwordRecord.empty() || !PasswordHasher::verify(current, member->passwordRecord))
        return "MemberNotValidate";
    auto record = PasswordHasher::hash(replacement);
    std::lock_guard lock(m_mutex);
    auto* stored = findLocked(memberId);
    // If the second lookup no longer finds the id, nothing is stored and the status is "Unknown".
    if (!stored)
        return "Unknown";
    stored->passwordRecord = std::move(record);
    return "Success";
}

void MemberStore::addFavourites(int memberId, const std::vector<int>& lookIds) {
    std::lock_guard lock(m_mutex);
    auto* member = findLocked(memberId);
    if (!member)
        return;
    // Each id is removed wherever it stands and put at the front, so there are no duplicates and
    // the last id of the list ends up first: [3, 5] plus {5, 7} gives [5, 3], then [7, 5, 3].
    for (int id : lookIds) {
        auto& favourites = member->favourites;
        favourites.erase(std::remove(favourites.begin(), favourites.end(), id), favourites.end());
        favourites.insert(favourites.begin(), id);
    }
}

void MemberStore::removeFavourite(int memberId, int lookId) {
    std::lock_guard lock(m_mutex);
    if (auto* member = findLocked(memberId))
        std::erase(member->favourites, lookId);
}

void MemberStore::addQuestion(int memberId, Question question) {
    std::lock_guard lock(m_mutex);
    if (auto* member = findLocked(memberId))
        member->questions.insert(member->questions.begin(), std::move(question));
}

std::vector<Question> MemberStore::takeQuestions(int memberId, long long now) {
    std::lock_guard lock(m_mutex);
    auto* member = findLocked(memberId);
    if (!member)
        return {};
    // The copy is taken before marking, so the caller sees each read flag as it was before this
    // call.
    auto result = member->questions;
    for (auto& question : member->questions)
        question.read = question.read || question.isAnswered(now);
    return result;
}

int MemberStore::unreadAnswers(int memberId, long long now) {
    std::lock_guard lock(m_mutex);
    auto* member = findLocked(memberId);
    if (!member)
        return 0;
    // Counts answered questions that no takeQuestions call has marked read, and returns 0 for an
    // unknown member.
    return static_cast<int>(std::count_if(member->questions.begin(), member->questions.end(),
                                          [now](auto& q) { return !q.read && q.isAnswered(now); }));
}

} // namespace standin
