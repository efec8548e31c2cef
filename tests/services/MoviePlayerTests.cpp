#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/services/MoviePlayer.h"
#include "platform/services/Mp4Header.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Resources.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using services::MoviePlayer;
using services::Mp4Header;

std::string bigEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    return out;
}

std::string box(std::string_view type, std::string_view payload) {
    return bigEndian(8 + payload.size(), 4) + std::string(type) + std::string(payload);
}

std::string largeBox(std::string_view type, std::string_view payload) {
    return bigEndian(1, 4) + std::string(type) + bigEndian(16 + payload.size(), 8) + std::string(payload);
}

std::string movieHeaderV0(std::uint32_t timescale, std::uint32_t duration) {
    return box("mvhd", bigEndian(0, 4) + bigEndian(0, 8) + bigEndian(timescale, 4) + bigEndian(duration, 4) +
                           std::string(80, '\0'));
}

std::string movieHeaderV1(std::uint32_t timescale, std::uint64_t duration) {
    return box("mvhd", bigEndian(1u << 24, 4) + bigEndian(0, 8) + bigEndian(0, 8) + bigEndian(timescale, 4) +
                           bigEndian(duration, 8) + std::string(80, '\0'));
}

const std::string fileType = box("ftyp", "isom" + bigEndian(0, 4) + "isom");

TEST(Mp4HeaderTest, ReadsTheDurationOrNothing) {
    std::string v0 = fileType + box("moov", movieHeaderV0(600, 1800) + box("trak", "")) + box("mdat", "xyz");
    std::string cut = v0.substr(0, v0.size() - 5 - 8 - 8);
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"version 0", v0, 3.0},
        {"version 1, a duration past 32 bits", box("moov", movieHeaderV1(1u << 20, std::uint64_t{1} << 32)),
         4096.0},
        {"after a 64-bit sized media box",
         largeBox("mdat", std::string(40, 'x')) + box("moov", movieHeaderV0(1000, 2500)), 2.5},
        {"movie header after another child", box("moov", box("udta", "abc") + movieHeaderV0(10, 15)), 1.5},
        {"box running to the end", fileType + bigEndian(0, 4) + "moov" + movieHeaderV0(2, 3), 1.5},
        {"no movie box", fileType + box("mdat", movieHeaderV0(600, 1800)), std::nullopt},
        {"no movie header", box("moov", box("trak", "")), std::nullopt},
        {"movie box cut short", cut, std::nullopt},
        {"movie header cut short", box("moov", box("mvhd", bigEndian(0, 4) + bigEndian(0, 8))), std::nullopt},
        {"box smaller than its header", bigEndian(4, 4) + "free" + box("moov", movieHeaderV0(1, 1)),
         std::nullopt},
        {"header cut inside the size", std::string(3, '\0'), std::nullopt},
        {"timescale 0", box("moov", movieHeaderV0(0, 10)), std::nullopt},
        {"unknown duration", box("moov", movieHeaderV0(600, 0xffffffff)), std::nullopt},
        {"unknown version", box("moov", box("mvhd", std::string(1, '\2') + std::string(120, '\1'))),
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (auto& each : cases)
        EXPECT_EQ(Mp4Header::duration(each.bytes), each.seconds) << each.name;
}

class MoviePlayerTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        const char* source = std::getenv("BRV_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ui::Resources::setFolder(fs::path(source) / "resources");
        m_token = core::NotificationCenter::defaultCenter().addObserver(
            std::string(MoviePlayer::playbackDidFinishNotification),
            [this](const core::Notification& notification) { m_ends.push_back(notification.object); });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(m_token);
        ui::Resources::setFolder({});
        LoopTest::TearDown();
    }

    fs::path writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return m_folder / name;
    }

    static fs::path openingVideo() { return MoviePlayer::bundleResource("Brivane_app", "mp4"); }

    testing_support::ScratchFolder m_folder{"movie"};
    core::NotificationCenter::Token m_token{};
    std::vector<core::ObjectPtr> m_ends;
};

TEST_F(MoviePlayerTest, TheOpeningVideoStatesItsLengthInItsHeader) {
    EXPECT_EQ(Mp4Header::durationOfFile(openingVideo()), 3.0);

    std::string bytes = fileType + box("moov", movieHeaderV1(90000, 90000 * 7));
    EXPECT_EQ(Mp4Header::durationOfFile(writeFile("v1.mp4", bytes)), 7.0);
    EXPECT_EQ(Mp4Header::durationOfFile(writeFile("cut.mp4", bytes.substr(0, bytes.size() - 1))),
              std::nullopt);
    EXPECT_EQ(Mp4Header::durationOfFile(m_folder / "missing.mp4"), std::nullopt);
}

TEST_F(MoviePlayerTest, EndsAfterTheDurationOnce) {
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    player->prepareToPlay();
    player->play();
    player->play();
    EXPECT_TRUE(player->isPlaying());

    loop().advance(2.9);
    EXPECT_TRUE(m_ends.empty());
    loop().advance(0.2);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(m_ends[0], player);
    EXPECT_FALSE(player->isPlaying());

    loop().advance(10);
    EXPECT_EQ(m_ends.size(), 1u);
}

TEST_F(MoviePlayerTest, AMissingOrUnreadableFileEndsOnTheNextTurn) {
    for (auto file : {m_folder / "missing.mp4", writeFile("garbage.mp4", std::string(64, 'x'))}) {
        m_ends.clear();
        auto player = std::make_shared<MoviePlayer>(file);
        player->play();
        EXPECT_TRUE(m_ends.empty()) << file;
        loop().runUntilIdle();
        ASSERT_EQ(m_ends.size(), 1u) << file;
        EXPECT_EQ(m_ends[0], player);
        EXPECT_EQ(player->duration(), std::nullopt);
    }
}

TEST_F(MoviePlayerTest, StopOrReleaseDropsThePendingEnd) {
    auto playing = std::make_shared<MoviePlayer>(openingVideo());
    playing->play();
    loop().advance(1);
    playing->stop();
    EXPECT_FALSE(playing->isPlaying());

    auto missing = std::make_shared<MoviePlayer>(m_folder / "missing.mp4");
    missing->play();
    missing->stop();

    auto released = std::make_shared<MoviePlayer>(openingVideo());
    released->play();
    released.reset();

    loop().advance(10);
    EXPECT_TRUE(m_ends.empty());

    playing->play();
    loop().advance(3);
    EXPECT_EQ(m_ends.size(), 1u);
}

TEST_F(MoviePlayerTest, TheViewShowsThePosterScaledAsAsked) {
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    player->setControlsHidden(true);
    player->prepareToPlay();
    auto view = std::dynamic_pointer_cast<ui::ImageView>(player->view());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->image().bitmap);
    EXPECT_EQ(view->image().bitmap->width(), 320);
    EXPECT_EQ(view->image().bitmap->height(), 568);
    EXPECT_TRUE(view->clipsToBounds());

    std::pair<services::MovieScalingMode, ui::ContentMode> modes[] = {
        {services::MovieScalingMode::AspectFill, ui::ContentMode::ScaleAspectFill},
        {services::MovieScalingMode::AspectFit, ui::ContentMode::ScaleAspectFit},
        {services::MovieScalingMode::Fill, ui::ContentMode::ScaleToFill},
        {services::MovieScalingMode::None, ui::ContentMode::Center},
    };
    for (auto [mode, contentMode] : modes) {
        player->setScalingMode(mode);
        EXPECT_EQ(view->contentMode(), contentMode);
    }

    auto missing = std::make_shared<MoviePlayer>(m_folder / "missing.mp4");
    missing->prepareToPlay();
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(missing->view())->image().bitmap);
}

} // namespace
