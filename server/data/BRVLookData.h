#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVStepData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A look (make-up tutorial); also a row of the local table of liked looks.
class BRVLookData : public BRVBaseData {
public:
    std::string mid;
    std::string mimageUrl;
    std::string mtitle;
    int32_t mlikes = 0;
    std::vector<std::shared_ptr<BRVStepData>> mstepsArray;
    // Whole seconds since 1970 as decimal text (64-bit: read it with a 64-bit conversion).
    std::string mlikeTime;

    // The id as the number the look's detail screen takes; 0 when the text is no number.
    int lookID() const;

    // One element of a look list: no steps.
    static std::shared_ptr<BRVLookData> fromJSON(const core::Value& element);
    // The look GetDetail reply, with its steps.
    static std::shared_ptr<BRVLookData> fromDetailJSON(const core::Value& reply);

    // The first stored look with this id, or null.
    static std::shared_ptr<BRVLookData> existsInDBWithID(const std::string& lookID);
    // Stores a liked look: updates the stored look of this id, or adds a new one.
    static void saveLookWithID(const std::string& lookID, const std::string& title,
                               const std::string& likeTime, const std::string& imageUrl);
    // The stored text fields with their type code.
    static std::vector<std::pair<std::string, std::string>> getPropertiesList();

    // Every stored look, in the order of their keys.
    static std::vector<std::shared_ptr<BRVLookData>> loadAll();
    // Writes the record when it differs from what was last written or read.
    void save();
    // Removes the stored row; the record becomes new again.
    void deleteFromStore();
    // Forgets the loaded records, so that the next load builds fresh ones.
    static void clearLoadedRecords();

    // The record's key in the table; none until its first save.
    std::optional<int64_t> storeKey() const { return m_storeKey; }

    std::string className() const override { return "BRVLookData"; }

private:
    friend class BRVLookStore;

    struct StoredFields {
        std::string mid;
        std::string mimageUrl;
        std::string mtitle;
        int32_t mlikes;
        std::string mlikeTime;
        bool operator==(const StoredFields&) const = default;
    };
    StoredFields storedFields() const { return {mid, mimageUrl, mtitle, mlikes, mlikeTime}; }
    bool isChanged() const { return !m_lastStored || *m_lastStored != storedFields(); }
    void markUnchanged() { m_lastStored = storedFields(); }

    std::optional<int64_t> m_storeKey;
    // The fields as last written or read; none for a new record.
    std::optional<StoredFields> m_lastStored;
};
