// The SNS authorization records as the app finds them in the secure store's files (first byte even: Sina
// Weibo, odd: Tencent Weibo); a record read and stored again reads back the same.
#include "member/OauthUtility.h"
#include "platform/core/FileSecureStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

std::shared_ptr<core::FileSecureStore> store;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    store = std::make_shared<core::FileSecureStore>(fuzzing::scratchFolder() / "secure");
    core::SecureStore::setCurrent(store);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    bool isSina = data[0] % 2 == 0;
    store->setItem(isSina ? OauthUtility::sinaRecordName : OauthUtility::tencentRecordName,
                   fuzzing::textOf(data + 1, size - 1));
    OauthUtility::isLoggedIn(isSina);
    OauthUtility::isAuthorizeExpired(isSina);
    OauthUtility::isAuthValid(isSina);
    auto record = OauthUtility::authData(isSina);
    if (record && (!OauthUtility::storeAuthData(isSina, *record) || OauthUtility::authData(isSina) != record))
        std::abort();
    return 0;
}
