#include "tools/stand-in/SocialApi.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/graphics/Image.h"
#include "tools/stand-in/BodyLimit.h"
#include "tools/stand-in/ChinaTime.h"
#include "tools/stand-in/RandomText.h"

#include <optional>

namespace standin {

namespace {

// Seconds, sent as text in the redirect fragment and as a number by renrenToken; 604800 is seven
// days.
constexpr const char* tokenLifetime = "604800";
constexpr const char* jsonType = "application/json; charset=utf-8";
constexpr const char* htmlType = "text/html; charset=utf-8";
// The Tencent profile's latest tweet; its id stays the same, since the app signs members in by it. The
// ids of new posts count on from it.
constexpr long long tencentTweetId = 281736450918374;

// A missing parameter reads as empty, so a comparison with an expected value simply fails.
std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// Bytes that are no UTF-8 are replaced, as the pages declare UTF-8.
std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    // Escapes the four characters that matter in element text and double-quoted attributes; the
    // single quote is left alone, so the attributes built here all use double quotes.
    for (char c : core::validUTF8(text)) {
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
    // The replace handler keeps dump from throwing on invalid UTF-8, which it would do otherwise.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), jsonType);
}

void replyPage(httplib::Response& response, const std::string& title, const std::string& body,
               int status = 200) {
    response.status = status;
    // Only the title is escaped here; callers pass a body that is already HTML.
    response.set_content("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" +
                             htmlEscaped(title) + "</title></head>\n<body>" + body + "</body></html>\n",
                         htmlType);
}

// The address of an avatar of the network's demo account, on the host the request went to.
std::string avatarURL(const httplib::Request& request, Network network, const std::string& size) {
    // The folder is picked by the Network's numeric value, so this list follows the order of
    // Network; an empty size gives the bare account folder, as Tencent's https_head uses.
    static constexpr const char* folders[] = {"sina", "tencent", "renren"};
    return "https://" + request.get_header_value("Host") + "/sns/avatar/" +
           folders[static_cast<int>(network)] + "/" + SocialNetworks::account(network).id +
           (size.empty() ? "" : "/" + size + ".jpg");
}

// The "error_code" replies of Sina Weibo.
void sinaError(const httplib::Request& request, httplib::Response& response, int code,
               const std::string& error) {
    // Sina errors go out with status 400 and echo the request path.
    replyJson(response, {{"error", error}, {"error_code", code}, {"request", request.path}}, 400);
}

// Tencent Weibo refuses with status 200 and a non-zero "ret" and "errcode".
struct TencentRefusal {
    // ret and errcode are copied into the reply as given: here 1 with 4 or 9 marks missing or bad
    // input, 3 with 36 to 38 a refused credential.
    int ret;
    int errcode;
    std::string msg;
};

// seqid is the current second.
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
    // The checks run in a fixed order, so a call with several problems gets the first refusal: key
    // or version, then token, openid and clientip.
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

// Renren's own page that its sign-in sends the code to, on the host the request went to.
std::string renrenRedirectURI(const httplib::Request& request) {
    return "https://" + request.get_header_value("Host") + "/oauth/login_success.html";
}

// Why the app's authorization request is refused; null when it is in order. The weibos hand out a token,
// Renren a code for its token call.
const char* authorizationProblem(const httplib::Request& request, ServiceState& state, Network network) {
    const auto& keys = state.options.socialKeys;
    // For Renren the API key is what client_id must match.
    const auto& appKey = network == Network::Sina      ? keys.sinaAppKey
                         : network == Network::Tencent ? keys.tencentAppKey
                                                       : keys.renrenApiKey;
    bool renren = network == Network::Renren;
    auto redirect = param(request, "redirect_uri");
    // An unset key refuses every client, even one that sends an empty client_id.
    if (appKey.empty() || param(request, "client_id") != appKey)
        return "未登记的应用（client_id）";
    if (param(request, "response_type") != (renren ? "code" : "token"))
        return renren ? "只支持 response_type=code" : "只支持 response_type=token";
    // Sina and Tencent must name the redirect address that state.social holds; Renren must name
    // its own success page on the same Host as this request.
    if (redirect.empty() || redirect != (renren ? renrenRedirectURI(request) : state.social.redirectURI()))
        return "回调地址与应用登记的不符（redirect_uri）";
    return nullptr;
}

// The sign-in page: the app's request in hidden fields, the account and the password, and the 授权
// button, posted back to the page's own address.
void signInPage(httplib::Response& response, Network network, const std::string& action,
                const std::vector<std::pair<std::string, std::string>>& hidden, const std::string& account,
                const std::string& problem) {
    // The page is built in two steps: the body with the form, then the page around it, whose
    // header colour depends on the network.
    auto name = SocialNetworks::displayName(network);
    std::string fields;
    // Hidden values are escaped; their keys are the fixed names authorize passes.
    for (const auto& [key, value] : hidden)
        fields += "<input type=\"hidden\" name=\"" + key + "\" value=\"" + htmlEscaped(value) + "\">\n";
    std::string body =
        "<header>" + htmlEscaped(name) + "</header>\n<main><p class=\"ask\">「澜茜雅妆艺学院」请求使用你的" +
        htmlEscaped(name) + "账号登录</p>\n" +
        (problem.empty() ? "" : "<p class=\"problem\">" + htmlEscaped(problem) + "</p>\n") +
        "<form method=\"post\" action=\"" + htmlEscaped(action) + "\">\n" + fields +
        "<label>帐号<input name=\"account\" id=\"account\" autocomplete=\"username\" value=\"" +
        htmlEscaped(account) +
        "\"></label>\n<label>密码<input type=\"password\" name=\"password\" id=\"password\" "
        "autocomplete=\"current-password\"></label>\n<button type=\"submit\" id=\"authorize\">授权</button>\n"
        "</form></main>";
    response.status = 200;
    response.set_content(
        "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
            htmlEscaped(name) +
            " · 授权</title>\n<style>"
            "body{margin:0;font:16px sans-serif;color:#333;background:#f4f4f4}"
            "header{background:" +
            std::string(network == Network::Sina      ? "#e6162d"
                        : network == Network::Tencent ? "#1b9ee0"
                                                      : "#005eac") +
            ";color:#fff;font-size:20px;font-weight:bold;height:48px;line-height:48px;padding:0 16px}"
            "main{padding:4px 16px}p{margin:12px 0;line-height:24px}.ask{height:48px;overflow:hidden}"
            ".problem{color:#c00;height:24px}"
            "label{display:block;margin:12px 0;font-size:14px;line-height:20px;color:#666}"
            "input{display:block;box-sizing:border-box;width:100%;height:40px;margin-top:4px;padding:0 8px;"
            "font-size:16px;border:1px solid #bbb;border-radius:4px;background:#fff}"
            "button{display:block;width:100%;height:44px;margin-top:24px;font-size:18px;color:#fff;border:0;"
            "border-radius:4px;background:#f08200}</style></head>\n<body>" +
            body + "</body></html>\n",
        htmlType);
}

// Both must equal the demo account's exactly; missing fields read as empty and fail.
bool signsIn(const httplib::Request& request, Network network) {
    const auto& account = SocialNetworks::account(network);
    return param(request, "account") == account.name && param(request, "password") == account.password;
}

// GET shows the sign-in page; its POST with the demo account's name and password sends the browser on to
// the app's redirect address with a new token in the fragment (Renren: a code in the query).
void authorize(const httplib::Request& request, httplib::Response& response, ServiceState& state,
               Network network) {
    // The app's request is checked on the GET and again on the POST, so the hidden fields posted
    // back must still be in order.
    if (const char* refusal = authorizationProblem(request, state, network))
        return replyPage(response, "授权失败", "<p>" + std::string(refusal) + "</p>", 400);
    // A GET, or a POST with the wrong account or password, shows the page again; the request's own
    // fields ride along as hidden inputs so the next POST carries them back.
    if (request.method != "POST" || !signsIn(request, network)) {
        std::vector<std::pair<std::string, std::string>> hidden;
        for (const char* key : {"client_id", "response_type", "redirect_uri", "display"})
            hidden.emplace_back(key, param(request, key));
        // The problem line appears only after a failed POST, and the account that was typed stays
        // in its field.
        auto problem = request.method == "POST" ? "帐号或密码错误" : "";
        return signInPage(response, network, request.path, hidden, param(request, "account"), problem);
    }
    auto redirect = param(request, "redirect_uri");
    if (network == Network::Renren)
        return response.set_redirect(redirect + "?code=" + state.social.issueCode(redirect), 303);
    const auto& account = SocialNetworks::account(network);
    auto token = state.social.issueToken(network);
    // Sina's fragment reads access_token=<token>&expires_in=604800&remind_in=604800&uid=<id>;
    // Tencent's adds openid, two fresh 32-digit hex values, the name and the URL-encoded nick
    // instead.
    std::string fragment = "access_token=" + token + "&expires_in=" + tokenLifetime;
    if (network == Network::Sina) {
        fragment += "&remind_in=" + std::string(tokenLifetime) + "&uid=" + account.id;
    } else {
        fragment += "&openid=" + account.id + "&openkey=" + RandomText::hex(16) +
                    "&refresh_token=" + RandomText::hex(16) + "&name=" + account.name +
                    "&nick=" + httplib::detail::encode_query_param(account.nick);
    }
    // The token data sits after #, and browsers do not send a fragment to the server they go on
    // to.
    response.set_redirect(redirect + "#" + fragment, 303);
}

void sinaProfile(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& account = SocialNetworks::account(Network::Sina);
    // The token is checked before the uid, so a bad token wins over an unknown user.
    if (!state.social.isToken(Network::Sina, param(request, "access_token")))
        return sinaError(request, response, 21332, "invalid_access_token");
    if (param(request, "uid") != account.id)
        return sinaError(request, response, 20003, "User does not exists!");
    // The id goes out as a number and, in idstr, as text; stoll needs the account id to be all
    // digits.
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
    // The parameters come from the query here, whereas tencentAddPicture reads most of them from
    // the form.
    if (auto refusal = tencentCallProblem([&](const char* name) { return param(request, name); }, state))
        return tencentError(response, *refusal);
    const auto& account = SocialNetworks::account(Network::Tencent);
    // The tweet id is sent as text, like the ids in tencentAddPicture's reply.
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

// The code of a sign-in, with the app's keys and the redirect address it went to, buys a token.
void renrenToken(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& keys = state.options.socialKeys;
    // The client is checked before the grant, so a wrong secret gives invalid_client with 401 even
    // when the code is good.
    if (keys.renrenApiKey.empty() || param(request, "client_id") != keys.renrenApiKey ||
        param(request, "client_secret") != keys.renrenSecretKey)
        return replyJson(response,
                         {{"error", "invalid_client"}, {"error_description", "unknown app or secret"}}, 401);
    // The code goes to redeemCode together with this call's redirect address; issueCode was given
    // the sign-in's address.
    if (param(request, "grant_type") != "authorization_code" ||
        !state.social.redeemCode(param(request, "code"), param(request, "redirect_uri")))
        return replyJson(response, {{"error", "invalid_grant"}, {"error_description", "code refused"}}, 400);
    const auto& account = SocialNetworks::account(Network::Renren);
    replyJson(response, {{"access_token", state.social.issueToken(Network::Renren)},
                         {"token_type", "bearer"},
                         {"expires_in", std::stoll(tokenLifetime)},
                         {"user", {{"id", std::stoll(account.id)}, {"name", account.name}}}});
}

void renrenUser(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    const auto& account = SocialNetworks::account(Network::Renren);
    // Renren errors nest a code and a message under error, with the HTTP status 401 or 404.
    if (!state.social.isToken(Network::Renren, param(request, "access_token")))
        return replyJson(
            response,
            {{"error", {{"code", "invalid_authorization.INVALID-TOKEN"}, {"message", "token refused"}}}},
            401);
    if (param(request, "userId") != account.id)
        return replyJson(response, {{"error", {{"code", "NOT_FOUND.USER"}, {"message", "no such user"}}}},
                         404);
    auto avatars = nlohmann::json::array();
    // Four sizes, each a file in the account's folder, such as .../renren/<id>/TINY.jpg.
    for (const char* size : {"TINY", "HEAD", "MAIN", "LARGE"})
        avatars.push_back({{"size", size}, {"url", avatarURL(request, Network::Renren, size)}});
    replyJson(response,
              {{"response", {{"id", std::stoll(account.id)}, {"name", account.name}, {"avatar", avatars}}}});
}

void avatar(const httplib::Request& request, httplib::Response& response, ServiceState& state) {
    // matches[1] is the folder the route's pattern captured; the pattern admits only the three
    // names, so the last branch means renren.
    auto network = request.matches[1] == "sina"      ? Network::Sina
                   : request.matches[1] == "tencent" ? Network::Tencent
                                                     : Network::Renren;
    // Adds .jpg when it is missing, so both forms of an avatar address ask the picture maker for
    // the same path.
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
    // BodyLimit counts each byte read against maximumBodyBytes; once take refuses, the reader
    // stops and answerFailure fills in the response.
    BodyLimit limit(state.options.maximumBodyBytes);
    std::vector<FormPart> parts;
    // For a multipart body the first callback opens a part and the second appends content to the
    // newest part; any other body is only counted and dropped, leaving parts empty.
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
                                  // parts.back() exists here, as a part's header callback runs
                                  // before its content.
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

// A picture counts only when the pic part has a file name and its bytes decode to a non-empty
// image.
bool carriesPicture(const SocialPost& post) {
    const auto* picture = post.part("pic");
    return picture && !picture->fileName.empty() && !gfx::Image::decode(picture->data).isEmpty();
}

// Keeps the post and logs it, without the token (it travels in the query).
int keep(ServiceState& state, SocialPost post, const std::string& text) {
    // Callers have checked carriesPicture, so the pic part exists; its size is read before post is
    // moved away.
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
    // The body is read before any check, so even a refused call has its body read within the
    // limit.
    auto parts = readParts(request, read, response, state);
    if (!parts)
        return;
    SocialPost post{0, Network::Sina, ServiceState::now(), std::move(*parts)};
    // The token comes from the query; status and the picture come from the form parts.
    if (!state.social.isToken(Network::Sina, param(request, "access_token")))
        return sinaError(request, response, 21332, "invalid_access_token");
    // Errors come in this order: bad token 21332, missing status 10016, missing picture 20007.
    auto status = post.field("status");
    if (status.empty())
        return sinaError(request, response, 10016, "miss required parameter (status)");
    if (!carriesPicture(post))
        return sinaError(request, response, 20007, "does multipart has image?");
    const auto& account = SocialNetworks::account(Network::Sina);
    int number = keep(state, std::move(post), status);
    // Post 3 gets the id 4000000000000003, also sent as text in idstr.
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
    // access_token comes from the query, every other Tencent parameter from the form;
    // tencentCallProblem reads them all through this lambda.
    auto value = [&](const char* name) {
        return std::string_view(name) == "access_token" ? param(request, name) : post.field(name);
    };
    if (auto refusal = tencentCallProblem(value, state))
        return tencentError(response, *refusal);
    auto content = post.field("content");
    // content must be non-empty and format must be json; both refusals send ret 1 and errcode 4.
    if (content.empty() || post.field("format") != "json")
        return tencentError(response, {1, 4, "content or format missing"});
    if (!carriesPicture(post))
        return tencentError(response, {1, 9, "pic is not a picture"});
    int number = keep(state, std::move(post), content);
    // The new post's id is tencentTweetId plus its number, sent as text.
    replyJson(response,
              {{"data", {{"id", std::to_string(tencentTweetId + number)}, {"time", ServiceState::now()}}},
               {"errcode", 0},
               {"msg", "ok"},
               {"ret", 0},
               {"seqid", ServiceState::now()}});
}

std::string postArticle(const SocialPost& post) {
    std::string fieldNames;
    // The part names in the order they came, comma-separated, for the article's footer.
    for (const auto& part : post.parts)
        fieldNames += (fieldNames.empty() ? "" : ", ") + part.name;
    // The text is status on Sina and content on the other networks.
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
    // Each network gets a GET and a POST on its authorize path; network is captured by value and
    // state by reference, so state must outlive the server.
    for (const auto& route : {std::pair{"/oauth2/authorize", Network::Sina},
                              std::pair{"/cgi-bin/oauth2/authorize/ios", Network::Tencent},
                              std::pair{"/oauth/authorize", Network::Renren}}) {
        const char* path = route.first;
        Network network = route.second;
        server.Get(path, [&state, network](const httplib::Request& request, httplib::Response& response) {
            authorize(request, response, state, network);
        });
        // The sign-in form's post: its body is read here, as every body is (BodyLimit).
        server.Post(path, [&state, network](const httplib::Request& request, httplib::Response& response,
                                            const httplib::ContentReader& read) {
            // readForm gives nothing when the body is too big or unreadable, having written the
            // failure into response; otherwise authorize runs on the request it returns, from
            // which param reads the account and password.
            if (auto withForm = BodyLimit::readForm(request, read, state.options.maximumBodyBytes, response))
                authorize(*withForm, response, state, network);
        });
    }
    // httplib routes are regular expressions, so the dot of .json is escaped.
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
    // The Renren redirect target only shows a fixed success page; the code travels in its query.
    server.Get("/oauth/login_success.html", [](const httplib::Request&, httplib::Response& response) {
        replyPage(response, "人人网", "<p>登录成功</p>");
    });
    server.Get("/v2/user/get", [&state](const httplib::Request& request, httplib::Response& response) {
        renrenUser(request, response, state);
    });
    // The optional .jpg lets both forms that avatarURL builds match: a size file and Tencent's
    // bare account folder.
    server.Get("/sns/avatar/(sina|tencent|renren)/[0-9A-Za-z/]+(\\.jpg)?",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   avatar(request, response, state);
               });
}

void SocialApi::installPostsPage(httplib::Server& server, ServiceState& state) {
    // Every kept post in the order state.social.posts gives, or a note when there is none.
    server.Get("/stand-in/posts", [&state](const httplib::Request&, httplib::Response& response) {
        std::string articles;
        for (const auto& post : state.social.posts())
            articles += postArticle(post);
        replyPage(response, "社交网络收到的分享",
                  "<h1>社交网络收到的分享</h1>\n" + (articles.empty() ? "<p>还没有分享。</p>" : articles));
    });
    // At most nine digits keep stoi within the range of int.
    server.Get("/stand-in/posts/(\\d{1,9})\\.jpg",
               [&state](const httplib::Request& request, httplib::Response& response) {
                   // An unknown number gives no post and so a 404.
                   auto post = state.social.post(std::stoi(request.matches[1]));
                   if (!post)
                       return replyJson(response, {{"Message", "no such post"}}, 404);
                   // Kept posts passed carriesPicture, so pic is there; a part with no content
                   // type is served as JPEG.
                   const auto* picture = post->part("pic");
                   response.set_content(picture->data,
                                        picture->contentType.empty() ? "image/jpeg" : picture->contentType);
               });
}

} // namespace standin
