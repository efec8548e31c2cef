/*
 * Registers the ui classes with the shared class registry, each under its name and the name of its
 * parent. Layouts can then make these classes by name. Object is named only as a parent and is not
 * added here.
 */
#include "platform/ui/UiClasses.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardAvoidingScrollView.h"
#include "platform/ui/KeyboardAvoidingTableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PassThroughScrollView.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace ui {

void registerClasses() {
    // Within this function each parent is added before any of its children, starting from
    // Responder under Object.
    auto& registry = core::ClassRegistry::shared();
    registry.add<Responder>("Responder", "Object");
    registry.add<View>("View", "Responder");
    registry.add<Window>("Window", "View");
    registry.add<Control>("Control", "View");
    // Label is registered under View, not Control, although it shows text much as the controls do.
    registry.add<Label>("Label", "View");
    registry.add<Button>("Button", "Control");
    registry.add<ImageView>("ImageView", "View");
    registry.add<NavigationBar>("NavigationBar", "View");
    // ViewController sits under Responder beside View, which fits View::nextResponder returning a
    // view's controller before its superview.
    registry.add<ViewController>("ViewController", "Responder");
    registry.add<NavigationController>("NavigationController", "ViewController");
    registry.add<NavigationItem>("NavigationItem", "Object");
    registry.add<BarButtonItem>("BarButtonItem", "Object");
    // The scroll views chain through ScrollView; for example KeyboardAvoidingTableView goes
    // through TableView, ScrollView, View and Responder up to Object.
    registry.add<ScrollView>("ScrollView", "View");
    registry.add<KeyboardAvoidingScrollView>("KeyboardAvoidingScrollView", "ScrollView");
    registry.add<PassThroughScrollView>("PassThroughScrollView", "ScrollView");
    registry.add<TableView>("TableView", "ScrollView");
    registry.add<KeyboardAvoidingTableView>("KeyboardAvoidingTableView", "TableView");
    registry.add<TableViewCell>("TableViewCell", "View");
    registry.add<Carousel>("Carousel", "View");
    registry.add<MapView>("MapView", "View");
    registry.add<PageControl>("PageControl", "Control");
    registry.add<StarRatingControl>("StarRatingControl", "Control");
    registry.add<StarRatingView>("StarRatingView", "View");
    registry.add<ActivityIndicatorView>("ActivityIndicatorView", "View");
    // TextInput has pure virtual members and no entry of its own, so TextField and TextView name
    // Control as their parent.
    registry.add<TextField>("TextField", "Control");
    registry.add<TextView>("TextView", "Control");
    // GestureRecognizer, NavigationItem and BarButtonItem hang directly off Object rather than
    // Responder.
    registry.add<GestureRecognizer>("GestureRecognizer", "Object");
    registry.add<TapGestureRecognizer>("TapGestureRecognizer", "GestureRecognizer");
    registry.add<PanGestureRecognizer>("PanGestureRecognizer", "GestureRecognizer");
    registry.add<ScreenEdgePanGestureRecognizer>("ScreenEdgePanGestureRecognizer", "PanGestureRecognizer");
}

} // namespace ui
