/*
 * Tests the reverse geocoder against a fake transport and the test loop. Each run points the
 * geocoder's base-URL setting at a test host and installs the fake, which answers requests by
 * path; both are removed afterwards. A geocoder is created for one fixed coordinate, given a
 * recording delegate and started, and its answers arrive only once the loop runs. The tests cover
 * the request URL, how reply bodies become a placemark or an error, and that cancelled or released
 * geocoders report nothing.
 */
#include "platform/core/Settings.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>

namespace {

using services::GeocoderError;
using services::Placemark;
using services::ReverseGeocoder;
using testing_support::FakeReply;
using testing_support::FakeTransport;

// Builds a canned transport answer from a status code and a body.
FakeReply reply(int status, std::string body) {
    FakeReply answer;
    answer.statusCode = status;
    answer.body = std::move(body);
    return answer;
}

// Keeps every placemark and error the geocoder reports, in order, so tests can compare whole
// sequences.
class RecordingGeocoderDelegate : public services::ReverseGeocoderDelegate {
public:
    void reverseGeocoderDidFindPlacemark(ReverseGeocoder&, const Placemark& placemark) override {
        found.push_back(placemark);
    }
    void reverseGeocoderDidFail(ReverseGeocoder&, GeocoderError error) override { errors.push_back(error); }

    std::vector<Placemark> found;
    std::vector<GeocoderError> errors;
};

class ReverseGeocoderTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        core::Settings::set(ReverseGeocoder::settingKey, core::Value("http://geo.test/base/"));
        m_transport = FakeTransport::install();
    }
    void TearDown() override {
        FakeTransport::uninstall();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    // Returns the started geocoder so the caller holds its only reference; dropping that reference
    // releases it.
    std::shared_ptr<ReverseGeocoder> started(const std::shared_ptr<RecordingGeocoderDelegate>& delegate) {
        auto geocoder = ReverseGeocoder::create({29.563, 106.5516});
        geocoder->setDelegate(delegate);
        geocoder->start();
        return geocoder;
    }

    std::shared_ptr<FakeTransport> m_transport;
};

TEST_F(ReverseGeocoderTest, AsksInTheFormOfTheOpenGeocodersAndReadsTheCity) {
    m_transport->respond("/reverse",
                         reply(200, R"({"place_id":7,"display_name":"渝中区, 重庆市, 中国",)"
                                    R"("address":{"suburb":"渝中区","city":"重庆","country_code":"cn"}})"));
    auto delegate = std::make_shared<RecordingGeocoderDelegate>();
    auto geocoder = started(delegate);
    // Still querying before the loop runs, because the fake answers only from the loop.
    EXPECT_TRUE(geocoder->isQuerying());
    loop().runUntilIdle();

    // Coordinates are printed with six decimals: 29.563 becomes 29.563000 and 106.5516 becomes
    // 106.551600.
    EXPECT_EQ(
        m_transport->lastRequest().url,
        "http://geo.test/base/reverse?format=jsonv2&lat=29.563000&lon=106.551600&accept-language=zh-CN");
    ASSERT_EQ(delegate->found.size(), 1u);
    EXPECT_EQ(delegate->found[0].locality, "重庆");
    EXPECT_EQ(delegate->found[0].name, "渝中区, 重庆市, 中国");
    EXPECT_EQ(delegate->found[0].countryCode, "cn");
    EXPECT_FALSE(geocoder->isQuerying());
}

TEST_F(ReverseGeocoderTest, RepliesBecomeAPlaceOrAnError) {
    struct Case {
        const char* body;
        std::optional<std::string> locality;
        GeocoderError error;
    };
    // Locality comes from town, village or city, and a reply with only a state is still a place
    // with an empty locality. Latitude and longitude inside the reply, even out of range or not
    // numbers, leave the asked coordinate unchanged. An error field or an empty object means no
    // placemark, and a body that is not an object or not JSON is Unknown.
    for (auto const& [body, locality, error] : {
             Case{R"({"address":{"town":"周庄镇","state":"江苏省"}})", "周庄镇", {}},
             Case{R"({"address":{"village":"宏村"}})", "宏村", {}},
             Case{R"({"address":{"state":"西藏自治区"}})", "", {}},
             Case{R"({"lat":"1e308","lon":"-inf","address":{"city":"重庆"}})", "重庆", {}},
             Case{R"({"lat":1e308,"lon":"nan","address":{"city":"重庆"}})", "重庆", {}},
             Case{R"({"error":"Unable to geocode"})", std::nullopt, GeocoderError::PlacemarkNotFound},
             Case{R"({})", std::nullopt, GeocoderError::PlacemarkNotFound},
             Case{R"([])", std::nullopt, GeocoderError::Unknown},
             Case{"<html>busy</html>", std::nullopt, GeocoderError::Unknown},
         }) {
        SCOPED_TRACE(body);
        // Value-initialized because success cases give no error to compare; only the failing cases
        // check it.
        GeocoderError found{};
        auto placemark = ReverseGeocoder::placemarkOfReply(body, {1, 2}, &found);
        ASSERT_EQ(placemark.has_value(), locality.has_value());
        if (placemark) {
            EXPECT_EQ(placemark->locality, *locality);
            EXPECT_EQ(placemark->coordinate, (services::Coordinate{1, 2}))
                << "the place is where it was asked for";
        } else
            EXPECT_EQ(found, error);
    }
}

TEST_F(ReverseGeocoderTest, FailuresReachTheDelegateAndCancelledOrReleasedGeocodersStaySilent) {
    struct Case {
        std::function<void(FakeTransport&)> script;
        GeocoderError error;
    };
    // An HTTP 500 and a transport timeout both surface as ServerFailure, while a 200 carrying an
    // error field is PlacemarkNotFound.
    for (auto const& [script, error] :
         {Case{[](FakeTransport& t) { t.respond("/reverse", reply(500, "{}")); },
               GeocoderError::ServerFailure},
          Case{[](FakeTransport& t) { t.failWith("/reverse", net::HttpError::TimedOut); },
               GeocoderError::ServerFailure},
          Case{
              [](FakeTransport& t) { t.respond("/reverse", reply(200, R"({"error":"Unable to geocode"})")); },
              GeocoderError::PlacemarkNotFound}}) {
        script(*m_transport);
        auto delegate = std::make_shared<RecordingGeocoderDelegate>();
        auto geocoder = started(delegate);
        loop().runUntilIdle();
        EXPECT_TRUE(delegate->found.empty());
        // Exactly one error for each geocoder and no placemark.
        EXPECT_EQ(delegate->errors, std::vector{error});
    }

    m_transport->respond("/reverse", reply(200, R"({"address":{"city":"重庆"}})"));
    auto delegate = std::make_shared<RecordingGeocoderDelegate>();
    auto cancelled = started(delegate);
    // The first geocoder is cancelled right after start, and the second is released by resetting
    // the temporary's only pointer. Neither may call the shared delegate.
    cancelled->cancel();
    started(delegate).reset();
    loop().runUntilIdle();
    EXPECT_TRUE(delegate->found.empty());
    EXPECT_TRUE(delegate->errors.empty());

    // A file-scheme base cannot be queried, and that still reaches the delegate as ServerFailure.
    // The geocoder is kept in a variable so it lives long enough to report.
    core::Settings::set(ReverseGeocoder::settingKey, core::Value("file:///etc"));
    auto unusable = started(delegate);
    loop().runUntilIdle();
    EXPECT_EQ(delegate->errors, std::vector{GeocoderError::ServerFailure});
}

} // namespace
