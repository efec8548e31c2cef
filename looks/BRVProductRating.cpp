/*
 * Drives two sets of stars: a display of the product's average, added to the product panel at
 * make, and the member's input control, set up and filled when a product arrives. Touching the
 * input turns its value into tenths of a star; startRateSubmit sends that only when it differs
 * from the product's stored rate, and a success stores the server's rate info on the product with
 * the member's value in it.
 */
#include "looks/BRVProductRating.h"

#include "platform/core/Log.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"

#include <cmath>

namespace {

// The average stars' place on the product panel.
const ui::Rect averageStarsFrame{20, 120, 120, 20};
// Star input and display; the mask keeps the input's place when its panel is resized.
const char* const starImage = "star";
const char* const highlightedStarImage = "star_highlighted.png";
constexpr unsigned starInputResizing = ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin |
                                       ui::FlexibleHeight | ui::FlexibleBottomMargin;

} // namespace

std::shared_ptr<BRVProductRating> BRVProductRating::make(const std::shared_ptr<ui::View>& productPanel,
                                                         std::shared_ptr<ui::StarRatingControl> input) {
    auto rating = std::make_shared<BRVProductRating>();
    rating->m_control_starRate = std::move(input);
    rating->m_action_rateSubmit = makeAction<BRVRateAction>(*rating);
    rating->initShowStarRatingControl(productPanel);
    return rating;
}

void BRVProductRating::initShowStarRatingControl(const std::shared_ptr<ui::View>& productPanel) {
    // The average shows no stars until a product arrives.
    m_control_showStarRate = std::make_shared<ui::StarRatingView>(averageStarsFrame);
    m_control_showStarRate->setFullStarImageName(highlightedStarImage);
    m_control_showStarRate->setEmptyStarImageName(starImage);
    m_control_showStarRate->setRating(0);
    if (productPanel)
        productPanel->addSubview(m_control_showStarRate);
}

void BRVProductRating::initSetStarRatingControl() {
    auto& input = m_control_starRate;
    if (!input)
        return;
    input->setStarImageName(starImage);
    input->setHighlightedStarImageName(highlightedStarImage);
    input->setBackgroundColor(ui::Color::clear());
    input->setDelegate(selfAs<BRVProductRating>());
    input->setDisplaysFractionalRating(true);
    input->setAutoresizingMask(starInputResizing);
    input->setRating(0);
}

void BRVProductRating::showProduct(std::shared_ptr<BRVProductData> product) {
    m_data_product = std::move(product);
    // Requires the product and its rate info; the product screen supplies an empty rate info when
    // the server sends none.
    const auto& rating = *m_data_product->mrateInfoData;
    initSetStarRatingControl();
    // The average comes from the server's mrateCount through dealStarValueByServerValue, while the
    // member's own stars show the stored mrate.
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rating.mrateCount));
    if (m_control_starRate)
        m_control_starRate->setRating(rating.mrate);
    // Until the stars are touched the member's rate equals the stored one, so a submit then sends
    // nothing.
    m_int_rate = rating.mrate;
}

void BRVProductRating::starRatingDidChange(ui::StarRatingControl&, double rating) {
    // The steps are tenths of a star; the margin keeps 3.5 from becoming 34.
    m_int_rate = static_cast<int>(std::trunc(rating * 10 + 1e-6));
    core::Log::line("评分：" + core::formatNumber("%d", static_cast<long long>(m_int_rate)));
}

void BRVProductRating::startRateSubmit() {
    if (!m_data_product || m_int_rate == m_data_product->mrateInfoData->mrate)
        return;
    m_action_rateSubmit->requestRate();
    BRVGAIHelper::trackClick_productRate();
    BRVInMobiHelper::trackClick_productRate();
}

core::Dictionary BRVProductRating::onRequestRateAction() {
    return {{"productID", m_data_product ? m_data_product->mid : 0}, {"rate", m_int_rate}};
}

void BRVProductRating::onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) {
    if (!rateInfo || !m_data_product)
        return;
    m_data_product->mrateInfoData = rateInfo;
    m_control_showStarRate->setRating(BRVStatusUtility::dealStarValueByServerValue(rateInfo->mrateCount));
    // The rate info is now the product's own, so writing the member's value into it makes a
    // repeated submit of the same value send nothing.
    rateInfo->mrate = m_int_rate;
}
