#pragma once

// Registers the member screens for layouts and the router, and the share text's scroll-indicator rule.
void registerMemberClasses();
