/*
 * Tests the bar code scan screen, opened as the menu opens it: as the root of a new navigation
 * stack in the drawer's centre. Pictures reach its reader view through ui::FileDrops and the
 * reader's worker decodes them in real time. A read code sends one ScanProduct lookup and pushes
 * the product screen, which waitForProduct() waits for. The helpers find the reader and the 207 by
 * 8 scan line among the screen's views, and write encoded pictures into the fixture's folder.
 * Other tests follow the animated scan line, what covering the screen does, and the screen's
 * lifetime.
 */
#include "looks/BRVProductInfoViewController.h"
#include "looks/BRVProductScanViewController.h"
#include "looks/LooksClasses.h"
#include "platform/graphics/Image.h"
#include "platform/services/barcode/BarcodeScanner.h"
#include "platform/ui/FileDrops.h"
#include "shell/Go2PageUtility.h"
#include "tests/looks/LooksTesting.h"
#include "tests/support/ScreenHarness.h"
#include "tools/pictures/BarcodeEncoder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Scan = BRVProductScanViewController;
namespace fs = std::filesystem;

const fs::path cards = fs::path(BRV_SOURCE_DIR) / "resources/demo/barcodes";
constexpr const char* productCode = "6901234501018";
constexpr const char* bookCode = "9787599901239";

class BRVProductScanViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        // Both scan settings are cleared before the plain home screen is shown, which the menu's
        // link starts from.
        core::Settings::set("scanCamera", "");
        core::Settings::set("scanPicturesDir", "");
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }

    // Opens the scan screen as the menu does: the centre of a new stack.
    std::shared_ptr<Scan> open() {
        Go2PageUtility::go2ProductScanViewController(home);
        // One second lets the transition finish before the stack's top is read.
        driver->advance(1);
        auto screen = std::dynamic_pointer_cast<Scan>(stack()->topViewController());
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. Callers assert on the result instead.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    std::shared_ptr<ui::NavigationController> stack() const {
        // Null if the drawer's centre is not a navigation controller.
        return std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
    }
    std::shared_ptr<BRVProductInfoViewController> product() const {
        // Null until a product screen is on top of the stack.
        return std::dynamic_pointer_cast<BRVProductInfoViewController>(stack()->topViewController());
    }
    // Waits, in real time while the reader's worker scans, for the product screen.
    bool waitForProduct() {
        // Returns false if no product screen appears within the limit of 20 passed to runUntil.
        return loop().runUntil([&] { return product() != nullptr; }, 20);
    }

    // The reader view and the scan line the screen adds over its layout.
    static std::shared_ptr<services::BarcodeReaderView> reader(Scan& screen) {
        return looks_testing::firstViewOf<services::BarcodeReaderView>(screen.view());
    }
    static std::shared_ptr<ui::View> scanLine(Scan& screen) {
        for (const auto& view : screen.view()->subviews()) {
            // Only the 207 by 8 size tells the scan line apart from other image views. If that
            // size changed, this would return null.
            if (std::dynamic_pointer_cast<ui::ImageView>(view) && view->frame().size == ui::Size{207, 8})
                return view;
        }
        return nullptr;
    }
    // Whether the scan line moves within half a second.
    bool lineMoves(Scan& screen) {
        // Uses scanLine's result directly, so callers need the line to be present.
        double y = scanLine(screen)->frame().y();
        driver->advance(0.5);
        return scanLine(screen)->frame().y() != y;
    }

    fs::path write(const std::string& name, const gfx::Image& picture) {
        // The PNG bytes go through a temporary stream, which is closed and flushed at the end of
        // the statement, before the path is returned.
        std::ofstream(folder / name, std::ios::binary) << picture.encodePng();
        return folder / name;
    }
};

TEST_F(BRVProductScanViewControllerTest, TheScanLineRunsDownToTheFrameFootAndBackUpEndlessly) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    auto& line = *scanLine(*screen);
    EXPECT_EQ(line.frame().size, (ui::Size{207, 8}));
    // The line is centred on x = 160: half of its 207 width is 103.5.
    EXPECT_EQ(line.frame().x(), 160 - 103.5);
    // Every place the line stands, in small steps of the clock for seven seconds: over two turns.
    std::vector<double> path{line.frame().y()};
    for (int step = 0; step < 700; ++step) {
        driver->advance(0.01);
        if (line.frame().y() != path.back())
            path.push_back(line.frame().y());
    }
    std::vector<double> turns;
    for (size_t i = 1; i < path.size(); ++i) {
        // Every move is exactly 2 points, and the line never leaves lineTop..lineBottom.
        ASSERT_EQ(std::abs(path[i] - path[i - 1]), 2) << "at " << i;
        ASSERT_GE(path[i], Scan::lineTop);
        ASSERT_LE(path[i], Scan::lineBottom);
        // A turn is a point where the step before and the step after go opposite ways, so their
        // product is negative. For example, +2 then -2 gives -4.
        if (i + 1 < path.size() && (path[i + 1] - path[i]) * (path[i] - path[i - 1]) < 0)
            turns.push_back(path[i]);
    }
    ASSERT_GE(turns.size(), 2u);
    // Turns alternate between the two ends, starting from whichever end came first. For example,
    // turns[0] at lineBottom puts every odd turn at lineTop.
    for (size_t i = 0; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], turns[0] == Scan::lineBottom ? (i % 2 ? Scan::lineTop : Scan::lineBottom)
                                                         : (i % 2 ? Scan::lineBottom : Scan::lineTop));
}

TEST_F(BRVProductScanViewControllerTest,
       AReadCodeOpensItsProductOnceWithTheFirstSymbolAndIgnoresInterleavedCodes) {
    using pictures::BarcodeEncoder;
    // An interleaved 2 of 5 code for the second case, which the reader must pass over.
    auto interleaved = BarcodeEncoder::paint(*BarcodeEncoder::interleaved2of5("1234567890"), 3, 120);
    auto book = gfx::Image::fromFile(cards / (std::string(bookCode) + ".png"));
    auto productCard = gfx::Image::fromFile(cards / (std::string(productCode) + ".png"));
    // Two codes in one picture: the product's above the book's.
    int width = std::max(productCard.width(), book.width());
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * (productCard.height() + book.height()) * 4,
                                   255);
    auto productPixels = productCard.rgba(), bookPixels = book.rgba();
    // The first productCard.height() rows copy from the product card, and later rows from the book
    // at y - productCard.height(). For example, with a card 100 rows high, y = 130 copies book row
    // 30.
    for (int y = 0; y < productCard.height() + book.height(); ++y) {
        const auto& part = y < productCard.height() ? productCard : book;
        const auto& pixels = y < productCard.height() ? productPixels : bookPixels;
        int row = y < productCard.height() ? y : y - productCard.height();
        std::copy_n(pixels.begin() + static_cast<long>(row) * part.width() * 4, part.width() * 4,
                    rgba.begin() + static_cast<long>(y) * width * 4);
    }
    gfx::Image both(width, productCard.height() + book.height(), std::move(rgba));
    // The expected code is the first result of a scanner with Interleaved2of5 off and Isbn13 on.
    // The test therefore follows whichever symbol that scanner reports first.
    auto firstOfBoth = services::BarcodeScanner({{services::Symbology::Interleaved2of5, false},
                                                 {services::Symbology::Isbn13, true}})
                           .scan(both)
                           .front()
                           .data;

    struct Case {
        const char* name;
        std::vector<fs::path> dropped;
        std::string code;
    };
    const Case cases[] = {
        {"a product card", {cards / (std::string(productCode) + ".png")}, productCode},
        {"an interleaved code, then a book",
         {write("i25.png", interleaved), cards / (std::string(bookCode) + ".png")},
         bookCode},
        {"two codes in one picture", {write("both.png", both)}, firstOfBoth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transport for each case. Other MobileProductApi calls get an empty object, and
        // ScanProduct returns product 104.
        transport = testing_support::FakeTransport::install();
        transport->respond("MobileProductApi/", testing_support::reply(200, "{}"));
        transport->respond("MobileProductApi/ScanProduct",
                           testing_support::reply(200, R"({"Id":104,"Title":"蜜粉"})"));
        auto screen = open();
        ASSERT_NE(screen, nullptr);
        // The reader must be running before any picture is dropped.
        ASSERT_TRUE(reader(*screen)->isRunning());
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        for (const auto& picture : c.dropped)
            EXPECT_TRUE(ui::FileDrops::deliver(picture));
        ASSERT_TRUE(waitForProduct());
        driver->advance(1);
        // Exactly one ScanProduct with the expected barCode. The product comes from that reply, so
        // GetDetail is never asked.
        auto lookups = queriesTo("MobileProductApi/ScanProduct");
        ASSERT_EQ(lookups.size(), 1u);
        EXPECT_EQ(lookups.front()["barCode"], c.code);
        EXPECT_TRUE(queriesTo("MobileProductApi/GetDetail").empty());
        // The screen's label shows the code that was read.
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(driver->outlet(*screen, "label"))->text(), c.code);
        EXPECT_FALSE(reader(*screen)->isRunning());
        EXPECT_FALSE(ui::FileDrops::deliver(cards / (std::string(productCode) + ".png")))
            << "the stopped reader takes no further picture";
        // Two screens on the stack: the scan screen and a single product screen.
        EXPECT_EQ(stack()->viewControllers().size(), 2u);

        // Back from the product: scanning again, the line standing still.
        ASSERT_TRUE(driver->tap(product()->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
        EXPECT_EQ(stack()->topViewController(), screen);
        EXPECT_TRUE(reader(*screen)->isRunning());
        // Back on the scan screen the reader runs again, but the line stays still.
        EXPECT_FALSE(lineMoves(*screen));
        ui::AlertView::removeAllVisible();
    }
}

TEST_F(BRVProductScanViewControllerTest, TwoQuickReadsOfTheCameraLeadToOneProductScreen) {
    transport->respond("MobileProductApi/", testing_support::reply(200, "{}"));
    transport->respond("MobileProductApi/ScanProduct",
                       testing_support::reply(200, R"({"Id":104,"Title":"蜜粉"})"));
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    // Two pictures taken before the first is read, as a live camera gives them.
    auto card = cards / (std::string(productCode) + ".png");
    ASSERT_TRUE(ui::FileDrops::deliver(card));
    ASSERT_TRUE(ui::FileDrops::deliver(card));
    ASSERT_TRUE(waitForProduct());
    // The second picture's read comes a moment later, before the product screen has slid in.
    loop().runUntil([&] { return queriesTo("MobileProductApi/ScanProduct").size() > 1; }, 1);
    driver->advance(1);
    EXPECT_EQ(queriesTo("MobileProductApi/ScanProduct").size(), 1u);
    EXPECT_EQ(stack()->viewControllers().size(), 2u);
}

TEST_F(BRVProductScanViewControllerTest,
       TheScanLineStopsWhenTheScreenDisappearsAndTheScreenGoesWhenReplaced) {
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(lineMoves(*screen));
    // Covering the screen without animation stops the reader, and uncovering it starts the reader
    // again without moving the line.
    stack()->pushViewController(std::make_shared<testing_support::PlainScreen>("over the scan"), false);
    loop().runUntilIdle();
    EXPECT_FALSE(reader(*screen)->isRunning());
    stack()->popViewController(false);
    loop().runUntilIdle();
    EXPECT_TRUE(reader(*screen)->isRunning());
    EXPECT_FALSE(lineMoves(*screen));

    // The test's own shared pointer is reset first, so only the stack can keep the screen. The
    // weak pointer then shows whether replacing the centre frees it.
    std::weak_ptr<Scan> gone = screen;
    screen.reset();
    ShellLinks::current().setCentre(
        BRVNavigationController::withRoot(std::make_shared<testing_support::PlainScreen>()));
    driver->advance(1);
    EXPECT_TRUE(gone.expired());
}

} // namespace
