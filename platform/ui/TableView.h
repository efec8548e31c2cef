#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableIndexView.h"
#include "platform/ui/TableViewCell.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;
class TapGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
    // No titles: no section index.
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
    // The section a touch on the index title at this position shows.
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) {
        return index;
    }
};

// The defaults give the table's own row and header heights.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRow(TableView& table, IndexPath indexPath);
    virtual double heightForHeader(TableView& table, int section);
    virtual std::shared_ptr<View> viewForHeader(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didSelectRow(TableView&, IndexPath) {}
};

// Rows of sections laid out top to bottom from their heights, each section under its header. Only the
// rows in view have cells; a cell that leaves the view waits under its reuse identifier for dequeueing.
class TableView : public ScrollView {
public:
    static constexpr double defaultRowHeight = 44;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    std::string className() const override { return "TableView"; }

    TableViewStyle style() const { return m_style; }
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style) { m_separatorStyle = style; }
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(Color color) { m_separatorColor = color; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) { m_dataSource = dataSource; }
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    // Asks the data source and delegate again for everything and lays out the rows in view.
    void reloadData();
    int numberOfSections() const { return static_cast<int>(m_sections.size()); }
    int numberOfRows(int section) const;

    // In the table's content coordinates.
    Rect rectForRow(IndexPath indexPath) const;
    Rect rectForHeader(int section) const;
    std::optional<IndexPath> indexPathForRowAt(Point point) const;

    // A cell waiting for reuse under this identifier, or none.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // The cell of a row in view, or none.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
    // Cells in view, top to bottom.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerView(int section) const;

    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);
    void selectRow(std::optional<IndexPath> indexPath, bool animated);
    void deselectRow(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // The section index strip, a subview while the data source gives titles.
    std::shared_ptr<TableIndexView> sectionIndexView() const { return m_indexView; }

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    void didMoveToWindow() override;

private:
    struct Section {
        double headerY{0};
        double headerHeight{0};
        std::vector<double> rowY;
        std::vector<double> rowHeight;
    };

    void handleTap(std::shared_ptr<GestureRecognizer> recognizer);
    void indexTitleTouched(int index);
    void updateSectionIndex();
    void layoutVisibleViews();
    void layoutCells(Rect visible);
    void layoutHeaders(Rect visible);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    bool isValid(IndexPath indexPath) const;

    TableViewStyle m_style;
    double m_rowHeight{defaultRowHeight};
    double m_sectionHeaderHeight{0};
    TableViewSeparatorStyle m_separatorStyle{TableViewSeparatorStyle::SingleLine};
    Color m_separatorColor{Color::white(0.8)};
    bool m_allowsSelection{true};
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;

    bool m_loaded{false};
    // Counts the reloads, so that a layout pass notices one made from inside its callbacks.
    unsigned m_generation{0};
    std::vector<Section> m_sections;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visibleCells;
    std::map<int, std::shared_ptr<View>> m_headerViews;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_reusableCells;
    std::optional<IndexPath> m_selected;
    std::shared_ptr<TableIndexView> m_indexView;
    std::shared_ptr<TapGestureRecognizer> m_tap;
};

} // namespace ui
