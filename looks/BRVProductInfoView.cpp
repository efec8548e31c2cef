/*
 * Lays a row of pictures, each with a title over it, onto a paged scroll view the first time the
 * view is laid out, and reports a tap on a picture to the delegate by the picture's place in the
 * row. The slides, content mode, font, colour and placeholder are read only when the row is built,
 * so setting them after the first layout changes nothing shown.
 */
#include "looks/BRVProductInfoView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shell/UIImageViewWebCache.h"

namespace {

// The title's place inside each picture, measured from the picture's own corner.
const ui::Rect titleFrame{10, 92, 112, 24};

} // namespace

BRVProductInfoView::BRVProductInfoView(ui::Rect frame, std::vector<Slide> slides)
    : View(frame), m_slideArray(std::move(slides)) {}

void BRVProductInfoView::layoutSubviews() {
    initialize();
}

void BRVProductInfoView::initialize() {
    setClipsToBounds(true);
    // Every later layout stops here, so the scroll view and its row are built once.
    if (m_scrollView)
        return;
    m_scrollView = std::make_shared<ui::ScrollView>(ui::Rect{{0, 0}, bounds().size});
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setAutoresizingMask(autoresizingMask());
    // The view is its own scroll delegate.
    m_scrollView->setDelegate(std::dynamic_pointer_cast<BRVProductInfoView>(self()));
    addSubview(m_scrollView);
    loadData();
}

void BRVProductInfoView::loadData() {
    // With no slides the scroll view stays empty and its content size is left unset.
    if (m_slideArray.empty())
        return;
    auto tap = ui::GestureRecognizer::Action::of<&BRVProductInfoView::UesrClicked>("UesrClicked:");
    // Slides sit slidePitch apart and are slideWidth wide, leaving a 10-point gap: the slide at
    // index 2 starts at x 384, and three slides need a content width of 576.
    for (size_t index = 0; index < m_slideArray.size(); ++index) {
        const auto& slide = m_slideArray[index];
        auto picture = std::make_shared<ui::ImageView>(
            ui::Rect{slidePitch * static_cast<double>(index), 0, slideWidth, slideHeight});
        picture->setBackgroundColor(ui::Color::clear());
        picture->setContentMode(m_slideContentMode);
        // The tag carries the slide's index to UesrClicked.
        picture->setTag(static_cast<int>(index));
        UIImageViewWebCache::setImageWithURL(
            picture, slide.mimageUrl,
            m_placeholderImage.empty() ? ui::Image{} : ui::Image::named(m_placeholderImage));
        auto title = std::make_shared<ui::Label>(titleFrame);
        title->setText(slide.mtitle);
        title->setBackgroundColor(ui::Color::clear());
        title->setTextColor(m_titleColor);
        title->setFont(m_titleFont);
        picture->addSubview(title);
        picture->setUserInteractionEnabled(true);
        auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
        recognizer->addTarget(self(), tap);
        picture->addGestureRecognizer(recognizer);
        m_scrollView->addSubview(picture);
    }
    m_scrollView->setContentSize({slidePitch * static_cast<double>(m_slideArray.size()), slideHeight});
}

void BRVProductInfoView::UesrClicked(std::shared_ptr<ui::GestureRecognizer> recognizer) {
    auto picture = recognizer ? recognizer->view() : nullptr;
    auto watcher = delegate();
    // Nothing is told when the delegate is gone or the recognizer has no view.
    if (picture && watcher)
        watcher->productInfoViewImagePager(*this, static_cast<unsigned>(picture->tag()));
}
