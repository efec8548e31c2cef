/*
 * Integration tests against the running service. One obtains a token, checks that it is stored as
 * non-empty text among the common parameters, and sends a validate-token request that must report
 * success. The other sets a wrong hashConstant and expects no token at all.
 */
#include "server/actions/BRVValidateTokenAction.h"
#include "tests/integration/IntegrationFixture.h"

#include <gtest/gtest.h>

namespace {

class TokenIntegrationTest : public testing_support::IntegrationTest {};

TEST_F(TokenIntegrationTest, TheDeviceObtainsATokenThatTheServiceAccepts) {
    obtainToken();
    auto token = BRVDataInterface::commonParam("token");
    ASSERT_TRUE(token.isText());
    EXPECT_FALSE(token.text()->empty());

    struct Delegate final : BRVValidateTokenActionDelegate {
        core::Dictionary onRequestValidateTokenAction() override { return {}; }
        void onResponseValidateTokenSuccess() override { outcome = "valid"; }
        void onResponseValidateTokenFail() override { outcome = "fail"; }
        void onResponseValidateTokenTimeOut() override { outcome = "expired"; }
        std::string outcome;
    };
    auto delegate = std::make_shared<Delegate>();
    auto action = std::make_shared<BRVValidateTokenAction>();
    action->m_delegate = delegate;
    action->requestValidateToken();
    // waitUntil polls until a callback has fired. Each callback writes a non-empty outcome, so an
    // empty string means none has run yet.
    ASSERT_TRUE(waitUntil("the token check's outcome", [&] { return !delegate->outcome.empty(); }));
    EXPECT_EQ(delegate->outcome, "valid");
}

TEST_F(TokenIntegrationTest, AWrongHashGetsNoToken) {
    core::Settings::set("hashConstant", "Wrong12345");
    obtainToken();
    EXPECT_TRUE(BRVDataInterface::commonParam("token").isNil());
}

} // namespace
