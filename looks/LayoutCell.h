#pragma once

#include "shell/LayoutCell.h"

// The looks' cells load themselves through the shell's helper.
namespace looks {
using ::lastCellOfLayout;
} // namespace looks
