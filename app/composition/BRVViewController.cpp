/*
 * Sets up the first-launch introduction. A static table wires the layout's outlets and remove
 * action, and viewDidLoad picks pictures for the screen height and lays them across a paging
 * scroll view. The scroll callback keeps the page dots in step, and the remove action fades the
 * view out, detaches it, then drops the pictures.
 */
#include "app/composition/BRVViewController.h"

#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/ui/Screen.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

// The test is strictly greater, so a mode exactly 1000 pixels high still gets the "_i5" names.
constexpr double tallScreenMinimumPixels = 1000;

} // namespace

const ui::LayoutConnections& BRVViewController::layoutConnections() const {
    using Pages = BRVViewController;
    // Built on the first call and shared by every instance, so the strings must match the layout's
    // outlet and action names.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_scrollView", &Pages::m_scrollView)
                                  .outlet("m_pageControl", &Pages::m_pageControl)
                                  .outlet("m_imgV_1", &Pages::m_imgV_1)
                                  .outlet("m_imgV_2", &Pages::m_imgV_2)
                                  .outlet("m_imgV_3", &Pages::m_imgV_3)
                                  .outlet("m_imgV_4", &Pages::m_imgV_4)
                                  .action<&Pages::onButtonActionRemove>("onButtonActionRemove:");
    return table;
}

std::array<std::string, BRVViewController::pageCount> BRVViewController::pictureNames() {
    auto mode = ui::Screen::currentMode();
    bool tall = mode && mode->height > tallScreenMinimumPixels;
    // A mode 1136 high gives "Intro_1" to "Intro_4". A mode 960 high, or no mode at all, gives
    // "Intro_1_i5" to "Intro_4_i5".
    std::string suffix = tall ? "" : "_i5";
    std::array<std::string, pageCount> names;
    for (int page = 0; page < pageCount; ++page)
        names[page] = "Intro_" + std::to_string(page + 1) + suffix;
    return names;
}

void BRVViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setFrame(ui::Screen::bounds());
    auto names = pictureNames();
    std::array<std::shared_ptr<ui::ImageView>, pageCount> pictures{m_imgV_1, m_imgV_2, m_imgV_3, m_imgV_4};
    for (int page = 0; page < pageCount; ++page) {
        if (!pictures[page])
            continue;
        pictures[page]->setImage(ui::Image::named(names[page]));
        // Page 0 keeps the layout's x, and page 2 moves to x 640. A missing picture is skipped,
        // but the others keep their own slots.
        if (page > 0)
            UIViewIXIExtensions::setFrameX(pictures[page], page * pageWidth);
    }
    if (m_scrollView) {
        // With pictures 320 wide, the content is 1280 wide, one page per picture.
        m_scrollView->setContentSize(
            {pageCount * UIViewIXIExtensions::frameWidth(m_imgV_1), view()->frame().height()});
        m_scrollView->setPagingEnabled(true);
        m_scrollView->setBounces(false);
        m_scrollView->setDelegate(selfAs<BRVViewController>());
    }
    if (m_pageControl)
        m_pageControl->setNumberOfPages(pageCount);
}

void BRVViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    double offset = scrollView.contentOffset().x;
    core::Log::line("contentOffset.x: " + core::formatNumber("%f", offset));
    if (!m_pageControl)
        return;
    for (int page = 0; page < pageCount; ++page) {
        // Only an exact multiple of 320 moves the dots, so 640 selects page 2. Offsets between
        // pages keep the dot that was last set.
        if (offset == page * pageWidth)
            m_pageControl->setCurrentPage(page);
    }
}

void BRVViewController::onButtonActionRemove(std::shared_ptr<ui::Control>) {
    auto pages = view();
    ui::View::animate(
        removeFadeSeconds, [pages] { pages->setAlpha(0); },
        [pages, weak = std::weak_ptr<BRVViewController>(selfAs<BRVViewController>())](bool) {
            pages->removeFromSuperview();
            if (auto self = weak.lock())
                self->letPicturesGo();
        });
}

// Four screens of pixels that would otherwise stay for as long as the app runs.
void BRVViewController::letPicturesGo() {
    for (const auto& picture : {m_imgV_1, m_imgV_2, m_imgV_3, m_imgV_4}) {
        if (picture)
            picture->setImage({});
    }
}
