#include "platform/core/DynamicLibrary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// zbar: a library the test program does not link, opened and closed at run time.
constexpr const char* openedLibrary = "libzbar.so.0";

bool isMapped(const char* soname) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(soname) != std::string::npos)
            return true;
    }
    return false;
}

class ClosingFunctions {
public:
    static inline int made = 0;
    using Version = int (*)(unsigned*, unsigned*, unsigned*);
    Version version{};

private:
    friend class core::DynamicLibrary;

    ClosingFunctions() : m_library(openedLibrary, core::DynamicLibrary::Closing::WithObject) { ++made; }
    bool open() { return m_library.bind("zbar_version", version); }

    core::DynamicLibrary m_library;
};

class MissingFunctions {
private:
    friend class core::DynamicLibrary;

    bool open() { return core::DynamicLibrary("libnot-there.so.0").bind("anything", m_function); }

    void (*m_function)(){};
};

TEST(DynamicLibraryTest, FunctionsHeldAreSharedAndTheirLibraryClosesWhenTheLastHolderLetsGo) {
    ASSERT_FALSE(isMapped(openedLibrary));
    auto first = core::DynamicLibrary::openWhileHeld<ClosingFunctions>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->version);
    EXPECT_TRUE(isMapped(openedLibrary));
    auto second = core::DynamicLibrary::openWhileHeld<ClosingFunctions>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(ClosingFunctions::made, 1);

    first.reset();
    second.reset();
    EXPECT_FALSE(isMapped(openedLibrary));
    EXPECT_TRUE(core::DynamicLibrary::openWhileHeld<ClosingFunctions>()) << "opened again";
    EXPECT_EQ(ClosingFunctions::made, 2);

    EXPECT_FALSE(core::DynamicLibrary::openWhileHeld<MissingFunctions>());
}

} // namespace
