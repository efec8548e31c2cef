/*
 * Shows cities grouped by initial letter in a table with a letter index and a popup of the touched
 * letter, and lets the user search them by keyword. viewDidLoad wires this screen in as the
 * table's data source and delegate and as the text field's delegate, then requests the list.
 * onResponseCityListSuccess fills the letter map and its sorted keys. The table callbacks read
 * either those groups or, while m_bool_isSearch is set, the flat search result. A chosen city
 * either opens its road-show list or, when m_bool_isStoreByCity is set, goes to the shop-search
 * delegate before the screen is popped.
 */
#include "events/BRVCityListViewController.h"

#include "events/BRVShopSearchViewControllerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shell/Go2PageUtility.h"

#include <algorithm>

namespace {

// Used both as the screen name and as the back button's title.
constexpr const char* listTitle = "城市列表";
const ui::Rect letterPopupFrame{230, 400, 40, 40};
constexpr double letterPopupOffset = 90;
constexpr double letterFadeSeconds = 2.0;
constexpr double rowWidth = 320;
const ui::Rect headerLetterFrame{15, 0, 50, 18};
const ui::Font italicFont{"Arial-ItalicMT", 15};
constexpr const char* cellIdentifier = "BRVCityListCell";

// Only ASCII a–z change, so "b" becomes "B" while the multibyte bytes of "北京" pass through
// untouched.
std::string upperCasedASCII(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

} // namespace

// Built once and shared by every instance; it binds layout names to the three outlets and to the
// search button's action.
const ui::LayoutConnections& BRVCityListViewController::layoutConnections() const {
    using Screen = BRVCityListViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_tableView", &Screen::m_tableView)
                                  .outlet("m_textField_keyword", &Screen::m_textField_keyword)
                                  .outlet("m_label_noResultTip", &Screen::m_label_noResultTip)
                                  .action<&Screen::onButtonActionSearch>("onButtonActionSearch:");
    return table;
}

// These are set by the screen that opens this one: whether a choice goes back to shop search, and
// the delegate that receives it.
const EntryProperties& BRVCityListViewController::entryProperties() const {
    using Screen = BRVCityListViewController;
    static const auto table = EntryProperties()
                                  .property("m_bool_isStoreByCity", &Screen::m_bool_isStoreByCity)
                                  .property("m_delegate_shopSearch", &Screen::m_delegate_shopSearch);
    return table;
}

void BRVCityListViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    createBackButton();
    setScreenName(listTitle);
    // The strip keeps its title: the keyword, still empty here, would leave it blank.
    setCustomBackButtonTitle(listTitle);
    setCustomTitle("按城市查询");
    setIndexTitle();
    auto me = selfAs<BRVCityListViewController>();
    if (m_tableView) {
        m_tableView->setDataSource(me);
        m_tableView->setDelegate(me);
    }
    m_action_cityList = makeAction<BRVCityListAction>(*this);
    m_action_cityList->requestCityList();
    if (m_textField_keyword) {
        m_textField_keyword->setDelegate(me);
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*m_textField_keyword);
    }
}

void BRVCityListViewController::createBackButton() {
    createBackButtonAt(0, 4);
}

// The label starts fully transparent and is found later by letterPopupTag in
// sectionForSectionIndexTitle.
void BRVCityListViewController::setIndexTitle() {
    auto popup = std::make_shared<ui::Label>(letterPopupFrame);
    popup->setTag(letterPopupTag);
    popup->setTextColor(BRVStatusUtility::getTextColor_B8B8B8());
    popup->setBackgroundColor(ui::Color::clear());
    popup->setFont(ui::Font::systemFont(30));
    popup->setTextAlignment(ui::TextAlignment::Center);
    popup->setAlpha(0);
    view()->addSubview(popup);
}

void BRVCityListViewController::onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> cities) {
    m_dict_cityList = BRVStatusUtility::cityListDictByArray(cities);
    // Clearing first keeps a second response from duplicating keys, and sorting the keys fixes the
    // section order.
    m_arr_keys.clear();
    for (const auto& [letter, group] : m_dict_cityList)
        m_arr_keys.push_back(letter);
    std::ranges::sort(m_arr_keys);
    if (m_tableView)
        m_tableView->reloadData();
}

// Returns null for a section outside the keys or a key missing from the map.
const std::vector<std::shared_ptr<BRVCityData>>*
BRVCityListViewController::groupOfSection(int section) const {
    if (section < 0 || static_cast<size_t>(section) >= m_arr_keys.size())
        return nullptr;
    auto group = m_dict_cityList.find(m_arr_keys[static_cast<size_t>(section)]);
    return group == m_dict_cityList.end() ? nullptr : &group->second;
}

std::shared_ptr<BRVCityData> BRVCityListViewController::cityAt(ui::IndexPath indexPath) const {
    // In search mode the section is ignored and every row comes from the search result; a negative
    // or too-large row gives null.
    const auto* cities = m_bool_isSearch ? &m_arr_searchResult : groupOfSection(indexPath.section);
    auto row = static_cast<size_t>(indexPath.row);
    return cities && indexPath.row >= 0 && row < cities->size() ? (*cities)[row] : nullptr;
}

int BRVCityListViewController::numberOfSections(ui::TableView&) {
    return m_bool_isSearch ? 1 : static_cast<int>(m_arr_keys.size());
}

int BRVCityListViewController::numberOfRows(ui::TableView&, int section) {
    if (m_bool_isSearch)
        return static_cast<int>(m_arr_searchResult.size());
    const auto* group = groupOfSection(section);
    return group ? static_cast<int>(group->size()) : 0;
}

std::vector<std::string> BRVCityListViewController::sectionIndexTitles(ui::TableView&) {
    // An empty list hides the letter index while search results show.
    return m_bool_isSearch ? std::vector<std::string>{} : m_arr_keys;
}

// The popup's y is half the table height, truncated, plus 90, so a 455-point table puts it at 227
// + 90 = 317. It then fades out over 2 s. The titles come from m_arr_keys, so the returned section
// is the title's position there.
int BRVCityListViewController::sectionForSectionIndexTitle(ui::TableView& table, const std::string& title,
                                                           int) {
    if (auto popup = std::dynamic_pointer_cast<ui::Label>(view()->viewWithTag(letterPopupTag))) {
        auto frame = popup->frame();
        frame.origin.y = static_cast<int>(table.frame().height() / 2) + letterPopupOffset;
        popup->setFrame(frame);
        popup->setAlpha(1);
        popup->setText(title);
        ui::View::animate(letterFadeSeconds, [&] { popup->setAlpha(0); });
    }
    auto found = std::ranges::find(m_arr_keys, title);
    return static_cast<int>(found - m_arr_keys.begin());
}

// A fresh header is built on every call, and its letter is set only when the section has a key.
std::shared_ptr<ui::View> BRVCityListViewController::viewForHeader(ui::TableView&, int section) {
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, rowWidth, headerHeight});
    header->setBackgroundColor(BRVStatusUtility::getTextRGBColor_sameRed());
    auto letter = std::make_shared<ui::Label>(headerLetterFrame);
    letter->setTag(headerLetterTag);
    letter->setBackgroundColor(ui::Color::clear());
    // A grey dark enough to read on the red-pink band.
    letter->setTextColor(ui::Color::white(0.1));
    letter->setFont(italicFont);
    if (section >= 0 && static_cast<size_t>(section) < m_arr_keys.size())
        letter->setText(m_arr_keys[static_cast<size_t>(section)]);
    header->addSubview(letter);
    return header;
}

// The name label is tagged so that cellForRow can find it again in both new and reused cells.
std::shared_ptr<ui::TableViewCell> BRVCityListViewController::makeCityCell() const {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, cellIdentifier);
    cell->setBackgroundColor(ui::Color::clear());
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, rowWidth, rowHeight});
    picture->setImage(ui::Image::named("cityListCell_bg"));
    auto background = std::make_shared<ui::View>(ui::Rect{0, 0, rowWidth, rowHeight});
    background->addSubview(picture);
    cell->setBackgroundView(background);
    auto name = std::make_shared<ui::Label>(ui::Rect{0, 0, rowWidth, rowHeight});
    name->setTag(cityNameTag);
    name->setBackgroundColor(ui::Color::clear());
    name->setTextAlignment(ui::TextAlignment::Center);
    name->setFont(italicFont);
    name->setTextColor(BRVStatusUtility::getTextColor_B8B8B8());
    cell->contentView()->addSubview(name);
    return cell;
}

std::shared_ptr<ui::TableViewCell> BRVCityListViewController::cellForRow(ui::TableView& table,
                                                                         ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell(cellIdentifier);
    if (!cell)
        cell = makeCityCell();
    // The index view is styled on every cell request; this returns early while the table has no
    // index view.
    styleSectionIndex();
    auto city = cityAt(indexPath);
    if (auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(cityNameTag)))
        name->setText(city ? city->mcityName : std::string());
    return cell;
}

void BRVCityListViewController::styleSectionIndex() {
    auto index = m_tableView ? m_tableView->sectionIndexView() : nullptr;
    if (!index)
        return;
    index->setIndexColor(BRVStatusUtility::getTextRGBColor_sameRed());
    index->setIndexBackgroundColor(ui::Color::clear());
    index->setBackgroundColor(ui::Color::white(0, 0.5));
    index->setClipsToBounds(false);
    auto& layer = index->layer();
    layer.shadowColor = ui::Color::black();
    layer.shadowOffset = {0, 0};
    layer.shadowOpacity = 0.9;
    layer.shadowPath = index->bounds();
}

void BRVCityListViewController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    table.deselectRow(indexPath, true);
    // A tap while the keyboard is up only dismisses it and chooses nothing.
    if (m_textField_keyword && m_textField_keyword->isFirstResponder()) {
        m_textField_keyword->resignFirstResponder();
        return;
    }
    auto city = cityAt(indexPath);
    if (!city)
        return;
    if (!m_bool_isStoreByCity) {
        Go2PageUtility::go2CityRoadShowListViewController(self(), std::to_string(city->mid), city->mcityName);
        return;
    }
    // If the weak delegate is gone, nothing is reported and the screen stays open.
    auto delegate =
        std::dynamic_pointer_cast<BRVShopSearchViewControllerDelegate>(m_delegate_shopSearch.lock());
    if (!delegate)
        return;
    delegate->receiveSelectedCityId(city->mid, city->mcityName);
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void BRVCityListViewController::onButtonActionSearch(std::shared_ptr<ui::Control>) {
    if (m_textField_keyword)
        m_textField_keyword->resignFirstResponder();
    startSearchCity();
}

std::vector<std::shared_ptr<BRVCityData>>
BRVCityListViewController::citiesMatching(const std::string& keyword) const {
    // A keyword that matches a whole letter, such as "b" to "B", returns that group. Otherwise
    // every name containing the keyword as a byte substring is collected in key order. at() finds
    // each key because the keys were copied from this map.
    auto letter = m_dict_cityList.find(upperCasedASCII(keyword));
    if (letter != m_dict_cityList.end())
        return letter->second;
    std::vector<std::shared_ptr<BRVCityData>> found;
    for (const auto& key : m_arr_keys) {
        for (const auto& city : m_dict_cityList.at(key)) {
            if (city && !city->mcityName.empty() && city->mcityName.find(keyword) != std::string::npos)
                found.push_back(city);
        }
    }
    return found;
}

void BRVCityListViewController::startSearchCity() {
    // An empty keyword only shows a notice, and the table is left as it was.
    if (m_str_keyword.empty()) {
        BRVStatusUtility::showNotice("请输入关键字");
        return;
    }
    showSearchResult(citiesMatching(m_str_keyword));
}

void BRVCityListViewController::showSearchResult(std::vector<std::shared_ptr<BRVCityData>> result) {
    m_arr_searchResult = std::move(result);
    bool found = !m_arr_searchResult.empty();
    // With no results, search mode and the table contents stay as they were, but the table is
    // hidden and the no-result tip shown.
    if (found) {
        m_bool_isSearch = true;
        if (m_tableView)
            m_tableView->reloadData();
    }
    if (m_label_noResultTip)
        m_label_noResultTip->setHidden(found);
    if (m_tableView)
        m_tableView->setHidden(!found);
}

// The keyword is stored only here, so textFieldShouldReturn and onButtonActionSearch resign the
// field before they search.
void BRVCityListViewController::textFieldDidEndEditing(ui::TextField& textField) {
    m_str_keyword = textField.text().value_or("");
}

bool BRVCityListViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    startSearchCity();
    return true;
}

// This leaves search mode and brings back the grouped list and the table, but m_str_keyword keeps
// its last value.
bool BRVCityListViewController::textFieldShouldClear(ui::TextField&) {
    m_bool_isSearch = false;
    if (m_tableView) {
        m_tableView->reloadData();
        m_tableView->setHidden(false);
    }
    if (m_label_noResultTip)
        m_label_noResultTip->setHidden(true);
    return true;
}
