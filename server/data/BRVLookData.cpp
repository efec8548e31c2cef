/*
 * Builds looks from list and detail replies and passes every local-table operation to the shared
 * BRVLookStore. saveLookWithID reuses the stored record of an id when there is one, so liking a
 * look again updates its row rather than adding a second one. Afterwards the loaded records are
 * cleared.
 */
#include "server/data/BRVLookData.h"

#include "server/data/BRVLookStore.h"
#include "server/data/ModelConversion.h"

int BRVLookData::lookID() const {
    return core::Value(mid).intValue();
}

std::shared_ptr<BRVLookData> BRVLookData::fromJSON(const core::Value& element) {
    auto look = std::make_shared<BRVLookData>();
    // The ID is kept as text; lookID converts it back to a number when a screen needs one.
    look->mid = conversion::idText(element["ID"]);
    look->mimageUrl = conversion::unchanged(element["ImageUrl"]);
    look->mtitle = conversion::unchanged(element["Title"]);
    look->mlikes = conversion::integer(element["Likes"]);
    return look;
}

std::shared_ptr<BRVLookData> BRVLookData::fromDetailJSON(const core::Value& reply) {
    auto look = fromJSON(reply);
    // Steps are read only here, so looks built from list elements keep an empty mstepsArray.
    look->mstepsArray = conversion::models<BRVStepData>(reply["Steps"]);
    return look;
}

std::shared_ptr<BRVLookData> BRVLookData::existsInDBWithID(const std::string& lookID) {
    return BRVLookStore::shared().findByID(lookID);
}

void BRVLookData::saveLookWithID(const std::string& lookID, const std::string& title,
                                 const std::string& likeTime, const std::string& imageUrl) {
    // A found record is the cached object, so the fields set below change it in memory even if the
    // save then fails.
    auto look = existsInDBWithID(lookID);
    if (!look) {
        look = std::make_shared<BRVLookData>();
        look->mid = lookID;
    }
    look->mtitle = title;
    look->mimageUrl = imageUrl;
    look->mlikeTime = likeTime;
    // save writes only when these fields differ from the last stored ones, so an identical like
    // writes nothing.
    look->save();
    // Clearing after the save makes later loads build new record objects instead of returning this
    // one.
    clearLoadedRecords();
}

std::vector<std::pair<std::string, std::string>> BRVLookData::getPropertiesList() {
    return {{"mimageUrl", "TEXT"}, {"mtitle", "TEXT"}, {"mlikeTime", "TEXT"}, {"mid", "TEXT"}};
}

std::vector<std::shared_ptr<BRVLookData>> BRVLookData::loadAll() {
    return BRVLookStore::shared().loadAll();
}

void BRVLookData::save() {
    BRVLookStore::shared().save(std::static_pointer_cast<BRVLookData>(shared_from_this()));
}

void BRVLookData::deleteFromStore() {
    BRVLookStore::shared().remove(*this);
}

void BRVLookData::clearLoadedRecords() {
    BRVLookStore::shared().clearLoadedRecords();
}
