/*
 * Provides a shared base for the road-show screen tests and two JSON builders for road-show
 * replies. EventsScreenTest registers the events, member and looks screens and shows a plain home
 * screen for routes to start from. After each test it clears the shared request parameters and the
 * position state. Its helpers read back what a test caused: requests sent, alerts shown, and
 * analytics events sent.
 */
#pragma once

#include "events/EventsClasses.h"
#include "looks/LooksClasses.h"
#include "member/MemberClasses.h"
#include "platform/services/location/PositionService.h"
#include "server/engine/BRVDataInterface.h"
#include "shell/Go2PageUtility.h"
#include "tests/support/ScreenHarness.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace events_testing {

using Fields = std::map<std::string, std::string>;

// The road-show screens on the screen harness, the login screen among the routes' destinations, the
// position taken from the setting only.
class EventsScreenTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerEventsClasses();
        registerMemberClasses();
        registerLooksClasses();
        services::PositionService::shared().setSystemSource(nullptr);
        // Every test starts from this one plain screen.
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }
    void TearDown() override {
        // Clears the location and city flag parameters a screen may have set, so they don't carry
        // into the next test.
        for (const char* key : {"latitude", "longitude", "isCityNoRoadShow"})
            BRVDataInterface::setCommonParam(key, core::Value());
        services::PositionService::shared().reset();
        ScreenTest::TearDown();
    }

    // The query or form fields of every request whose URL holds the text, in order.
    std::vector<Fields> requestsTo(const std::string& path) const {
        std::vector<Fields> found;
        for (auto& request : transport->requests()) {
            if (request.url.find(path) == std::string::npos)
                continue;
            auto query = request.url.find('?');
            // A POST yields its body; other methods yield the text after the first '?', or no
            // fields when the URL has none.
            found.push_back(fieldsOf(request.method == "POST"     ? request.body
                                     : query == std::string::npos ? std::string()
                                                                  : request.url.substr(query + 1)));
        }
        return found;
    }

    // "title/message" of the alerts up, oldest first; they are dismissed.
    static std::vector<std::string> takeAlerts() {
        // Reads the texts before removing the alerts, so a second call returns only alerts raised
        // since the first.
        auto texts = alerts();
        ui::AlertView::removeAllVisible();
        return texts;
    }

    // "category/action" of the analytics events sent, oldest first.
    static std::vector<std::string> analyticsEvents() {
        std::vector<std::string> events;
        for (auto& call : services::ServiceRecorder::shared().calls(services::GoogleAnalytics::clientName)) {
            // Only sendEvent calls count; other calls the recorder holds for the analytics client
            // are skipped.
            if (call.operation == "sendEvent")
                events.push_back(call.arguments["category"].description() + "/" +
                                 call.arguments["action"].description());
        }
        return events;
    }

private:
    // Percent-decodes and turns '+' into a space, so "a%20b+c" becomes "a b c". A '%' with fewer
    // than two characters after it is kept as it is.
    static std::string decoded(const std::string& text) {
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                plain += text[i] == '+' ? ' ' : text[i];
            }
        }
        return plain;
    }

    // The fields of a form body or query, decoded.
    static Fields fieldsOf(const std::string& encoded) {
        Fields fields;
        // Both names and values are decoded, and a repeated name keeps its last value.
        for (auto& [name, value] : queryOf("?" + encoded))
            fields[decoded(name)] = decoded(value);
        return fields;
    }
};

// A road show as the list reply gives it; its slots' times and whether each can be booked.
inline std::string
roadShowJSON(int id, const std::string& status, const std::string& city = "重庆",
             const std::vector<std::pair<std::string, bool>>& slots = {{"10:00-11:00", true}},
             const std::string& date = "1767225600") {
    std::string periods;
    // Slots are joined by commas: {{"10:00-11:00", true}} gives one object with Time "10:00-11:00"
    // and CanReservate true.
    for (const auto& [time, open] : slots)
        periods += std::string(periods.empty() ? "" : ",") + R"({"Time":")" + time + R"(","CanReservate":)" +
                   (open ? "true" : "false") + "}";
    // The date stays a quoted string, and the looks, venue and address are the same for every road
    // show.
    return R"({"Id":)" + std::to_string(id) + R"(,"CityName":")" + city + R"(","Date":")" + date +
           R"(","Status":")" + status + R"(","PreferredLooks":["清透裸妆","职场干练妆"],"TimePeriods":[)" +
           periods +
           R"(],"Venue":"解放碑专柜","VenueDetail":"解放碑时代广场一层专柜","Address":"邹容路100号"})";
}

inline std::string roadShowPageJSON(const std::vector<std::string>& roadShows, bool cityHasRoadShow,
                                    int centralId) {
    std::string list;
    for (const auto& roadShow : roadShows)
        list += (list.empty() ? "" : ",") + roadShow;
    // The city flag and central id come first, then the road shows joined by commas in the order
    // given.
    return std::string(R"({"CurrentCityHasRoadshow":)") + (cityHasRoadShow ? "true" : "false") +
           R"(,"CentralRoadshowID":)" + std::to_string(centralId) + R"(,"Roadshows":[)" + list + "]}";
}

} // namespace events_testing
