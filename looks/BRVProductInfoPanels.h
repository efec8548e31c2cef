#pragma once

#include "looks/BRVProductInfoView.h"
#include "looks/BRVProductQuestion.h"
#include "looks/BRVProductRating.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "server/data/BRVProductData.h"

#include <functional>
#include <memory>
#include <vector>

// The four panels of the product screen, one in front at a time, turned over in place: the product's
// picture and average stars, its description, the member's own rating (BRVProductRating) and a question
// (BRVProductQuestion). The panel buttons beside them (rating and question for a signed-in member, and the
// buy button) wait for their flip to end; the flip buttons inside the panels do not. The rating goes out
// when its panel closes, if it changed.
class BRVProductInfoPanels final : public core::Object, public BRVProductInfoViewDelegate {
public:
    // The panel buttons' tags, and the flip buttons' inside the panels.
    enum PanelButton { RateButton = 100, QuestionButton = 101, BuyButton = 102 };
    enum FlipButton { ToDescription = 1, FromDescription = 2, CloseRating = 3 };
    static constexpr double flipSeconds = 1.0;

    // The screen's views that the panels work on: its layout's, and the holder of the tab strip, which the
    // question panel covers.
    struct Views {
        std::shared_ptr<ui::View> m_view_content;
        std::shared_ptr<ui::View> m_view_product;
        std::shared_ptr<ui::View> m_view_productInfo;
        std::shared_ptr<ui::View> m_view_rate;
        std::shared_ptr<ui::View> m_view_question;
        std::shared_ptr<ui::View> m_view_productBottom;
        std::shared_ptr<ui::ImageView> m_imgV_product;
        std::shared_ptr<ui::Label> m_label_description;
        std::shared_ptr<ui::TextView> m_textField;
        std::shared_ptr<ui::StarRatingControl> m_control_starRate;
        std::shared_ptr<ui::Button> m_btn_rate;
    };

    // The panels of the screen's views, with the average stars on the product panel. The screen opens the
    // login screen over itself; the buy button runs openBuyLink.
    static std::shared_ptr<BRVProductInfoPanels> make(Views views, std::weak_ptr<ui::ViewController> screen,
                                                      std::function<void()> openBuyLink);

    // Fills the panels with the product; rating and question are about it from now on.
    void showProduct(std::shared_ptr<BRVProductData> product);

    // The layout's actions.
    void onButtonActionRItem(const std::shared_ptr<ui::Control>& sender);
    void onButtonActionTranslation(const std::shared_ptr<ui::Control>& sender);
    void onButtonActionHideKeyboard() { m_question->onButtonActionHideKeyboard(); }
    void onButtonActionSubmitQuestion() { m_question->onButtonActionSubmitQuestion(); }

private:
    // The description's label scrolls in the view that holds it in the layout.
    std::shared_ptr<ui::ScrollView> descriptionScroller() const;
    void fitDescriptionToItsText();
    void flipRatingPanel(ui::Button& button);
    void flipQuestionPanel(ui::Button& button);
    // Turns the panels over to show the panel; when done, hides the others named and runs the rest.
    void flipTo(const std::shared_ptr<ui::View>& panel, ui::TransitionKind kind,
                std::vector<std::shared_ptr<ui::View>> hiddenAfter, std::function<void()> before = {},
                std::function<void()> after = {});
    // Runs when the flip a panel button started is over.
    std::function<void()> animationDone();

    void productInfoViewImagePager(BRVProductInfoView& view, unsigned index) override;

    Views m_views;
    std::weak_ptr<ui::ViewController> m_screen;
    std::function<void()> m_openBuyLink;
    std::shared_ptr<BRVProductRating> m_rating;
    std::shared_ptr<BRVProductQuestion> m_question;

    // The panel button pressed last (RateButton or QuestionButton); 0 for none.
    int m_int_lastRBtn{0};
    // A flip a panel button started is running.
    bool _isAnimation{false};
};
