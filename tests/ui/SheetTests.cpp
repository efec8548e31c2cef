/*
 * Tests modal UI raised from a view controller: action sheets, a string picker, and an image
 * picker that lists a folder's pictures, takes camera pictures and accepts dropped files. One
 * Recorder is the window's root view controller and the delegate of the sheets and pickers; it
 * logs clicked indexes, picked file names and widths, failures and cancels. Taps land at the
 * centre of a view in window coordinates, and the loop is advanced so presentations, dismissals
 * and asynchronous thumbnail or camera work complete. ImagePickerTest points the photo library at
 * a scratch folder filled by each test and resets both sources afterwards.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class Recorder : public ui::ViewController,
                 public ui::ActionSheetDelegate,
                 public ui::ImagePickerControllerDelegate {
public:
    std::vector<int> clicked;
    std::vector<std::string> picked;
    std::vector<std::string> failed;
    int pickedWidth{0};
    int cancels{0};

    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index) override { clicked.push_back(index); }
    // Records the file name and the edited image's width, then dismisses the picker itself, which
    // is why no controller stays presented afterwards.
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const ui::PickedImage& image) override {
        picked.push_back(image.file.filename().string());
        pickedWidth = image.editedImage->width();
        picker.dismissViewController(true);
    }
    void imagePickerControllerDidFailToPickImage(ui::ImagePickerController&,
                                                 const std::filesystem::path& file) override {
        failed.push_back(file.filename().string());
    }
    // Counts the cancel, then also runs the base delegate's default handling.
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
        ++cancels;
        ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
    }
};

class SheetTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    void tap(const std::shared_ptr<ui::View>& view) {
        // A null target converts to window coordinates. The clock rises by a second before each
        // tap, so successive taps never share a time.
        ui::Point at = view->convertRectTo(view->bounds(), nullptr).center();
        window->sendTouch(ui::TouchPhase::Began, at, clock += 1);
        window->sendTouch(ui::TouchPhase::Ended, at, clock += 0.05);
    }

    std::shared_ptr<Recorder> screen = std::make_shared<Recorder>();
    std::shared_ptr<ui::Window> window;
    double clock{0};
};

TEST_F(SheetTest, ActionSheetButtonIndexes) {
    struct Case {
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        int cancelIndex;
        int destructiveIndex;
        int firstOtherIndex;
    };
    // Titles come destructive first, then the others, then cancel last. A missing button gets
    // index −1, and with no other buttons the first-other index is −1 as well.
    const Case cases[] = {
        {"取消", std::nullopt, {"拍照", "手机相册"}, {"拍照", "手机相册", "取消"}, 2, -1, 0},
        {"取消", "删除", {"a"}, {"删除", "a", "取消"}, 2, 0, 1},
        {std::nullopt, std::nullopt, {"a", "b"}, {"a", "b"}, -1, -1, 0},
        {"取消", std::nullopt, {}, {"取消"}, 0, -1, -1},
    };
    for (const auto& c : cases) {
        ui::ActionSheet sheet("请选择你需要的操作", screen, c.cancel, c.destructive, c.others);
        std::vector<std::string> titles;
        for (int index = 0; index < sheet.numberOfButtons(); ++index)
            titles.push_back(sheet.buttonTitleAtIndex(index));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(sheet.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(sheet.destructiveButtonIndex(), c.destructiveIndex);
        EXPECT_EQ(sheet.firstOtherButtonIndex(), c.firstOtherIndex);
        // An index one past the last button gives an empty title rather than failing.
        EXPECT_EQ(sheet.buttonTitleAtIndex(sheet.numberOfButtons()), "");
    }
}

TEST_F(SheetTest, PressingASheetButtonDismissesAndReportsItsIndex) {
    auto sheet = std::make_shared<ui::ActionSheet>("请选择你需要的操作", screen, "取消", std::nullopt,
                                                   std::vector<std::string>{"拍照", "手机相册"});
    sheet->showInView(screen->view());
    // The sheet attaches to the window, not to the view it was shown in.
    EXPECT_EQ(sheet->superview(), window);
    tap(sheet->buttonAtIndex(1));
    EXPECT_FALSE(sheet->isVisible());
    sheet->showInView(screen->view());
    sheet->clickButtonAtIndex(2);
    // Index 7 is past the three buttons and reports nothing, so only 1 and 2 are logged.
    sheet->clickButtonAtIndex(7);
    EXPECT_EQ(screen->clicked, (std::vector<int>{1, 2}));
}

TEST_F(SheetTest, NothingBeneathShowsBetweenTheRowsOfAnActionSheet) {
    screen->view()->setBackgroundColor(ui::Color::rgba(0, 1, 0, 1));
    auto sheet = std::make_shared<ui::ActionSheet>("请选择你需要的操作", screen, "取消", std::nullopt,
                                                   std::vector<std::string>{"拍照", "手机相册"});
    sheet->showInView(screen->view());
    constexpr double scale = 2;
    auto drawn = ui::Renderer(scale).render(*window);
    // Buttons 0 and 2 are the first and last rows, so their union spans every row and any gap
    // between them.
    auto rows = sheet->buttonAtIndex(0)->frame().united(sheet->buttonAtIndex(2)->frame());
    // Green shows through the dimming around the sheet, and nowhere from its first row to its last.
    for (double x : {rows.minX() + 1, rows.midX(), rows.maxX() - 1}) {
        for (int y = int(rows.minY() * scale); y < int(rows.maxY() * scale); ++y) {
            // Pixels hold red in the top byte and green in the next, so green minus red measures
            // how much green background shows; under 40 means it is covered.
            std::uint32_t pixel = drawn.pixelAt(int(x * scale), y);
            int red = int(pixel >> 24), green = int((pixel >> 16) & 0xff);
            ASSERT_LT(green - red, 40) << "x " << x << ", y " << y / scale;
        }
    }
    // Half of the rows' left edge, in device pixels, falls in the dimmed area beside the sheet.
    std::uint32_t beside = drawn.pixelAt(int(rows.minX() * scale) / 2, int(rows.midY() * scale));
    EXPECT_GT(int((beside >> 16) & 0xff) - int(beside >> 24), 40) << "the screen shows dimmed beside it";
}

TEST_F(SheetTest, StringPickerDoneAndCancel) {
    std::vector<std::string> results;
    auto done = [&](ui::StringPicker&, int index, const std::string& value) {
        results.push_back(std::to_string(index) + " " + value);
    };
    auto cancel = [&](ui::StringPicker&) { results.push_back("cancel"); };
    std::vector<std::string> counts{"1", "2", "3"};

    auto picker = ui::StringPicker::show("预约人数", counts, 0, done, cancel, screen->view());
    EXPECT_EQ(picker->superview(), window);
    // Choosing row 1 and then Done reports index 1 with its value "2".
    picker->selectRow(1);
    tap(picker->doneButton());
    EXPECT_FALSE(picker->isVisible());

    // A starting index of 9 is past the three rows and is clamped to the last one, 2.
    picker = ui::StringPicker::show("预约人数", counts, 9, done, cancel, screen->view());
    EXPECT_EQ(picker->selectedIndex(), 2);
    tap(picker->cancelButton());
    EXPECT_FALSE(picker->isVisible());

    picker = ui::StringPicker::show("选择妆容", {}, 0, done, cancel, screen->view());
    EXPECT_EQ(picker->selectedIndex(), -1);
    // With no rows nothing is selected, and done() reports a cancel instead of a choice, which
    // gives the third "cancel".
    picker->done();
    EXPECT_EQ(results, (std::vector<std::string>{"1 2", "cancel", "cancel"}));
}

class ImagePickerTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, folder);
    }
    void TearDown() override {
        // Both sources are reset, since the camera tests also set a camera folder through this
        // static call shared by all pickers.
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, {});
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::Camera, {});
        SheetTest::TearDown();
    }

    void writePicture(const std::string& name, int width) {
        // Every byte is 200, giving width×1 pixels of four bytes each; only the width matters to
        // the tests.
        gfx::Image image(width, 1, std::vector<std::uint8_t>(width * 4, 200));
        std::ofstream(folder / name, std::ios::binary) << image.encodePng();
    }

    // A JPEG whose header declares the size; its data holds 16 x 16 pixels, so it never decodes.
    void writeDeclaredJpeg(const std::string& name, int width, int height) {
        auto jpeg = gfx::Image(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)).encodeJpeg(0.8);
        // FF C0 is the baseline start-of-frame marker. A two-byte length and a one-byte precision
        // follow it, so the big-endian height and width sit at offsets 5 to 8.
        auto frame = jpeg.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        // For example, a width of 8000 is written as 8000 >> 8 = 31 followed by 8000 & 0xff = 64.
        const char size[] = {char(height >> 8), char(height & 0xff), char(width >> 8), char(width & 0xff)};
        jpeg.replace(frame + 5, 4, std::string(size, 4));
        std::ofstream(folder / name, std::ios::binary) << jpeg;
    }

    std::shared_ptr<ui::ImagePickerController>
    present(ui::ImagePickerSourceType source = ui::ImagePickerSourceType::PhotoLibrary) {
        auto picker = std::make_shared<ui::ImagePickerController>();
        picker->setDelegate(screen);
        picker->setSourceType(source);
        // Presentation is animated, so a second of loop time lets it finish before the test looks
        // at the picker's view.
        screen->presentViewController(picker, true);
        loop().advance(1);
        return picker;
    }

    // The button of the picker's view that shows the title.
    static std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& view,
                                                    const std::string& title) {
        // Searches depth first, each view before its subviews, and returns the first button whose
        // current title matches, or null.
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && button->currentTitle() == title)
            return button;
        for (const auto& subview : view->subviews()) {
            if (auto found = buttonTitled(subview, title))
                return found;
        }
        return nullptr;
    }

    testing_support::ScratchFolder folder{"pictures"};
};

TEST_F(ImagePickerTest, ShowsThePicturesOfTheFolderAndATapPicksOne) {
    writePicture("b.png", 3);
    writePicture("a.png", 5);
    std::ofstream(folder / "notes.txt") << "not a picture";
    auto picker = present();
    // The text file is not listed, so only the two pictures count.
    EXPECT_EQ(picker->pictures().size(), 2u);
    // Tags number the tiles from 1 in file-name order: a.png, 5 wide, comes before b.png, 3 wide.
    auto first = std::dynamic_pointer_cast<ui::Button>(picker->view()->viewWithTag(1));
    ASSERT_TRUE(first);
    ASSERT_TRUE(
        waitUntil("the thumbnails", [&] { return first->currentImage() && first->currentImage()->bitmap; }));
    EXPECT_EQ(first->currentImage()->bitmap->width(), 5);
    EXPECT_TRUE(picker->view()->viewWithTag(2));
    // There are only two tiles, so there is no tag 3.
    EXPECT_FALSE(picker->view()->viewWithTag(3));
    tap(first);
    loop().advance(1);
    EXPECT_EQ(screen->picked, (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(screen->pickedWidth, 5);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, APictureThatDoesNotDecodeIsReportedAndTheBarCancels) {
    std::ofstream(folder / "broken.jpg") << "not really a jpeg";
    auto picker = present();
    tap(picker->view()->viewWithTag(1));
    EXPECT_FALSE(picker->pickPicture(1));
    EXPECT_TRUE(screen->picked.empty());
    // The unreadable file is reported once through the failure callback, and nothing is picked.
    EXPECT_EQ(screen->failed, std::vector<std::string>{"broken.jpg"});
    auto cancel = buttonTitled(picker->view(), "取消");
    ASSERT_TRUE(cancel);
    tap(cancel);
    loop().advance(1);
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ImagePickerTest, APictureBeyondThePixelCapIsRefusedWithAMessage) {
    // 8000×7000 = 56,000,000 pixels, above the cap of 8000×6000 = 48,000,000. The size comes from
    // the header, so it is known even though the data would not decode.
    writeDeclaredJpeg("huge.jpg", 8000, 7000);
    writePicture("small.png", 3);
    auto picker = present();
    auto huge = std::dynamic_pointer_cast<ui::Button>(picker->view()->viewWithTag(1));
    auto small = std::dynamic_pointer_cast<ui::Button>(picker->view()->viewWithTag(2));
    ASSERT_TRUE(huge && small);
    ASSERT_TRUE(
        waitUntil("the thumbnails", [&] { return small->currentImage() && huge->currentTitle() != ""; }));
    // A tile over the cap shows a title in place of a thumbnail.
    EXPECT_EQ(huge->currentTitle(), "图片过大");
    EXPECT_FALSE(huge->currentImage());
    tap(huge);
    loop().advance(1);
    EXPECT_TRUE(screen->picked.empty());
    // A refusal is neither a pick nor a failure.
    EXPECT_TRUE(screen->failed.empty());
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // The message gives both counts in units of ten thousand: 5600 and 4800.
    EXPECT_EQ(alert->message(), "这张图片有5600万像素，超过了可选用的4800万像素，请选择其他图片");
    alert->pressButtonAtIndex(0);
    tap(small);
    loop().advance(1);
    EXPECT_EQ(screen->picked, std::vector<std::string>{"small.png"});
}

TEST_F(ImagePickerTest, APictureOfExactlyThePixelCapIsTakenAndOneRowMoreIsRefused) {
    writeDeclaredJpeg("a-at-the-cap.jpg", 8000, 6000);
    writeDeclaredJpeg("b-one-row-over.jpg", 8000, 6001);
    auto picker = present();
    tap(picker->view()->viewWithTag(1));
    loop().advance(1);
    // Exactly 48,000,000 pixels passes the cap check, so no alert is shown; the file then fails to
    // decode and goes to the failure callback.
    EXPECT_FALSE(ui::AlertView::topAlert()) << "refused at the cap";
    EXPECT_EQ(screen->failed, std::vector<std::string>{"a-at-the-cap.jpg"}) << "not taken to be decoded";
    tap(picker->view()->viewWithTag(2));
    loop().advance(1);
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // 8000×6001 = 48,008,000 pixels, or 4800.8 ten-thousands, which the message shows as 4801.
    EXPECT_EQ(alert->message(), "这张图片有4801万像素，超过了可选用的4800万像素，请选择其他图片");
    alert->pressButtonAtIndex(0);
    // The refused file adds no failure; only the file at the cap was reported.
    EXPECT_EQ(screen->failed.size(), 1u);
    EXPECT_TRUE(screen->picked.empty());
}

TEST_F(ImagePickerTest, ATileShowsItsPictureAtTheTilesPixels) {
    writePicture("wide.png", 1000);
    auto picker = present();
    auto tile = std::dynamic_pointer_cast<ui::Button>(picker->view()->viewWithTag(1));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(
        waitUntil("the thumbnail", [&] { return tile->currentImage() && tile->currentImage()->bitmap; }));
    // The thumbnail is decoded at the tile's width in pixels at scale 2, rounded up, not at the
    // picture's 1000.
    EXPECT_EQ(tile->currentImage()->bitmap->width(), int(std::ceil(tile->frame().width() * 2)));
}

// A camera that gives the picture it holds, on the main loop as the real one does.
class FakeCamera : public ui::ImagePickerCamera {
public:
    bool present{true};
    // The shared pointer is copied into the posted task when takePicture is called, so reassigning
    // picture later does not change a pending shot.
    std::shared_ptr<const gfx::Image> picture;
    bool isPresent() const override { return present; }
    void takePicture(std::function<void(std::shared_ptr<const gfx::Image>)> done) override {
        core::MainLoop::main().post([done, shot = picture] { done(shot); });
    }
};

TEST_F(ImagePickerTest, TheCameraSourceIsThereWithACameraOrItsFolder) {
    auto camera = std::make_shared<FakeCamera>();
    camera->present = false;
    ui::ImagePickerController::setCamera(camera);
    ui::ImagePickerController picker;
    // With no camera present and no camera folder, the Camera source is unavailable: setting it
    // keeps the photo library, and takePicture fails.
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));
    picker.setSourceType(ui::ImagePickerSourceType::Camera);
    EXPECT_EQ(picker.sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
    EXPECT_FALSE(picker.takePicture());
    ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::Camera, folder);
    // A camera folder alone makes the source available.
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));
    ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::Camera, {});
    camera->present = true;
    picker.setSourceType(ui::ImagePickerSourceType::Camera);
    EXPECT_EQ(picker.sourceType(), ui::ImagePickerSourceType::Camera);
    // The camera is set for all pickers, so it is cleared before the next test.
    ui::ImagePickerController::setCamera(nullptr);
}

TEST_F(ImagePickerTest, TheCameraTakesOnePictureForTheDelegate) {
    auto camera = std::make_shared<FakeCamera>();
    camera->picture = std::make_shared<const gfx::Image>(7, 1, std::vector<std::uint8_t>(7 * 4, 90));
    ui::ImagePickerController::setCamera(camera);
    auto picker = present(ui::ImagePickerSourceType::Camera);
    auto shutter = buttonTitled(picker->view(), "拍照");
    ASSERT_TRUE(shutter);
    tap(shutter);
    EXPECT_TRUE(screen->picked.empty()) << "the picture comes later, on the loop";
    loop().advance(1);
    // A camera picture has no file, so the recorded name is empty; the width of 7 shows it is the
    // camera's image.
    EXPECT_EQ(screen->picked, std::vector<std::string>{""});
    EXPECT_EQ(screen->pickedWidth, 7);
    ui::ImagePickerController::setCamera(nullptr);
}

TEST_F(ImagePickerTest, APictureDroppedWhileThePickerIsUpIsTaken) {
    writePicture("dropped.png", 4);
    std::ofstream(folder / "notes.txt") << "not a picture";
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "dropped.png")) << "no picker up";
    present();
    // While a picker is up, a non-picture is still refused; the PNG is accepted and picked once
    // the loop runs.
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "notes.txt"));
    EXPECT_TRUE(ui::FileDrops::deliver(folder / "dropped.png"));
    loop().advance(1);
    EXPECT_EQ(screen->picked, std::vector<std::string>{"dropped.png"});
    EXPECT_EQ(screen->pickedWidth, 4);
    EXPECT_FALSE(ui::FileDrops::deliver(folder / "dropped.png")) << "the picker went away";
}

} // namespace
