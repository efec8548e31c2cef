/*
 * Serializes a member for replies; the password record, the SNS key, the favourites and the
 * questions are left out.
 */
#include "tools/stand-in/Member.h"

namespace standin {

nlohmann::json Member::toJson() const {
    return {{"ID", id},
            {"EmailAddress", email},
            {"ImageUrl", imageUrl},
            {"NickName", nickname},
            {"PhoneNumber", phone},
            {"MyPoint", points}};
}

} // namespace standin
