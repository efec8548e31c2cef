/*
 * Implements every look-screen delegate at once, so tests can drive any look action against
 * scripted replies and read the result as text. Each request hook returns the shared `parameters`.
 * Each result callback turns its payload into one line of `calls` through the private helpers,
 * which print models by their ids. outcome() then folds those lines, the alerts on screen and any
 * token renewal among the shell's calls into one string that a test compares whole.
 */
#pragma once

#include "platform/ui/AlertView.h"
#include "server/actions/BRVFilterByCategoryAction.h"
#include "server/actions/BRVGetCategoriesAction.h"
#include "server/actions/BRVGetFavoritesAction.h"
#include "server/actions/BRVGetGuessLooksAction.h"
#include "server/actions/BRVGetLookDetailAction.h"
#include "server/actions/BRVGetLooksByIDAction.h"
#include "server/actions/BRVGetRecommendsAction.h"
#include "server/actions/BRVLikeAction.h"
#include "server/actions/BRVLooksLikeAction.h"
#include "server/actions/BRVRemoveMyFavoriteAction.h"
#include "server/actions/BRVSearchAction.h"
#include "server/actions/BRVSetMyFavoritesAction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

// The look screens' side of every look action: every hook gives `parameters`; each callback is one line of
// `calls` ("success looks[1,2]", "fail", "noNet").
class LookActionRecorder final : public BRVGetRecommendsActionDelegate,
                                 public BRVGetCategoriesActionDelegate,
                                 public BRVSearchActionDelegate,
                                 public BRVFilterByCategoryActionDelegate,
                                 public BRVLikeActionDelegate,
                                 public BRVLooksLikeActionDelegate,
                                 public BRVGetLookDetailActionDelegate,
                                 public BRVGetFavoritesActionDelegate,
                                 public BRVSetMyFavoritesActionDelegate,
                                 public BRVRemoveMyFavoriteActionDelegate,
                                 public BRVGetLooksByIDActionDelegate,
                                 public BRVGetGuessLooksActionDelegate {
public:
    using Looks = std::vector<std::shared_ptr<BRVLookData>>;

    core::Dictionary parameters;
    std::vector<std::string> calls;

    // All hooks return the same dictionary, so setting `parameters` before starting an action is
    // what reaches its request; the UP and DOWN variants of search and filter get it too.
    core::Dictionary onRequestGetRecommendsDataAction() override { return parameters; }
    void onResponseGetRecommendsDataSuccess(const Looks& looks) override { looksArrived(looks); }
    void onResponseGetRecommendsDataFail() override { failed(); }
    void onResponseGetRecommendsDataNoNetFail() override { offline(); }

    core::Dictionary onRequestGetCategoriesDataAction() override { return parameters; }
    void
    onResponseGetCategoriesDataSuccess(const std::vector<std::shared_ptr<BRVCategoryData>>& list) override {
        // Categories are listed by their mid, giving for example "success categories[4,7]", or
        // "success categories[]" for an empty list.
        calls.push_back("success categories" + ids(list, &BRVCategoryData::mid));
    }
    void onResponseGetCategoriesDataFail() override { failed(); }
    void onResponseGetCategoriesDataNoNetFail() override { offline(); }

    core::Dictionary onRequestSearchActionUP() override { return parameters; }
    core::Dictionary onRequestSearchActionDOWN() override { return parameters; }
    void onResponseSearchSuccess(const std::shared_ptr<BRVLookPageData>& page) override {
        pageArrived(*page);
    }
    void onResponseSearchFail() override { failed(); }
    void onResponseSearchNoNetFail() override { offline(); }

    core::Dictionary onRequestFilterByCategoryActionUp() override { return parameters; }
    core::Dictionary onRequestFilterByCategoryActionDown() override { return parameters; }
    void onResponseFilterByCategorySuccess(const std::shared_ptr<BRVLookPageData>& page) override {
        pageArrived(*page);
    }
    void onResponseFilterByCategoryFail() override { failed(); }
    void onResponseFilterByCategoryNoNetFail() override { offline(); }

    core::Dictionary onRequestLikeAction() override { return parameters; }
    void onResponseLikeSuccess(const core::Dictionary& counts) override { countsArrived(counts); }
    void onResponseLikeFail() override { failed(); }
    void onResponseLikeNoNetFail() override { offline(); }

    core::Dictionary onRequestLooksLikeAction() override { return parameters; }
    void onResponseLooksLikeSuccess(const core::Dictionary& counts) override { countsArrived(counts); }
    void onResponseLooksLikeFail() override { failed(); }
    void onResponseLooksLikeNoNetFail() override { offline(); }

    core::Dictionary onRequestGetLookDetailDataAction() override { return parameters; }
    void onResponseGetLookDetailDataSuccess(const std::shared_ptr<BRVLookData>& look) override {
        // Only the id and the number of steps go into the line, so a detail test checks how many
        // steps arrived, not their content.
        calls.push_back("success look " + look->mid + " steps=" + std::to_string(look->mstepsArray.size()));
    }
    void onResponseGetLookDetailDataFail() override { failed(); }
    void onResponseGetLookDetailDataNoNetFail() override { offline(); }

    core::Dictionary onRequestGetFavoritesDataAction() override { return parameters; }
    void onResponseGetFavoritesDataSuccess(const Looks& looks) override { looksArrived(looks); }
    void onResponseGetFavoritesDataFail() override { failed(); }
    void onResponseGetFavoritesDataNoNetFail() override { offline(); }

    core::Dictionary onRequestSetMyFavoritesAction() override { return parameters; }
    void onResponseSetMyFavoritesSuccess() override { calls.push_back("success"); }
    void onResponseSetMyFavoritesFail() override { failed(); }
    void onResponseSetMyFavoritesNoNetFail() override { offline(); }

    // For removing a favourite only the no-network callback is written here, so this recorder
    // notes only "noNet" for that action.
    core::Dictionary onRequestRemoveMyFavoriteAction() override { return parameters; }
    void onResponseRemoveMyFavoriteNoNetFail() override { offline(); }

    core::Dictionary onRequestGetLooksByIDAction() override { return parameters; }
    void onResponseGetLooksByIDSuccess(const Looks& looks) override { looksArrived(looks); }
    void onResponseGetLooksByIDFail() override { failed(); }
    void onResponseGetLooksByIDNoNetFail() override { offline(); }

    core::Dictionary onRequestGetGuessLooksDataAction() override { return parameters; }
    void onResponseGetGuessLooksDataSuccess(const Looks& looks) override { looksArrived(looks); }
    void onResponseGetGuessLooksDataFail() override { failed(); }
    void onResponseGetGuessLooksDataNoNetFail() override { offline(); }

    // "[id,id,...]" of the models.
    template <typename Model, typename Id>
    static std::string ids(const std::vector<std::shared_ptr<Model>>& models, Id Model::*id) {
        // Works for any model and any id field through a pointer to member; the field is wrapped
        // in a core::Value, so numeric and text ids print through the same description().
        std::string text;
        // A comma goes before every id but the first, so ids 1 and 2 give "1,2", and the brackets
        // added afterwards make an empty vector read "[]".
        for (const auto& model : models)
            text += (text.empty() ? "" : ",") + core::Value((*model).*id).description();
        return "[" + text + "]";
    }

    // The calls, then " !" and each alert shown, then " +renew" when a token renewal started.
    std::string outcome(const std::vector<std::string>& shellCalls) const {
        std::string text;
        // Calls are joined with "; " in the order the callbacks ran, e.g. "success looks[1,2];
        // fail".
        for (const auto& call : calls)
            text += (text.empty() ? "" : "; ") + call;
        // Whatever alerts are visible when outcome() runs are appended, whichever step raised
        // them, so a failure that also shows an alert reads like "fail !message".
        for (const auto& alert : ui::AlertView::visibleAlerts())
            text += " !" + alert->message();
        // The marker is added once, however many "renewToken" entries the shell's calls hold.
        if (std::ranges::count(shellCalls, "renewToken"))
            text += " +renew";
        return text;
    }

private:
    void looksArrived(const Looks& looks) {
        calls.push_back("success looks" + ids(looks, &BRVLookData::mid));
    }
    void pageArrived(const BRVLookPageData& page) {
        // Keeps the total, the page number, the look ids and the direction flag, e.g. "success
        // page total=30 page=2 looks[5,6] up=1"; the flag goes through std::to_string, so it
        // prints as a number.
        calls.push_back("success page total=" + std::to_string(page.mtotalCount) +
                        " page=" + std::to_string(page.mcurrentPage) + " looks" +
                        ids(page.mlooksArray, &BRVLookData::mid) + " up=" + std::to_string(page.misUpOrDown));
    }
    void countsArrived(const core::Dictionary& counts) {
        std::string text = "success";
        // Pairs appear in the dictionary's own iteration order, each as " key=value" after
        // "success".
        for (const auto& [key, value] : counts)
            text += " " + key + "=" + value.description();
        calls.push_back(text);
    }
    // Every action reports failure with the same two words, so one expectation table can check
    // "fail" or "noNet" without naming the action.
    void failed() { calls.push_back("fail"); }
    void offline() { calls.push_back("noNet"); }
};

} // namespace testing_support
