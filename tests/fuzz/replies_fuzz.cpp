// Every reply parser and model: the reply text read as JSON, then turned into each model the actions make
// of their replies, as they call the models.
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecureStore.h"
#include "server/actions/BRVLikeReply.h"
#include "server/actions/MemberReplies.h"
#include "server/data/BRVCategoryData.h"
#include "server/data/BRVCityData.h"
#include "server/data/BRVCommentPageData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookPageData.h"
#include "server/data/BRVMemberData.h"
#include "server/data/BRVMessageData.h"
#include "server/data/BRVProductData.h"
#include "server/data/BRVPromotionData.h"
#include "server/data/BRVReservationData.h"
#include "server/data/BRVRoadShowData.h"
#include "server/data/BRVRoadshowPageData.h"
#include "server/data/BRVStepData.h"
#include "server/data/BRVStoreData.h"
#include "server/data/BRVStorePackageData.h"
#include "server/data/BRVTimePeriodData.h"
#include "server/data/ModelConversion.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

using conversion::models;

namespace {

// One parsed reply goes to every model parser, whatever its shape; all results except the
// signed-in member are discarded, so most calls here fail the target only by crashing.
void parseAsEveryReply(const core::Value& reply) {
    models<BRVLookData>(reply);
    BRVLookData::fromDetailJSON(reply);
    BRVLookPageData::fromJSON(reply, 1);
    // Whatever the reply holds under "searchType" is passed as the second argument, so that
    // argument is fuzzed too.
    BRVLookPageData::fromJSON(reply, reply["searchType"]);
    models<BRVCategoryData>(reply);
    models<BRVCityData>(reply);
    BRVCommentPageData::fromJSON(reply);
    // Kept so that each message element is parsed against this member.
    auto member = BRVMemberData::fromJSON(reply);
    models<BRVMessageData>(
        reply, [&](const core::Value& element) { return BRVMessageData::fromJSON(element, member.get()); });
    BRVProductData::fromScanProductJSON(reply);
    BRVProductData::fromDetailJSON(reply);
    models<BRVProductData>(reply, BRVProductData::fromRelatedProductJSON);
    BRVProductData::fromStepProductJSON(reply);
    models<BRVPromotionData>(reply);
    models<BRVReservationData>(reply);
    // Only the "Reservation" field is passed here, not the whole reply.
    BRVReservationData::fromSubmittedJSON(reply["Reservation"]);
    BRVRoadshowPageData::fromJSON(reply);
    models<BRVRoadShowData>(reply);
    BRVStepData::fromJSON(reply);
    BRVStorePackageData::fromJSON(reply);
    models<BRVStoreData>(reply);
    models<BRVTimePeriodData>(reply);
    BRVLikeReply::counts(reply);
    MemberReplies::statusWord(reply);
    // A member a reply signs in reads back as the same member.
    if (auto saved = MemberReplies::saveMember(reply);
        saved && BRVStatusUtility::userData()->mid != saved->mid)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    // The secure store is held in memory, so that anything a parse stores through it stays out of
    // files for the whole run.
    core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input that core::Value::fromJSON refuses is skipped; only accepted values reach the parsers.
    if (auto reply = core::Value::fromJSON(fuzzing::textOf(data, size)))
        parseAsEveryReply(*reply);
    return 0;
}
