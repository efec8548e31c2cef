#pragma once

#include "platform/core/ClassRegistry.h"
#include "shell/BRVBaseViewController.h"
#include "shell/RouteSteps.h"

#include <initializer_list>
#include <string>

// The router's destinations, one row each: the layout of the screen a row makes and how it is shown. A row
// names no screen class: the subsystem that owns the screen binds its class to the row when it registers
// it (registerScreen below), so that a screen's name is spelled once, in its class.
namespace routes {

using enum ScreenLayout;
using enum ShownBy;

inline Route webView{Plain, Push};
inline Route policy{Plain, Push};
inline Route newCosmetic{Tall, Swap};
inline Route cosmeticDetail{Tall, Push};
inline Route newSearch{Tall, Push};
inline Route searchResult{Tall, Push};
inline Route like{Tall, Swap};
inline Route productScan{Plain, Swap};
inline Route productInfo{Tall, Push};
inline Route personalCenter{Tall, Swap};
inline Route roadShowList{Plain, PushOrSwap, {&personalCenter}};
inline Route roadShowHelp{Plain, Push};
inline Route roadShowTimeSelect{Plain, Push};
inline Route cityRoadShowList{Plain, Push};
inline Route cityList{Plain, Push};
inline Route storeDetail{Plain, Push};
inline Route promotionList{Plain, PushOrSwap, {&storeDetail}};
inline Route shopSearch{Plain, PushOrSwap, {&promotionList}};
inline Route reservation{Plain, Push};
inline Route myReservation{Plain, Push};
inline Route login{Tall, PushOrSwapOverLoginGate};
inline Route loginByNoLogin{Tall, Push};
inline Route registration{Tall, PushOrSwapOverLoginGate};
inline Route forgetPassword{Tall, Push};
inline Route modifyPassword{Tall, Push};
inline Route myPoints{Tall, Push};
inline Route myQA{Plain, Push};
inline Route myPersonalInfo{Tall, Push};
inline Route share{Tall, Push};
inline Route shareReservation{Plain, Push};
inline Route sharePromotion{Plain, Push};

} // namespace routes

// Registers the screen class under its name (Screen::name, which its className() returns) as a kind of the
// parent, and binds it to the router's rows that make it.
template <typename Screen, typename Parent = BRVBaseViewController>
void registerScreen(std::initializer_list<Route*> rows = {}) {
    core::ClassRegistry::shared().add<Screen>(std::string(Screen::name), std::string(Parent::name));
    for (auto* row : rows)
        row->screenClass = Screen::name;
}
