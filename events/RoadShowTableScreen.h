#pragma once

#include "events/BRVRoadShowListCell.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableView.h"
#include "server/actions/BRVRoadShowListAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// What the two road-show lists share: a table of road shows, one BRVRoadShowListCell a row, 100 points
// high, whose reserve button opens the time slots of its road show. Tapping a row itself does nothing.
class RoadShowTableScreen : public BRVBaseViewController,
                            public ui::LayoutOwner,
                            public BRVRoadShowListActionDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
public:
    static constexpr double rowHeight = 100;

    const ui::LayoutConnections& layoutConnections() const override;

    // At y 0, its title 4 points down.
    void createBackButton() override;

protected:
    void viewDidLoad() override;

    // The road show of a reserve button; none for a tag of no row.
    std::shared_ptr<BRVRoadShowData> roadShowOfButton(const ui::Control& button) const;

    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(m_arr_roadShow.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return rowHeight; }

    // A row's reserve button: the time slots of the row's road show.
    virtual void onButtonActionRoadShowActive(std::shared_ptr<ui::Control> sender);

    core::Dictionary onRequestRoadShowListAction() override = 0;

    std::shared_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<BRVRoadShowData>> m_arr_roadShow;
};
