#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "tests/stand-in/StandInFixture.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <openssl/evp.h>
#include <tuple>
#include <vector>

namespace standin_tests {

namespace {

// Path prefixes of the three API groups; a test appends the method name, as in look + "GetDetail".
constexpr const char* look = "/umbraco/api/MobileLookApi/";
constexpr const char* member = "/umbraco/api/MobileMemberApi/";
constexpr const char* roadshow = "/umbraco/api/MobileRoadshowApi/";

} // namespace

TEST_F(StandInTest, ASecondStandInCannotShareABusyPort) {
    auto withSocialNetworks = options();
    // A port of 0 lets start() pick a free one, as the fixture's own options do for the web port;
    // socialPorts() then reports what was actually bound.
    withSocialNetworks.socialPorts = {0};
    standin::StandInServer first(withSocialNetworks);
    first.start();
    // Each pass copies just one of the first server's bound ports into otherwise fresh options, so
    // the expected runtime_error can only come from that busy port.
    for (bool social : {false, true}) {
        SCOPED_TRACE(social ? "the social networks' port" : "the web API's port");
        auto second = options();
        if (social)
            second.socialPorts = first.socialPorts();
        else
            second.port = first.port();
        standin::StandInServer other(second);
        EXPECT_THROW(other.start(), std::runtime_error);
    }
}

TEST_F(StandInTest, IssuesTokensOnlyForTheMatchingHash) {
    auto token = issueToken();
    // A token issued by the fixture is 48 characters long.
    EXPECT_EQ(token.size(), 48u);

    std::string path = "/umbraco/api/MobileGeneralApi/Authorization";
    // A wrong hash is refused as unauthorized (401), while a missing hashCode counts as a
    // malformed request (400).
    EXPECT_EQ(get(path, {{"deviceGUID", "9F3B2C1A-0D4E"}, {"hashCode", "00000000"}})->status, 401);
    EXPECT_EQ(get(path, {{"deviceGUID", "9F3B2C1A-0D4E"}})->status, 400);

    // ValidateToken answers in the body with "true" or "false" rather than through the status.
    auto check = get("/umbraco/api/MobileGeneralApi/ValidateToken", {{"token", token}});
    EXPECT_EQ(check->body, "true");
    EXPECT_EQ(get("/umbraco/api/MobileGeneralApi/ValidateToken", {{"token", "stale"}})->body, "false");
}

TEST_F(StandInTest, RefusesCallsWithoutAValidTokenOrMember) {
    auto token = issueToken();
    // Missing and empty tokens are both 400 and an unknown one is 401; a valid token with no
    // member signed in gets 403 from member-only calls and 200 from public ones.
    struct Case {
        std::string path;
        httplib::Params params;
        int status;
    } cases[] = {
        {std::string(look) + "GetRecommends", {}, 400},
        {std::string(look) + "GetRecommends", {{"token", ""}}, 400},
        {std::string(look) + "GetRecommends", {{"token", "unknown"}}, 401},
        {std::string(look) + "GetFavorites", {{"token", token}}, 403},
        {std::string(member) + "GetDetail", {{"token", token}}, 403},
        {std::string(look) + "GetRecommends", {{"token", token}}, 200},
    };
    for (auto& c : cases)
        EXPECT_EQ(get(c.path, c.params)->status, c.status) << c.path;
    // A POST to a member-only path is refused with the same 403.
    EXPECT_EQ(post(std::string(member) + "Logout", {{"token", token}})->status, 403);
}

// The API takes URL-encoded forms: a multipart body is refused with a message, not a 500 without one.
TEST_F(StandInTest, RefusesAMultipartBodyOnAnApiPath) {
    // Items are name, content, file name and content type; sending them as multipart puts even the
    // token inside a body that is not a URL-encoded form.
    httplib::MultipartFormDataItems parts{{"token", issueToken(), "", ""},
                                          {"newPhoto", "xx", "a.jpg", "image/jpeg"}};
    auto reply = m_client->Post(std::string(member) + "UpdatePhoto", parts);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    // value() yields "" when Message is absent, so a reply without a message fails the comparison
    // instead of throwing.
    EXPECT_EQ(json(reply).value("Message", ""), "the request body is no form");
}

TEST_F(StandInTest, ServesLookListsAndDetails) {
    auto token = issueToken();
    auto list = json(get(std::string(look) + "GetRecommends", {{"token", token}}));
    ASSERT_TRUE(list.is_array());
    // The demo content is expected to hold at least eight recommended looks; only the first is
    // checked for its fields.
    ASSERT_GE(list.size(), 8u);
    for (auto* key : {"ID", "Title", "ImageUrl", "Likes"})
        EXPECT_TRUE(list[0].contains(key)) << key;

    auto detail = json(get(std::string(look) + "GetDetail", {{"token", token}, {"lookID", "3"}}));
    EXPECT_EQ(detail["ID"], 3);
    ASSERT_TRUE(detail["Steps"].is_array());
    // Only the first step is inspected, both for its own text fields and for the product it links
    // to.
    auto& step = detail["Steps"][0];
    for (auto* key : {"Title", "Description", "ImageUrl"})
        EXPECT_TRUE(step[key].is_string()) << key;
    for (auto* key : {"Id", "Title", "ImageUrl", "Description", "BuyLink"})
        EXPECT_TRUE(step["RelatedProduct"].contains(key)) << key;

    // With pageSize 2 and pageNumber 1, TotalCount counts every match while Looks holds at most
    // two of them.
    auto page = json(get(std::string(look) + "Search",
                         {{"token", token}, {"keyword", "约会"}, {"pageSize", "2"}, {"pageNumber", "1"}}));
    EXPECT_GE(page["TotalCount"].get<int>(), 1);
    EXPECT_EQ(page["CurrentPage"], 1);
    EXPECT_LE(page["Looks"].size(), 2u);

    // An ID absent from the demo gives 404, not an empty object.
    EXPECT_EQ(get(std::string(look) + "GetDetail", {{"token", token}, {"lookID", "999"}})->status, 404);
}

TEST_F(StandInTest, TheUpdateAnswerLinksToTheStandInItself) {
    auto reply = json(get("/umbraco/api/MobileGeneralApi/CheckUpdate",
                          {{"token", issueToken()}, {"currentVersion", "2.1"}, {"platform", "iOS"}}));
    EXPECT_EQ(reply["DownloadUrl"], "http://127.0.0.1:" + std::to_string(m_server->port()) + "/mobile.ashx");
}

TEST_F(StandInTest, FindsProductsByBarCode) {
    auto token = issueToken();
    std::string path = "/umbraco/api/MobileProductApi/ScanProduct";
    // A known bar code resolves to product 101, and the reply carries a UserRate field even for a
    // token with no member.
    auto product = json(get(path, {{"token", token}, {"barCode", "6901234501018"}}));
    EXPECT_EQ(product["Id"], 101);
    EXPECT_TRUE(product.contains("UserRate"));
    // An unknown bar code is 404.
    EXPECT_EQ(get(path, {{"token", token}, {"barCode", "6900000000000"}})->status, 404);
    EXPECT_EQ(json(get(path, {{"token", token}, {"barCode", "9787599901239"}}))["Title"],
              "彩妆技法入门（图书）")
        << "a book by its ISBN-13";
}

TEST_F(StandInTest, CommentsComeAPageAtATimeUntilNoneAreLeft) {
    auto token = issueToken();
    std::string path = "/umbraco/api/MobileProductApi/GetComments";
    std::vector<size_t> sizes;
    // Four pages of six over 14 comments: pages 1 and 2 hold 6 each, page 3 holds the remaining 2,
    // and page 4 lies past the end and comes back empty rather than failing; every page reports
    // the same TotalCount.
    for (int page = 1; page <= 4; ++page) {
        auto reply = json(get(path, {{"token", token},
                                     {"productID", "104"},
                                     {"pageNumber", std::to_string(page)},
                                     {"pageSize", "6"}}));
        EXPECT_EQ(reply["TotalCount"], 14);
        EXPECT_EQ(reply["CurrentPage"], page);
        sizes.push_back(reply["Comments"].size());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{6, 6, 2, 0}));
}

TEST_F(StandInTest, RegistersAndSignsInMembers) {
    auto token = signedInToken(1);
    auto detail = json(get(std::string(member) + "GetDetail", {{"token", token}}));
    EXPECT_EQ(detail["EmailAddress"], "member1@example.cn");
    EXPECT_EQ(detail["NickName"], "会员1");

    auto other = issueToken();
    std::string login = std::string(member) + "Login";
    // A wrong password gives 404, the same status LogsPathAndStatusButNoQueryOrSecret expects for
    // an unknown account.
    EXPECT_EQ(
        get(login, {{"token", other}, {"username", "member1@example.cn"}, {"password", "wrong!"}})->status,
        404);
    // Signing in by phone number with the right password attaches the same member to a second
    // token, so that token now reaches member-only calls too.
    auto signedIn = get(login, {{"token", other}, {"username", "13800000001"}, {"password", "secret1"}});
    EXPECT_EQ(json(signedIn)["ID"], detail["ID"]);
    EXPECT_EQ(get(std::string(member) + "GetDetail", {{"token", other}})->status, 200);

    // Registering an e-mail that is already taken reports EmailAlreadyExist in Status and leaves
    // the Member object out.
    auto again = post(std::string(member) + "Register", {{"token", issueToken()},
                                                         {"emailAddress", "member1@example.cn"},
                                                         {"password", "secret9"},
                                                         {"nickName", "另一位"},
                                                         {"phoneNumber", "13900000000"}});
    EXPECT_EQ(json(again)["Status"], "EmailAlreadyExist");
    EXPECT_FALSE(json(again).contains("Member"));
}

TEST_F(StandInTest, KeepsAnUploadedPhotoAndServesItBack) {
    auto token = signedInToken(1);
    // A 6 by 4 picture with four bytes per pixel, all 120, encoded as JPEG at quality 1.0; the
    // form field carries it as Base64.
    gfx::Image picture(6, 4, std::vector<uint8_t>(6 * 4 * 4, 120));
    auto jpeg = picture.encodeJpeg(1.0);
    // Base64 takes 4 characters for each started 3 bytes, so 100 bytes give 4 * 34 = 136
    // characters; the NUL that EVP_EncodeBlock writes after them falls on the string's own
    // terminator.
    std::string encoded(4 * ((jpeg.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                    reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<int>(jpeg.size()));
    auto updated = json(post(std::string(member) + "UpdatePhoto", {{"token", token}, {"newPhoto", encoded}}));
    auto imageUrl = updated["ImageUrl"].get<std::string>();
    // The reply gives an app-relative "~/" URL under the members' media folder, and a later
    // GetDetail must report the same URL.
    ASSERT_TRUE(imageUrl.starts_with("~/media/members/"));
    EXPECT_EQ(json(get(std::string(member) + "GetDetail", {{"token", token}}))["ImageUrl"], imageUrl);

    // Dropping the leading '~' leaves a server path; the served body must equal the uploaded JPEG
    // byte for byte.
    auto served = get(imageUrl.substr(1), {});
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, jpeg);
}

TEST_F(StandInTest, AnswersQuestionsAfterItsDelay) {
    auto token = signedInToken(1);
    std::string ask = std::string(member) + "SendQuestion";
    // state() exposes the running server's options, so the first question waits an hour for its
    // answer while the second is answered at once.
    m_server->state().options.answerDelay = std::chrono::hours(1);
    ASSERT_EQ(post(ask, {{"token", token}, {"question", "晚到的回答？"}})->status, 204);
    m_server->state().options.answerDelay = std::chrono::seconds(0);
    ASSERT_EQ(post(ask, {{"token", token}, {"question", "马上回答？"}})->status, 204);

    std::string count = std::string(member) + "GetMyQuestionNotification";
    // Only the answered question counts as a notification.
    EXPECT_EQ(get(count, {{"token", token}})->body, "1");
    auto questions = json(get(std::string(member) + "GetMyQuestions", {{"token", token}}));
    ASSERT_EQ(questions.size(), 2u);
    // The list comes newest first: the immediate question sits at index 0 with its answer and
    // date, and the delayed one at index 1 with both null.
    EXPECT_EQ(questions[0]["QuestionMessage"], "马上回答？");
    EXPECT_TRUE(questions[0]["FeedbackMessage"].is_string());
    EXPECT_TRUE(questions[0]["FeedbackDate"].is_string());
    EXPECT_TRUE(questions[1]["FeedbackMessage"].is_null());
    EXPECT_TRUE(questions[1]["FeedbackDate"].is_null());
    // Once GetMyQuestions has been read, the count drops to 0.
    EXPECT_EQ(get(count, {{"token", token}})->body, "0");
}

TEST_F(StandInTest, RefusesAPhoneNumberInUseWith409) {
    // Member 1 is registered only to hold phone 13800000001, so member 2 asking for it gets a 409
    // conflict.
    signedInToken(1);
    auto second = signedInToken(2);
    std::string path = std::string(member) + "UpdatePersonalInfo";
    EXPECT_EQ(post(path, {{"token", second}, {"nickName", "新名字"}, {"phoneNumber", "13800000001"}})->status,
              409);
    // A free number is accepted, and the reply echoes the new nickname.
    auto updated = post(path, {{"token", second}, {"nickName", "新名字"}, {"phoneNumber", "13700000002"}});
    EXPECT_EQ(json(updated)["NickName"], "新名字");
    // An empty field keeps the member's own value.
    auto phoneOnly = json(post(path, {{"token", second}, {"nickName", ""}, {"phoneNumber", "13700000003"}}));
    EXPECT_EQ(phoneOnly["NickName"], "新名字");
    EXPECT_EQ(phoneOnly["PhoneNumber"], "13700000003");
}

TEST_F(StandInTest, TakesTheNicknamesTheAppAllowsAtRegistrationAndUpdate) {
    std::string longest;
    for (int i = 0; i < 16; ++i)
        longest += "妆a";
    struct Case {
        std::string nickname;
        bool accepted;
    } cases[] = {{longest, true}, {"  " + longest + "\t", true}, {longest + "b", false}, {" \t", false}};
    int number = 0;
    for (const auto& [nickname, accepted] : cases) {
        ++number;
        auto registered = post(std::string(member) + "Register",
                               {{"token", issueToken()},
                                {"emailAddress", "nick" + std::to_string(number) + "@example.cn"},
                                {"password", "secret1"},
                                {"nickName", nickname},
                                {"phoneNumber", "1390000000" + std::to_string(number)}});
        EXPECT_EQ(json(registered)["Status"], accepted ? "Success" : "NickNameNotPassValidation") << nickname;
    }
    auto token = signedInToken(1);
    for (const auto& [nickname, accepted] : cases) {
        auto updated = post(std::string(member) + "UpdatePersonalInfo",
                            {{"token", token}, {"nickName", nickname}, {"phoneNumber", ""}});
        EXPECT_EQ(updated->status, accepted ? 200 : 400) << nickname;
    }
}

TEST_F(StandInTest, AMembersOwnRatingKeepsItsHalfStar) {
    auto token = signedInToken(1);
    std::string product = "/umbraco/api/MobileProductApi/";
    // The rate goes in as tenths: "35" must come back as UserRate 3.5 and then "40" as 4.0, the
    // later rating replacing the earlier one.
    for (auto [tenths, stars] : {std::pair{"35", 3.5}, std::pair{"40", 4.0}}) {
        ASSERT_EQ(
            post(product + "RateProduct", {{"token", token}, {"productID", "101"}, {"rate", tenths}})->status,
            200);
        EXPECT_EQ(json(get(product + "GetDetail", {{"token", token}, {"productID", "101"}}))["UserRate"],
                  stars);
    }
}

TEST_F(StandInTest, AllowsOneReservationAMonth) {
    auto token = signedInToken(1);
    httplib::Params form = {{"token", token},
                            {"roadshowID", "1"},
                            {"timePeriod", "10:00-11:00"},
                            {"name", "小雅"},
                            {"phoneNumber", "13800000001"},
                            {"peopleCount", "2"},
                            {"preferredLook", "清透裸妆"}};
    auto first = json(post(std::string(roadshow) + "SubmitReservation", form));
    EXPECT_EQ(first["Status"], "Success");
    EXPECT_EQ(first["Reservation"]["PeopleCount"], 2);
    // A second submission by the same member in the same month is refused through Status rather
    // than the HTTP status, and the list below still holds just one Active reservation.
    EXPECT_EQ(json(post(std::string(roadshow) + "SubmitReservation", form))["Status"],
              "UserAlreadyHaveReservation");

    auto list = json(get(std::string(roadshow) + "GetAllReservations", {{"token", token}}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["Status"], "Active");
    // Cancelling the listed reservation frees the month's allowance, so the same form succeeds
    // again.
    auto cancelled =
        json(post(std::string(roadshow) + "CancelReservation",
                  {{"token", token}, {"reservationID", std::to_string(list[0]["Id"].get<int>())}}));
    EXPECT_EQ(cancelled["Status"], "Success");
    EXPECT_EQ(json(post(std::string(roadshow) + "SubmitReservation", form))["Status"], "Success");
}

TEST_F(StandInTest, AReservationIsForOneToThreePeople) {
    // Each row a member of its own: one reservation a month each; the slot has four seats.
    for (auto [member, people, status] : {std::tuple{1, "0", 400}, std::tuple{2, "4", 400},
                                          std::tuple{3, "1", 200}, std::tuple{4, "3", 200}}) {
        SCOPED_TRACE(people);
        // signedInToken(member) registers members 1 to 4 in turn; 0 and 4 people are refused with
        // 400, while 1 and 3 are accepted and echoed back as PeopleCount.
        auto reply = post(std::string(roadshow) + "SubmitReservation", {{"token", signedInToken(member)},
                                                                        {"roadshowID", "1"},
                                                                        {"timePeriod", "10:00-11:00"},
                                                                        {"name", "小雅"},
                                                                        {"phoneNumber", "13800000001"},
                                                                        {"peopleCount", people},
                                                                        {"preferredLook", "清透裸妆"}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, status);
        if (status == 200) {
            EXPECT_EQ(json(reply)["Reservation"]["PeopleCount"], std::stoi(people));
        }
    }
}

TEST_F(StandInTest, RejectsBadInputWith400AndKeepsRunning) {
    auto token = issueToken();
    // A non-numeric lookID and a missing one are both refused with 400.
    EXPECT_EQ(get(std::string(look) + "GetDetail", {{"token", token}, {"lookID", "three"}})->status, 400);
    EXPECT_EQ(get(std::string(look) + "GetDetail", {{"token", token}})->status, 400);
    auto oversized =
        post(std::string(look) + "Like", {{"token", token}, {"lookID", std::string(5 << 20, '1')}});
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 400);
    EXPECT_EQ(get(std::string(look) + "GetRecommends", {{"token", token}})->status, 200);
}

TEST_F(StandInTest, DrawsTheNamedPictures) {
    // Media pictures need no token; the look JPEG must decode to a picture wider than 100 pixels.
    auto jpeg = m_client->Get("/media/looks/1.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->get_header_value("Content-Type"), "image/jpeg");
    auto image = gfx::Image::decode(jpeg->body);
    EXPECT_FALSE(image.isEmpty());
    EXPECT_GT(image.width(), 100);

    auto png = m_client->Get("/media/products/101.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    EXPECT_FALSE(gfx::Image::decode(png->body).isEmpty());
    // An unknown picture name is 404, and /mobile.ashx, the page CheckUpdate links to, serves
    // HTML.
    EXPECT_EQ(m_client->Get("/media/looks/404.jpg")->status, 404);
    EXPECT_NE(m_client->Get("/mobile.ashx")->body.find("<html"), std::string::npos);
}

TEST_F(StandInTest, LogsPathAndStatusButNoQueryOrSecret) {
    std::mutex mutex;
    std::condition_variable logged;
    std::vector<std::string> lines;
    // The server calls the sink from its own thread, so lines are guarded by mutex and each new
    // line wakes the waiting test.
    core::Log::setSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
        logged.notify_all();
    });
    auto token = issueToken();
    get(std::string(member) + "Login",
        {{"token", token}, {"username", "nobody@example.cn"}, {"password", "hunter22"}});

    // The server logs a request once its reply is out, on its own thread.
    std::unique_lock lock(mutex);
    // Waits up to five seconds for any line mentioning Login; on timeout the checks below report
    // whatever was captured.
    logged.wait_for(lock, std::chrono::seconds(5), [&] {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("Login") != std::string::npos; });
    });
    // The sink locks the same mutex, so the lock is released while the sink is replaced; the empty
    // sink keeps later code from calling a lambda that refers to this test's locals.
    lock.unlock();
    core::Log::setSink({});
    lock.lock();
    std::string all;
    for (auto& line : lines)
        all += line + "\n";
    // The line must show method, path and status (404 for an unknown member), and none of the
    // password, the token or any query string.
    EXPECT_NE(all.find("GET /umbraco/api/MobileMemberApi/Login 404"), std::string::npos) << all;
    EXPECT_EQ(all.find("hunter22"), std::string::npos);
    EXPECT_EQ(all.find(token), std::string::npos);
    EXPECT_EQ(all.find('?'), std::string::npos);
}

} // namespace standin_tests
