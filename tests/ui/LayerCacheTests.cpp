#include "platform/graphics/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ui/UiFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using ui::Color;
using ui::Rect;

// A picture of soft bands with a hard edge, so that a moved or resampled copy shows.
std::shared_ptr<const gfx::Image> bands(int size, std::uint8_t blue) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            auto shade = static_cast<std::uint8_t>(x < size / 2 ? x * 200 / size : 255 - y * 100 / size);
            pixels.insert(pixels.end(), {shade, static_cast<std::uint8_t>(255 - shade), blue, 255});
        }
    }
    return std::make_shared<const gfx::Image>(size, size, std::move(pixels), 2);
}

// A window of the kinds whose content the renderer keeps: text, pictures, a stretched button background,
// stars, a table cell's accessory, a shadow over a rounded card, and a scrolled column of labels.
struct Scene {
    Scene() {
        window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
        window->setBackgroundColor(Color::rgba(0.97, 0.93, 0.95));
        card = std::make_shared<ui::View>(Rect{16, 16, 288, 200});
        card->setBackgroundColor(Color::whiteColor());
        card->layer().cornerRadius = 8;
        card->layer().shadowOpacity = 0.4;
        card->layer().shadowRadius = 4;
        card->layer().shadowOffset = {0, 3};
        window->addSubview(card);
        title = std::make_shared<ui::Label>(Rect{12, 10, 200, 24});
        title->setText("课程 Lesson 1");
        title->setFont(ui::Font::boldSystemFont(17));
        card->addSubview(title);
        picture = std::make_shared<ui::ImageView>(ui::Image{bands(120, 40), "", {}});
        picture->setFrame({12, 40, 120, 90});
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setClipsToBounds(true);
        picture->layer().cornerRadius = 6;
        card->addSubview(picture);
        button = std::make_shared<ui::Button>(Rect{150, 50, 120, 36});
        button->setTitle("预约", ui::StateNormal);
        button->setBackgroundImage(ui::Image{bands(24, 200), "", {}}.stretchable(6, 6), ui::StateNormal);
        button->setBackgroundImage(ui::Image{bands(24, 90), "", {}}.stretchable(6, 6), ui::StateHighlighted);
        card->addSubview(button);
        stars = std::make_shared<ui::StarRatingView>(Rect{150, 100, 100, 20});
        stars->setRating(3.5);
        card->addSubview(stars);
        cell = std::make_shared<ui::TableViewCell>();
        cell->setFrame({0, 150, 288, 44});
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        card->addSubview(cell);
        column = std::make_shared<ui::ScrollView>(Rect{16, 240, 288, 200});
        column->setBackgroundColor(Color::whiteColor());
        column->setClipsToBounds(true);
        column->setContentSize({288, 600});
        for (int row = 0; row < 12; ++row) {
            auto line = std::make_shared<ui::Label>(Rect{10, row * 50.0, 260, 40});
            line->setText("第 " + std::to_string(row + 1) + " 行 row");
            line->setTextColor(Color::rgba(0.5, 0.2, 0.4));
            column->addSubview(line);
        }
        window->addSubview(column);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> card;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::StarRatingView> stars;
    std::shared_ptr<ui::TableViewCell> cell;
    std::shared_ptr<ui::ScrollView> column;
};

// Frames as the window shows them, through one renderer that keeps its layers.
class Screen {
public:
    explicit Screen(ui::Window& window) : m_window(window), m_canvas(320, 480, 2) {}

    gfx::Image frame() {
        m_renderer.paintFrame(m_window, m_canvas);
        return m_canvas.image();
    }
    ui::LayerCache& layers() { return m_renderer.layers(); }

private:
    ui::Window& m_window;
    ui::Renderer m_renderer{2};
    gfx::Canvas m_canvas;
};

// The pixels of which some channel is more than `by` steps off, or all when the sizes differ.
int pixelsOff(const gfx::Image& a, const gfx::Image& b, int by) {
    if (a.width() != b.width() || a.height() != b.height())
        return a.width() * a.height();
    int off = 0;
    for (size_t index = 0; index < a.premultipliedPixels().size(); index += 4) {
        for (size_t channel = 0; channel < 4; ++channel) {
            if (std::abs(a.premultipliedPixels()[index + channel] -
                         b.premultipliedPixels()[index + channel]) > by) {
                ++off;
                break;
            }
        }
    }
    return off;
}

// Compositing a kept bitmap rounds once more than drawing anew where the soft edges of two shapes of one
// view overlap (the stars, a check mark's joint): a step at most.
int pixelsOffTheFreshDrawing(const gfx::Image& frame, ui::Window& window) {
    return pixelsOff(frame, ui::Renderer(2).render(window), 1);
}

double shareOff(const gfx::Image& a, const gfx::Image& b, int by) {
    return static_cast<double>(pixelsOff(a, b, by)) / (static_cast<double>(a.width()) * a.height());
}

class LayerCacheTest : public testing_support::UiTest {};

struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
};

// After every kind of change, the frame drawn from kept bitmaps is the frame drawn anew.
TEST_F(LayerCacheTest, AFrameAfterEachKindOfChangeIsTheFreshDrawing) {
    const Change changes[] = {
        {"label text", [](Scene& s) { s.title->setText("课程 Lesson 2"); }},
        {"label colour", [](Scene& s) { s.title->setTextColor(Color::rgba(0.8, 0.1, 0.3)); }},
        {"label font", [](Scene& s) { s.title->setFont(ui::Font::systemFont(12)); }},
        {"label highlighted", [](Scene& s) { s.title->setHighlighted(true); }},
        {"label alignment and lines",
         [](Scene& s) {
             s.title->setTextAlignment(ui::TextAlignment::Right);
             s.title->setNumberOfLines(2);
         }},
        {"picture",
         [](Scene& s) {
             s.picture->setImage(ui::Image{bands(80, 220), "", {}});
         }},
        {"content mode", [](Scene& s) { s.picture->setContentMode(ui::ContentMode::ScaleAspectFit); }},
        {"frame moved",
         [](Scene& s) {
             s.picture->setFrame({30, 52, 120, 90});
         }},
        {"frame resized",
         [](Scene& s) {
             s.title->setFrame({12, 10, 120, 24});
         }},
        {"bounds scrolled",
         [](Scene& s) {
             s.column->setContentOffset({0, 75});
         }},
        {"translated", [](Scene& s) { s.card->setTransform(ui::Transform3D::translation(10, 6, 0)); }},
        {"alpha", [](Scene& s) { s.card->setAlpha(0.55); }},
        {"hidden", [](Scene& s) { s.stars->setHidden(true); }},
        {"background colour", [](Scene& s) { s.card->setBackgroundColor(Color::rgba(0.9, 0.95, 1)); }},
        {"button highlighted", [](Scene& s) { s.button->setHighlighted(true); }},
        {"button background",
         [](Scene& s) {
             s.button->setBackgroundImage(ui::Image{bands(30, 10), "", {}}, ui::StateNormal);
         }},
        {"button title (layout)", [](Scene& s) { s.button->setTitle("立即预约课程", ui::StateNormal); }},
        {"stars", [](Scene& s) { s.stars->setRating(1.5); }},
        {"cell selected", [](Scene& s) { s.cell->setSelected(true); }},
        {"cell accessory",
         [](Scene& s) { s.cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark); }},
        {"subview added",
         [](Scene& s) {
             auto badge = std::make_shared<ui::Label>(Rect{220, 12, 60, 20});
             badge->setText("新");
             s.card->addSubview(badge);
         }},
        {"subview removed", [](Scene& s) { s.picture->removeFromSuperview(); }},
        {"subviews reordered", [](Scene& s) { s.card->sendSubviewToBack(s.cell); }},
        {"shadow", [](Scene& s) { s.card->layer().shadowRadius = 9; }},
        {"shadow colour", [](Scene& s) { s.card->layer().shadowColor = Color::rgba(0.6, 0, 0.3); }},
        {"corner radius", [](Scene& s) { s.card->layer().cornerRadius = 20; }},
        {"border", [](Scene& s) { s.card->layer().borderWidth = 2; }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Scene scene;
        Screen screen(*scene.window);
        screen.frame();
        screen.frame();
        change.apply(scene);
        auto kept = screen.frame();
        EXPECT_EQ(pixelsOffTheFreshDrawing(kept, *scene.window), 0);
    }
}

// Moving views show their kept pictures at whole pixels; a view at rest between pixels shows as drawn anew,
// and moving on it shows its kept pictures again, but for what changed while it rested.
TEST_F(LayerCacheTest, AViewAtRestBetweenPixelsIsDrawnAgainWhereItRests) {
    Scene scene;
    Screen screen(*scene.window);
    screen.frame();
    auto restAt = [&](double x) {
        scene.card->setFrame({x, 16, 288, 200});
        for (int still = 0; still < 4; ++still)
            screen.frame();
    };
    for (double x : {16.3, 17.1, 18.45}) {
        scene.card->setFrame({x, 16, 288, 200});
        screen.frame();
    }
    restAt(18.45);
    EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *scene.window), 0);

    auto drawn = screen.layers().drawnCount();
    scene.card->setFrame({20, 16, 288, 200});
    EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *scene.window), 0);
    EXPECT_EQ(screen.layers().drawnCount(), drawn) << "nothing changed while it rested";

    restAt(21.3);
    scene.title->setText("课程 Lesson 2");
    screen.frame();
    scene.card->setFrame({22, 16, 288, 200});
    EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *scene.window), 0);
}

// A scaled or turned view shows its kept pictures resampled: close to the fresh drawing, and showing what
// changed, far from the former picture.
TEST_F(LayerCacheTest, ATransformedViewShowsItsChangedContentResampled) {
    Scene scene;
    scene.card->setTransform(ui::Transform3D::scale(0.9, 0.9, 1).rotated(std::numbers::pi / 9, 0, 1, 0));
    Screen screen(*scene.window);
    auto before = screen.frame();
    scene.title->setText("一二三四五六七八");
    scene.picture->setImage(ui::Image{bands(80, 250), "", {}});
    for (int still = 0; still < 3; ++still)
        screen.frame();
    auto kept = screen.frame();
    auto fresh = ui::Renderer(2).render(*scene.window);
    EXPECT_LT(shareOff(kept, fresh, 40), 0.003);
    EXPECT_GT(shareOff(before, fresh, 40), 0.01);
}

// Content that moves with the clock is drawn every frame: the caret blinks, an animated picture turns.
TEST_F(LayerCacheTest, ContentThatMovesWithTheClockIsDrawnEachFrame) {
    Scene scene;
    auto field = std::make_shared<ui::TextField>(Rect{20, 300, 200, 30});
    field->setText("你好");
    scene.column->removeFromSuperview();
    scene.window->addSubview(field);
    scene.window->makeKeyAndVisible();
    field->becomeFirstResponder();
    scene.picture->setAnimationImages({ui::Image{bands(60, 0), "", {}}, ui::Image{bands(60, 128), "", {}},
                                       ui::Image{bands(60, 255), "", {}}});
    scene.picture->setAnimationDuration(0.3);
    scene.picture->startAnimating();
    Screen screen(*scene.window);
    for (double step : {0.05, 0.1, 0.45, 0.6}) {
        SCOPED_TRACE(step);
        loop().advance(step);
        EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *scene.window), 0);
    }
}

// Cards with alike shadows (a list's cells, a carousel's new pages) share one blurred bitmap; a card whose
// shadow differs gets its own.
TEST_F(LayerCacheTest, AlikeShadowsAreDrawnOnce) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    window->setBackgroundColor(Color::whiteColor());
    Screen screen(*window);
    auto addCard = [&](double y) {
        auto card = std::make_shared<ui::View>(Rect{20, y, 200, 80});
        card->setBackgroundColor(Color::rgba(0.9, 0.8, 0.85));
        card->layer().shadowOpacity = 0.5;
        card->layer().shadowRadius = 5;
        card->layer().shadowOffset = {0, 2};
        window->addSubview(card);
        return card;
    };
    addCard(20);
    addCard(120);
    screen.frame();
    EXPECT_EQ(screen.layers().drawnCount(), 1u);
    auto late = addCard(220);
    auto frame = screen.frame();
    EXPECT_EQ(screen.layers().drawnCount(), 1u) << "the new card takes the kept shadow";
    EXPECT_EQ(pixelsOffTheFreshDrawing(frame, *window), 0);
    late->layer().shadowRadius = 8;
    frame = screen.frame();
    EXPECT_EQ(screen.layers().drawnCount(), 2u);
    EXPECT_EQ(pixelsOffTheFreshDrawing(frame, *window), 0);
}

// Views out of sight keep their pictures for a while, within the bound on their bytes (the default, or the
// one the window's setting gives).
TEST_F(LayerCacheTest, KeptPicturesStayWithinTheirBound) {
    for (size_t bound : {ui::LayerCache::defaultMaximumBytes, size_t{4} << 20}) {
        SCOPED_TRACE(bound);
        auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
        Screen screen(*window);
        screen.layers().setMaximumBytes(bound);
        std::vector<std::shared_ptr<ui::ImageView>> pages;
        for (int page = 0; page < 40; ++page) {
            auto view = std::make_shared<ui::ImageView>(
                ui::Image{bands(64, static_cast<std::uint8_t>(page)), "", {}});
            view->setFrame(window->bounds());
            pages.push_back(view);
        }
        for (auto& page : pages) {
            window->addSubview(page);
            screen.frame();
            page->removeFromSuperview();
            EXPECT_LE(screen.layers().byteCount(), bound);
        }
        // The pages seen longest ago went first: those kept are the last ones seen.
        size_t kept = screen.layers().viewCount();
        ASSERT_GE(kept, 1u);
        ASSERT_LT(kept, pages.size());
        window->addSubview(pages.back());
        auto drawn = screen.layers().drawnCount();
        screen.frame();
        EXPECT_EQ(screen.layers().drawnCount(), drawn) << "the page seen last is kept";
        window->addSubview(pages[pages.size() - kept]);
        screen.frame();
        EXPECT_EQ(screen.layers().drawnCount(), drawn) << "the oldest page kept is there";
        window->addSubview(pages[pages.size() - kept - 1]);
        screen.frame();
        EXPECT_EQ(screen.layers().drawnCount(), drawn + 1) << "the page seen before it went";
    }
}

// A picture shown one pixel for one is composited from its own pixels, drawn into no bitmap of the cache;
// the frame is the fresh drawing still, after a move and after the picture changes.
TEST_F(LayerCacheTest, APictureShownPixelForPixelIsNotCopied) {
    struct Case {
        const char* name;
        std::shared_ptr<const gfx::Image> picture;
        ui::ContentMode mode;
        bool copied;
    };
    const Case cases[] = {
        {"filling its view", bands(120, 40), ui::ContentMode::ScaleToFill, false},
        {"centred at its size", bands(120, 40), ui::ContentMode::Center, false},
        {"scaled up", bands(64, 40), ui::ContentMode::ScaleToFill, true},
        {"centred at twice its pixels, clipped",
         std::make_shared<const gfx::Image>(bands(120, 40)->withScale(1)), ui::ContentMode::Center, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
        window->setBackgroundColor(Color::whiteColor());
        auto view = std::make_shared<ui::ImageView>(ui::Image{test.picture, "", {}});
        view->setFrame({20, 30, 60, 60});
        view->setContentMode(test.mode);
        view->setClipsToBounds(true);
        window->addSubview(view);
        Screen screen(*window);
        EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *window), 0);
        view->setFrame({25, 41, 60, 60});
        EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *window), 0);
        view->setImage(ui::Image{bands(120, 200), "", {}});
        EXPECT_EQ(pixelsOffTheFreshDrawing(screen.frame(), *window), 0);
        EXPECT_EQ(screen.layers().drawnCount() > 0, test.copied);
    }
}

// A screen that is gone (popped, held by nothing else) gives its views' bitmaps back with the next frame.
TEST_F(LayerCacheTest, APoppedScreenGivesItsBitmapsBack) {
    auto navigation = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Screen screen(*window);
    screen.frame();
    auto rootBytes = screen.layers().byteCount();
    std::weak_ptr<ui::ImageView> shown;
    {
        auto pushed = std::make_shared<ui::ViewController>();
        auto picture = std::make_shared<ui::ImageView>(ui::Image{bands(64, 90), "", {}});
        picture->setFrame({0, 100, 320, 300});
        pushed->view()->addSubview(picture);
        shown = picture;
        navigation->pushViewController(pushed, false);
    }
    screen.frame();
    EXPECT_GE(screen.layers().byteCount(), rootBytes + 640 * 600 * 4);
    navigation->popViewController(false);
    loop().runUntilIdle();
    ASSERT_TRUE(shown.expired());
    screen.frame();
    EXPECT_LE(screen.layers().byteCount(), rootBytes);
}

} // namespace
