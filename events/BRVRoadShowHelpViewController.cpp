/*
 * Sets up the help page's bar: a back button at y 0 with its title 4 points down, plus the titles.
 */
#include "events/BRVRoadShowHelpViewController.h"

void BRVRoadShowHelpViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    createBackButton();
    setCustomTitle("预约学妆艺");
    setCustomBackButtonTitle("帮助");
}

void BRVRoadShowHelpViewController::createBackButton() {
    createBackButtonAt(0, 4);
}
