#pragma once

#include <string_view>

// Sends the named analytics events to Google Analytics through the default tracker (nothing while
// there is none); the events are those of BRVAnalyticsEvents.
class BRVGAIHelper {
public:
    static void trackImpression_lookOfTheDay();
    static void trackClick_lookOfTheDay();
    static void trackImpression_productScanner();
    static void trackClick_productScanner();
    static void trackClick_login();
    static void trackClick_loginSina();
    static void trackClick_loginRenRen();
    static void trackClick_loginTX();
    static void trackClick_loginClient();
    static void trackClick_myProfile();
    static void trackClick_myArchive();
    static void trackClick_registerNow();
    // Writes the number to the log; numbers 1 to 8 name a look category, others send the category alone.
    static void trackClick_lookCategory(int number);
    static void trackClick_releatedProduct();
    static void trackClick_lookLike();
    static void trackClick_search();
    static void trackClick_scanProduct();
    static void trackClick_lookProduct();
    static void trackClick_productComment();
    static void trackClick_productRate();
    static void trackClick_productReleatedProducts();
    static void trackClick_productReleatedLooks();
    static void trackClick_productTmall();
    static void trackClick_productQA();
    static void trackClick_myPoints();
    static void trackClick_myQA();
    static void trackClick_changePassword();
    static void trackClick_shareWX_Moments();
    static void trackClick_shareWX_Friends();
    static void trackClick_shareSina();
    static void trackClick_shareTX();
    static void trackClick_shareRenRen();
    static void trackImpression_openingAnimation();
    static void trackClick_reserve();
    static void trackClick_myReservation();
    static void trackClick_myReservation_addToCanlendar();
    static void trackClick_myReservation_shareToFriend();
    static void trackClick_myReservation_cancleReservation();
    static void trackClick_myReservation_reservationM();
    static void trackImpression_roadshow();
    static void trackClick_roadshow_reserve();
    static void trackClick_roadshow_question();
    static void trackClick_roadshow_nextStep();
    static void trackClick_roadshow_submit();
    static void trackClick_roadshow_shareSina();
    static void trackClick_roadshow_shareTX();
    static void trackClick_roadshow_shareWX_Moments();
    static void trackClick_roadshow_shareWX_Friends();
    static void trackClick_roadshow_share();
    static void trackClick_promotion();
    static void trackClick_storeLocator();
    static void trackClick_promotion_impression();
    static void trackClick_promotion_shareSina();
    static void trackClick_promotion_shareTX();
    static void trackClick_promotion_shareWX_Moments();
    static void trackClick_promotion_shareWX_Friends();
    static void trackClick_storeList();
    static void trackClick_storeLocator_impression();
    static void trackClick_storeLocator_discount();

    // A screen view of a screen with a name; nothing for an empty name.
    static void trackScreenView(std::string_view screenName);
};
