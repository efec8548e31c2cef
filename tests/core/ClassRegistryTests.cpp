/*
 * Tests core::ClassRegistry. Objects are created by registered name through a default-constructor
 * factory, and kind and subclass checks walk the registered parent names up to Object. Tag has no
 * default constructor, so it is registered but cannot be created, and Object itself cannot be
 * created either.
 */
#include "platform/core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

struct Animal : core::Object {
    std::string className() const override { return "Animal"; }
};
struct Dog : Animal {
    std::string className() const override { return "Dog"; }
};
struct Tag : core::Object {
    explicit Tag(int) {}
    std::string className() const override { return "Tag"; }
};

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.add<Animal>("Animal", "Object");
        registry.add<Dog>("Dog", "Animal");
        registry.add<Tag>("Tag", "Object");
    }

    core::ClassRegistry registry;
};

TEST_F(ClassRegistryTest, CreatesByName) {
    auto dog = registry.create("Dog");
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->className(), "Dog");
    EXPECT_FALSE(registry.create("Cat"));
    EXPECT_TRUE(registry.contains("Tag"));
    EXPECT_FALSE(registry.create("Tag")) << "no default constructor, no factory";
    EXPECT_FALSE(registry.create("Object"));
}

TEST_F(ClassRegistryTest, KindAndSubclassFollowTheParentChain) {
    Dog dog;
    Animal animal;
    EXPECT_TRUE(registry.isKindOf(dog, "Dog"));
    EXPECT_TRUE(registry.isKindOf(dog, "Animal"));
    EXPECT_TRUE(registry.isKindOf(dog, "Object"));
    EXPECT_FALSE(registry.isKindOf(animal, "Dog"));
    EXPECT_FALSE(registry.isKindOf(dog, "Tag"));
    // An unregistered name counts as its own subclass but has no parents, so it reaches nothing
    // else, not even Object.
    EXPECT_TRUE(registry.isSubclass("Unknown", "Unknown"));
    EXPECT_FALSE(registry.isSubclass("Unknown", "Object"));
    EXPECT_EQ(registry.parentName("Dog"), "Animal");
    EXPECT_EQ(registry.parentName("Object"), "");
}

TEST_F(ClassRegistryTest, ParentCycleEnds) {
    // A and B name each other as parents, so the walk must stop instead of looping. B is found one
    // step up, while Object is never reached.
    registry.registerClass("A", "B", nullptr);
    registry.registerClass("B", "A", nullptr);
    EXPECT_FALSE(registry.isSubclass("A", "Object"));
    EXPECT_TRUE(registry.isSubclass("A", "B"));
}

TEST(ClassRegistrySharedTest, ReregisteringReplacesTheFactory) {
    auto& shared = core::ClassRegistry::shared();
    // First registers a factory that makes an Animal. add under the same name then replaces it, so
    // create yields a Dog.
    shared.registerClass("RegistryTestThing", "Object", [] { return std::make_shared<Animal>(); });
    shared.add<Dog>("RegistryTestThing", "Object");
    EXPECT_EQ(shared.create("RegistryTestThing")->className(), "Dog");
}

} // namespace
