#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

enum class Network { Sina, Tencent, Renren };

// The one demo account of a network: its id (Sina uid, Tencent openid, Renren id), account name, shown
// name, and the password its sign-in page takes.
struct SocialAccount {
    std::string id;
    std::string name;
    std::string nick;
    std::string password;
};

// One part of a multipart form, as it was received.
struct FormPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

// A picture post received by a network, with its form parts in the order they came.
struct SocialPost {
    int number{0};
    Network network{Network::Sina};
    long long time{0};
    std::vector<FormPart> parts;

    // The value of the first part of that name; empty when there is none.
    std::string field(const std::string& name) const;
    const FormPart* part(const std::string& name) const;
};

// What the social networks of the stand-in keep: the access tokens and codes they issued and the posts they
// received (the newest postLimit). Thread-safe; every answer is a copy.
class SocialNetworks {
public:
    static constexpr size_t postLimit = 100;

    static const SocialAccount& account(Network network);
    // "新浪微博", "腾讯微博", "人人网"
    static std::string displayName(Network network);

    // A new token of the network's demo account.
    std::string issueToken(Network network);
    bool isToken(Network network, const std::string& token);
    // A new one-time code of Renren's sign-in, good for the redirect address it was sent to.
    std::string issueCode(const std::string& redirectURI);
    // True once for an issued code with its redirect address; the code is spent either way.
    bool redeemCode(const std::string& code, const std::string& redirectURI);

    // Keeps the post and returns its number.
    int addPost(SocialPost post);
    // Newest first.
    std::vector<SocialPost> posts();
    std::optional<SocialPost> post(int number);

    // The address the authorization pages send their tokens to.
    void setRedirectURI(std::string uri);
    std::string redirectURI();

private:
    std::mutex m_mutex;
    std::map<std::string, Network> m_tokens;
    std::map<std::string, std::string> m_codes;
    std::vector<SocialPost> m_posts;
    int m_lastPost{0};
    std::string m_redirectURI;
};

} // namespace standin
