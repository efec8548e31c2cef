#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVCityListAction.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// The cities the server knows, grouped under the initial of their reading with a section index whose
// touched letter flashes large, and searched by a letter group or a part of a name. A city opens its road
// shows, or, in store mode, goes back to the store locator.
class BRVCityListViewController : public BRVBaseViewController,
                                  public ui::LayoutOwner,
                                  public BRVCityListActionDelegate,
                                  public ui::TextFieldDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr int letterPopupTag = 1000;
    static constexpr int headerLetterTag = 1111;
    static constexpr int cityNameTag = 888;
    static constexpr double rowHeight = 40;
    static constexpr double headerHeight = 18;

    static constexpr std::string_view name = "BRVCityListViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // At y 0, its title 4 points down.
    void createBackButton() override;

    // Set by the route.
    bool m_bool_isStoreByCity{false};
    // Told the chosen city in store mode, when it implements BRVShopSearchViewControllerDelegate.
    std::weak_ptr<core::Object> m_delegate_shopSearch;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionSearch(std::shared_ptr<ui::Control> sender);
    // The large letter that flashes when the index is touched.
    void setIndexTitle();
    void startSearchCity();

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override;
    int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return rowHeight; }
    double heightForHeader(ui::TableView&, int) override { return m_bool_isSearch ? 0 : headerHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override;

    core::Dictionary onRequestCityListAction() override { return {}; }
    void onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> cities) override;

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // The field's clear button: back to the grouped list.
    bool textFieldShouldClear(ui::TextField& textField) override;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::TextField> m_textField_keyword;
    std::shared_ptr<ui::Label> m_label_noResultTip;
    BRVStatusUtility::CityGroups m_dict_cityList;
    std::vector<std::string> m_arr_keys;
    std::shared_ptr<BRVCityListAction> m_action_cityList;
    std::string m_str_keyword;
    std::vector<std::shared_ptr<BRVCityData>> m_arr_searchResult;
    bool m_bool_isSearch{false};

    std::shared_ptr<BRVCityData> cityAt(ui::IndexPath indexPath) const;
    const std::vector<std::shared_ptr<BRVCityData>>* groupOfSection(int section) const;
    std::vector<std::shared_ptr<BRVCityData>> citiesMatching(const std::string& keyword) const;
    void showSearchResult(std::vector<std::shared_ptr<BRVCityData>> result);
    // Red-pink letters on a half-transparent black strip with a shadow.
    void styleSectionIndex();
    std::shared_ptr<ui::TableViewCell> makeCityCell() const;
};
