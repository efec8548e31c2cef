/*
 * Tests the device facts: an advertising identifier made once per identity folder and kept in a
 * file there, a hardware address read from a folder of network interfaces, and a settable app
 * version and caches folder. Each fixture test points Device at its scratch folder. TearDown puts
 * the identity and interface folders back, so one test's choices do not reach the next.
 * addInterface builds an interface folder with one file per fact before hardwareAddress is asked.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "tests/support/ScratchFolder.h"

#include <string_view>

namespace {

// Compares text with shape one position at a time. X takes an uppercase hex digit, V takes one of
// 8, 9, A or B, and every other character must match itself. So lowercase hex, a missing hyphen or
// any digit other than 4 at the version position all fail.
bool isVersion4Uuid(std::string_view text) {
    constexpr std::string_view shape = "XXXXXXXX-XXXX-4XXX-VXXX-XXXXXXXXXXXX";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view allowed = shape[i] == 'X'   ? "0123456789ABCDEF"
                                   : shape[i] == 'V' ? "89AB"
                                                     : shape.substr(i, 1);
        if (allowed.find(text[i]) == std::string_view::npos)
            return false;
    }
    return true;
}

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        core::Device::setIdentityFolder({});
        core::Device::setNetworkInterfacesFolder("/sys/class/net");
    }

    void addInterface(std::string const& name, std::string const& flags, std::string const& address) {
        auto interface = folder / "net" / name;
        std::filesystem::create_directories(interface);
        // Each value is written with a trailing newline, so hardwareAddress must read past it to
        // return a bare address.
        ASSERT_TRUE(core::writeFileAtomically(interface / "flags", flags + "\n"));
        ASSERT_TRUE(core::writeFileAtomically(interface / "address", address + "\n"));
    }

    testing_support::ScratchFolder folder;
};

TEST_F(DeviceTest, AdvertisingIdentifierIsMadeOnceAndKeptAcrossRuns) {
    core::Device::setIdentityFolder(folder);
    auto identifier = core::Device::advertisingIdentifier();
    EXPECT_TRUE(isVersion4Uuid(identifier)) << identifier;
    EXPECT_EQ(core::Device::advertisingIdentifier(), identifier);

    // Pointing at the same folder again stands for a new run: the identifier must come back
    // unchanged and equal the file's whole contents.
    core::Device::setIdentityFolder(folder);
    EXPECT_EQ(core::Device::advertisingIdentifier(), identifier);
    EXPECT_EQ(core::readWholeFile(folder / "advertising-identifier"), identifier);

    // A folder with no identifier file yet gets a fresh identifier.
    core::Device::setIdentityFolder(folder / "other run");
    EXPECT_NE(core::Device::advertisingIdentifier(), identifier);
}

TEST_F(DeviceTest, ADamagedIdentifierFileIsReplaced) {
    // The file holds text that is not a UUID and looks like a relative path; it must be replaced,
    // not returned.
    ASSERT_TRUE(core::writeFileAtomically(folder / "advertising-identifier", "../not an identifier"));
    core::Device::setIdentityFolder(folder);
    auto identifier = core::Device::advertisingIdentifier();
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(core::readWholeFile(folder / "advertising-identifier"), identifier);
}

TEST_F(DeviceTest, HardwareAddressIsThatOfTheFirstInterfaceUpThatIsNoLoopback) {
    core::Device::setNetworkInterfacesFolder(folder / "net");
    EXPECT_EQ(core::Device::hardwareAddress(), std::nullopt);

    addInterface("lo", "0x9", "00:00:00:00:00:00");
    addInterface("eth0", "0x1002", "02:42:ac:11:00:01");
    addInterface("wlan0", "0x1003", "garbage");
    // None of lo, eth0 or wlan0 may yield an address; wlan0 is skipped because its address file
    // holds garbage.
    EXPECT_EQ(core::Device::hardwareAddress(), std::nullopt);

    addInterface("wlan1", "0x1003", "02:42:ac:11:00:0f");
    addInterface("wlan2", "0x1003", "02:42:ac:11:00:02");
    // Both wlan1 and wlan2 qualify, and wlan1, first by name, wins. Its lowercase
    // 02:42:ac:11:00:0f comes back in uppercase.
    EXPECT_EQ(core::Device::hardwareAddress(), "02:42:AC:11:00:0F");
}

TEST(DeviceFactsTest, AppVersionAndCachesFolderAreSettable) {
    EXPECT_EQ(core::Device::appVersion(), "1.0.0");
    auto userCaches = core::Device::cachesFolder();
    EXPECT_FALSE(userCaches.empty());
    core::Device::setAppVersion("2.3");
    core::Device::setCachesFolder("/tmp/caches");
    EXPECT_EQ(core::Device::appVersion(), "2.3");
    EXPECT_EQ(core::Device::cachesFolder(), "/tmp/caches");
    // Restore the defaults, because Device state is shared by every test in the program.
    core::Device::setAppVersion("1.0.0");
    core::Device::setCachesFolder(userCaches);
}

} // namespace
