#pragma once

#include "events/PositionFix.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/MapView.h"
#include "server/data/BRVStoreData.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The stores of a list as pins on a map around the device's position, the chosen one centred. A panel at
// the bottom shows the store of the last pin tapped; tapping it slides out the expanded panel with the
// address and, for a store with promotions, a button to them; tapping that one slides it back.
// Without the device's position the map shows the stores around the chosen one.
// A store without a place on the map has no pin, and the map stays where it is when it is chosen.
class BRVStoreDetailViewController : public BRVBaseViewController,
                                     public ui::LayoutOwner,
                                     public ui::MapViewDelegate {
public:
    // The region shown around the device's position (or the chosen store without it), north to south and
    // east to west.
    static constexpr double regionMetres = 2000;
    static constexpr double panelSlideSeconds = 0.3;
    // The expanded panel's tag: a tap on it collapses it.
    static constexpr int collapseTag = 1;

    static constexpr std::string_view name = "BRVStoreDetailViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // At y 0, its title 4 points down.
    void createBackButton() override;

    // Set by the route: the stores to pin and the one shown first.
    std::vector<std::shared_ptr<BRVStoreData>> m_arr_store;
    int32_t m_int_selectedIndex{0};

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Centres the map on the first fix and pins the stores.
    void didLocate();
    // Without a fix the stores are pinned around the chosen one.
    void didNotLocate();
    // Pins the stores once, the region around the device or else the chosen store, and shows the chosen one.
    void initMapView(std::optional<ui::Coordinate> device);
    void addStorePins();
    // The place of the store at the index; none for an index of no store or a store off the map.
    std::optional<ui::Coordinate> storePosition(int index) const;
    // Shows the store in both panels; false for an index of no store.
    bool showStore(int index);
    // Until a store is shown the panels hold no distance, unit or promotion button.
    void showNoStore();
    void showPromotionButton(bool shown);
    void showDistance(bool shown);
    // Hides the distance and its unit, and widens the name and address to the left, when the store has
    // no distance; a distance wider than its label widens the label into the room beside it.
    void placeDistance(const BRVStoreData& store);
    void fitDistance();
    void slidePanels(bool expand);

    std::shared_ptr<ui::MapAnnotationView>
    viewForAnnotation(ui::MapView& map, const std::shared_ptr<ui::MapAnnotation>&) override;
    void didSelectAnnotationView(ui::MapView&, const std::shared_ptr<ui::MapAnnotationView>& view) override;

    void onButtonActionToMyLocation(std::shared_ptr<ui::Control> sender);
    void onButtonActionToPromotionList(std::shared_ptr<ui::Control> sender);
    void onButtonActionAnimation(std::shared_ptr<ui::Control> sender);

    std::shared_ptr<PositionFix> m_positionFix = std::make_shared<PositionFix>(
        PositionFix::Seeking::WhileHeld, [this](const services::Location&) { didLocate(); },
        [this] { didNotLocate(); });
    // -1 while no store is shown.
    int m_int_index{-1};
    bool m_bool_expanded{false};
    bool m_bool_pinned{false};
    // The frames of the name and address as the layout has them, before a store without distance widens them.
    ui::Rect m_rect_title;
    ui::Rect m_rect_normalAddress;
    // The distance labels and the expanded panel's unit as the layout has them.
    ui::Rect m_rect_normalDistance;
    ui::Rect m_rect_distance;
    ui::Rect m_rect_km;

    std::shared_ptr<ui::MapView> m_mapView;
    std::shared_ptr<ui::Control> m_view_normal;
    std::shared_ptr<ui::Control> m_view_detail;
    std::shared_ptr<ui::ImageView> m_imgV_store_bg;
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::Label> m_label_normal_address;
    std::shared_ptr<ui::Label> m_label_normal_distance;
    std::shared_ptr<ui::Label> m_label_normal_km;
    std::shared_ptr<ui::Label> m_label_address;
    std::shared_ptr<ui::Label> m_label_distance;
    std::shared_ptr<ui::Label> m_label_km;
    std::shared_ptr<ui::Label> m_label_telephone;
    std::shared_ptr<ui::Label> m_label_time;
    std::shared_ptr<ui::Button> m_btn_benifit;
};
