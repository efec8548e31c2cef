/*
 * Tests DynamicLibrary::openWhileHeld. A function table of one type is shared while any holder
 * keeps it, built again after the last holder lets go, and refused when its open fails.
 */
#include "platform/core/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

// zbar: a library the test program does not link, opened at run time.
constexpr const char* openedLibrary = "libzbar.so.0";

class ClosingFunctions {
public:
    // Counts constructions, so the test can tell a shared instance from a rebuilt one.
    static inline int made = 0;
    using Version = int (*)(unsigned*, unsigned*, unsigned*);
    Version version{};

private:
    // The constructor and open are private; the friendship lets openWhileHeld build the object and
    // call open.
    friend class core::DynamicLibrary;

    ClosingFunctions() : m_library(openedLibrary, core::DynamicLibrary::Closing::WithObject) { ++made; }
    bool open() { return m_library.bind("zbar_version", version); }

    core::DynamicLibrary m_library;
};

class MissingFunctions {
private:
    friend class core::DynamicLibrary;

    // open returns false here, so openWhileHeld must give back null instead of an object.
    bool open() { return core::DynamicLibrary("libnot-there.so.0").bind("anything", m_function); }

    void (*m_function)(){};
};

TEST(DynamicLibraryTest, FunctionsHeldAreSharedAndMadeAgainOnceTheLastHolderLetsGo) {
    auto first = core::DynamicLibrary::openWhileHeld<ClosingFunctions>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->version);
    auto second = core::DynamicLibrary::openWhileHeld<ClosingFunctions>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(ClosingFunctions::made, 1);

    first.reset();
    second.reset();
    // With both holders released, asking again constructs a new table, and made goes from 1 to 2.
    EXPECT_TRUE(core::DynamicLibrary::openWhileHeld<ClosingFunctions>()) << "opened again";
    EXPECT_EQ(ClosingFunctions::made, 2);

    EXPECT_FALSE(core::DynamicLibrary::openWhileHeld<MissingFunctions>());
}

} // namespace
