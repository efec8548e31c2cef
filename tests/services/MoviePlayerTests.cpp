/*
 * Tests the movie player and its decoder against the bundled opening video, under a loop fixture
 * whose clock the test moves by hand. The fixture reads resources from the source tree named by
 * BRV_SOURCE_DIR. It records the object of every playback-finished notification in m_ends, so
 * tests can count ends. start() plays and waits for the first frame, taking that moment as the
 * clock's zero. playFor() then steps the clock one display tick at a time and waits for the
 * player's thread to catch up at each tick. Decoder tests drive MovieDecoder directly to check
 * frame order, timing and the size limits a screen sets.
 */
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/services/movie/MovieDecoder.h"
#include "platform/services/movie/MoviePlayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Resources.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using services::MovieDecoder;
using services::MoviePlayer;

// The opening video: 3 s of 320 x 568 pictures at 30 a second, fading out to white, with a glow that opens
// in the middle; its poster is its first frame, so that nothing flashes when the video takes over.
constexpr double videoSeconds = 3;
constexpr double frameSeconds = 1.0 / 30;
// The last frame starts one frame before the end, at 3 - 1/30 ≈ 2.9667 s, and this is where an
// ended player rests.
constexpr double lastFrameTime = videoSeconds - frameSeconds;
// The display's refresh, when the player shows the frame due.
constexpr double tickSeconds = 1.0 / 60;

// How far two pictures of one size lie apart: the mean difference of their colour channels, 0 to 255.
double difference(const gfx::Image& one, const gfx::Image& other) {
    // Pictures of different sizes count as the furthest apart, so a size change fails any
    // closeness check.
    if (one.width() != other.width() || one.height() != other.height())
        return 255;
    auto a = one.rgba();
    auto b = other.rgba();
    double sum = 0;
    for (size_t index = 0; index < a.size(); ++index) {
        // In RGBA order every fourth byte is alpha; skipping it averages only the three colour
        // channels.
        if (index % 4 != 3)
            sum += std::abs(a[index] - b[index]);
    }
    // Divides by the number of colour samples: a 2 x 2 picture has 16 bytes, 12 of them colour.
    return sum / (static_cast<double>(a.size()) * 3 / 4);
}

std::string fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

fs::path openingVideo() {
    return MoviePlayer::bundleResource("Brivane_app", "mp4");
}

class MoviePlayerTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        const char* source = std::getenv("BRV_SOURCE_DIR");
        // Resources come from the source tree, so the suite cannot run without BRV_SOURCE_DIR.
        ASSERT_NE(source, nullptr);
        ui::Resources::setFolder(fs::path(source) / "resources");
        // Records the ends of every player, not just the test's own. The lambda captures this, so
        // TearDown removes the observer before the fixture goes.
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

    static std::shared_ptr<const gfx::Image> shown(const MoviePlayer& player) {
        // The player's view is an ImageView, and its bitmap is whatever is on screen, whether
        // poster or frame.
        return std::static_pointer_cast<ui::ImageView>(player.view())->image().bitmap;
    }

    // Plays until the first frame is on view; the clock runs from then.
    ::testing::AssertionResult start(MoviePlayer& player) {
        player.play();
        auto started =
            waitUntil("the first frame", [&] { return player.isReadyForDisplay() || !player.isPlaying(); });
        m_clockStart = loop().uptime();
        return started;
    }

    // Moves the clock on as the display does, a sixtieth of a second a step, and lets the player's thread
    // catch up after each: the frame due at the display's last tick is on view, or the player has ended.
    void playFor(MoviePlayer& player, double seconds) {
        // Rounds the span to whole ticks: 0.5 s gives 30 ticks and 3 s gives 180.
        for (long tick = std::lround(seconds / tickSeconds); tick > 0; --tick) {
            loop().advance(tickSeconds);
            // The due time is capped at the last frame's start, since no frame follows it.
            double due = std::min(loop().uptime() - m_clockStart, lastFrameTime);
            ASSERT_TRUE(waitUntil("the frame due", [&] {
                // A frame counts as shown once the playback time passes the due time less one
                // frame, with 1e-4 of slack: at due 0.5 s, any time above about 0.4668 s passes.
                return !player.isPlaying() || player.currentPlaybackTime() > due - frameSeconds + 1e-4;
            }));
        }
    }

    testing_support::ScratchFolder m_folder{"movie"};
    core::NotificationCenter::Token m_token{};
    std::vector<core::ObjectPtr> m_ends;
    double m_clockStart{0};
};

TEST_F(MoviePlayerTest, ShowsThePosterUntilTheFirstFrameThenFramesThatChangeOnTheClock) {
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    // prepareToPlay alone puts the poster on view before any frame is decoded.
    player->prepareToPlay();
    auto poster = shown(*player);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->width(), 320);
    EXPECT_EQ(poster->height(), 568);

    ASSERT_TRUE(start(*player));
    auto first = shown(*player);
    ASSERT_TRUE(first);
    // The first decoded frame is a separate image object from the poster, even though the two look
    // alike.
    EXPECT_NE(first, poster);
    EXPECT_EQ(player->currentPlaybackTime(), 0);
    EXPECT_EQ(player->duration(), videoSeconds);

    // Half a second apart, each frame differs from the one before; the first is the poster's, within the
    // poster's JPEG loss, and nearer to it than the others.
    std::vector<std::shared_ptr<const gfx::Image>> frames{first};
    for (int step = 1; step <= 5; ++step) {
        playFor(*player, 0.5);
        // Each half-second run lands exactly on a frame boundary, so step 3 expects 1.5 s.
        EXPECT_NEAR(player->currentPlaybackTime(), step * 0.5, 1e-6);
        frames.push_back(shown(*player));
        EXPECT_GT(difference(*frames[step - 1], *frames[step]), 1.0) << "at " << step * 0.5 << " s";
    }
    double atPoster = difference(*first, *poster);
    EXPECT_LT(atPoster, 2.5);
    for (size_t index = 1; index < frames.size(); ++index)
        EXPECT_GT(difference(*frames[index], *poster), atPoster) << "at " << index * 0.5 << " s";
    EXPECT_TRUE(m_ends.empty());
}

TEST_F(MoviePlayerTest, APosterDecodedAheadIsTheOneThePlayerShows) {
    auto preparedPoster = [] {
        auto player = std::make_shared<MoviePlayer>(openingVideo());
        player->prepareToPlay();
        return shown(*player);
    };
    auto decodedThen = preparedPoster();
    // The poster decoded ahead must match the one prepareToPlay decodes on demand, pixel for
    // pixel.
    MoviePlayer::decodePosterAhead(openingVideo());
    auto decodedAhead = preparedPoster();
    ASSERT_TRUE(decodedThen && decodedAhead);
    EXPECT_EQ(decodedAhead->premultipliedPixels(), decodedThen->premultipliedPixels());
}

TEST_F(MoviePlayerTest, EndsAtTheStreamsLengthOnceAndKeepsTheLastFrame) {
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    ASSERT_TRUE(start(*player));
    // A second play() while already playing; the checks below show it neither restarts the clock
    // nor adds a second end.
    player->play();
    // Stops two ticks short of 3 s, so no end has come yet. The next three ticks pass the end by
    // one tick.
    playFor(*player, videoSeconds - 2 * tickSeconds);
    EXPECT_TRUE(m_ends.empty());
    EXPECT_TRUE(player->isPlaying());

    playFor(*player, 3 * tickSeconds);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(m_ends[0], player);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentPlaybackTime(), lastFrameTime, 1e-6);
    auto last = shown(*player);

    // Ten more seconds must bring neither another end nor a different picture.
    loop().advance(10);
    EXPECT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(shown(*player), last);
}

TEST_F(MoviePlayerTest, AMissingDamagedOrCutFileEndsAtOnce) {
    std::string video = fileBytes(openingVideo());
    // The video must be large enough that its first half and its first 600 bytes are real cuts
    // into it.
    ASSERT_GT(video.size(), 40000u);
    std::pair<const char*, fs::path> files[] = {
        {"missing", m_folder / "missing.mp4"},
        {"not a movie", writeFile("garbage.mp4", std::string(4096, 'x'))},
        {"cut in its pictures", writeFile("half.mp4", video.substr(0, video.size() / 2))},
        {"cut in its header", writeFile("header.mp4", video.substr(0, 600))},
        {"a folder", m_folder.path()},
    };
    for (auto& [name, file] : files) {
        m_ends.clear();
        double before = loop().uptime();
        auto player = std::make_shared<MoviePlayer>(file);
        player->play();
        ASSERT_TRUE(waitUntil(name, [this] { return !m_ends.empty(); }));
        EXPECT_EQ(m_ends, std::vector<core::ObjectPtr>{player}) << name;
        // The failing player ends without the loop's clock moving at all.
        EXPECT_EQ(loop().uptime(), before) << name;
        EXPECT_FALSE(player->isPlaying()) << name;
        EXPECT_FALSE(player->isReadyForDisplay()) << name;
    }
}

TEST_F(MoviePlayerTest, StopOrReleaseDropsThePendingEndAndPlayStartsAgain) {
    auto playing = std::make_shared<MoviePlayer>(openingVideo());
    ASSERT_TRUE(start(*playing));
    playFor(*playing, 1);
    playing->stop();
    EXPECT_FALSE(playing->isPlaying());
    auto kept = shown(*playing);

    auto missing = std::make_shared<MoviePlayer>(m_folder / "missing.mp4");
    // This player would fail at once, but it is stopped before its end is delivered, so that
    // pending end must be dropped.
    missing->play();
    missing->stop();

    auto released = std::make_shared<MoviePlayer>(openingVideo());
    released->play();
    // Releasing the last reference while the player is playing must also drop any end it has
    // pending.
    released.reset();

    loop().advance(10);
    // Runs the loop for 0.2 s with a condition that never holds, giving any stray end time to
    // arrive.
    loop().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(m_ends.empty());
    EXPECT_EQ(shown(*playing), kept);

    ASSERT_TRUE(start(*playing));
    // play() after stop() starts again from zero rather than resuming at 1 s.
    EXPECT_EQ(playing->currentPlaybackTime(), 0);
    playFor(*playing, videoSeconds);
    EXPECT_EQ(m_ends.size(), 1u);
}

// Where a host shows frames, the decoder starts once the screen with the poster has been shown.
TEST_F(MoviePlayerTest, UnderAHostTheDecoderStartsAfterTheNextFrame) {
    // While the host shows frames, the decoder waits for NextFrame::shown(). Until then the
    // duration stays unknown and the poster stays on view.
    ui::NextFrame::setHostShowsFrames(true);
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    player->play();
    auto poster = shown(*player);
    loop().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(player->duration());
    EXPECT_EQ(shown(*player), poster);

    ui::NextFrame::shown();
    bool started = waitUntil("the first frame", [&] { return player->isReadyForDisplay(); });
    // Clears the host flag before asserting, so a failed wait does not leave it set for later
    // tests.
    ui::NextFrame::setHostShowsFrames(false);
    ASSERT_TRUE(started);
    EXPECT_NE(shown(*player), poster);
}

TEST_F(MoviePlayerTest, ScalesAsAskedAndShrinksFramesLargerThanTheScreen) {
    auto player = std::make_shared<MoviePlayer>(openingVideo());
    player->setControlsHidden(true);
    auto view = std::static_pointer_cast<ui::ImageView>(player->view());
    // By default the view clips and fills while keeping its aspect.
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_EQ(view->contentMode(), ui::ContentMode::ScaleAspectFill);
    std::pair<services::MovieScalingMode, ui::ContentMode> modes[] = {
        {services::MovieScalingMode::AspectFit, ui::ContentMode::ScaleAspectFit},
        {services::MovieScalingMode::Fill, ui::ContentMode::ScaleToFill},
        {services::MovieScalingMode::None, ui::ContentMode::Center},
        {services::MovieScalingMode::AspectFill, ui::ContentMode::ScaleAspectFill},
    };
    for (auto [mode, contentMode] : modes) {
        player->setScalingMode(mode);
        EXPECT_EQ(view->contentMode(), contentMode);
    }

    // Pictures keep their size up to what covers the screen, aspect kept.
    struct Case {
        core::PixelSize screen;
        int width;
        int height;
    } cases[] = {
        {{0, 0}, 320, 568},
        {{640, 1136}, 320, 568},
        {{160, 200}, 160, 284},
        {{100, 355}, 200, 355},
    };
    // A zero screen sets no limit, so frames stay 320 x 568. For 160 x 200, halving gives 160 x
    // 284, which covers the width. For 100 x 355, the height decides and gives 200 x 355. For 640
    // x 1136, pictures are never enlarged.
    for (auto& each : cases) {
        MovieDecoder decoder(openingVideo(), each.screen, {});
        auto frame = decoder.nextFrame();
        ASSERT_TRUE(frame) << decoder.problem();
        EXPECT_EQ(frame->picture.width(), each.width) << each.screen.width;
        EXPECT_EQ(frame->picture.height(), each.height) << each.screen.width;
    }
}

// The bundled pictures are 320 x 568: a screen a quarter of that each way is the most they may shrink to.
TEST_F(MoviePlayerTest, PicturesFarLargerThanTheScreenAreRefusedBeforeDecoding) {
    struct Case {
        core::PixelSize screen;
        bool refused;
    } cases[] = {
        {{80, 142}, false}, {{80, 141}, false}, {{79, 142}, false}, {{79, 141}, true}, {{40, 71}, true},
    };
    // 80 x 142 is a quarter of 320 x 568 each way. A screen is refused only when both of its sides
    // fall below that quarter, since covering it then needs a shrink of more than four times.
    for (auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.screen.width) + " x " + std::to_string(each.screen.height));
        MovieDecoder decoder(openingVideo(), each.screen, {});
        EXPECT_EQ(decoder.isGood(), !each.refused) << decoder.problem();
        EXPECT_EQ(decoder.nextFrame().has_value(), !each.refused);
        if (each.refused) {
            EXPECT_EQ(decoder.problem(), "its pictures are far larger than the screen");
        }
    }
}

TEST_F(MoviePlayerTest, TheDecoderGivesEveryFrameInOrderThenTheEnd) {
    // An empty screen size sets no limit on the picture size.
    MovieDecoder decoder(openingVideo(), {}, {});
    ASSERT_TRUE(decoder.isGood()) << decoder.problem();
    EXPECT_EQ(decoder.duration(), videoSeconds);
    int count = 0;
    double last = -1;
    while (auto frame = decoder.nextFrame()) {
        EXPECT_NEAR(frame->time, count * frameSeconds, 1e-3);
        EXPECT_GT(frame->time, last);
        last = frame->time;
        ++count;
    }
    EXPECT_TRUE(decoder.isGood()) << decoder.problem();
    // 3 s at 30 frames a second gives 90 frames, timed from 0 to about 2.9667 s.
    EXPECT_EQ(count, 90);
    // Past the end, nextFrame keeps giving nothing.
    EXPECT_FALSE(decoder.nextFrame());
}

} // namespace
