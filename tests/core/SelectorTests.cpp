/*
 * Tests Selector, a named member function that can be performed on an Object. It acts only on
 * objects of the member's class or a subclass, and two selectors are equal when they name the same
 * member.
 */
#include "platform/core/Selector.h"

#include <gtest/gtest.h>

namespace {

struct Target : core::Object {
    int received{0};
    void take(int value) { received = value; }
    void other(int value) { received = -value; }
};
struct SubTarget : Target {};
struct Stranger : core::Object {};

TEST(SelectorTest, PerformsOnlyOnObjectsOfItsClass) {
    auto take = core::Selector<int>::of<&Target::take>("take:");
    SubTarget sub;
    Stranger stranger;
    // SubTarget inherits take, so the selector performs on it; Stranger is an Object of another
    // class and is refused.
    EXPECT_TRUE(take.perform(sub, 7));
    EXPECT_EQ(sub.received, 7);
    EXPECT_FALSE(take.perform(stranger, 7));
    // A default selector names no member and performs on nothing.
    EXPECT_FALSE(core::Selector<int>().perform(sub, 1));
}

TEST(SelectorTest, EqualWhenNamingTheSameMember) {
    auto a = core::Selector<int>::of<&Target::take>("take:");
    auto b = core::Selector<int>::of<&Target::take>("take:");
    auto c = core::Selector<int>::of<&Target::other>("other:");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

} // namespace
