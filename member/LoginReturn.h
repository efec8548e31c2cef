#pragma once

class BRVBaseViewController;

// Where the login and registration screens go: back to the product-information or time-slot screen that
// waits for the login when their stack holds one, else to the personal centre with the menu shown.
class LoginReturn {
public:
    LoginReturn() = delete;

    // The back button: pops the screen to the waiting one, else opens the menu over it.
    static void back(BRVBaseViewController& screen);
    // After a login: pops the screen to the waiting one, else makes the personal centre the drawer's centre
    // and shows the menu, refreshed.
    static void afterLogin(BRVBaseViewController& screen);
    // After a registration: pops straight to the first waiting screen from the bottom of the stack and
    // refreshes the menu, else shows the menu, refreshed, and makes the personal centre the drawer's centre.
    static void afterRegistration(BRVBaseViewController& screen);
};
