#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType { Custom, System };

// A control with a title, an image and a background image for each state. A state with none of its own
// shows the normal state's. The image shows whole within its insets, made smaller when it does not fit. With
// a centred title (the default) image and title stand side by side around the middle; with a title aligned
// left or right, each stands at that side of its own insets.
class Button : public Control {
public:
    Button() = default;
    explicit Button(Rect frame, ButtonType type = ButtonType::Custom);

    std::string className() const override { return "Button"; }
    ButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    std::optional<Color> titleColorForState(unsigned state) const;
    void setImage(std::optional<Image> image, unsigned state);
    std::optional<Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::optional<Image> image, unsigned state);
    std::optional<Image> backgroundImageForState(unsigned state) const;

    // For the current state.
    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    Color currentTitleColor() const;
    std::optional<Image> currentImage() const { return imageForState(state()); }
    std::optional<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label holds the font, line count and line-break mode; its text and colour follow the state.
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();
    EdgeInsets titleEdgeInsets() const { return m_titleEdgeInsets; }
    void setTitleEdgeInsets(EdgeInsets insets);
    EdgeInsets imageEdgeInsets() const { return m_imageEdgeInsets; }
    void setImageEdgeInsets(EdgeInsets insets);

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateDidChange() override;

private:
    template <typename T>
    static std::optional<T> lookUp(const std::map<unsigned, T>& values, unsigned state);
    template <typename T>
    void store(std::map<unsigned, T>& values, std::optional<T> value, unsigned state);

    ButtonType m_type{ButtonType::Custom};
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, Image> m_images;
    std::map<unsigned, Image> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    EdgeInsets m_titleEdgeInsets;
    EdgeInsets m_imageEdgeInsets;
};

} // namespace ui
