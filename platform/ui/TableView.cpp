/*
 * Lays out a table from its data source and delegate. reloadData asks for every section, row and
 * header height and stores each one's offset in m_sections. Layout passes then compare those rects
 * with bounds(): they give cells to rows coming into view and send cells leaving it to the reuse
 * pool that dequeueReusableCell draws from. Headers are asked for the same way but are dropped
 * when they leave, not pooled. The section index strip, the tap recognizer and the selection sit
 * on top of this layout.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace ui {

double TableViewDelegate::heightForRow(TableView& table, IndexPath) {
    return table.rowHeight();
}

double TableViewDelegate::heightForHeader(TableView& table, int) {
    return table.sectionHeaderHeight();
}

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), m_style(style), m_sectionHeaderHeight(style == TableViewStyle::Grouped ? 10 : 0) {
    setShowsHorizontalScrollIndicator(false);
}

TableView::~TableView() = default;

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    // Keeps its own weak reference typed as TableViewDelegate and also hands the delegate to the
    // scroll view.
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
}

int TableView::numberOfRows(int section) const {
    // An out-of-range section counts as empty, so isValid rejects any index path in it.
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(m_sections[static_cast<size_t>(section)].rowY.size());
}

bool TableView::isValid(IndexPath indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfRows(indexPath.section);
}

Rect TableView::rectForRow(IndexPath indexPath) const {
    if (!isValid(indexPath))
        return {};
    auto& section = m_sections[static_cast<size_t>(indexPath.section)];
    auto row = static_cast<size_t>(indexPath.row);
    return {0, section.rowY[row], bounds().width(), section.rowHeight[row]};
}

Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    auto& layout = m_sections[static_cast<size_t>(section)];
    return {0, layout.headerY, bounds().width(), layout.headerHeight};
}

// Scans every row in order and returns the first whose rect holds the point. Points in headers or
// below the last row give nullopt.
std::optional<IndexPath> TableView::indexPathForRowAt(Point point) const {
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row) {
            if (rectForRow({section, row}).contains(point))
                return IndexPath{section, row};
        }
    }
    return std::nullopt;
}

void TableView::reloadData() {
    // Holds a strong reference to the table, since data source and delegate calls may release it.
    auto keep = self();
    m_loaded = true;
    // A layoutCells pass still running further up the stack sees the new generation and stops.
    ++m_generation;
    for (auto& [indexPath, cell] : m_visibleCells)
        enqueue(cell);
    m_visibleCells.clear();
    for (auto& [section, header] : m_headerViews)
        header->removeFromSuperview();
    m_headerViews.clear();
    // Old index paths mean nothing after a reload, so the selection is dropped along with the
    // cells and headers.
    m_selected.reset();

    auto source = dataSource();
    auto delegate = this->delegate();
    // Without a data source there are no sections, so the loop below never calls through a null
    // source.
    std::vector<Section> sections(source ? static_cast<size_t>(std::max(0, source->numberOfSections(*this)))
                                         : 0);
    // y runs down the content, with each header followed by its rows. For example, headers of 10
    // and 44-point rows in sections of 2 and 1 rows give header 0 at 0, rows at 10 and 54, header
    // 1 at 98, its row at 108, and a content height of 152. Negative heights count as 0.
    double y = 0;
    for (size_t index = 0; index < sections.size(); ++index) {
        int section = static_cast<int>(index);
        auto& layout = sections[index];
        layout.headerY = y;
        layout.headerHeight =
            std::max(0.0, delegate ? delegate->heightForHeader(*this, section) : m_sectionHeaderHeight);
        y += layout.headerHeight;
        int rows = std::max(0, source->numberOfRows(*this, section));
        for (int row = 0; row < rows; ++row) {
            double height =
                std::max(0.0, delegate ? delegate->heightForRow(*this, {section, row}) : m_rowHeight);
            layout.rowY.push_back(y);
            layout.rowHeight.push_back(height);
            y += height;
        }
    }
    m_sections = std::move(sections);
    setContentSize({bounds().width(), y});
    updateSectionIndex();
    layoutVisibleViews();
}

void TableView::updateSectionIndex() {
    auto source = dataSource();
    auto titles = source ? source->sectionIndexTitles(*this) : std::vector<std::string>{};
    if (titles.empty()) {
        if (m_indexView)
            m_indexView->setHidden(true);
        return;
    }
    if (!m_indexView) {
        m_indexView = std::make_shared<TableIndexView>();
        // The strip's callback holds the table weakly. The table owns the strip, so a strong
        // capture would keep the table alive through its own subview.
        std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(self());
        m_indexView->setOnSelect([weakTable](int index) {
            if (auto table = weakTable.lock())
                table->indexTitleTouched(index);
        });
        addSubview(m_indexView);
    }
    // The strip is made once and then only hidden or shown, so an empty title list keeps the view
    // but hides it.
    m_indexView->setTitles(std::move(titles));
    m_indexView->setHidden(false);
}

void TableView::indexTitleTouched(int index) {
    auto source = dataSource();
    if (!source || !m_indexView || index < 0 || index >= static_cast<int>(m_indexView->titles().size()))
        return;
    int section =
        source->sectionForSectionIndexTitle(*this, m_indexView->titles()[static_cast<size_t>(index)], index);
    if (section < 0 || section >= numberOfSections())
        return;
    // Scrolls so the section's header lands at the top edge inside the inset, clamped to the
    // scroll range, so sections near the end stop at the bottom.
    double y = rectForHeader(section).y() - contentInset().top;
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, false);
}

void TableView::layoutSubviews() {
    // The first layout loads the data. After that, only the content width follows the bounds, and
    // the height comes from the last reload.
    if (!m_loaded) {
        reloadData();
        return;
    }
    setContentSize({bounds().width(), contentSize().height});
    layoutVisibleViews();
}

void TableView::contentOffsetDidChange() {
    // Before the first load there are no rects to place cells against.
    if (m_loaded)
        layoutVisibleViews();
}

void TableView::layoutVisibleViews() {
    Rect visible = bounds();
    layoutCells(visible);
    layoutHeaders(visible);
    if (m_indexView && !m_indexView->isHidden()) {
        // The strip is pinned to the right edge of the rect in view and brought to the front, so
        // it stays over cells and headers while scrolling.
        m_indexView->setFrame(
            {visible.maxX() - TableIndexView::width, visible.y(), TableIndexView::width, visible.height()});
        bringSubviewToFront(m_indexView);
    }
}

void TableView::layoutCells(Rect visible) {
    // Cells whose rows are gone or out of view go to the pool, and the rest are moved to their
    // rows' current rects.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        Rect rect = rectForRow(it->first);
        if (isValid(it->first) && rect.intersects(visible)) {
            it->second->setFrame(rect);
            ++it;
            continue;
        }
        enqueue(it->second);
        it = m_visibleCells.erase(it);
    }
    auto source = dataSource();
    if (!source)
        return;
    unsigned generation = m_generation;
    for (int section = 0; section < numberOfSections(); ++section) {
        for (int row = 0; row < numberOfRows(section); ++row) {
            IndexPath indexPath{section, row};
            Rect rect = rectForRow(indexPath);
            if (!rect.intersects(visible) || m_visibleCells.contains(indexPath))
                continue;
            // A null cell leaves the row empty, and it is asked for again on the next layout pass.
            auto cell = source->cellForRow(*this, indexPath);
            if (!cell)
                continue;
            cell->setFrame(rect);
            cell->setSelected(m_selected == indexPath);
            // Inserted at index 0, under the headers and the index strip.
            insertSubview(cell, 0);
            m_visibleCells[indexPath] = cell;
            if (auto delegate = this->delegate())
                delegate->willDisplayCell(*this, *cell, indexPath);
            // A reload from inside the callbacks has laid out the new rows already.
            if (generation != m_generation)
                return;
        }
    }
}

void TableView::layoutHeaders(Rect visible) {
    // Headers of zero height are never shown. Those that leave view are removed, not pooled, and
    // are asked for again when they come back.
    for (auto it = m_headerViews.begin(); it != m_headerViews.end();) {
        Rect rect = rectForHeader(it->first);
        if (!rect.isEmpty() && rect.intersects(visible)) {
            it->second->setFrame(rect);
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        it = m_headerViews.erase(it);
    }
    auto delegate = this->delegate();
    if (!delegate)
        return;
    for (int section = 0; section < numberOfSections(); ++section) {
        Rect rect = rectForHeader(section);
        if (rect.isEmpty() || !rect.intersects(visible) || m_headerViews.contains(section))
            continue;
        auto header = delegate->viewForHeader(*this, section);
        if (!header)
            continue;
        header->setFrame(rect);
        addSubview(header);
        m_headerViews[section] = header;
    }
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // Cells without a reuse identifier are just removed and never handed out again.
    if (!cell->reuseIdentifier().empty())
        m_reusableCells[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto found = m_reusableCells.find(identifier);
    if (found == m_reusableCells.end() || found->second.empty())
        return nullptr;
    // Takes the most recently queued cell and resets it before the data source fills it in.
    auto cell = std::move(found->second.back());
    found->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
    auto found = m_visibleCells.find(indexPath);
    return found == m_visibleCells.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (auto& [indexPath, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> indexPaths;
    for (auto& [indexPath, cell] : m_visibleCells)
        indexPaths.push_back(indexPath);
    return indexPaths;
}

std::shared_ptr<View> TableView::headerView(int section) const {
    auto found = m_headerViews.find(section);
    return found == m_headerViews.end() ? nullptr : found->second;
}

void TableView::scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
    if (!isValid(indexPath))
        return;
    Rect row = rectForRow(indexPath);
    EdgeInsets inset = contentInset();
    // With bounds 440 high and insets of 20 top and bottom, 400 points are in view. Middle puts
    // the row's center in the middle of that span: a row centered at 500 gives y = 500 - 20 - 200
    // = 280, before clamping.
    double visibleHeight = bounds().height() - inset.top - inset.bottom;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::None:
        scrollRectToVisible(row, animated);
        return;
    case TableViewScrollPosition::Top:
        y = row.minY() - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - inset.top - visibleHeight / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - inset.top - visibleHeight;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated) {
    // Only one row is selected at a time, so the old one is cleared first. An empty or invalid
    // path then just leaves nothing selected.
    if (m_selected)
        deselectRow(*m_selected, animated);
    if (!indexPath || !isValid(*indexPath))
        return;
    m_selected = indexPath;
    // A row out of view has no cell. layoutCells marks it as selected when its cell is made.
    if (auto cell = cellForRow(*indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    // The cell's state is cleared even when this row isn't the stored selection.
    if (m_selected == indexPath)
        m_selected.reset();
    if (auto cell = cellForRow(indexPath))
        cell->setSelected(false, animated);
}

void TableView::didMoveToWindow() {
    ScrollView::didMoveToWindow();
    // The tap recognizer is added once, on the first move into a window.
    if (!window() || m_tap)
        return;
    m_tap = std::make_shared<TapGestureRecognizer>();
    m_tap->addTarget(self(), GestureRecognizer::Action::of<&TableView::handleTap>("handleTap:"));
    addGestureRecognizer(m_tap);
}

void TableView::handleTap(std::shared_ptr<GestureRecognizer> recognizer) {
    if (recognizer->state() != GestureState::Recognized || !m_allowsSelection)
        return;
    Point point = recognizer->locationIn(this);
    // Taps on the index strip belong to the strip and do not select a row.
    if (m_indexView && !m_indexView->isHidden() && m_indexView->frame().contains(point))
        return;
    auto indexPath = indexPathForRowAt(point);
    if (!indexPath)
        return;
    // Holds a strong reference to the table while the delegate reacts to the selection.
    auto keep = self();
    selectRow(indexPath, false);
    if (auto delegate = this->delegate())
        delegate->didSelectRow(*this, *indexPath);
}

} // namespace ui
