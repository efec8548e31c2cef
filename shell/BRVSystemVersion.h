#pragma once

// Whether the device's system version, compared component by component as a version number, is at
// least major.minor.
bool BRVSystemVersionIsAtLeast(int major, int minor = 0);
