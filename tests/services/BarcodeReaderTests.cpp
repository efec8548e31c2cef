/*
 * Tests of bar-code reading, first with BarcodeScanner directly and then through
 * BarcodeReaderView. The pictures are painted by BarcodeEncoder or loaded from the demo cards. The
 * reader takes pictures by file drop, from a pictures-folder setting or from a camera setting,
 * scans them on a worker and tells its delegate on the loop. The settings copied from the scan
 * screen switch Interleaved 2 of 5 off and ISBN-13 on, so a book code reads as ISBN-13 there but
 * as EAN-13 under zbar's defaults. Recorder keeps every read, and waitForReads runs the loop until
 * enough reads have arrived.
 */
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/services/barcode/BarcodeReaderView.h"
#include "platform/services/barcode/BarcodeScanner.h"
#include "platform/ui/FileDrops.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tools/pictures/BarcodeEncoder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using pictures::BarcodeEncoder;
using services::BarcodeSymbol;
using services::Symbology;

constexpr const char* ean13 = "6901234501049";
// It starts with 978, the prefix the demo test uses to tell a book code from a product code.
constexpr const char* isbn13 = "9787599901239";
constexpr const char* interleaved = "1234567890";

// As the scan screen sets the reader up.
const std::vector<services::SymbologySetting> screenSettings = {{Symbology::Interleaved2of5, false},
                                                                {Symbology::Isbn13, true}};

// The encoder's result is dereferenced, so the digits given must be encodable.
gfx::Image eanPicture(const char* digits) {
    return BarcodeEncoder::paint(*BarcodeEncoder::ean13(digits), 3, 120);
}

gfx::Image i25Picture() {
    return BarcodeEncoder::paint(*BarcodeEncoder::interleaved2of5(interleaved), 3, 120);
}

// The pictures one above the other, on white.
gfx::Image stacked(const gfx::Image& top, const gfx::Image& bottom) {
    // The wider picture sets the width, and 40 white rows separate the two pictures. For example,
    // a 300x120 picture over a 280x120 one gives a 300x280 image.
    int width = std::max(top.width(), bottom.width());
    int gap = 40;
    // Every byte starts at 255, so any pixel not copied over is opaque white.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * (top.height() + gap + bottom.height()) * 4,
                                   255);
    // Each row of part is copied to image row row+y at column 0, four bytes per pixel, so a
    // narrower picture sits on the left with white to its right.
    auto copy = [&](const gfx::Image& part, int row) {
        auto pixels = part.rgba();
        for (int y = 0; y < part.height(); ++y)
            std::copy_n(pixels.begin() + static_cast<long>(y) * part.width() * 4, part.width() * 4,
                        rgba.begin() + (static_cast<long>(row + y) * width * 4));
    };
    copy(top, 0);
    copy(bottom, top.height() + gap);
    return gfx::Image(width, top.height() + gap + bottom.height(), std::move(rgba));
}

TEST(BarcodeScannerTest, ReadsEan13AndIsbn13AndLeavesInterleaved2of5ToItsSetting) {
    struct Case {
        const char* name;
        gfx::Image picture;
        std::vector<services::SymbologySetting> settings;
        std::vector<BarcodeSymbol> expected;
    };
    // The settings decide the reading: with the screen settings a book code reads as ISBN-13 and
    // interleaved codes are not read, while empty settings keep zbar's defaults, under which the
    // book code reads as EAN-13.
    const Case cases[] = {
        {"product code", eanPicture(ean13), screenSettings, {{"EAN-13", ean13}}},
        {"book code", eanPicture(isbn13), screenSettings, {{"ISBN-13", isbn13}}},
        {"book code, zbar's defaults", eanPicture(isbn13), {}, {{"EAN-13", isbn13}}},
        {"interleaved, zbar's defaults", i25Picture(), {}, {{"I2/5", interleaved}}},
        {"interleaved, switched off", i25Picture(), screenSettings, {}},
        {"nothing", gfx::Image(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255)), screenSettings, {}},
    };
    for (const auto& c : cases) {
        services::BarcodeScanner scanner(c.settings);
        EXPECT_EQ(scanner.scan(c.picture), c.expected) << c.name;
    }
}

// Each product's BarCode names a PNG card in the demo barcodes folder, and a 978 or 979 prefix
// makes the expected symbology ISBN-13.
TEST(BarcodeScannerTest, TheDemoCardsReadAsTheirProductsCodes) {
    std::filesystem::path demo = std::filesystem::path(BRV_SOURCE_DIR) / "resources/demo";
    std::ifstream file(demo / "products.json");
    auto products = nlohmann::json::parse(file);
    services::BarcodeScanner scanner(screenSettings);
    int books = 0;
    for (auto& product : products) {
        auto code = product.at("BarCode").get<std::string>();
        bool book = code.starts_with("978") || code.starts_with("979");
        books += book ? 1 : 0;
        auto card = gfx::Image::fromFile(demo / "barcodes" / (code + ".png"));
        EXPECT_EQ(scanner.scan(card), (std::vector<BarcodeSymbol>{{book ? "ISBN-13" : "EAN-13", code}}))
            << code;
    }
    // This makes sure at least one card took the ISBN-13 path.
    EXPECT_GE(books, 1);
}

// It stores the symbols of each delegate call as one entry and ignores the preview image.
class Recorder : public services::BarcodeReaderViewDelegate {
public:
    void readerViewDidReadSymbols(services::BarcodeReaderView&, const std::vector<BarcodeSymbol>& symbols,
                                  const std::shared_ptr<const gfx::Image>&) override {
        reads.push_back(symbols);
    }
    std::vector<std::vector<BarcodeSymbol>> reads;
};

class BarcodeReaderTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // With both settings empty, file drops are the only source, unless a test sets a camera or
        // a folder.
        core::Settings::set("scanCamera", "");
        core::Settings::set("scanPicturesDir", "");
        reader->setDelegate(recorder);
        for (auto [symbology, enabled] : screenSettings)
            reader->setSymbologyEnabled(symbology, enabled);
    }
    void TearDown() override {
        reader.reset();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    std::filesystem::path write(const std::string& name, const gfx::Image& picture) {
        // The picture is written as PNG into the scratch folder, and the path is returned for
        // delivery or for the folder setting.
        std::ofstream(folder / name, std::ios::binary) << picture.encodePng();
        return folder / name;
    }

    // Runs the loop until the reader has told this many reads, in real time while its worker scans.
    ::testing::AssertionResult waitForReads(size_t count) {
        return waitUntil(
            std::to_string(count) + " bar-code reads", [&] { return recorder->reads.size() >= count; }, 20);
    }

    testing_support::ScratchFolder folder{"reader"};
    std::shared_ptr<services::BarcodeReaderView> reader =
        std::make_shared<services::BarcodeReaderView>(ui::Rect{0, 0, 230, 230});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(BarcodeReaderTest, ADroppedPictureIsScannedOffTheLoopAndToldOnIt) {
    reader->start();
    // The interleaved picture is switched off by the screen settings, so only the book picture
    // leads to a read.
    EXPECT_TRUE(ui::FileDrops::deliver(write("interleaved.png", i25Picture())));
    EXPECT_TRUE(ui::FileDrops::deliver(write("book.png", eanPicture(isbn13))));
    EXPECT_TRUE(recorder->reads.empty()) << "nothing is told before the loop runs";
    ASSERT_TRUE(waitForReads(1));
    EXPECT_EQ(recorder->reads, (std::vector<std::vector<BarcodeSymbol>>{{{"ISBN-13", isbn13}}}))
        << "the interleaved code is not read";
    ASSERT_TRUE(reader->preview());
    // The preview is the last picture scanned, so its width matches the book picture.
    EXPECT_EQ(reader->preview()->width(), eanPicture(isbn13).width());
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "notes.txt")) << "only pictures are taken";
}

TEST_F(BarcodeReaderTest, TwoCodesInOnePictureComeInZbarsOrder) {
    auto picture = stacked(eanPicture(ean13), eanPicture(isbn13));
    // The scanner's own order on the same picture is the reference that the reader must pass on
    // unchanged.
    auto zbarOrder = services::BarcodeScanner(screenSettings).scan(picture);
    ASSERT_EQ(zbarOrder.size(), 2u);
    reader->start();
    ui::FileDrops::deliver(write("two.png", picture));
    ASSERT_TRUE(waitForReads(1));
    EXPECT_EQ(recorder->reads.front(), zbarOrder);
}

// A picture dropped before stop is never told. After a restart, only the second picture's read
// arrives.
TEST_F(BarcodeReaderTest, NothingReadForAStartIsToldAfterItsStop) {
    reader->start();
    ui::FileDrops::deliver(write("first.png", eanPicture(ean13)));
    reader->stop();
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "first.png")) << "a stopped reader takes no pictures";
    reader->start();
    ui::FileDrops::deliver(write("second.png", eanPicture(isbn13)));
    // The worker scans in order: the first picture's result reaches the loop before the second's.
    ASSERT_TRUE(waitForReads(1));
    // Running the loop to idle after the first read lets any late result of the first picture show
    // up, and the check below shows none did.
    loop().runUntilIdle();
    EXPECT_EQ(recorder->reads, (std::vector<std::vector<BarcodeSymbol>>{{{"ISBN-13", isbn13}}}));
}

TEST_F(BarcodeReaderTest, EachStartReadsTheNextPictureOfTheFolder) {
    write("a.png", eanPicture(ean13));
    write("b.png", eanPicture(isbn13));
    core::Settings::set("scanPicturesDir", folder.string());
    // With two pictures in the folder, three starts read a, then b, then wrap around to a again.
    for (size_t start = 1; start <= 3; ++start) {
        reader->start();
        ASSERT_TRUE(waitForReads(start));
        reader->stop();
    }
    EXPECT_EQ(recorder->reads, (std::vector<std::vector<BarcodeSymbol>>{
                                   {{"EAN-13", ean13}}, {{"ISBN-13", isbn13}}, {{"EAN-13", ean13}}}));
}

TEST_F(BarcodeReaderTest, ACameraThatDoesNotOpenNeverReports) {
    // A character device, but no camera.
    core::Settings::set("scanCamera", "/dev/null");
    write("a.png", eanPicture(ean13));
    core::Settings::set("scanPicturesDir", folder.string());
    reader->start();
    // Once a camera is set, the reader takes no file drops, and since the camera does not open, no
    // read and no preview follow.
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "a.png")) << "the camera is the only source";
    loop().runUntilIdle();
    reader->stop();
    EXPECT_TRUE(recorder->reads.empty());
    EXPECT_FALSE(reader->preview());
}

} // namespace
