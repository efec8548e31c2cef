#pragma once

#include "events/EventsClasses.h"
#include "member/MemberClasses.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/PositionService.h"
#include "server/engine/BRVDataInterface.h"
#include "shell/Go2PageUtility.h"
#include "shell/RouteSteps.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/ActionFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace events_testing {

// Keeps every exchange waiting until the test lets it end.
class HoldingTransport final : public net::Transport {
public:
    void begin(net::TransferId, net::TransferOrder order, Completion done) override {
        orders.push_back(std::move(order));
        waiting.push_back(std::move(done));
    }
    void abort(net::TransferId) override {}
    net::TransferResult perform(const net::TransferOrder&) override { return {}; }

    // Ends the oldest exchange still waiting with the status and body.
    void answer(int statusCode, std::string body) {
        net::TransferResult result;
        result.statusCode = statusCode;
        result.body = std::move(body);
        auto done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(std::move(result));
    }

    std::vector<net::TransferOrder> orders;
    std::vector<Completion> waiting;
};

using Fields = std::map<std::string, std::string>;

// The road-show screens in the app's stack, their requests answered by the scripted transport, the
// position taken from the setting only.
class EventsScreenTest : public shell_testing::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        registerEventsClasses();
        registerMemberClasses();
        core::UserDefaults::standard().reset();
        core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
        core::Settings::set("webHost", "api.school.test");
        transport = testing_support::FakeTransport::install();
        BRVDataInterface::setCommonParam("token", "t0k");
        services::PositionService::shared().setSystemSource(nullptr);
        show(std::make_shared<shell_testing::PlainScreen>("home"));
    }
    void TearDown() override {
        testing_support::FakeTransport::uninstall();
        for (const char* key : {"token", "latitude", "longitude", "isCityNoRoadShow"})
            BRVDataInterface::setCommonParam(key, core::Value());
        services::PositionService::shared().reset();
        core::UserDefaults::standard().reset();
        ShellScreenTest::TearDown();
    }

    // A screen the router would make, pushed onto the home stack.
    template <typename Screen>
    std::shared_ptr<Screen> open(const char* screenClass) {
        auto screen = std::dynamic_pointer_cast<Screen>(RouteSteps::make(screenClass, ScreenLayout::Plain));
        push(screen);
        return screen;
    }

    // The view of the screen's outlet, as its class.
    template <typename View>
    std::shared_ptr<View> outlet(const core::Object& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<View>(driver->outlet(screen, name));
    }

    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The query or form fields of every request whose URL holds the text, in order.
    std::vector<Fields> requestsTo(const std::string& path) const {
        std::vector<Fields> found;
        for (auto& request : transport->requests()) {
            if (request.url.find(path) == std::string::npos)
                continue;
            auto query = request.url.find('?');
            found.push_back(fieldsOf(request.method == "POST"     ? request.body
                                     : query == std::string::npos ? std::string()
                                                                  : request.url.substr(query + 1)));
        }
        return found;
    }

    // "title/message" of the alerts up, oldest first; they are dismissed.
    static std::vector<std::string> takeAlerts() {
        std::vector<std::string> texts;
        for (const auto& alert : testing_support::UiDriver::visibleAlerts())
            texts.push_back(alert->title() + "/" + alert->message());
        ui::AlertView::removeAllVisible();
        return texts;
    }

    // The first button under the view showing the named picture.
    static std::shared_ptr<ui::Button> buttonShowing(ui::View& root, const std::string& image) {
        for (auto& view : root.subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            auto shown = button ? button->imageForState(ui::StateNormal) : std::nullopt;
            if (shown && shown->name == image)
                return button;
            if (auto found = buttonShowing(*view, image))
                return found;
        }
        return nullptr;
    }

    // "category/action" of the analytics events sent, oldest first.
    static std::vector<std::string> analyticsEvents() {
        std::vector<std::string> events;
        for (auto& call : services::ServiceRecorder::shared().calls(services::GoogleAnalytics::clientName)) {
            if (call.operation == "sendEvent")
                events.push_back(call.arguments["category"].description() + "/" +
                                 call.arguments["action"].description());
        }
        return events;
    }

    std::shared_ptr<testing_support::FakeTransport> transport;

private:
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

    static Fields fieldsOf(const std::string& encoded) {
        Fields fields;
        size_t at = 0;
        while (at < encoded.size()) {
            auto end = encoded.find('&', at);
            if (end == std::string::npos)
                end = encoded.size();
            auto pair = encoded.substr(at, end - at);
            auto equals = pair.find('=');
            fields[decoded(pair.substr(0, equals))] =
                equals == std::string::npos ? "" : decoded(pair.substr(equals + 1));
            at = end + 1;
        }
        return fields;
    }
};

// A road show as the list reply gives it; its slots' times and whether each can be booked.
inline std::string
roadShowJSON(int id, const std::string& status, const std::string& city = "重庆",
             const std::vector<std::pair<std::string, bool>>& slots = {{"10:00-11:00", true}},
             const std::string& date = "1767225600") {
    std::string periods;
    for (const auto& [time, open] : slots)
        periods += std::string(periods.empty() ? "" : ",") + R"({"Time":")" + time + R"(","CanReservate":)" +
                   (open ? "true" : "false") + "}";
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
    return std::string(R"({"CurrentCityHasRoadshow":)") + (cityHasRoadShow ? "true" : "false") +
           R"(,"CentralRoadshowID":)" + std::to_string(centralId) + R"(,"Roadshows":[)" + list + "]}";
}

} // namespace events_testing
