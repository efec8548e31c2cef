/*
 * Tests NotificationCenter delivery and removal. Observers register under an owner pointer or get
 * back a token, and each post calls the observers of that name in the order they were added.
 * Removal works by owner, by owner and name, by token, or for all at once, including from inside a
 * callback.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // first and second are used only for their addresses, as owners to register and remove by.
    core::NotificationCenter center;
    std::vector<std::string> calls;
    int first{0};
    int second{0};
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInOrder) {
    center.addObserver(&first, "Changed", [&](auto&) { calls.push_back("first"); });
    center.addObserver("Changed", [&](auto&) { calls.push_back("token"); });
    center.addObserver(&second, "Changed", [&](auto&) { calls.push_back("second"); });
    center.addObserver(&second, "Other", [&](auto&) { calls.push_back("other"); });
    center.post("Changed");
    // The token observer falls between the two owners' observers, so both kinds share one
    // registration order; the Other observer is not called.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "token", "second"}));
}

TEST_F(NotificationCenterTest, PassesObjectAndUserInfo) {
    struct Sender : core::Object {};
    auto sender = std::make_shared<Sender>();
    core::Notification received;
    center.addObserver(&first, "Changed", [&](auto& notification) { received = notification; });
    // The sender and the dictionary reach the callback unchanged inside a Notification, which the
    // observer copies out.
    center.post("Changed", sender, core::Dictionary{{"count", 3}});
    EXPECT_EQ(received.name, "Changed");
    EXPECT_EQ(received.object, sender);
    EXPECT_EQ(received.userInfo["count"], core::Value(3));
}

TEST_F(NotificationCenterTest, RemovalStopsDeliveryEverywhere) {
    center.addObserver(&first, "A", [&](auto&) { calls.push_back("first A"); });
    center.addObserver(&first, "B", [&](auto&) { calls.push_back("first B"); });
    center.addObserver(&second, "A", [&](auto&) { calls.push_back("second A"); });
    auto token = center.addObserver("B", [&](auto&) { calls.push_back("token B"); });
    // Removing by owner drops first's observers for every name, A and B alike.
    center.removeObserver(&first);
    center.removeObserver(token);
    // A zero token and a null owner match nothing, and removing them must leave the rest in place.
    center.removeObserver(core::NotificationCenter::Token{0});
    center.removeObserver(nullptr);
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, (std::vector<std::string>{"second A"}));
}

TEST_F(NotificationCenterTest, RemovalByNameKeepsOtherNames) {
    center.addObserver(&first, "A", [&](auto&) { calls.push_back("A"); });
    center.addObserver(&first, "B", [&](auto&) { calls.push_back("B"); });
    center.removeObserver(&first, "A");
    center.post("A");
    center.post("B");
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(NotificationCenterTest, ChangesDuringAPost) {
    center.addObserver(&first, "A", [&](auto&) {
        calls.push_back("first");
        center.removeObserver(&second);
        center.addObserver(&first, "A", [&](auto&) { calls.push_back("added"); });
    });
    center.addObserver(&second, "A", [&](auto&) { calls.push_back("second"); });
    center.post("A");
    // During this post, the removed second is skipped and the observer added mid-post is not
    // called, so only first runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // removeAll also drops the observer added during the post, so the next post calls nothing.
    center.removeAll();
    center.post("A");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileCalled) {
    center.addObserver(&first, "A", [&](auto&) {
        calls.push_back("once");
        // Removing itself while being called must not disturb the post, and the second post finds
        // no observer.
        center.removeObserver(&first);
    });
    center.post("A");
    center.post("A");
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

} // namespace
