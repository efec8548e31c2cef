/*
 * Shows a list of stores as map pins, with one store's details in sliding panels. The PositionFix
 * reports to didLocate or didNotLocate, and both end in initMapView, which acts only on its first
 * run: it sets the region, pins the stores and shows the selected one. showStore fills both panels
 * and hands the layout to placeDistance, which rebuilds the frames from those recorded in
 * viewDidLoad. Pin taps map a tag back to a list index, and panel taps slide the panels and resize
 * the map.
 */
#include "events/BRVStoreDetailViewController.h"

#include "events/BRVStoreAnnotation.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIViewIXIExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

namespace frame = UIViewIXIExtensions;

constexpr const char* pinIdentifier = "annotation1";
// The name and address of a store without distance start here.
constexpr double leftEdgeWithoutDistance = 5;
// Below version 7 the system bar takes no room from the view.
constexpr double oldSystemBarHeight = 20;

void setText(const std::shared_ptr<ui::Label>& label, const std::string& text) {
    if (label)
        label->setText(text);
}

// The frame from x onwards to the frame's own right edge.
ui::Rect fromLeftEdge(ui::Rect rect, double x) {
    // For a frame at x 10 of width 200 and an x of 5, the result starts at 5 with width 205, so
    // the right edge stays at 210.
    return {x, rect.y(), rect.width() + rect.x() - x, rect.height()};
}

// The frame cut or stretched to end at x.
ui::Rect toRightEdge(ui::Rect rect, double x) {
    return {rect.x(), rect.y(), x - rect.x(), rect.height()};
}

ui::Rect frameOf(const std::shared_ptr<ui::View>& view) {
    return view ? view->frame() : ui::Rect{};
}

void setFrame(const std::shared_ptr<ui::View>& view, ui::Rect rect) {
    if (view)
        view->setFrame(rect);
}

// The width the label's text takes on one line.
double textWidth(const std::shared_ptr<ui::Label>& label) {
    return label ? std::ceil(label->sizeThatFits({0, 0}).width) : 0;
}

} // namespace

const ui::LayoutConnections& BRVStoreDetailViewController::layoutConnections() const {
    using Screen = BRVStoreDetailViewController;
    static const auto table =
        ui::LayoutConnections()
            .outlet("m_mapView", &Screen::m_mapView)
            .outlet("m_view_normal", &Screen::m_view_normal)
            .outlet("m_view_detail", &Screen::m_view_detail)
            .outlet("m_imgV_store_bg", &Screen::m_imgV_store_bg)
            .outlet("m_label_title", &Screen::m_label_title)
            .outlet("m_label_normal_address", &Screen::m_label_normal_address)
            .outlet("m_label_normal_distance", &Screen::m_label_normal_distance)
            .outlet("m_label_normal_km", &Screen::m_label_normal_km)
            .outlet("m_label_address", &Screen::m_label_address)
            .outlet("m_label_distance", &Screen::m_label_distance)
            .outlet("m_label_km", &Screen::m_label_km)
            .outlet("m_label_telephone", &Screen::m_label_telephone)
            .outlet("m_label_time", &Screen::m_label_time)
            .outlet("m_btn_benifit", &Screen::m_btn_benifit)
            .action<&Screen::onButtonActionToMyLocation>("onButtonActionToMyLocation:")
            .action<&Screen::onButtonActionToPromotionList>("onButtonActionToPromotionList:")
            .action<&Screen::onButtonActionAnimation>("onButtonActionAnimation:");
    return table;
}

const EntryProperties& BRVStoreDetailViewController::entryProperties() const {
    using Screen = BRVStoreDetailViewController;
    static const auto table = EntryProperties()
                                  .property("m_arr_store", &Screen::m_arr_store)
                                  .property("m_int_selectedIndex", &Screen::m_int_selectedIndex);
    return table;
}

void BRVStoreDetailViewController::createBackButton() {
    createBackButtonAt(0, 4);
}

void BRVStoreDetailViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    m_positionFix->viewDidLoad();
    createBackButton();
    setCustomTitle("专柜信息");
    if (m_mapView)
        m_mapView->setDelegate(selfAs<BRVStoreDetailViewController>());
    // The layout's frames are recorded before any store is shown, since placeDistance and
    // fitDistance always start from them.
    m_rect_title = frameOf(m_label_title);
    m_rect_normalAddress = frameOf(m_label_normal_address);
    m_rect_normalDistance = frameOf(m_label_normal_distance);
    m_rect_distance = frameOf(m_label_distance);
    m_rect_km = frameOf(m_label_km);
    showNoStore();
    double height = frame::frameHeight(view());
    // The collapsed panel sits on the view's bottom edge, and the expanded one starts just below
    // it, out of sight.
    frame::setFrameY(m_view_normal, height - frame::frameHeight(m_view_normal));
    frame::setFrameY(m_view_detail, height);
    // The map grows by the expanded panel's height less the background picture's: with 180 and 100
    // it grows by 80, and slidePanels takes the same 80 back while the panel is out.
    double growth = frame::frameHeight(m_view_detail) - frame::frameHeight(m_imgV_store_bg);
    // The version string is read as a number, so 6.1 adds the 20 points and 7.0 does not.
    if (std::atof(core::Device::systemVersion().c_str()) < 7.0)
        growth += oldSystemBarHeight;
    frame::setFrameHeight(m_mapView, frame::frameHeight(m_mapView) + growth);
}

void BRVStoreDetailViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    m_positionFix->viewWillAppear();
}

void BRVStoreDetailViewController::viewWillDisappear(bool animated) {
    BRVBaseViewController::viewWillDisappear(animated);
    m_positionFix->viewWillDisappear();
}

// A fix after the stores were pinned shows the device and keeps the place the user looks at.
void BRVStoreDetailViewController::didLocate() {
    // didLocate turns on the device's dot each time it runs; only the first run that reaches
    // initMapView sets the region and pins.
    if (m_mapView)
        m_mapView->setShowsUserLocation(true);
    // The fix gives its latitude and longitude as text, and atof turns text it cannot read into 0.
    initMapView(ui::Coordinate{std::atof(m_positionFix->latitude().c_str()),
                               std::atof(m_positionFix->longitude().c_str())});
}

void BRVStoreDetailViewController::didNotLocate() {
    initMapView(std::nullopt);
}

void BRVStoreDetailViewController::initMapView(std::optional<ui::Coordinate> device) {
    // m_bool_pinned makes a later fix, or a no-fix report after a fix, leave the map and the shown
    // store alone.
    if (!m_mapView || m_bool_pinned)
        return;
    m_bool_pinned = true;
    // m_int_index takes the route's index even when it names no store; the promotion button and
    // the slide's completion check it before use.
    m_int_index = m_int_selectedIndex;
    auto chosen = storePosition(m_int_index);
    // The device's position wins over the chosen store's; with neither, the region is left as the
    // map had it.
    if (auto centre = device ? device : chosen) {
        auto region = ui::coordinateRegionMakeWithDistance(*centre, regionMetres, regionMetres);
        m_mapView->setRegion(m_mapView->regionThatFits(region), false);
    }
    addStorePins();
    // An index of no store stops here, with the panels still empty from showNoStore.
    if (!showStore(m_int_index))
        return;
    if (chosen)
        m_mapView->setCenterCoordinate(*chosen, false);
}

std::optional<ui::Coordinate> BRVStoreDetailViewController::storePosition(int index) const {
    auto at = static_cast<size_t>(index);
    if (index < 0 || at >= m_arr_store.size() || !m_arr_store[at])
        return std::nullopt;
    return m_arr_store[at]->position();
}

void BRVStoreDetailViewController::addStorePins() {
    std::vector<std::shared_ptr<ui::MapAnnotation>> pins;
    for (int index = 0; static_cast<size_t>(index) < m_arr_store.size(); ++index) {
        if (auto place = storePosition(index))
            pins.push_back(std::make_shared<BRVStoreAnnotation>(*place, BRVStoreAnnotation::tagBase + index));
    }
    m_mapView->addAnnotations(pins);
}

bool BRVStoreDetailViewController::showStore(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_arr_store.size() ||
        !m_arr_store[static_cast<size_t>(index)])
        return false;
    auto& store = *m_arr_store[static_cast<size_t>(index)];
    setCustomBackButtonTitle(store.mname);
    setText(m_label_address, "地址:" + store.maddress);
    setText(m_label_distance, store.mdistance);
    setText(m_label_normal_distance, store.mdistance);
    setText(m_label_title, store.mname);
    setText(m_label_normal_address, store.maddress);
    setText(m_label_telephone, store.mphoneNumber.empty() ? "" : "电话:" + store.mphoneNumber);
    setText(m_label_time, store.mopeningTime.empty() ? "" : "营业时间:" + store.mopeningTime);
    showPromotionButton(store.mhasPromotion);
    placeDistance(store);
    return true;
}

void BRVStoreDetailViewController::showNoStore() {
    showPromotionButton(false);
    showDistance(false);
}

void BRVStoreDetailViewController::showPromotionButton(bool shown) {
    if (m_btn_benifit)
        m_btn_benifit->setHidden(!shown);
    if (m_imgV_store_bg)
        m_imgV_store_bg->setImage(ui::Image::named(shown ? "map_store_bg" : "map_store_bg_noPromotion"));
}

void BRVStoreDetailViewController::showDistance(bool shown) {
    for (auto& label : {m_label_distance, m_label_km, m_label_normal_distance, m_label_normal_km}) {
        if (label)
            label->setHidden(!shown);
    }
}

void BRVStoreDetailViewController::placeDistance(const BRVStoreData& store) {
    bool located = !store.mdistance.empty();
    showDistance(located);
    if (located)
        return fitDistance();
    // Rebuilt from the recorded frames, so the next store with a distance gets back the narrower
    // layout in fitDistance.
    setFrame(m_label_title, fromLeftEdge(m_rect_title, leftEdgeWithoutDistance));
    setFrame(m_label_normal_address, fromLeftEdge(m_rect_normalAddress, leftEdgeWithoutDistance));
}

// The collapsed panel's distance keeps its right edge and takes the room it needs from the name and address
// before it; the expanded panel's starts at its left edge, in line with the lines above and below it, and
// its unit follows the text at the layout's gap.
void BRVStoreDetailViewController::fitDistance() {
    // The label never shrinks below the layout's width: a layout frame at x 250 of width 50 with
    // text 70 wide moves to x 230 with width 70, its right edge staying at 300.
    double normalWidth = std::max(m_rect_normalDistance.width(), textWidth(m_label_normal_distance));
    auto normal = fromLeftEdge(m_rect_normalDistance, m_rect_normalDistance.maxX() - normalWidth);
    setFrame(m_label_normal_distance, normal);
    // The name and address end at the distance's left edge, never past their own layout edge: a
    // name ending at 240 is cut to 230.
    setFrame(m_label_title, toRightEdge(m_rect_title, std::min(m_rect_title.maxX(), normal.x())));
    setFrame(m_label_normal_address,
             toRightEdge(m_rect_normalAddress, std::min(m_rect_normalAddress.maxX(), normal.x())));

    // The expanded distance takes exactly its text width, and its unit moves by the change of its
    // end: at x 60 with a layout width of 40 and text 25 wide, the end is 85 and the unit moves 15
    // to the left.
    double distanceEnd = m_rect_distance.x() + textWidth(m_label_distance);
    setFrame(m_label_distance, toRightEdge(m_rect_distance, distanceEnd));
    setFrame(m_label_km, m_rect_km.offsetBy(distanceEnd - m_rect_distance.maxX(), 0));
}

std::shared_ptr<ui::MapAnnotationView>
BRVStoreDetailViewController::viewForAnnotation(ui::MapView& map,
                                                const std::shared_ptr<ui::MapAnnotation>& annotation) {
    if (!annotation || ui::isUserLocation(*annotation))
        return nullptr;
    auto pin = map.dequeueReusableAnnotationView(pinIdentifier);
    if (!pin) {
        pin = std::make_shared<ui::MapAnnotationView>(annotation, pinIdentifier);
        pin->setImage(ui::Image::named("map_annotation"));
        // The pin's point stands on the store.
        pin->setCenterOffset({0, -frame::frameHeight(pin) / 2});
    }
    return pin;
}

void BRVStoreDetailViewController::didSelectAnnotationView(
    ui::MapView&, const std::shared_ptr<ui::MapAnnotationView>& view) {
    auto store = std::dynamic_pointer_cast<BRVStoreAnnotation>(view ? view->annotation() : nullptr);
    if (!store)
        return;
    core::Log::line("mtag " + std::to_string(store->mtag()));
    // The tag is turned back into the list index; only an index that shows a store replaces
    // m_int_index.
    int index = store->mtag() - BRVStoreAnnotation::tagBase;
    if (showStore(index))
        m_int_index = index;
}

void BRVStoreDetailViewController::onButtonActionAnimation(std::shared_ptr<ui::Control> sender) {
    // A sender tagged collapseTag collapses, and any other sender, or none, expands. A tap asking
    // for the current state does nothing, so the map is not resized twice.
    bool expand = !sender || sender->tag() != collapseTag;
    if (expand != m_bool_expanded)
        slidePanels(expand);
}

// The expanded panel covers the map's foot, so the map is shorter while it is out.
void BRVStoreDetailViewController::slidePanels(bool expand) {
    m_bool_expanded = expand;
    double height = frame::frameHeight(view());
    double change = frame::frameHeight(m_view_detail) - frame::frameHeight(m_imgV_store_bg);
    auto normal = m_view_normal;
    auto detail = m_view_detail;
    auto map = m_mapView;
    ui::View::animate(
        panelSlideSeconds,
        [&] {
            // Expanding raises the expanded panel to the bottom edge, drops the collapsed one
            // below it and shortens the map; collapsing reverses each step.
            frame::setFrameY(detail, expand ? height - frame::frameHeight(detail) : height);
            frame::setFrameY(normal, expand ? height : height - frame::frameHeight(normal));
            frame::setFrameHeight(map, frame::frameHeight(map) + (expand ? -change : change));
        },
        [weak = std::weak_ptr(selfAs<BRVStoreDetailViewController>()), expand](bool) {
            // The weak handle keeps the completion from holding a screen already released. After
            // collapsing, the map, tall again, is recentred on the shown store.
            auto screen = weak.lock();
            if (!screen || expand || !screen->m_mapView)
                return;
            if (auto place = screen->storePosition(screen->m_int_index))
                screen->m_mapView->setCenterCoordinate(*place, true);
        });
}

void BRVStoreDetailViewController::onButtonActionToMyLocation(std::shared_ptr<ui::Control>) {
    auto user = m_mapView ? m_mapView->userLocation() : nullptr;
    if (user && user->location())
        m_mapView->setCenterCoordinate(*user->location(), true);
}

void BRVStoreDetailViewController::onButtonActionToPromotionList(std::shared_ptr<ui::Control>) {
    // An m_int_index of -1 becomes the largest size_t and fails the size check, so while no store
    // is shown the button does nothing.
    auto index = static_cast<size_t>(m_int_index);
    if (index >= m_arr_store.size() || !m_arr_store[index])
        return;
    BRVGAIHelper::trackClick_storeLocator_discount();
    BRVInMobiHelper::trackClick_storeLocator_discount();
    auto storeId = std::to_string(m_arr_store[index]->mid);
    Go2PageUtility::go2PromotionListViewController(self(), storeId);
}
