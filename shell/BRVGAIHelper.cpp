#include "shell/BRVGAIHelper.h"

#include "platform/core/Log.h"
#include "platform/services/GoogleAnalytics.h"
#include "shell/BRVAnalyticsEvents.h"

#include <optional>
#include <string>

namespace {

void sendEvent(std::string_view category, std::optional<std::string_view> action,
               std::optional<std::string_view> label) {
    if (auto tracker = services::GoogleAnalytics::shared().defaultTracker())
        tracker->sendEvent(category, action, label);
}

void send(const BRVAnalyticsEvent& event) {
    if (event.sent)
        sendEvent(event.category, event.action, event.label);
}

} // namespace

void BRVGAIHelper::trackClick_lookCategory(int number) {
    core::Log::line(std::to_string(number));
    auto const& event = analyticsEvent("trackClick_lookCategory");
    if (auto const* category = lookCategoryEvent(number))
        sendEvent(event.category, category->action, category->label);
    else
        sendEvent(event.category, std::nullopt, std::nullopt);
}

void BRVGAIHelper::trackScreenView(std::string_view screenName) {
    if (screenName.empty())
        return;
    if (auto tracker = services::GoogleAnalytics::shared().defaultTracker())
        tracker->sendView(screenName);
}

void BRVGAIHelper::trackImpression_lookOfTheDay() {
    send(analyticsEvent("trackImpression_lookOfTheDay"));
}

void BRVGAIHelper::trackClick_lookOfTheDay() {
    send(analyticsEvent("trackClick_lookOfTheDay"));
}

void BRVGAIHelper::trackImpression_productScanner() {
    send(analyticsEvent("trackImpression_productScanner"));
}

void BRVGAIHelper::trackClick_productScanner() {
    send(analyticsEvent("trackClick_productScanner"));
}

void BRVGAIHelper::trackClick_login() {
    send(analyticsEvent("trackClick_login"));
}

void BRVGAIHelper::trackClick_loginSina() {
    send(analyticsEvent("trackClick_loginSina"));
}

void BRVGAIHelper::trackClick_loginRenRen() {
    send(analyticsEvent("trackClick_loginRenRen"));
}

void BRVGAIHelper::trackClick_loginTX() {
    send(analyticsEvent("trackClick_loginTX"));
}

void BRVGAIHelper::trackClick_loginClient() {
    send(analyticsEvent("trackClick_loginClient"));
}

void BRVGAIHelper::trackClick_myProfile() {
    send(analyticsEvent("trackClick_myProfile"));
}

void BRVGAIHelper::trackClick_myArchive() {
    send(analyticsEvent("trackClick_myArchive"));
}

void BRVGAIHelper::trackClick_registerNow() {
    send(analyticsEvent("trackClick_registerNow"));
}

void BRVGAIHelper::trackClick_releatedProduct() {
    send(analyticsEvent("trackClick_releatedProduct"));
}

void BRVGAIHelper::trackClick_lookLike() {
    send(analyticsEvent("trackClick_lookLike"));
}

void BRVGAIHelper::trackClick_search() {
    send(analyticsEvent("trackClick_search"));
}

void BRVGAIHelper::trackClick_scanProduct() {
    send(analyticsEvent("trackClick_scanProduct"));
}

void BRVGAIHelper::trackClick_lookProduct() {
    send(analyticsEvent("trackClick_lookProduct"));
}

void BRVGAIHelper::trackClick_productComment() {
    send(analyticsEvent("trackClick_productComment"));
}

void BRVGAIHelper::trackClick_productRate() {
    send(analyticsEvent("trackClick_productRate"));
}

void BRVGAIHelper::trackClick_productReleatedProducts() {
    send(analyticsEvent("trackClick_productReleatedProducts"));
}

void BRVGAIHelper::trackClick_productReleatedLooks() {
    send(analyticsEvent("trackClick_productReleatedLooks"));
}

void BRVGAIHelper::trackClick_productTmall() {
    send(analyticsEvent("trackClick_productTmall"));
}

void BRVGAIHelper::trackClick_productQA() {
    send(analyticsEvent("trackClick_productQA"));
}

void BRVGAIHelper::trackClick_myPoints() {
    send(analyticsEvent("trackClick_myPoints"));
}

void BRVGAIHelper::trackClick_myQA() {
    send(analyticsEvent("trackClick_myQA"));
}

void BRVGAIHelper::trackClick_changePassword() {
    send(analyticsEvent("trackClick_changePassword"));
}

void BRVGAIHelper::trackClick_shareWX_Moments() {
    send(analyticsEvent("trackClick_shareWX_Moments"));
}

void BRVGAIHelper::trackClick_shareWX_Friends() {
    send(analyticsEvent("trackClick_shareWX_Friends"));
}

void BRVGAIHelper::trackClick_shareSina() {
    send(analyticsEvent("trackClick_shareSina"));
}

void BRVGAIHelper::trackClick_shareTX() {
    send(analyticsEvent("trackClick_shareTX"));
}

void BRVGAIHelper::trackClick_shareRenRen() {
    send(analyticsEvent("trackClick_shareRenRen"));
}

void BRVGAIHelper::trackImpression_openingAnimation() {
    send(analyticsEvent("trackImpression_openingAnimation"));
}

void BRVGAIHelper::trackClick_reserve() {
    send(analyticsEvent("trackClick_reserve"));
}

void BRVGAIHelper::trackClick_myReservation() {
    send(analyticsEvent("trackClick_myReservation"));
}

void BRVGAIHelper::trackClick_myReservation_addToCanlendar() {
    send(analyticsEvent("trackClick_myReservation_addToCanlendar"));
}

void BRVGAIHelper::trackClick_myReservation_shareToFriend() {
    send(analyticsEvent("trackClick_myReservation_shareToFriend"));
}

void BRVGAIHelper::trackClick_myReservation_cancleReservation() {
    send(analyticsEvent("trackClick_myReservation_cancleReservation"));
}

void BRVGAIHelper::trackClick_myReservation_reservationM() {
    send(analyticsEvent("trackClick_myReservation_reservationM"));
}

void BRVGAIHelper::trackImpression_roadshow() {
    send(analyticsEvent("trackImpression_roadshow"));
}

void BRVGAIHelper::trackClick_roadshow_reserve() {
    send(analyticsEvent("trackClick_roadshow_reserve"));
}

void BRVGAIHelper::trackClick_roadshow_question() {
    send(analyticsEvent("trackClick_roadshow_question"));
}

void BRVGAIHelper::trackClick_roadshow_nextStep() {
    send(analyticsEvent("trackClick_roadshow_nextStep"));
}

void BRVGAIHelper::trackClick_roadshow_submit() {
    send(analyticsEvent("trackClick_roadshow_submit"));
}

void BRVGAIHelper::trackClick_roadshow_shareSina() {
    send(analyticsEvent("trackClick_roadshow_shareSina"));
}

void BRVGAIHelper::trackClick_roadshow_shareTX() {
    send(analyticsEvent("trackClick_roadshow_shareTX"));
}

void BRVGAIHelper::trackClick_roadshow_shareWX_Moments() {
    send(analyticsEvent("trackClick_roadshow_shareWX_Moments"));
}

void BRVGAIHelper::trackClick_roadshow_shareWX_Friends() {
    send(analyticsEvent("trackClick_roadshow_shareWX_Friends"));
}

void BRVGAIHelper::trackClick_roadshow_share() {
    send(analyticsEvent("trackClick_roadshow_share"));
}

void BRVGAIHelper::trackClick_promotion() {
    send(analyticsEvent("trackClick_promotion"));
}

void BRVGAIHelper::trackClick_storeLocator() {
    send(analyticsEvent("trackClick_storeLocator"));
}

void BRVGAIHelper::trackClick_promotion_impression() {
    send(analyticsEvent("trackClick_promotion_impression"));
}

void BRVGAIHelper::trackClick_promotion_shareSina() {
    send(analyticsEvent("trackClick_promotion_shareSina"));
}

void BRVGAIHelper::trackClick_promotion_shareTX() {
    send(analyticsEvent("trackClick_promotion_shareTX"));
}

void BRVGAIHelper::trackClick_promotion_shareWX_Moments() {
    send(analyticsEvent("trackClick_promotion_shareWX_Moments"));
}

void BRVGAIHelper::trackClick_promotion_shareWX_Friends() {
    send(analyticsEvent("trackClick_promotion_shareWX_Friends"));
}

void BRVGAIHelper::trackClick_storeList() {
    send(analyticsEvent("trackClick_storeList"));
}

void BRVGAIHelper::trackClick_storeLocator_impression() {
    send(analyticsEvent("trackClick_storeLocator_impression"));
}

void BRVGAIHelper::trackClick_storeLocator_discount() {
    send(analyticsEvent("trackClick_storeLocator_discount"));
}
