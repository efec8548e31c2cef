/*
 * Builds and fills a store search row. load takes the last cell of the layout and gives it a
 * background that holds a tagged picture. showStore then switches the distance labels, that
 * picture and the address size according to whether the store has a distance.
 */
#include "events/BRVShopSearchListCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

namespace frame = UIViewIXIExtensions;

// The address beside a distance, and alone on its row.
constexpr ui::Size addressBesideDistance{189, 15};
// The second size fits two lines of address across the width the distance would otherwise use.
constexpr ui::Size addressAlone{300, 32};

} // namespace

const ui::LayoutConnections& BRVShopSearchListCell::layoutConnections() const {
    using Cell = BRVShopSearchListCell;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_title", &Cell::m_label_title)
                                  .outlet("m_label_address", &Cell::m_label_address)
                                  .outlet("m_label_space", &Cell::m_label_space)
                                  .outlet("m_label_km", &Cell::m_label_km);
    return table;
}

std::shared_ptr<BRVShopSearchListCell> BRVShopSearchListCell::load() {
    std::shared_ptr<BRVShopSearchListCell> last;
    for (auto& view : ui::Layout::load("BRVShopSearchListCell", nullptr)) {
        if (auto cell = std::dynamic_pointer_cast<BRVShopSearchListCell>(view))
            last = cell;
    }
    // A layout without a cell gives null, with no reuse identifier or background set.
    if (!last)
        return nullptr;
    last->setReuseIdentifier(reuseIdentifier);
    // The background and its picture both span the cell's full width and height.
    auto background = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, height});
    // Tagged so that showStore can find this picture again and swap its image.
    picture->setTag(backgroundTag);
    picture->setImage(ui::Image::named("shopSearch_cell_bg"));
    background->addSubview(picture);
    // Touches on the row reach the table through its picture.
    background->setUserInteractionEnabled(false);
    last->setBackgroundView(background);
    return last;
}

void BRVShopSearchListCell::showStore(const BRVStoreData& store) {
    if (m_label_title)
        m_label_title->setText(store.mname);
    if (m_label_address)
        m_label_address->setText(store.maddress);
    // An empty distance counts as not located: the distance labels are hidden, the other picture
    // is used, and the address gets wider and takes two lines.
    bool located = !store.mdistance.empty();
    for (auto& label : {m_label_space, m_label_km}) {
        if (label)
            label->setHidden(!located);
    }
    // The text is set only when located; a reused cell keeps its old distance text, but hidden.
    if (located && m_label_space)
        m_label_space->setText(store.mdistance);
    auto background = backgroundView();
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(
            background ? background->viewWithTag(backgroundTag) : nullptr))
        picture->setImage(
            ui::Image::named(located ? "shopSearch_cell_bg" : "shopSearch_notLocation_cell_bg"));
    if (!m_label_address)
        return;
    // Example: with a distance the address is 189 by 15 on one line; without one it is 300 by 32
    // on two lines.
    frame::setFrameSize(m_label_address, located ? addressBesideDistance : addressAlone);
    m_label_address->setNumberOfLines(located ? 1 : 2);
}
