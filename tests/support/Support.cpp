#include "tests/support/LoopFixture.h"
