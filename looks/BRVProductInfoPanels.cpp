/*
 * Drives the product screen's four stacked panels. make wires the rating and question helpers to
 * the screen's views, and showProduct fills them. onButtonActionRItem handles the panel buttons
 * after login and busy checks, and onButtonActionTranslation handles the in-panel flip buttons.
 * Every flip goes through flipTo, which brings one panel forward inside a transition and hides the
 * named others when it finishes. _isAnimation, set by the panel-button flips and cleared by
 * animationDone's callback, blocks further panel-button presses during a flip. m_int_lastRBtn
 * remembers which panel button to deselect when the other is pressed.
 */
#include "looks/BRVProductInfoPanels.h"

#include "platform/core/Log.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIImageViewWebCache.h"

#include <algorithm>

std::shared_ptr<BRVProductInfoPanels> BRVProductInfoPanels::make(Views views,
                                                                 std::weak_ptr<ui::ViewController> screen,
                                                                 std::function<void()> openBuyLink) {
    auto panels = std::make_shared<BRVProductInfoPanels>();
    panels->m_views = std::move(views);
    panels->m_screen = std::move(screen);
    panels->m_openBuyLink = std::move(openBuyLink);
    // The rating helper works on the product panel and the star control, which shows the average
    // stars.
    panels->m_rating =
        BRVProductRating::make(panels->m_views.m_view_product, panels->m_views.m_control_starRate);
    panels->m_question = BRVProductQuestion::make(panels->m_views.m_textField);
    return panels;
}

void BRVProductInfoPanels::showProduct(std::shared_ptr<BRVProductData> product) {
    // product must not be null: its description and image URL are read below without a check.
    m_rating->showProduct(product);
    m_question->showProduct(product);
    if (m_views.m_label_description) {
        m_views.m_label_description->setText(
            BRVStatusUtility::replaceContentStrDelimiter(product->mdescription));
        // Runs after the new text is set, so the fitted height is measured from this product's
        // description.
        fitDescriptionToItsText();
    }
    UIImageViewWebCache::setImageWithURL(m_views.m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(product->mimageUrl));
}

std::shared_ptr<ui::ScrollView> BRVProductInfoPanels::descriptionScroller() const {
    auto label = m_views.m_label_description;
    // Null when there is no label or its superview is not a scroll view; then the description is
    // not resized.
    return label ? std::dynamic_pointer_cast<ui::ScrollView>(label->superview()) : nullptr;
}

// The description as tall as its text in the scroll view that holds it, shown from its first line.
void BRVProductInfoPanels::fitDescriptionToItsText() {
    auto scroller = descriptionScroller();
    if (!scroller)
        return;
    ui::Size shown = scroller->bounds().size;
    // The height is at least the visible one. A text measuring 40 in a 120-tall scroller gets 120
    // and fills it, while one measuring 300 gets 300 and scrolls. A height of 0 in the fitting
    // size leaves the height unconstrained.
    double height =
        std::max(shown.height, m_views.m_label_description->sizeThatFits({shown.width, 0}).height);
    m_views.m_label_description->setFrame({0, 0, shown.width, height});
    scroller->setContentSize({shown.width, height});
    scroller->setContentOffset({0, 0});
}

void BRVProductInfoPanels::onButtonActionRItem(const std::shared_ptr<ui::Control>& sender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sender);
    // The screen is held weakly; once it is gone, presses do nothing.
    auto screen = m_screen.lock();
    if (!button || !screen)
        return;
    // A press that ends the question's editing (endEditing true) does nothing else, and a press
    // during a panel-button flip is ignored.
    if (m_question->endEditing() || _isAnimation)
        return;
    int tag = button->tag();
    // The login screen, pushed onto the screen's stack, returns there once the member signed in.
    if ((tag == RateButton || tag == QuestionButton) && !BRVStatusUtility::isUserLogin()) {
        Go2PageUtility::go2LoginViewController(screen);
        return;
    }
    // The tab strip is shown again, since opening the question panel hides it.
    if (m_views.m_view_productBottom)
        m_views.m_view_productBottom->setHidden(false);
    if (m_int_lastRBtn != 0 && m_int_lastRBtn != tag) {
        // The other panel button is found by its tag in the screen's view. Going from rating to
        // question deselects the rating button, and the other way round.
        if (auto last = std::dynamic_pointer_cast<ui::Control>(screen->view()->viewWithTag(m_int_lastRBtn)))
            last->setSelected(false);
    }
    switch (tag) {
    case RateButton:
        flipRatingPanel(*button);
        break;
    case QuestionButton:
        flipQuestionPanel(*button);
        break;
    case BuyButton:
        // The buy button flips nothing, so it leaves _isAnimation unset.
        if (m_openBuyLink)
            m_openBuyLink();
        break;
    default:
        break;
    }
}

std::function<void()> BRVProductInfoPanels::animationDone() {
    // Holds the panels weakly, so a flip that outlives them keeps nothing alive and only clears
    // the flag if they still exist.
    return [weak = std::weak_ptr(selfAs<BRVProductInfoPanels>())] {
        if (auto panels = weak.lock())
            panels->_isAnimation = false;
    };
}

void BRVProductInfoPanels::flipRatingPanel(ui::Button& button) {
    // The press toggles the button: selected turns to the rating panel, unselected turns back to
    // the product panel.
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    const auto& views = m_views;
    if (button.isSelected()) {
        flipTo(views.m_view_rate, ui::TransitionKind::FlipFromLeft,
               {views.m_view_product, views.m_view_question, views.m_view_productInfo}, {}, animationDone());
    } else {
        // On closing, the rating is submitted only after the flip ends, and then the busy flag is
        // cleared.
        auto weak = std::weak_ptr(selfAs<BRVProductInfoPanels>());
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromLeft,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo}, {},
               [weak, done = animationDone()] {
                   if (auto panels = weak.lock())
                       panels->m_rating->startRateSubmit();
                   done();
               });
    }
    // Recorded on closing as well, so a later question press still deselects the rating button.
    m_int_lastRBtn = RateButton;
}

void BRVProductInfoPanels::flipQuestionPanel(ui::Button& button) {
    // Leaving for the question panel, or back from it, submits the rating first.
    m_rating->startRateSubmit();
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    const auto& views = m_views;
    if (button.isSelected()) {
        // Runs inside the transition's changes, right after the question panel comes forward. It
        // holds its own reference to the question helper.
        auto prompt = [question = m_question] { question->showPrompt(); };
        flipTo(
            views.m_view_question, ui::TransitionKind::FlipFromLeft,
            {views.m_view_productBottom, views.m_view_rate, views.m_view_product, views.m_view_productInfo},
            prompt, animationDone());
    } else {
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromLeft,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo}, {}, animationDone());
    }
    m_int_lastRBtn = QuestionButton;
}

void BRVProductInfoPanels::onButtonActionTranslation(const std::shared_ptr<ui::Control>& sender) {
    // Flip buttons skip the busy and login checks and never set _isAnimation.
    if (!sender)
        return;
    const auto& views = m_views;
    switch (sender->tag()) {
    case ToDescription:
        flipTo(views.m_view_productInfo, ui::TransitionKind::FlipFromLeft,
               {views.m_view_rate, views.m_view_question, views.m_view_product}, {},
               [scroller = descriptionScroller()] {
                   if (scroller)
                       scroller->flashScrollIndicators();
               });
        break;
    case FromDescription:
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromRight,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo});
        break;
    case CloseRating:
        // Closing from inside the rating panel deselects the rate button and forgets the last
        // button, so no other button is deselected later, and it submits the rating.
        if (views.m_btn_rate)
            views.m_btn_rate->setSelected(false);
        m_int_lastRBtn = 0;
        m_rating->startRateSubmit();
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromRight,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo});
        break;
    default:
        break;
    }
}

void BRVProductInfoPanels::flipTo(const std::shared_ptr<ui::View>& panel, ui::TransitionKind kind,
                                  std::vector<std::shared_ptr<ui::View>> hiddenAfter,
                                  std::function<void()> before, std::function<void()> after) {
    auto content = m_views.m_view_content;
    // Runs inside the transition: the panel is shown and raised above its siblings in the content
    // view before any before step.
    auto changes = [content, panel, before = std::move(before)] {
        if (panel) {
            panel->setHidden(false);
            if (content)
                content->bringSubviewToFront(panel);
        }
        if (before)
            before();
    };
    // A flip that another took over leaves the panels to the later one.
    auto completion = [hiddenAfter = std::move(hiddenAfter), after = std::move(after)](bool finished) {
        // Only a finished flip hides the other panels; the after step runs either way, so the busy
        // flag is still cleared.
        if (finished) {
            for (const auto& hidden : hiddenAfter) {
                if (hidden)
                    hidden->setHidden(true);
            }
        }
        if (after)
            after();
    };
    // The content view is the transition's container; the turn lasts flipSeconds, one second.
    ui::View::transition(content, flipSeconds, kind, changes, completion);
}

void BRVProductInfoPanels::productInfoViewImagePager(BRVProductInfoView&, unsigned index) {
    // The image pager's callback only logs the index.
    core::Log::line("BRVProductInfoView------------- " +
                    core::formatNumber("%d", static_cast<long long>(index)));
}
