/*
 * Tests a table view against Cities, which is both data source and delegate. It supplies section
 * and row counts, 40-point rows, 18-point headers only when there is more than one section, a
 * section index, and reusable cells labelled "section-row". The fixture puts a 320×400 table in a
 * 320×480 window. The tests reload data, scroll or tap through the window, and check cell reuse,
 * frames, header layout, section-index jumps, selection and scroll-to-row offsets.
 */
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>

namespace {

using ui::IndexPath;
using ui::TouchPhase;

struct Cities : ui::TableViewDataSource, ui::TableViewDelegate {
    // One section of 100 rows unless a test sets other counts before reloading.
    std::vector<int> rows{100};
    std::vector<std::string> titles;
    int cellsMade{0};
    std::vector<IndexPath> displayed;
    std::vector<IndexPath> selected;
    bool deselectOnSelect{false};

    int numberOfSections(ui::TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRows(ui::TableView&, int section) override { return rows[static_cast<size_t>(section)]; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, IndexPath indexPath) override {
        // Reuses a queued cell when there is one, so cellsMade counts only the cells built fresh.
        auto cell = table.dequeueReusableCell("City");
        if (!cell) {
            ++cellsMade;
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "City");
        }
        cell->textLabel()->setText(std::to_string(indexPath.section) + "-" + std::to_string(indexPath.row));
        return cell;
    }
    std::vector<std::string> sectionIndexTitles(ui::TableView&) override { return titles; }
    double heightForRow(ui::TableView&, IndexPath) override { return 40; }
    double heightForHeader(ui::TableView&, int) override { return rows.size() > 1 ? 18 : 0; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override {
        auto header = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 18});
        header->setTag(500 + section);
        return header;
    }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, IndexPath indexPath) override {
        displayed.push_back(indexPath);
    }
    void didSelectRow(ui::TableView& table, IndexPath indexPath) override {
        selected.push_back(indexPath);
        if (deselectOnSelect)
            table.deselectRow(indexPath, true);
    }
};

class TableViewTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 400});
        window->addSubview(table);
        cities = std::make_shared<Cities>();
        table->setDataSource(cities);
        table->setDelegate(cities);
    }

    void tap(ui::Point point) {
        // Touch times start 10 seconds past the loop's uptime, so each tap comes after the current
        // time.
        double time = loop().uptime() + 10;
        window->sendTouch(TouchPhase::Began, point, time);
        window->sendTouch(TouchPhase::Ended, point, time + 0.05);
    }

    std::string textAt(IndexPath indexPath) {
        auto cell = table->cellForRow(indexPath);
        return cell ? cell->textLabel()->text() : "";
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<Cities> cities;
};

TEST_F(TableViewTest, ScrollingAHundredRowsReusesAboutOneScreenOfCells) {
    table->reloadData();
    // 400 / 40 = 10 rows fill the table, and 100 × 40 = 4000 is the content height.
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 4000);
    // Scrolling 7 points at a time up to the last offset, 4000 − 400 = 3600, shows every row once,
    // while reuse keeps the pool near one screen of cells.
    for (double y = 0; y <= 3600; y += 7)
        table->setContentOffset({0, y});
    EXPECT_LE(cities->cellsMade, 12);
    EXPECT_EQ(textAt({0, 99}), "0-99");
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(cities->displayed.size(), 100u);
    // Row 95 sits at 95 × 40 = 3800.
    EXPECT_EQ(table->cellForRow({0, 95})->frame(), (ui::Rect{0, 3800, 320, 40}));
}

TEST_F(TableViewTest, SectionsLayOutUnderTheirHeaders) {
    cities->rows = {2, 3, 1};
    table->reloadData();
    // Section 0 takes 18 + 2 × 40 = 98, so header 1 starts at 98 and its first row at 116. Section
    // 1 ends at 116 + 3 × 40 = 236, where header 2 begins.
    EXPECT_EQ(table->rectForHeader(1), (ui::Rect{0, 98, 320, 18}));
    EXPECT_EQ(table->rectForRow({1, 0}), (ui::Rect{0, 116, 320, 40}));
    EXPECT_EQ(table->rectForRow({2, 0}), (ui::Rect{0, 254, 320, 40}));
    EXPECT_EQ(table->headerView(2)->frame(), (ui::Rect{0, 236, 320, 18}));
    EXPECT_EQ(table->headerView(2)->tag(), 502);
    EXPECT_EQ(table->indexPathForRowAt({10, 100}), std::nullopt); // on a header
    // y 160 is 44 below 116, inside row 1.
    EXPECT_EQ(table->indexPathForRowAt({10, 160}), (IndexPath{1, 1}));

    cities->rows = {3};
    table->reloadData();
    // A single section has header height 0, so no header view exists and the rows start at 0.
    EXPECT_EQ(table->headerView(0), nullptr);
    EXPECT_EQ(table->rectForRow({0, 0}).y(), 0);
}

TEST_F(TableViewTest, TouchingTheSectionIndexShowsThatSection) {
    cities->rows = {10, 10, 10, 10};
    cities->titles = {"A", "B", "C", "D"};
    table->reloadData();
    auto index = table->sectionIndexView();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->titles(), cities->titles);
    EXPECT_EQ(index->superview(), table);
    // A tap on C, and a slide from A down to C, which the table must not take for a scroll.
    const std::vector<std::vector<ui::Point>> touches = {{{315, 250}},
                                                         {{315, 50}, {315, 120}, {315, 190}, {315, 250}}};
    for (const auto& path : touches) {
        SCOPED_TRACE(path.size() == 1 ? "tap" : "slide");
        table->setContentOffset({0, 0});
        double time = loop().uptime() + 10;
        window->sendTouch(TouchPhase::Began, path.front(), time);
        for (size_t i = 1; i < path.size(); ++i)
            window->sendTouch(TouchPhase::Moved, path[i], time + 0.05 * double(i));
        window->sendTouch(TouchPhase::Ended, path.back(), time + 0.05 * double(path.size()));
        loop().advance(2);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForHeader(2).y());
        // The index view moves with the content offset, so it stays at the top of the visible
        // area.
        EXPECT_EQ(table->sectionIndexView()->frame().y(), table->contentOffset().y);
    }
    // Touches on the index select no row.
    EXPECT_TRUE(cities->selected.empty());

    cities->titles.clear();
    table->reloadData();
    // With no titles, the index view remains but is hidden.
    EXPECT_TRUE(table->sectionIndexView()->isHidden());
}

TEST_F(TableViewTest, TapSelectsAndTheDelegateMayDeselect) {
    table->reloadData();
    tap({100, 85});
    // y 85 falls in row 2, which spans 80 to 120.
    EXPECT_EQ(cities->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    EXPECT_TRUE(table->cellForRow({0, 2})->showsSelection());

    // A tap in row 0 selects it and clears row 2's selection.
    tap({100, 5});
    EXPECT_FALSE(table->cellForRow({0, 2})->isSelected());
    cities->deselectOnSelect = true;
    tap({100, 45});
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(table->cellForRow({0, 1})->isSelected());
    EXPECT_EQ(cities->selected.size(), 3u);
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    table->reloadData();
    struct Case {
        IndexPath row;
        ui::TableViewScrollPosition position;
        double offset;
    };
    // Row 20 is at 800. Middle puts it at 800 − (400 − 40) / 2 = 620, and Bottom at 800 + 40 − 400
    // = 440. Row 99's Top would be 3960 but is capped at 3600. Row 1's Bottom would be negative
    // and is raised to 0.
    Case cases[] = {
        {{0, 20}, ui::TableViewScrollPosition::Top, 800},
        {{0, 20}, ui::TableViewScrollPosition::Middle, 620},
        {{0, 20}, ui::TableViewScrollPosition::Bottom, 440},
        {{0, 99}, ui::TableViewScrollPosition::Top, 3600}, // no further than the end
        {{0, 1}, ui::TableViewScrollPosition::Bottom, 0},
    };
    for (auto& c : cases) {
        table->scrollToRow(c.row, c.position, false);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset) << c.row.row;
        EXPECT_TRUE(table->cellForRow(c.row)) << c.row.row;
    }
    table->scrollToRow({0, 50}, ui::TableViewScrollPosition::Top, true);
    loop().advance(1);
    // Row 50 at Top is 50 × 40 = 2000, reached once the animation has had a second.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 2000);
}

} // namespace
