/*
 * Makes the screen both the table's data source and its delegate, and fills rows from
 * m_arr_roadShow. A reserve button's tag is mapped back to its road show to open that show's time
 * slots.
 */
#include "events/RoadShowTableScreen.h"

#include "shell/Go2PageUtility.h"

const ui::LayoutConnections& RoadShowTableScreen::layoutConnections() const {
    static const auto table =
        ui::LayoutConnections().outlet("m_tableView", &RoadShowTableScreen::m_tableView);
    return table;
}

void RoadShowTableScreen::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    // Without a connected table, no data source or delegate is set.
    if (m_tableView) {
        auto me = selfAs<RoadShowTableScreen>();
        m_tableView->setDataSource(me);
        m_tableView->setDelegate(me);
    }
}

void RoadShowTableScreen::createBackButton() {
    createBackButtonAt(0, 4);
}

std::shared_ptr<ui::TableViewCell> RoadShowTableScreen::cellForRow(ui::TableView& table,
                                                                   ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<BRVRoadShowListCell>(
        table.dequeueReusableCell(BRVRoadShowListCell::reuseIdentifier));
    // A cell is loaded from its layout, with this screen as owner, when none can be reused.
    if (!cell)
        cell = BRVRoadShowListCell::loadWithOwner(self());
    auto row = static_cast<size_t>(indexPath.row);
    // A row past the array, or one holding null, returns the cell unfilled.
    if (cell && row < m_arr_roadShow.size() && m_arr_roadShow[row]) {
        auto reserve = ui::Control::Action::of<&RoadShowTableScreen::onButtonActionRoadShowActive>(
            "onButtonActionRoadShowActive:");
        cell->showRoadShow(*m_arr_roadShow[row], indexPath.row, self(), reserve);
    }
    return cell;
}

std::shared_ptr<BRVRoadShowData> RoadShowTableScreen::roadShowOfButton(const ui::Control& button) const {
    // The tag minus reserveTagBase is the row, so a tag of reserveTagBase + 3 gives row 3. Tags
    // below the base or past the last row give none.
    auto index = button.tag() - BRVRoadShowListCell::reserveTagBase;
    if (index < 0 || static_cast<size_t>(index) >= m_arr_roadShow.size())
        return nullptr;
    return m_arr_roadShow[static_cast<size_t>(index)];
}

void RoadShowTableScreen::onButtonActionRoadShowActive(std::shared_ptr<ui::Control> sender) {
    // A missing sender, or a tag of no row, opens nothing.
    auto roadShow = sender ? roadShowOfButton(*sender) : nullptr;
    if (roadShow)
        Go2PageUtility::go2RoadShowTimeSelectViewController(self(), roadShow);
}
