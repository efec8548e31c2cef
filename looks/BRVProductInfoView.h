#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

class BRVProductInfoView;

namespace ui {
class GestureRecognizer;
}

class BRVProductInfoViewDelegate {
public:
    virtual ~BRVProductInfoViewDelegate() = default;
    virtual void productInfoViewImagePager(BRVProductInfoView&, unsigned /*index*/) {}
};

// Pictures with their titles side by side on a paged scroll view; a tap on one is told to the delegate.
class BRVProductInfoView : public ui::View, public ui::ScrollViewDelegate {
public:
    struct Slide {
        std::string mtitle;
        std::string mimageUrl;
    };
    static constexpr double slidePitch = 192;
    static constexpr double slideWidth = 182;
    static constexpr double slideHeight = 120;

    BRVProductInfoView(ui::Rect frame, std::vector<Slide> slides);

    std::string className() const override { return "BRVProductInfoView"; }

    const std::vector<Slide>& slideArray() const { return m_slideArray; }
    std::shared_ptr<ui::ScrollView> scrollView() const { return m_scrollView; }
    // Given to each slide's picture.
    ui::ContentMode slideContentMode() const { return m_slideContentMode; }
    void setSlideContentMode(ui::ContentMode mode) { m_slideContentMode = mode; }
    ui::Font titleFont() const { return m_titleFont; }
    void setTitleFont(ui::Font font) { m_titleFont = std::move(font); }
    ui::Color titleColor() const { return m_titleColor; }
    void setTitleColor(ui::Color color) { m_titleColor = color; }
    // The bundled picture shown while a slide's picture loads.
    const std::string& placeholderImage() const { return m_placeholderImage; }
    void setPlaceholderImage(std::string name) { m_placeholderImage = std::move(name); }
    std::shared_ptr<BRVProductInfoViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<BRVProductInfoViewDelegate>& delegate) { m_delegate = delegate; }

    // Makes the scroll view and its slides the first time.
    void layoutSubviews() override;

private:
    void initialize();
    void loadData();
    void UesrClicked(std::shared_ptr<ui::GestureRecognizer> recognizer);

    std::vector<Slide> m_slideArray;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    ui::ContentMode m_slideContentMode{ui::ContentMode::ScaleToFill};
    ui::Font m_titleFont{"Helvetica-Bold", 16};
    ui::Color m_titleColor{ui::Color::whiteColor()};
    std::string m_placeholderImage;
    std::weak_ptr<BRVProductInfoViewDelegate> m_delegate;
};
