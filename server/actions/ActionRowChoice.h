#pragma once

#include "server/actions/ActionRow.h"

#include <string_view>

// The rows of an action whose request's argument chooses between two paths; every other setting is
// the same on both.
struct ActionRowChoice {
    ActionRow whenNo;
    ActionRow whenYes;

    constexpr ActionRowChoice(ActionRow row, std::string_view pathWhenYes) : whenNo(row), whenYes(row) {
        whenYes.path = pathWhenYes;
    }

    constexpr const ActionRow& chosen(bool yes) const { return yes ? whenYes : whenNo; }
};
