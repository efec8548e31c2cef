#include "shell/BRVInMobiHelper.h"

#include "platform/core/Log.h"
#include "platform/services/InMobiAnalytics.h"
#include "shell/BRVAnalyticsEvents.h"

#include <string>

namespace {

void send(const BRVAnalyticsEvent& event) {
    if (!event.sent)
        return;
    services::InMobiAnalytics::shared().tagEvent(
        event.label,
        {{"Category", event.category}, {"Type", event.inMobiType()}, {"Action", event.inMobiAction}});
}

} // namespace

void BRVInMobiHelper::trackClick_lookCategory(int number) {
    core::Log::line(std::to_string(number));
    auto const& event = analyticsEvent("trackClick_lookCategory");
    core::Dictionary parameters{{"Category", event.category}, {"Type", event.inMobiType()}};
    auto const* category = lookCategoryEvent(number);
    if (!category) {
        services::InMobiAnalytics::shared().tagEvent(std::nullopt, std::move(parameters));
        return;
    }
    parameters.set("Action", category->action);
    services::InMobiAnalytics::shared().tagEvent(category->label, std::move(parameters));
}

void BRVInMobiHelper::beginSection(std::string_view screenName) {
    if (!screenName.empty())
        services::InMobiAnalytics::shared().beginSection(screenName);
}

void BRVInMobiHelper::endSection(std::string_view screenName) {
    if (!screenName.empty())
        services::InMobiAnalytics::shared().endSection(screenName);
}

void BRVInMobiHelper::trackImpression_lookOfTheDay() {
    send(analyticsEvent("trackImpression_lookOfTheDay"));
}

void BRVInMobiHelper::trackClick_lookOfTheDay() {
    send(analyticsEvent("trackClick_lookOfTheDay"));
}

void BRVInMobiHelper::trackImpression_productScanner() {
    send(analyticsEvent("trackImpression_productScanner"));
}

void BRVInMobiHelper::trackClick_productScanner() {
    send(analyticsEvent("trackClick_productScanner"));
}

void BRVInMobiHelper::trackClick_login() {
    send(analyticsEvent("trackClick_login"));
}

void BRVInMobiHelper::trackClick_loginSina() {
    send(analyticsEvent("trackClick_loginSina"));
}

void BRVInMobiHelper::trackClick_loginRenRen() {
    send(analyticsEvent("trackClick_loginRenRen"));
}

void BRVInMobiHelper::trackClick_loginTX() {
    send(analyticsEvent("trackClick_loginTX"));
}

void BRVInMobiHelper::trackClick_loginClient() {
    send(analyticsEvent("trackClick_loginClient"));
}

void BRVInMobiHelper::trackClick_myProfile() {
    send(analyticsEvent("trackClick_myProfile"));
}

void BRVInMobiHelper::trackClick_myArchive() {
    send(analyticsEvent("trackClick_myArchive"));
}

void BRVInMobiHelper::trackClick_registerNow() {
    send(analyticsEvent("trackClick_registerNow"));
}

void BRVInMobiHelper::trackClick_releatedProduct() {
    send(analyticsEvent("trackClick_releatedProduct"));
}

void BRVInMobiHelper::trackClick_lookLike() {
    send(analyticsEvent("trackClick_lookLike"));
}

void BRVInMobiHelper::trackClick_search() {
    send(analyticsEvent("trackClick_search"));
}

void BRVInMobiHelper::trackClick_scanProduct() {
    send(analyticsEvent("trackClick_scanProduct"));
}

void BRVInMobiHelper::trackClick_lookProduct() {
    send(analyticsEvent("trackClick_lookProduct"));
}

void BRVInMobiHelper::trackClick_productComment() {
    send(analyticsEvent("trackClick_productComment"));
}

void BRVInMobiHelper::trackClick_productRate() {
    send(analyticsEvent("trackClick_productRate"));
}

void BRVInMobiHelper::trackClick_productReleatedProducts() {
    send(analyticsEvent("trackClick_productReleatedProducts"));
}

void BRVInMobiHelper::trackClick_productReleatedLooks() {
    send(analyticsEvent("trackClick_productReleatedLooks"));
}

void BRVInMobiHelper::trackClick_productTmall() {
    send(analyticsEvent("trackClick_productTmall"));
}

void BRVInMobiHelper::trackClick_productQA() {
    send(analyticsEvent("trackClick_productQA"));
}

void BRVInMobiHelper::trackClick_myPoints() {
    send(analyticsEvent("trackClick_myPoints"));
}

void BRVInMobiHelper::trackClick_myQA() {
    send(analyticsEvent("trackClick_myQA"));
}

void BRVInMobiHelper::trackClick_changePassword() {
    send(analyticsEvent("trackClick_changePassword"));
}

void BRVInMobiHelper::trackClick_shareWX_Moments() {
    send(analyticsEvent("trackClick_shareWX_Moments"));
}

void BRVInMobiHelper::trackClick_shareWX_Friends() {
    send(analyticsEvent("trackClick_shareWX_Friends"));
}

void BRVInMobiHelper::trackClick_shareSina() {
    send(analyticsEvent("trackClick_shareSina"));
}

void BRVInMobiHelper::trackClick_shareTX() {
    send(analyticsEvent("trackClick_shareTX"));
}

void BRVInMobiHelper::trackClick_shareRenRen() {
    send(analyticsEvent("trackClick_shareRenRen"));
}

void BRVInMobiHelper::trackImpression_openingAnimation() {
    send(analyticsEvent("trackImpression_openingAnimation"));
}

void BRVInMobiHelper::trackClick_reserve() {
    send(analyticsEvent("trackClick_reserve"));
}

void BRVInMobiHelper::trackClick_myReservation() {
    send(analyticsEvent("trackClick_myReservation"));
}

void BRVInMobiHelper::trackClick_myReservation_addToCanlendar() {
    send(analyticsEvent("trackClick_myReservation_addToCanlendar"));
}

void BRVInMobiHelper::trackClick_myReservation_shareToFriend() {
    send(analyticsEvent("trackClick_myReservation_shareToFriend"));
}

void BRVInMobiHelper::trackClick_myReservation_cancleReservation() {
    send(analyticsEvent("trackClick_myReservation_cancleReservation"));
}

void BRVInMobiHelper::trackClick_myReservation_reservationM() {
    send(analyticsEvent("trackClick_myReservation_reservationM"));
}

void BRVInMobiHelper::trackImpression_roadshow() {
    send(analyticsEvent("trackImpression_roadshow"));
}

void BRVInMobiHelper::trackClick_roadshow_reserve() {
    send(analyticsEvent("trackClick_roadshow_reserve"));
}

void BRVInMobiHelper::trackClick_roadshow_question() {
    send(analyticsEvent("trackClick_roadshow_question"));
}

void BRVInMobiHelper::trackClick_roadshow_nextStep() {
    send(analyticsEvent("trackClick_roadshow_nextStep"));
}

void BRVInMobiHelper::trackClick_roadshow_submit() {
    send(analyticsEvent("trackClick_roadshow_submit"));
}

void BRVInMobiHelper::trackClick_roadshow_shareSina() {
    send(analyticsEvent("trackClick_roadshow_shareSina"));
}

void BRVInMobiHelper::trackClick_roadshow_shareTX() {
    send(analyticsEvent("trackClick_roadshow_shareTX"));
}

void BRVInMobiHelper::trackClick_roadshow_shareWX_Moments() {
    send(analyticsEvent("trackClick_roadshow_shareWX_Moments"));
}

void BRVInMobiHelper::trackClick_roadshow_shareWX_Friends() {
    send(analyticsEvent("trackClick_roadshow_shareWX_Friends"));
}

void BRVInMobiHelper::trackClick_roadshow_share() {
    send(analyticsEvent("trackClick_roadshow_share"));
}

void BRVInMobiHelper::trackClick_promotion() {
    send(analyticsEvent("trackClick_promotion"));
}

void BRVInMobiHelper::trackClick_storeLocator() {
    send(analyticsEvent("trackClick_storeLocator"));
}

void BRVInMobiHelper::trackClick_promotion_impression() {
    send(analyticsEvent("trackClick_promotion_impression"));
}

void BRVInMobiHelper::trackClick_promotion_shareSina() {
    send(analyticsEvent("trackClick_promotion_shareSina"));
}

void BRVInMobiHelper::trackClick_promotion_shareTX() {
    send(analyticsEvent("trackClick_promotion_shareTX"));
}

void BRVInMobiHelper::trackClick_promotion_shareWX_Moments() {
    send(analyticsEvent("trackClick_promotion_shareWX_Moments"));
}

void BRVInMobiHelper::trackClick_promotion_shareWX_Friends() {
    send(analyticsEvent("trackClick_promotion_shareWX_Friends"));
}

void BRVInMobiHelper::trackClick_storeList() {
    send(analyticsEvent("trackClick_storeList"));
}

void BRVInMobiHelper::trackClick_storeLocator_impression() {
    send(analyticsEvent("trackClick_storeLocator_impression"));
}

void BRVInMobiHelper::trackClick_storeLocator_discount() {
    send(analyticsEvent("trackClick_storeLocator_discount"));
}
