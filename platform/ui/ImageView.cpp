/*
 * Looks up a single alpha rule shared by all image views before the base View sees a new alpha,
 * redraws only when an image or the highlight actually changes, and picks the animation frame from
 * the main loop's uptime. displayedImage gives the running animation priority, then a non-empty
 * highlighted image while highlighted, then the plain image.
 */
#include "platform/ui/ImageView.h"

#include <cmath>

namespace ui {

namespace {

// A function-local static, so the rule is built on first use and one rule serves every ImageView.
ImageView::AlphaRule& alphaRule() {
    static ImageView::AlphaRule rule;
    return rule;
}

} // namespace

void ImageView::installAlphaRule(AlphaRule rule) {
    alphaRule() = std::move(rule);
}

void ImageView::setAlpha(double alpha) {
    const auto& rule = alphaRule();
    // A rule that answers true swallows the change, so View::setAlpha is never reached and the old
    // alpha stays.
    if (rule && rule(*this, alpha))
        return;
    View::setAlpha(alpha);
}

ImageView::ImageView() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(Rect frame) : ImageView() {
    setFrame(frame);
}

ImageView::ImageView(Image image) : ImageView() {
    // The frame takes the image's size at the origin, e.g. a 40×20 image gives {0, 0, 40, 20}.
    setFrame({{0, 0}, image.size()});
    m_image = std::move(image);
}

void ImageView::setImage(Image image) {
    if (image == m_image)
        return;
    m_image = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(Image image) {
    if (image == m_highlightedImage)
        return;
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<Image> images) {
    m_animationImages = std::move(images);
    // Emptying the frames also stops the animation, so displayedImage falls back to the still
    // images.
    if (m_animationImages.empty())
        stopAnimating();
}

double ImageView::animationDuration() const {
    if (m_animationDuration > 0)
        return m_animationDuration;
    // With no duration set, 12 frames last 12 / 30 = 0.4 s.
    return static_cast<double>(m_animationImages.size()) / 30;
}

void ImageView::startAnimating() {
    // A second start while running keeps the recorded start, so the animation does not jump back
    // to frame 0.
    if (m_animating || m_animationImages.empty())
        return;
    m_animating = true;
    m_animationStart = core::MainLoop::main().uptime();
}

void ImageView::stopAnimating() {
    m_animating = false;
}

const Image& ImageView::displayedImage() const {
    if (m_animating && !m_animationImages.empty()) {
        double elapsed = core::MainLoop::main().uptime() - m_animationStart;
        double frameDuration = animationDuration() / static_cast<double>(m_animationImages.size());
        // The tiny epsilon keeps an elapsed time on a frame boundary from rounding into the
        // previous frame; with 12 frames over 0.4 s, 0.1 s gives frame 3 and 0.5 s gives 15, shown
        // as 15 % 12 = 3.
        auto frame = static_cast<size_t>(std::floor(elapsed / frameDuration + 1e-9));
        return m_animationImages[frame % m_animationImages.size()];
    }
    if (m_highlighted && !m_highlightedImage.isEmpty())
        return m_highlightedImage;
    return m_image;
}

Size ImageView::sizeThatFits(Size) const {
    return m_image.size();
}

} // namespace ui
