/*
 * Keeps per-state titles, title colours, images and background images in maps, and resolves each
 * for the current state by falling back from the exact state to the state without highlighting,
 * then to the normal state. Setters mark layout and display as needed. layoutSubviews creates the
 * title label and image view on first need, pushes the resolved values into them and positions the
 * pair. sizeThatFits adds up the image size and the measured title size.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

namespace {

// The size made smaller, never larger, to fit the area whole.
Size fittedInto(Size size, Size area) {
    // A zero or negative side cannot be scaled, so the size comes back as given.
    if (size.width <= 0 || size.height <= 0)
        return size;
    // Capping at 1 only ever shrinks, and a negative area counts as zero. Example: 40×20 into
    // 30×30 gives scale min(1, 0.75, 1.5) = 0.75, so 30×15.
    double scale =
        std::min({1.0, std::max(area.width, 0.0) / size.width, std::max(area.height, 0.0) / size.height});
    return {size.width * scale, size.height * scale};
}

} // namespace

Button::Button(Rect frame, ButtonType type) : Control(frame), m_type(type) {}

template <typename T>
std::optional<T> Button::lookUp(const std::map<unsigned, T>& values, unsigned state) {
    // Example: Highlighted|Selected tries that exact key, then Selected, then Normal. A state
    // without the highlighted bit simply tries itself twice.
    for (unsigned candidate : {state, state & ~StateHighlighted, static_cast<unsigned>(StateNormal)}) {
        if (auto found = values.find(candidate); found != values.end())
            return found->second;
    }
    return std::nullopt;
}

template <typename T>
void Button::store(std::map<unsigned, T>& values, std::optional<T> value, unsigned state) {
    // An empty value removes the state's own entry, so that state falls back to another state's
    // value again.
    if (value)
        values[state] = std::move(*value);
    else
        values.erase(state);
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    store(m_titles, std::move(title), state);
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return lookUp(m_titles, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    store(m_titleColors, color, state);
}

std::optional<Color> Button::titleColorForState(unsigned state) const {
    return lookUp(m_titleColors, state);
}

void Button::setImage(std::optional<Image> image, unsigned state) {
    store(m_images, std::move(image), state);
}

std::optional<Image> Button::imageForState(unsigned state) const {
    return lookUp(m_images, state);
}

void Button::setBackgroundImage(std::optional<Image> image, unsigned state) {
    store(m_backgroundImages, std::move(image), state);
}

std::optional<Image> Button::backgroundImageForState(unsigned state) const {
    return lookUp(m_backgroundImages, state);
}

Color Button::currentTitleColor() const {
    // System buttons fall back to a fixed tint and custom ones to white when no colour resolves.
    Color fallback = m_type == ButtonType::System ? Color::rgba(0, 0.478, 1) : Color::whiteColor();
    return titleColorForState(state()).value_or(fallback);
}

std::shared_ptr<Label> Button::titleLabel() {
    // Created lazily, so a button that never has a title has no label subview.
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<Label>();
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setFont(Font::systemFont(15));
        addSubview(m_titleLabel);
    }
    return m_titleLabel;
}

std::shared_ptr<ImageView> Button::imageView() {
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        addSubview(m_imageView);
    }
    return m_imageView;
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
    m_titleEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets) {
    m_imageEdgeInsets = insets;
    setNeedsLayout();
}

void Button::stateDidChange() {
    Control::stateDidChange();
    setNeedsLayout();
}

void Button::layoutSubviews() {
    auto image = currentImage();
    std::string title = currentTitle();
    // Once the label exists it keeps following the state, even when the title becomes empty.
    if (!title.empty() || m_titleLabel) {
        titleLabel()->setText(title);
        m_titleLabel->setTextColor(currentTitleColor());
    }
    auto alignment = m_titleLabel ? m_titleLabel->textAlignment() : TextAlignment::Center;
    Rect titleArea = bounds().inset(m_titleEdgeInsets);
    Size imageSize;
    if (image || m_imageView) {
        // An existing image view is always updated; an absent image gives it an empty one.
        imageView()->setImage(image.value_or(Image{}));
        Rect area = bounds().inset(m_imageEdgeInsets);
        // A button that fills its content mode shows its image over the whole image area, cut to it.
        bool fills = contentMode() == ContentMode::ScaleAspectFill;
        m_imageView->setContentMode(fills ? ContentMode::ScaleAspectFill : ContentMode::ScaleToFill);
        m_imageView->setClipsToBounds(fills);
        // Without fill, the image is fitted into the image area and never enlarged.
        imageSize = fills ? area.size : fittedInto(image ? image->size() : Size{}, area.size);
        double x = alignment == TextAlignment::Left    ? area.minX()
                   : alignment == TextAlignment::Right ? area.maxX() - imageSize.width
                                                       : area.midX() - imageSize.width / 2;
        // This centres the pair: the image moves left by half the title width, and the title area
        // below moves right by half the image width. The label is non-null here because a
        // non-empty title created it above.
        if (alignment == TextAlignment::Center && !title.empty())
            x -= m_titleLabel->sizeThatFits(titleArea.size).width / 2;
        m_imageView->setFrame({x, area.midY() - imageSize.height / 2, imageSize.width, imageSize.height});
    }
    if (m_titleLabel)
        m_titleLabel->setFrame(alignment == TextAlignment::Center ? titleArea.offsetBy(imageSize.width / 2, 0)
                                                                  : titleArea);
}

Size Button::sizeThatFits(Size) const {
    // The size argument is ignored. The width is image plus title plus the title's horizontal
    // insets, and the height is the taller of the two; the title counts only if its label exists,
    // and image insets are not added.
    Size imageSize = currentImage() ? currentImage()->size() : Size{};
    Size titleSize;
    if (m_titleLabel) {
        titleSize = TextMeasurer::current().measure(currentTitle(), m_titleLabel->font(), 0,
                                                    m_titleLabel->numberOfLines());
    }
    return {imageSize.width + titleSize.width + m_titleEdgeInsets.left + m_titleEdgeInsets.right,
            std::max(imageSize.height, titleSize.height + m_titleEdgeInsets.top + m_titleEdgeInsets.bottom)};
}

} // namespace ui
