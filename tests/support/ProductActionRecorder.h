/*
 * Implements the delegates of the six product actions, so tests can read each outcome as one line
 * of text and inspect the kept payload. Every request hook returns `parameters`. Result callbacks
 * append to `calls` through the private describe overloads, which print each model's fields in a
 * fixed order, and store the payload in product, comments, rating, looks or products. Scan and
 * detail successes both go through productArrived, so either one fills `product`.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/actions/BRVGetCommentsAction.h"
#include "server/actions/BRVGetProductDetailAction.h"
#include "server/actions/BRVGetRelatedLooksAction.h"
#include "server/actions/BRVGetRelatedProductsAction.h"
#include "server/actions/BRVRateAction.h"
#include "server/actions/BRVScanProductAction.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The product screen's side of the six product actions: every hook gives `parameters`; each callback is
// one line of `calls` ("success" with what arrived, "fail", "404", "noNet"), and what arrived is kept.
struct ProductActionRecorder final : BRVScanProductActionDelegate,
                                     BRVGetProductDetailActionDelegate,
                                     BRVGetCommentsActionDelegate,
                                     BRVRateActionDelegate,
                                     BRVGetRelatedLooksActionDelegate,
                                     BRVGetRelatedProductsActionDelegate {
    core::Dictionary onRequestScanProductAction() override { return parameters; }
    void onResponseScanProductSuccess(std::shared_ptr<BRVProductData> found) override {
        productArrived(found);
    }
    void onResponseScanProductFail() override { calls.push_back("fail"); }
    // Scanning is the only action here with a separate not-found callback, recorded as "404" apart
    // from "fail".
    void onResponseScanProductFailWith404() override { calls.push_back("404"); }
    void onResponseScanProductNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetProductDetailAction() override { return parameters; }
    void onResponseGetProductDetailSuccess(std::shared_ptr<BRVProductData> found) override {
        productArrived(found);
    }
    void onResponseGetProductDetailFail() override { calls.push_back("fail"); }
    void onResponseGetProductDetailNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetCommentsAction() override { return parameters; }
    void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) override {
        // The total count and current page come before the comments, e.g. "success 12/1 [...]" for
        // 12 comments on page 1.
        calls.push_back("success " + std::to_string(page->mtotalCount) + "/" +
                        std::to_string(page->mcurrentPage) + " " + describe(page->mcommentsArray));
        // The line is built before the move, because `page` is null once it has been moved into
        // `comments`.
        comments = std::move(page);
    }
    void onResponseGetCommentsFail() override { calls.push_back("fail"); }
    void onResponseGetCommentsNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestRateAction() override { return parameters; }
    void onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) override {
        calls.push_back("success " + describe(*rateInfo));
        rating = std::move(rateInfo);
    }
    void onResponseRateFail() override { calls.push_back("fail"); }
    void onResponseRateNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetRelatedLooksAction() override { return parameters; }
    void onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> found) override {
        calls.push_back("success " + describe(found));
        looks = std::move(found);
    }
    void onResponseGetRelatedLooksFail() override { calls.push_back("fail"); }
    void onResponseGetRelatedLooksNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestGetRelatedProductsAction() override { return parameters; }
    void onResponseGetRelatedProductsSuccess(std::vector<std::shared_ptr<BRVProductData>> found) override {
        calls.push_back("success " + describe(found));
        products = std::move(found);
    }
    void onResponseGetRelatedProductsFail() override { calls.push_back("fail"); }
    void onResponseGetRelatedProductsNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary parameters;
    std::vector<std::string> calls;
    std::shared_ptr<BRVProductData> product;
    std::shared_ptr<BRVCommentPageData> comments;
    std::shared_ptr<BRVRateInfoData> rating;
    std::vector<std::shared_ptr<BRVLookData>> looks;
    std::vector<std::shared_ptr<BRVProductData>> products;

private:
    void productArrived(std::shared_ptr<BRVProductData> found) {
        // For the same reason, `found` is described before it is moved into `product`.
        calls.push_back("success " + describe(*found));
        product = std::move(found);
    }

    static std::string describe(const BRVRateInfoData& rate) {
        // The rate goes through "%d" and the count through "%g", so a rate of 4 from 12 votes
        // reads "4/12".
        return core::formatNumber("%d", static_cast<long long>(rate.mrate)) + "/" +
               core::formatNumber("%g", static_cast<double>(rate.mrateCount));
    }
    static std::string describe(const BRVProductData& product) {
        // Fields are joined by single spaces, and the buy link is wrapped in angle brackets, so an
        // empty link still shows as "<>". The rate info is dereferenced, so each product described
        // must carry one.
        return std::to_string(product.mid) + " " + product.mtitle + " " + product.mimageUrl + " " +
               product.mdescription + " " + describe(*product.mrateInfoData) + " <" + product.mbuyLink + ">";
    }
    static std::string describe(const BRVLookData& look) {
        return look.mid + " " + look.mtitle + " " + look.mimageUrl + " " + std::to_string(look.mlikes);
    }
    static std::string describe(const BRVCommentData& comment) {
        return std::to_string(comment.mid) + " " + comment.muserName + " " + comment.mmessage + " " +
               comment.mdate;
    }
    template <typename Model>
    static std::string describe(const std::vector<std::shared_ptr<Model>>& models) {
        std::string text = "[";
        // The separator depends on length: before the first model the text holds only "[", so two
        // models read "[a, b]" and none reads "[]".
        for (auto& model : models)
            text += (text.size() > 1 ? ", " : "") + describe(*model);
        return text + "]";
    }
};

} // namespace testing_support
