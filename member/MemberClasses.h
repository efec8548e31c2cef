#pragma once

// Registers the member screens by class name, for the router and layouts.
void registerMemberClasses();
