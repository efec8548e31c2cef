#pragma once

#include "platform/core/MainLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

// Shows an image, its highlighted variant, or a sequence of frames (an animated GIF) on the main loop's
// clock.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(Rect frame);
    explicit ImageView(Image image);

    std::string className() const override { return "ImageView"; }

    // One rule for every image view that may refuse a new alpha: it answers true when the view keeps the
    // alpha it has. Without a rule every change is taken; an empty rule removes it.
    using AlphaRule = std::function<bool(const ImageView& view, double alpha)>;
    static void installAlphaRule(AlphaRule rule);
    void setAlpha(double alpha) override;

    const Image& image() const { return m_image; }
    void setImage(Image image);
    const Image& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(Image image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    const std::vector<Image>& animationImages() const { return m_animationImages; }
    void setAnimationImages(std::vector<Image> images);
    // Seconds for one pass over the frames; 0 means one thirtieth of a second a frame.
    double animationDuration() const;
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // The frame shown now while animating, else the (highlighted) image.
    const Image& displayedImage() const;

    // The image's size.
    Size sizeThatFits(Size size) const override;

private:
    Image m_image;
    Image m_highlightedImage;
    bool m_highlighted{false};
    std::vector<Image> m_animationImages;
    double m_animationDuration{0};
    bool m_animating{false};
    double m_animationStart{0};
};

} // namespace ui
