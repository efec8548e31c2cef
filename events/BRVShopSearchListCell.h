#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVStoreData.h"

#include <memory>
#include <string>

// A store of the store locator's list: name, address and the distance the server gave. A store without a
// distance shows its address on two lines in the room of the distance, on a background without a place.
class BRVShopSearchListCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr const char* reuseIdentifier = "BRVShopSearchListCell";
    static constexpr double width = 320;
    static constexpr double height = 70;
    static constexpr int backgroundTag = 999;

    std::string className() const override { return "BRVShopSearchListCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, on its background picture.
    static std::shared_ptr<BRVShopSearchListCell> load();

    void showStore(const BRVStoreData& store);

private:
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::Label> m_label_address;
    std::shared_ptr<ui::Label> m_label_space;
    std::shared_ptr<ui::Label> m_label_km;
};
