#pragma once

#include "platform/core/Value.h"

// The anonymous token request's parameters, which the app delegate and the menu send alike: the device
// GUID, its hash and the image density.
core::Dictionary tokenRequestParameters();
