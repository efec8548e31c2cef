/*
 * Builds a BRVMemberData from a member reply, reading the id and points as integers and the other
 * fields as delivered text; mtoken is not read and stays empty.
 */
#include "server/data/BRVMemberData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVMemberData> BRVMemberData::fromJSON(const core::Value& member) {
    auto data = std::make_shared<BRVMemberData>();
    data->mid = conversion::integer(member["ID"]);
    data->memail = conversion::unchanged(member["EmailAddress"]);
    data->mimageUrl = conversion::unchanged(member["ImageUrl"]);
    data->mnikename = conversion::unchanged(member["NickName"]);
    data->mmoblilePhone = conversion::unchanged(member["PhoneNumber"]);
    data->mmyPoints = conversion::integer(member["MyPoint"]);
    return data;
}
