#include "tools/stand-in/SocialNetworks.h"

#include "tools/stand-in/RandomText.h"

#include <algorithm>

namespace standin {

std::string SocialPost::field(const std::string& name) const {
    const auto* found = part(name);
    return found ? found->data : std::string();
}

const FormPart* SocialPost::part(const std::string& name) const {
    // Only the first part of that name counts; the pointer points into parts, so it lives only as
    // long as the post it came from.
    auto found = std::find_if(parts.begin(), parts.end(), [&](const FormPart& p) { return p.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

const SocialAccount& SocialNetworks::account(Network network) {
    // The Sina id is beyond 32 bits, as real ones are.
    static const SocialAccount sina{"5728361094", "xiaoya_makeup", "小雅爱化妆", "meizhuang"};
    static const SocialAccount tencent{"8F3A61C04D2B97E5A1C06F3B2D894E17", "tx_meimei", "美美学化妆",
                                       "meizhuang"};
    static const SocialAccount renren{"385201764", "人人小雅", "人人小雅", "meizhuang"};
    switch (network) {
    case Network::Sina:
        return sina;
    case Network::Tencent:
        return tencent;
    case Network::Renren:
        // Renren leaves the switch, so the return below answers it and also any value outside the
        // three named ones.
        break;
    }
    return renren;
}

std::string SocialNetworks::displayName(Network network) {
    switch (network) {
    case Network::Sina:
        return "新浪微博";
    case Network::Tencent:
        return "腾讯微博";
    case Network::Renren:
        break;
    }
    return "人人网";
}

std::string SocialNetworks::issueToken(Network network) {
    auto token = RandomText::hex(16);
    std::lock_guard lock(m_mutex);
    // Each token remembers one network, so isToken for another network's token is false.
    m_tokens[token] = network;
    return token;
}

bool SocialNetworks::isToken(Network network, const std::string& token) {
    std::lock_guard lock(m_mutex);
    auto found = m_tokens.find(token);
    return found != m_tokens.end() && found->second == network;
}

std::string SocialNetworks::issueCode(const std::string& redirectURI) {
    auto code = RandomText::hex(16);
    std::lock_guard lock(m_mutex);
    m_codes[code] = redirectURI;
    return code;
}

bool SocialNetworks::redeemCode(const std::string& code, const std::string& redirectURI) {
    std::lock_guard lock(m_mutex);
    auto found = m_codes.find(code);
    if (found == m_codes.end())
        return false;
    // The code is erased even when the address differs, so one wrong try spends it.
    bool matches = found->second == redirectURI;
    m_codes.erase(found);
    return matches;
}

int SocialNetworks::addPost(SocialPost post) {
    std::lock_guard lock(m_mutex);
    // Numbers start at 1 and keep rising after old posts drop off, so a number is never reused and
    // post() of a dropped one gives nullopt.
    post.number = ++m_lastPost;
    // Front insertion keeps the newest first; the 101st post pushes the oldest off the back.
    m_posts.insert(m_posts.begin(), std::move(post));
    if (m_posts.size() > postLimit)
        m_posts.pop_back();
    return m_lastPost;
}

std::vector<SocialPost> SocialNetworks::posts() {
    std::lock_guard lock(m_mutex);
    return m_posts;
}

std::optional<SocialPost> SocialNetworks::post(int number) {
    std::lock_guard lock(m_mutex);
    auto found =
        std::find_if(m_posts.begin(), m_posts.end(), [number](auto& p) { return p.number == number; });
    if (found == m_posts.end())
        return std::nullopt;
    return *found;
}

void SocialNetworks::setRedirectURI(std::string uri) {
    std::lock_guard lock(m_mutex);
    m_redirectURI = std::move(uri);
}

std::string SocialNetworks::redirectURI() {
    std::lock_guard lock(m_mutex);
    return m_redirectURI;
}

} // namespace standin
