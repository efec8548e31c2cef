#pragma once

#include "looks/GrayPageControl.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>

// The introduction pages shown over the app on the first launch: four pictures side by side on a paging
// scroll view, with page dots and a button of the layout that fades them away.
class BRVViewController : public ui::ViewController, public ui::LayoutOwner, public ui::ScrollViewDelegate {
public:
    static constexpr double pageWidth = 320;
    static constexpr int pageCount = 4;
    static constexpr double removeFadeSeconds = 0.5;

    static constexpr std::string_view name = "BRVViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The pictures' names for the main screen's current mode: the names without "_i5" on a screen more
    // than 1000 pixels high.
    static std::array<std::string, pageCount> pictureNames();

    // Writes the offset to the log; an offset on a page's edge makes that page the current one.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Fades the pages out, then removes their view and lets their pictures go: they never show again.
    void onButtonActionRemove(std::shared_ptr<ui::Control> sender);

protected:
    // Sizes the view to the screen and lays the pictures side by side.
    void viewDidLoad() override;

private:
    void letPicturesGo();

    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<GrayPageControl> m_pageControl;
    std::shared_ptr<ui::ImageView> m_imgV_1;
    std::shared_ptr<ui::ImageView> m_imgV_2;
    std::shared_ptr<ui::ImageView> m_imgV_3;
    std::shared_ptr<ui::ImageView> m_imgV_4;
};
