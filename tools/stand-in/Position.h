#pragma once

#include "tools/stand-in/ApiCall.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace standin {

// A position sent as "latitude" and "longitude", and the demo records near it.
struct Position {
    double latitude{0};
    double longitude{0};

    // Both parameters required, as numbers in range.
    static Position required(const ApiCall& call);
    // Nothing when both are empty; 400 when only one is given or a value is malformed.
    static std::optional<Position> optional(const ApiCall& call);

    // Distance to a record with "Latitude" and "Longitude".
    double kilometresTo(const nlohmann::json& record) const;
    // The nearest of the records, or nothing for an empty list.
    const nlohmann::json* nearest(const nlohmann::json& records) const;
};

} // namespace standin
