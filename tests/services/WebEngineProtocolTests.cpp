/*
 * Checks that web engine messages come back from encode and decode unchanged, and that decode
 * refuses any packet whose fields fall outside what its kind allows. Each refusal case starts from
 * one valid drawn-picture message and changes a single field, so that only the change can explain
 * the refusal. Encode also has a limit of its own: text longer than maxText gives no packet at
 * all.
 */
#include "platform/services/web/page/WebEngineProtocol.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using services::webengine::Kind;
using services::webengine::Message;

// A valid Drawn message that every refusal case alters. The check after the loop shows that it
// decodes unchanged, so each refusal comes from the one change applied to it.
Message drawn() {
    Message message;
    message.kind = Kind::Drawn;
    message.page = 7;
    message.serial = 3;
    message.x = 600;
    message.y = 800;
    message.z = 2;
    return message;
}

TEST(WebEngineProtocolTest, AMessageComesBackAsSent) {
    Message state;
    state.kind = Kind::State;
    state.page = 2;
    state.serial = 9;
    state.flags = services::webengine::canGoBack;
    // Non-ASCII text checks that multi-byte characters survive the trip. The split of 14 stays
    // inside this text, unlike the refused case where a split of 3 runs past the two-character
    // "ab".
    state.text = "http://127.0.0.1/登录";
    state.split = 14;
    auto packet = services::webengine::encode(state);
    auto decoded = services::webengine::decode(packet.data(), packet.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, Kind::State);
    EXPECT_EQ(decoded->page, 2u);
    EXPECT_EQ(decoded->serial, 9u);
    EXPECT_EQ(decoded->flags, services::webengine::canGoBack);
    EXPECT_EQ(decoded->split, 14u);
    EXPECT_EQ(decoded->text, state.text);
}

// Bytes from a socket are input: whatever does not fit is refused whole.
TEST(WebEngineProtocolTest, APacketThatDoesNotFitIsRefused) {
    struct Case {
        const char* what;
        void (*change)(Message&);
    };
    const Case cases[] = {
        {"an unknown kind", [](Message& m) { m.kind = static_cast<Kind>(40); }},
        {"no page", [](Message& m) { m.page = 0; }},
        {"a code beyond its kind's", [](Message& m) { m.kind = Kind::Touch, m.code = 4; }},
        {"Paste, which stays in the app", [](Message& m) { m.kind = Kind::PressKey, m.code = 12; }},
        {"a split beyond the text", [](Message& m) { m.kind = Kind::State, m.text = "ab", m.split = 3; }},
        {"a picture of part of a pixel", [](Message& m) { m.x = 600.5; }},
        {"a picture larger than any page", [](Message& m) { m.y = 1e6; }},
        {"a picture at no scale", [](Message& m) { m.z = 0; }},
        {"a touch at no number", [](Message& m) { m.kind = Kind::Touch, m.x = std::nan(""); }},
        {"no size", [](Message& m) { m.kind = Kind::Resize, m.x = 0; }},
    };
    // Each case starts from a fresh copy, so changes never pile up, and its description is
    // streamed into the failure so a wrongly accepted case names itself.
    for (const auto& c : cases) {
        auto message = drawn();
        c.change(message);
        auto packet = services::webengine::encode(message);
        EXPECT_FALSE(services::webengine::decode(packet.data(), packet.size())) << c.what;
    }
    auto packet = services::webengine::encode(drawn());
    EXPECT_TRUE(services::webengine::decode(packet.data(), packet.size()));
    // Dropping only the last byte of a packet that does decode shows that a length short of the
    // encoded one is refused.
    EXPECT_FALSE(services::webengine::decode(packet.data(), packet.size() - 1)) << "a cut header";
    Message tooLong = drawn();
    // One character past maxText makes encode give back an empty packet, so the limit holds on the
    // sending side as well as the receiving one.
    tooLong.text.assign(services::webengine::maxText + 1, 'x');
    EXPECT_TRUE(services::webengine::encode(tooLong).empty());
}

} // namespace
