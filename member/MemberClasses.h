#pragma once

// Registers the member screens by class name, for the router and layouts, and the share text's
// scroll-indicator rule.
void registerMemberClasses();
