#pragma once

#include "tools/stand-in/ApiRouter.h"
#include "tools/stand-in/ServiceState.h"

namespace standin {

// MobileMemberApi: sign-in and sign-out, registration and existence checks, the member's detail,
// photo, information and password, questions and the count of new answers.
class MemberApi {
public:
    MemberApi() = delete;
    static void install(ApiRouter& router, ServiceState& state);
};

} // namespace standin
