#include "looks/BRVProductInfoPanels.h"

#include "platform/core/Log.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIImageViewWebCache.h"

#include <cmath>

namespace {

const ui::Rect averageStarsFrame{20, 120, 120, 20};
// Star input and display; the mask keeps the input's place when its panel is resized.
const char* const starImage = "star";
const char* const highlightedStarImage = "star_highlighted.png";
constexpr unsigned starInputResizing = ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin |
                                       ui::FlexibleHeight | ui::FlexibleBottomMargin;

} // namespace

std::shared_ptr<BRVProductInfoPanels> BRVProductInfoPanels::make(Views views,
                                                                 std::weak_ptr<ui::ViewController> screen,
                                                                 std::function<void()> openBuyLink) {
    auto panels = std::make_shared<BRVProductInfoPanels>();
    panels->m_views = std::move(views);
    panels->m_screen = std::move(screen);
    panels->m_openBuyLink = std::move(openBuyLink);
    if (panels->m_views.m_textField)
        panels->m_views.m_textField->setDelegate(panels);
    panels->m_action_rateSubmit = makeAction<BRVRateAction>(*panels);
    panels->m_action_sendQuestion = makeAction<BRVSendQuestionAction>(*panels);
    panels->initShowStarRatingControl();
    return panels;
}

void BRVProductInfoPanels::initShowStarRatingControl() {
    m_control_showStarRate = std::make_shared<ui::StarRatingView>(averageStarsFrame);
    m_control_showStarRate->setFullStarImageName(highlightedStarImage);
    m_control_showStarRate->setEmptyStarImageName(starImage);
    m_control_showStarRate->setRating(0);
    if (m_views.m_view_product)
        m_views.m_view_product->addSubview(m_control_showStarRate);
}

void BRVProductInfoPanels::initSetStarRatingControl() {
    auto& input = m_views.m_control_starRate;
    if (!input)
        return;
    input->setStarImageName(starImage);
    input->setHighlightedStarImageName(highlightedStarImage);
    input->setBackgroundColor(ui::Color::clear());
    input->setDelegate(selfAs<BRVProductInfoPanels>());
    input->setDisplaysFractionalRating(true);
    input->setAutoresizingMask(starInputResizing);
    input->setRating(0);
}

void BRVProductInfoPanels::showProduct(std::shared_ptr<BRVProductData> product) {
    m_data_product = std::move(product);
    const auto& rating = *m_data_product->mrateInfoData;
    initSetStarRatingControl();
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rating.mrateCount));
    if (m_views.m_control_starRate)
        m_views.m_control_starRate->setRating(rating.mrate);
    m_int_rate = rating.mrate;
    if (m_views.m_label_description)
        m_views.m_label_description->setText(
            BRVStatusUtility::replaceContentStrDelimiter(m_data_product->mdescription));
    UIImageViewWebCache::setImageWithURL(m_views.m_imgV_product,
                                         BRVStatusUtility::createImgaeURLByStr(m_data_product->mimageUrl));
}

void BRVProductInfoPanels::onButtonActionRItem(const std::shared_ptr<ui::Control>& sender) {
    auto button = std::dynamic_pointer_cast<ui::Button>(sender);
    auto screen = m_screen.lock();
    if (!button || !screen)
        return;
    if (m_views.m_textField && m_views.m_textField->isFirstResponder()) {
        m_views.m_textField->resignFirstResponder();
        return;
    }
    if (_isAnimation)
        return;
    int tag = button->tag();
    // The login screen, pushed onto the screen's stack, returns there once the member signed in.
    if ((tag == RateButton || tag == QuestionButton) && !BRVStatusUtility::isUserLogin()) {
        Go2PageUtility::go2LoginViewController(screen);
        return;
    }
    if (m_views.m_view_productBottom)
        m_views.m_view_productBottom->setHidden(false);
    if (m_int_lastRBtn != 0 && m_int_lastRBtn != tag) {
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
        if (m_openBuyLink)
            m_openBuyLink();
        break;
    default:
        break;
    }
}

std::function<void()> BRVProductInfoPanels::animationDone() {
    return [weak = std::weak_ptr(selfAs<BRVProductInfoPanels>())] {
        if (auto panels = weak.lock())
            panels->_isAnimation = false;
    };
}

void BRVProductInfoPanels::flipRatingPanel(ui::Button& button) {
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    const auto& views = m_views;
    if (button.isSelected()) {
        flipTo(views.m_view_rate, ui::TransitionKind::FlipFromLeft,
               {views.m_view_product, views.m_view_question, views.m_view_productInfo}, {}, animationDone());
    } else {
        auto weak = std::weak_ptr(selfAs<BRVProductInfoPanels>());
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromLeft,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo}, {},
               [weak, done = animationDone()] {
                   if (auto panels = weak.lock())
                       panels->startRateSubmit();
                   done();
               });
    }
    m_int_lastRBtn = RateButton;
}

void BRVProductInfoPanels::flipQuestionPanel(ui::Button& button) {
    startRateSubmit();
    button.setSelected(!button.isSelected());
    _isAnimation = true;
    const auto& views = m_views;
    if (button.isSelected()) {
        auto prompt = [text = views.m_textField] {
            if (text)
                text->setText(questionPrompt);
        };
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
    if (!sender)
        return;
    const auto& views = m_views;
    switch (sender->tag()) {
    case ToDescription:
        flipTo(views.m_view_productInfo, ui::TransitionKind::FlipFromLeft,
               {views.m_view_rate, views.m_view_question, views.m_view_product});
        break;
    case FromDescription:
        flipTo(views.m_view_product, ui::TransitionKind::FlipFromRight,
               {views.m_view_rate, views.m_view_question, views.m_view_productInfo});
        break;
    case CloseRating:
        if (views.m_btn_rate)
            views.m_btn_rate->setSelected(false);
        m_int_lastRBtn = 0;
        startRateSubmit();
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
        if (finished) {
            for (const auto& hidden : hiddenAfter) {
                if (hidden)
                    hidden->setHidden(true);
            }
        }
        if (after)
            after();
    };
    ui::View::transition(content, flipSeconds, kind, changes, completion);
}

void BRVProductInfoPanels::onButtonActionHideKeyboard() {
    if (m_views.m_textField)
        m_views.m_textField->resignFirstResponder();
}

void BRVProductInfoPanels::productInfoViewImagePager(BRVProductInfoView&, unsigned index) {
    core::Log::line("BRVProductInfoView------------- " +
                    core::formatNumber("%d", static_cast<long long>(index)));
}

// Rating.

void BRVProductInfoPanels::starRatingDidChange(ui::StarRatingControl&, double rating) {
    // The steps are tenths of a star; the margin keeps 3.5 from becoming 34.
    m_int_rate = static_cast<int>(std::trunc(rating * 10 + 1e-6));
    core::Log::line("评分：" + core::formatNumber("%d", static_cast<long long>(m_int_rate)));
}

void BRVProductInfoPanels::startRateSubmit() {
    if (!m_data_product || m_int_rate == m_data_product->mrateInfoData->mrate)
        return;
    m_action_rateSubmit->requestRate();
    BRVGAIHelper::trackClick_productRate();
    BRVInMobiHelper::trackClick_productRate();
}

core::Dictionary BRVProductInfoPanels::onRequestRateAction() {
    return {{"productID", productID()}, {"rate", m_int_rate}};
}

void BRVProductInfoPanels::onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) {
    if (!rateInfo || !m_data_product)
        return;
    m_data_product->mrateInfoData = rateInfo;
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rateInfo->mrateCount));
    rateInfo->mrate = m_int_rate;
}

// Question.

bool BRVProductInfoPanels::textViewShouldBeginEditing(ui::TextView& textView) {
    textView.setText(m_str_question);
    return true;
}

void BRVProductInfoPanels::textViewDidEndEditing(ui::TextView& textView) {
    m_str_question = trimmedString(textView.text());
    if (m_str_question.empty())
        textView.setText(questionPrompt);
}

void BRVProductInfoPanels::onButtonActionSubmitQuestion() {
    onButtonActionHideKeyboard();
    if (trimmedString(m_str_question).empty()) {
        BRVStatusUtility::showNotice("请输入问题");
        return;
    }
    if (!m_data_product)
        return;
    BRVGAIHelper::trackClick_productQA();
    BRVInMobiHelper::trackClick_productQA();
    m_action_sendQuestion->requestSendQuestion();
}

core::Dictionary BRVProductInfoPanels::onRequestSendQuestionAction() {
    return {{"question", m_str_question}, {"productID", productID()}};
}

void BRVProductInfoPanels::onResponseSendQuestionSuccess() {
    if (m_views.m_textField)
        m_views.m_textField->setText(questionPrompt);
    BRVStatusUtility::showNotice("您已成功提交问题");
}

void BRVProductInfoPanels::onResponseSendQuestionFail() {
    BRVStatusUtility::showNotice("提交失败，请重新提交");
}
