#include "tools/stand-in/SocialApi.h"

#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "tools/stand-in/BodyLimit.h"
#include "tools/stand-in/ChinaTime.h"
#include "tools/stand-in/RandomText.h"

#include <optional>

namespace standin {

namespace {

constexpr const char* tokenLifetime = "604800";
constexpr const char* jsonType = "application/json; charset=utf-8";
constexpr const char* htmlType = "text/html; charset=utf-8";
// The Tencent profile's latest tweet; its id stays the same, since the app signs members in by it. The
// ids of new posts count on from it.
constexpr long long tencentTweetId = 281736450918374;

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// What a reply repeats of the request (its host, a post's text) may be no UTF-8: such bytes are replaced,
// where they would fail the reply.
void replyJson(httplib::Response& response, const nlohmann::json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), jsonType);
}

void replyPage(httplib::Response& response, const std::string& title, const std::string& body,
               int status = 200) {
    response.status = status;
    response.set_content("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" +
                             htmlEscaped(title) + "</title></head>\n<body>" + body + "</body></html>\n",
                         htmlType);
}

// The address of an avatar of the network's demo account, on the host the request went to.
std::string avatarURL(const httplib::Request& request, Network network, const std::string& size) {
    static constexpr const char* folders[] = {"sina", "tencent", "renren"};
    return "https://" + request.get_header_value("Host") + "/sns/avatar/" +
           folders[static_cast<int>(network)] + "/" + SocialNetworks::account(network).id +
           (size.empty() ? "" : "/" + size + ".jpg");
}

// The "error_code" replies of Sina Weibo.
void sinaError(const httplib::Request& request, httplib::Response& response, int code,
               const std::string& error) {
    replyJson(response, {{"error", error}, {"error_code", code}, {"request", request.path}}, 400);
}

// Tencent Weibo refuses with status 200 and a non-zero "ret" and "errcode".
struct TencentRefusal {
    int ret;
    int errcode;
    std::string msg;
};

void tencentError(httplib::Response& response, const TencentRefusal& refusal) {
    replyJson(response, {{"data", nullptr},
                         {"errcode", refusal.errcode},
                         {"msg", refusal.msg},
                         {"ret", refusal.ret},
                         {"seqid", ServiceState::now()}});
}

// What every Tencent call must carry; `value` reads a parameter of the call.
template <typename Value>
std::optional<TencentRefusal> tencentCallProblem(const Value& value, ServiceState& state) {
    if (value("oauth_consumer_key") != state.options.socialKeys.tencentAppKey ||
        value("oauth_version") != "2.a")
        return TencentRefusal{3, 38, "app key or oauth version refused"};
    if (!state.social.isToken(Network::Tencent, value("access_token")))
        return TencentRefusal{3, 37, "access token refused"};
    if (value("openid") != SocialNetworks::account(Network::Tencent).id)
        return TencentRefusal{3, 36, "openid refused"};
    if (value("clientip").empty())
        return TencentRefusal{1, 4, "clientip missing"};
    return std::nullopt;
}

void authorize(const httplib::Request& request, httplib::Response& response, ServiceState& state,
               Network network) {
    const auto& keys = state.options.socialKeys;
    const auto& appKey = network == Network::Sina ? keys.sinaAppKey : keys.tencentAppKey;
    auto redirect = param(request, "redirect_uri");
    const char* refusal = nullptr;
    if (appKey.empty() || param(request, "client_id") != appKey)
        refusal = "未登记的应用（client_id）";
    else if (param(request, "response_type") != "token")
        refusal = "只支持 response_type=token";
    else if (redirect.empty() || redirect != state.social.redirectURI())
        refusal = "回调地址与应用登记的不符（redirect_uri）";
    if (refusal)
        return replyPage(response, "授权失败", "<p>" + std::string(refusal) + "</p>", 400);

    const auto& account = SocialNetworks::account(network);
    auto token = state.social.issueToken(network);
    std::string fragment = "access_token=" + token + "&expires_in=" + tokenLifetime;
    if (network == Network::Sina) {
        fragment += "&remind_in=" + std::string(tokenLifetime) + "&uid=" + account.id;
    } else {
        fragment += "&openid=" + account.id + "&openkey=" + RandomText::hex(16) +
                    "&refresh_token=" + RandomText::hex(16) + "&name=" + account.name +
                    "&nick=" + httplib::detail::encode_query_param(account.nick);
    }
    response.set_redirect(redirect + "#" + fragment);
}

void sinaProfile(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& account = SocialNetworks::account(Network::Sina);
    if (!state.social.isToken(Network::Sina, param(request, "access_token")))
        return sinaError(request, response, 21332, "invalid_access_token");
    if (param(request, "uid") != account.id)
        return sinaError(request, response, 20003, "User does not exists!");
    replyJson(response, {{"id", std::stoll(account.id)},
                         {"idstr", account.id},
                         {"screen_name", account.nick},
                         {"name", account.name},
                         {"location", "上海 徐汇区"},
                         {"gender", "f"},
                         {"profile_image_url", avatarURL(request, Network::Sina, "50")},
                         {"avatar_large", avatarURL(request, Network::Sina, "180")}});
}

void tencentProfile(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    if (auto refusal = tencentCallProblem([&](const char* name) { return param(request, name); }, state))
        return tencentError(response, *refusal);
    const auto& account = SocialNetworks::account(Network::Tencent);
    nlohmann::json tweet = {{"id", std::to_string(tencentTweetId)},
                            {"text", "今天跟着妆艺学院学了一个新妆容"}};
    replyJson(response, {{"data",
                          {{"name", account.name},
                           {"nick", account.nick},
                           {"openid", account.id},
                           {"https_head", avatarURL(request, Network::Tencent, "")},
                           {"sex", 2},
                           {"location", "上海"},
                           {"tweetinfo", nlohmann::json::array({tweet})}}},
                         {"errcode", 0},
                         {"msg", "ok"},
                         {"ret", 0},
                         {"seqid", ServiceState::now()}});
}

void renrenToken(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& keys = state.options.socialKeys;
    if (param(request, "grant_type") != "client_credentials" || keys.renrenApiKey.empty() ||
        param(request, "client_id") != keys.renrenApiKey ||
        param(request, "client_secret") != keys.renrenSecretKey)
        return replyJson(response,
                         {{"error", "invalid_client"}, {"error_description", "unknown app or secret"}}, 401);
    const auto& account = SocialNetworks::account(Network::Renren);
    replyJson(response, {{"access_token", state.social.issueToken(Network::Renren)},
                         {"token_type", "bearer"},
                         {"expires_in", std::stoll(tokenLifetime)},
                         {"user", {{"id", std::stoll(account.id)}, {"name", account.name}}}});
}

void renrenUser(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& account = SocialNetworks::account(Network::Renren);
    if (!state.social.isToken(Network::Renren, param(request, "access_token")))
        return replyJson(
            response,
            {{"error", {{"code", "invalid_authorization.INVALID-TOKEN"}, {"message", "token refused"}}}},
            401);
    if (param(request, "userId") != account.id)
        return replyJson(response, {{"error", {{"code", "NOT_FOUND.USER"}, {"message", "no such user"}}}},
                         404);
    auto avatars = nlohmann::json::array();
    for (const char* size : {"TINY", "HEAD", "MAIN", "LARGE"})
        avatars.push_back({{"size", size}, {"url", avatarURL(request, Network::Renren, size)}});
    replyJson(response,
              {{"response", {{"id", std::stoll(account.id)}, {"name", account.name}, {"avatar", avatars}}}});
}

void avatar(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    auto network = request.matches[1] == "sina"      ? Network::Sina
                   : request.matches[1] == "tencent" ? Network::Tencent
                                                     : Network::Renren;
    auto path = request.path.ends_with(".jpg") ? request.path : request.path + ".jpg";
    auto bytes = state.pictures.picture(path, SocialNetworks::account(network).nick);
    if (!bytes)
        return replyJson(response, {{"error", "no picture"}}, 404);
    response.set_content(*bytes, "image/jpeg");
}

// The parts of a multipart form in the order they came; none for another body; nothing when the body
// cannot be read, with the response saying why.
std::optional<std::vector<FormPart>> readParts(const httplib::Request& request,
                                               const httplib::ContentReader& read,
                                               httplib::Response& response, const ServiceState& state) {
    BodyLimit limit(state.options.maximumBodyBytes);
    std::vector<FormPart> parts;
    bool complete = request.is_multipart_form_data()
                        ? read(
                              [&](const httplib::MultipartFormData& header) {
                                  // Empty parts count too: a part's header is some 100 bytes.
                                  if (!limit.take(100 + header.name.size() + header.filename.size() +
                                                  header.content_type.size()))
                                      return false;
                                  parts.push_back({header.name, header.filename, header.content_type, {}});
                                  return true;
                              },
                              [&](const char* data, size_t length) {
                                  if (!limit.take(length))
                                      return false;
                                  parts.back().data.append(data, length);
                                  return true;
                              })
                        : read([&limit](const char*, size_t length) { return limit.take(length); });
    if (!complete) {
        limit.answerFailure(response);
        return std::nullopt;
    }
    return parts;
}

bool carriesPicture(const SocialPost& post) {
    const auto* picture = post.part("pic");
    return picture && !picture->fileName.empty() && !gfx::Image::decode(picture->data).isEmpty();
}

// Keeps the post and logs it, without the token (it travels in the query).
int keep(ServiceState& state, SocialPost post, const std::string& text) {
    auto pictureBytes = post.part("pic")->data.size();
    auto network = post.network;
    int number = state.social.addPost(std::move(post));
    core::Log::line("stand-in: " + SocialNetworks::displayName(network) + " post " + std::to_string(number) +
                    " by " + SocialNetworks::account(network).nick + ": \"" + core::Log::escaped(text) +
                    "\" with a " + std::to_string(pictureBytes) + "-byte picture (see /stand-in/posts)");
    return number;
}

void sinaUpload(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader& read, ServiceState& state) {
    auto parts = readParts(request, read, response, state);
    if (!parts)
        return;
    SocialPost post{0, Network::Sina, ServiceState::now(), std::move(*parts)};
    if (!state.social.isToken(Network::Sina, param(request, "access_token")))
        return sinaError(request, response, 21332, "invalid_access_token");
    auto status = post.field("status");
    if (status.empty())
        return sinaError(request, response, 10016, "miss required parameter (status)");
    if (!carriesPicture(post))
        return sinaError(request, response, 20007, "does multipart has image?");
    const auto& account = SocialNetworks::account(Network::Sina);
    int number = keep(state, std::move(post), status);
    auto id = 4000000000000000LL + number;
    replyJson(response, {{"id", id},
                         {"idstr", std::to_string(id)},
                         {"text", status},
                         {"created_at", ChinaTime::minutes(ServiceState::now())},
                         {"user", {{"id", std::stoll(account.id)}, {"screen_name", account.nick}}}});
}

void tencentAddPicture(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& read, ServiceState& state) {
    auto parts = readParts(request, read, response, state);
    if (!parts)
        return;
    SocialPost post{0, Network::Tencent, ServiceState::now(), std::move(*parts)};
    auto value = [&](const char* name) {
        return std::string_view(name) == "access_token" ? param(request, name) : post.field(name);
    };
    if (auto refusal = tencentCallProblem(value, state))
        return tencentError(response, *refusal);
    auto content = post.field("content");
    if (content.empty() || post.field("format") != "json")
        return tencentError(response, {1, 4, "content or format missing"});
    if (!carriesPicture(post))
        return tencentError(response, {1, 9, "pic is not a picture"});
    int number = keep(state, std::move(post), content);
    replyJson(response,
              {{"data", {{"id", std::to_string(tencentTweetId + number)}, {"time", ServiceState::now()}}},
               {"errcode", 0},
               {"msg", "ok"},
               {"ret", 0},
               {"seqid", ServiceState::now()}});
}

std::string postArticle(const SocialPost& post) {
    std::string fieldNames;
    for (const auto& part : post.parts)
        fieldNames += (fieldNames.empty() ? "" : ", ") + part.name;
    auto text = post.network == Network::Sina ? post.field("status") : post.field("content");
    auto number = std::to_string(post.number);
    return "<article><h2>" + number + ". " + SocialNetworks::displayName(post.network) + " · " +
           htmlEscaped(SocialNetworks::account(post.network).nick) + " · " + ChinaTime::minutes(post.time) +
           "</h2>\n<p>" + htmlEscaped(text) + "</p>\n<img src=\"/stand-in/posts/" + number +
           ".jpg\" alt=\"\" style=\"max-width:320px\">\n<p><small>表单字段：" + htmlEscaped(fieldNames) +
           "</small></p></article>\n";
}

} // namespace

void SocialApi::install(httplib::Server& server, ServiceState& state) {
    server.Get("/oauth2/authorize", [&state](const httplib::Request& request, httplib::Response& response) {
        authorize(request, response, state, Network::Sina);
    });
    server.Get("/cgi-bin/oauth2/authorize/ios",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   authorize(request, response, state, Network::Tencent);
               });
    server.Get("/2/users/show\\.json",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   sinaProfile(request, response, state);
               });
    server.Get("/api/user/info", [&state](const httplib::Request& request, httplib::Response& response) {
        tencentProfile(request, response, state);
    });
    server.Post("/2/statuses/upload\\.json",
                [&state](const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& read) { sinaUpload(request, response, read, state); });
    server.Post("/api/t/add_pic", [&state](const httplib::Request& request, httplib::Response& response,
                                           const httplib::ContentReader& read) {
        tencentAddPicture(request, response, read, state);
    });
    server.Post("/oauth/token", [&state](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& read) {
        if (auto withForm = BodyLimit::readForm(request, read, state.options.maximumBodyBytes, response))
            renrenToken(*withForm, response, state);
    });
    server.Get("/v2/user/get", [&state](const httplib::Request& request, httplib::Response& response) {
        renrenUser(request, response, state);
    });
    server.Get("/sns/avatar/(sina|tencent|renren)/[0-9A-Za-z/]+(\\.jpg)?",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   avatar(request, response, state);
               });
}

void SocialApi::installPostsPage(httplib::Server& server, ServiceState& state) {
    server.Get("/stand-in/posts", [&state](const httplib::Request&, httplib::Response& response) {
        std::string articles;
        for (const auto& post : state.social.posts())
            articles += postArticle(post);
        replyPage(response, "社交网络收到的分享",
                  "<h1>社交网络收到的分享</h1>\n" + (articles.empty() ? "<p>还没有分享。</p>" : articles));
    });
    server.Get("/stand-in/posts/(\\d{1,9})\\.jpg",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   auto post = state.social.post(std::stoi(request.matches[1]));
                   if (!post)
                       return replyJson(response, {{"Message", "no such post"}}, 404);
                   const auto* picture = post->part("pic");
                   response.set_content(picture->data,
                                        picture->contentType.empty() ? "image/jpeg" : picture->contentType);
               });
}

} // namespace standin
