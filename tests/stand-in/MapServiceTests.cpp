/*
 * Drives the HTTP endpoints through the fixture's client and checks their JSON, status codes and
 * bodies. It covers reverse geocoding, PNG map tiles and roadshow slot reservations. The slotOf
 * helper pulls one time slot out of a roadshow listing, so tests can watch its CanReservate flag
 * change as seats are taken.
 */
#include "platform/graphics/Image.h"
#include "tests/stand-in/StandInFixture.h"

namespace standin_tests {

namespace {

constexpr const char* roadshowPath = "/umbraco/api/MobileRoadshowApi/";

// Scans every roadshow for a matching Id, then that roadshow's TimePeriods for a matching Time,
// and returns the first match. It returns JSON null when nothing matches.
nlohmann::json slotOf(const nlohmann::json& page, int roadshowId, const std::string& time) {
    for (auto& roadshow : page["Roadshows"]) {
        if (roadshow["Id"] != roadshowId)
            continue;
        for (auto& slot : roadshow["TimePeriods"]) {
            if (slot["Time"] == time)
                return slot;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(StandInTest, ReverseGeocodingAnswersWithTheNearestDemoCity) {
    // The query point is not the city's own point: the answer carries the demo city's latitude as
    // a six-decimal string, not the latitude that was asked for.
    auto near = json(get("/geocoding/reverse", {{"format", "jsonv2"}, {"lat", "29.558"}, {"lon", "106.57"}}));
    EXPECT_EQ(near["address"]["city"], "重庆");
    EXPECT_EQ(near["address"]["country_code"], "cn");
    EXPECT_EQ(near["lat"], "29.563000");

    // A point far from every demo city still gets a JSON body, an error object, rather than a
    // failing status.
    auto sea = json(get("/geocoding/reverse", {{"format", "jsonv2"}, {"lat", "10"}, {"lon", "150"}}));
    EXPECT_EQ(sea, (nlohmann::json{{"error", "Unable to geocode"}}));
    // Both a non-numeric latitude and one outside the valid -90..90 range (95) are rejected with
    // 400 before any lookup.
    EXPECT_EQ(get("/geocoding/reverse", {{"lat", "north"}, {"lon", "106"}})->status, 400);
    EXPECT_EQ(get("/geocoding/reverse", {{"lat", "95"}, {"lon", "106"}})->status, 400);
}

TEST_F(StandInTest, MapTilesArePicturesOfTheTownAndTheWorldEndsAtItsEdge) {
    // The tile over Chongqing's centre at zoom 15.
    auto tile = m_client->Get("/tiles/15/26082/13565.png");
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->status, 200);
    EXPECT_EQ(tile->get_header_value("Content-Type"), "image/png");
    auto image = gfx::Image::decode(tile->body);
    EXPECT_EQ(image.width(), 256);
    EXPECT_EQ(image.height(), 256);
    // Asking twice for the same tile gives identical bytes, while the tile one step east gives
    // different bytes.
    EXPECT_EQ(m_client->Get("/tiles/15/26082/13565.png")->body, tile->body);
    EXPECT_NE(m_client->Get("/tiles/15/26083/13565.png")->body, tile->body);

    // At zoom 3 each axis has 2^3 = 8 tiles, numbered 0..7, so index 8 lies just past the edge on
    // x or on y. Zoom 20 and a non-numeric zoom are refused as well, and all four give 404.
    for (auto* outside : {"/tiles/3/8/0.png", "/tiles/3/0/8.png", "/tiles/20/0/0.png", "/tiles/a/0/0.png"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(m_client->Get(outside)->status, 404);
    }
}

// Seat trace for the three-seat slot: the first member books 2, leaving 1. The second member asks
// for 2 and gets NoSeat. The third books the last 1, so the slot is full for both the listing and
// the per-member check.
TEST_F(StandInTest, ASlotFillsUpAndCannotBeReservedAgain) {
    // Each listing is fetched with a freshly issued token, so the answer does not depend on who
    // reserved.
    auto near = [&] {
        return json(get(std::string(roadshowPath) + "GetAll",
                        {{"token", issueToken()}, {"latitude", "29.563"}, {"longitude", "106.55"}}));
    };
    // Road show 13 has nine slots; 11:20-12:00 has three seats.
    EXPECT_EQ(slotOf(near(), 13, "11:20-12:00")["CanReservate"], true);
    auto token = signedInToken(1);
    auto reserve = [&](const std::string& member, const char* people) {
        return json(
            post(std::string(roadshowPath) + "SubmitReservation", {{"token", member},
                                                                   {"roadshowID", "13"},
                                                                   {"timePeriod", "11:20-12:00"},
                                                                   {"name", "小雅"},
                                                                   {"phoneNumber", "13800000001"},
                                                                   {"peopleCount", people},
                                                                   {"preferredLook", "清透裸妆"}}))["Status"];
    };
    EXPECT_EQ(reserve(token, "2"), "Success");
    EXPECT_EQ(reserve(signedInToken(2), "2"), "NoSeat");
    EXPECT_EQ(reserve(signedInToken(3), "1"), "Success");
    EXPECT_EQ(slotOf(near(), 13, "11:20-12:00")["CanReservate"], false);
    EXPECT_EQ(json(get(std::string(roadshowPath) + "CheckCanReservation",
                       {{"token", token}, {"time", "11:20-12:00"}, {"roadshowID", "13"}})),
              false);
}

// These coordinates match no demo roadshow city, yet the listing still returns the other cities'
// roadshows.
TEST_F(StandInTest, AUserInACityWithoutRoadShowsSeesTheOthersWithoutACentralOne) {
    auto page = json(get(std::string(roadshowPath) + "GetAll",
                         {{"token", issueToken()}, {"latitude", "34.34"}, {"longitude", "108.94"}}));
    EXPECT_EQ(page["CurrentCityHasRoadshow"], false);
    EXPECT_FALSE(page["Roadshows"].empty());
}

} // namespace standin_tests
