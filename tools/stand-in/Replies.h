#pragma once

#include "tools/stand-in/ServiceState.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace standin {

// The reply shapes built from demo records and the state kept in memory.
class Replies {
public:
    Replies() = delete;

    // {"ID", "Title", "ImageUrl", "Likes"}
    static nlohmann::json lookSummary(ServiceState& state, const nlohmann::json& look);
    // The summary with its "Steps", each with its "RelatedProduct".
    static nlohmann::json lookDetail(ServiceState& state, const nlohmann::json& look);
    // {"Id", "Title", "ImageUrl", "Description", "BuyLink", "UserRate", "Rate"}; "UserRate" is the
    // member's own rating in whole stars, 0 for a visitor.
    static nlohmann::json product(ServiceState& state, const nlohmann::json& product,
                                  std::optional<int> memberId);
    // A page of records: the records at (pageNumber - 1) * pageSize.
    static nlohmann::json page(const nlohmann::json& records, int pageNumber, int pageSize);
};

} // namespace standin
