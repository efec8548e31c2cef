#pragma once

#include "tools/stand-in/Activity.h"
#include "tools/stand-in/DemoContent.h"
#include "tools/stand-in/Faults.h"
#include "tools/stand-in/MemberStore.h"
#include "tools/stand-in/PictureMaker.h"
#include "tools/stand-in/ReservationBook.h"
#include "tools/stand-in/SocialNetworks.h"
#include "tools/stand-in/StandInOptions.h"
#include "tools/stand-in/TileMaker.h"
#include "tools/stand-in/TokenStore.h"

namespace standin {

// Everything the handlers share: the options, the demo records and the state kept in memory.
struct ServiceState {
    explicit ServiceState(StandInOptions options);

    // Seconds since 1970.
    static long long now();

    StandInOptions options;
    DemoContent demo;
    TokenStore tokens;
    MemberStore members;
    Activity activity;
    ReservationBook reservations;
    PictureMaker pictures;
    SocialNetworks social;
    TileMaker tiles;
    Faults faults;
};

} // namespace standin
