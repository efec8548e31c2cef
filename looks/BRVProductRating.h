#pragma once

#include "platform/core/Object.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/View.h"
#include "server/actions/BRVRateAction.h"
#include "server/data/BRVProductData.h"

#include <cstdint>
#include <memory>

// The product's stars: the average on the product panel, and the member's own on the rating panel, which
// goes out when the rating panel closes if the member changed it.
class BRVProductRating final : public core::Object,
                               public BRVRateActionDelegate,
                               public ui::StarRatingControlDelegate {
public:
    // The average stars are added to the product panel; the input is the rating panel's.
    static std::shared_ptr<BRVProductRating> make(const std::shared_ptr<ui::View>& productPanel,
                                                  std::shared_ptr<ui::StarRatingControl> input);

    // Shows the product's average and the member's rating of it; the rating is about it from now on.
    void showProduct(std::shared_ptr<BRVProductData> product);

    // Sends the member's rating when it differs from the one the product holds.
    void startRateSubmit();

private:
    void initShowStarRatingControl(const std::shared_ptr<ui::View>& productPanel);
    void initSetStarRatingControl();

    core::Dictionary onRequestRateAction() override;
    void onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) override;

    void starRatingDidChange(ui::StarRatingControl&, double rating) override;

    std::shared_ptr<ui::StarRatingControl> m_control_starRate;
    std::shared_ptr<ui::StarRatingView> m_control_showStarRate;
    // The member's rating in tenths of a star once the stars were touched; the product's own before.
    int m_int_rate{0};
    std::shared_ptr<BRVProductData> m_data_product;
    std::shared_ptr<BRVRateAction> m_action_rateSubmit;
};
