/*
 * A table row view whose content view, text label and image view are made on first access, and
 * whose background, selected background and accessory are set from outside. The label and image
 * live inside the content view, so asking for either also creates the content view. Setters swap
 * subviews and call setNeedsLayout; layoutSubviews then sizes everything from the cell's bounds.
 * Selection and highlight only show or hide the selected background, through showsSelection.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

namespace {

constexpr double margin = 15;

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), m_style(style), m_reuseIdentifier(std::move(reuseIdentifier)) {}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<View> TableViewCell::contentView() {
    if (!m_contentView) {
        m_contentView = std::make_shared<View>(bounds());
        m_contentView->setBackgroundColor(Color::clear());
        m_contentView->setOpaque(false);
        // Index 1 keeps the content view above an existing background view. Stacking depends on
        // call order: a selected background set later also goes in at 1 and ends up below the
        // content view, while one set earlier ends up above it.
        insertSubview(m_contentView, m_backgroundView ? 1 : 0);
        setNeedsLayout();
    }
    return m_contentView;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        contentView()->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        contentView()->addSubview(m_imageView);
        setNeedsLayout();
    }
    return m_imageView;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    // Passing null only removes the old background.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    if (m_selectedBackgroundView) {
        // Shown or hidden at once to match the current selection, so a view set while selected
        // appears straight away.
        m_selectedBackgroundView->setHidden(!showsSelection());
        insertSubview(m_selectedBackgroundView, m_backgroundView ? 1 : 0);
    }
    setNeedsLayout();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    m_accessoryType = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

// The animated flag is ignored; the selected background is shown or hidden at once.
void TableViewCell::setSelected(bool selected, bool) {
    m_selected = selected;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!showsSelection());
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    m_highlighted = highlighted;
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setHidden(!showsSelection());
    setNeedsDisplay();
}

bool TableViewCell::showsSelection() const {
    // Style None hides the selection look even while selected or highlighted.
    return (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
}

void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

void TableViewCell::layoutSubviews() {
    Rect whole = bounds();
    // Children are framed in the cell's own coordinates, so the origin is zeroed.
    whole.origin = {};
    if (m_backgroundView)
        m_backgroundView->setFrame(whole);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(whole);
    double accessory = 0;
    if (m_accessoryView) {
        Size size = m_accessoryView->frame().size;
        // Example: a 320-wide cell with a 24-wide accessory view reserves 39, and the view sits at
        // x 281, ending 15 from the right edge and centred vertically.
        accessory = size.width + margin;
        m_accessoryView->setFrame(
            {whole.maxX() - accessory, (whole.height() - size.height) / 2, size.width, size.height});
    } else if (m_accessoryType != TableViewCellAccessoryType::None) {
        // An accessory type without a view only reserves room: 20 plus the 15 margin, so the
        // content view is 285 wide in a 320 cell.
        accessory = accessoryWidth + margin;
    }
    if (!m_contentView)
        return;
    m_contentView->setFrame({0, 0, whole.width() - accessory, whole.height()});
    double textLeft = margin;
    if (m_imageView && !m_imageView->image().isEmpty()) {
        Size size = m_imageView->image().size();
        m_imageView->setFrame({margin, (whole.height() - size.height) / 2, size.width, size.height});
        // Example: a 40-wide image puts the text at 70; with a 35 accessory the label is 320 - 35
        // - 70 - 15 = 200 wide, and never less than 0.
        textLeft = margin * 2 + size.width;
    }
    if (m_textLabel)
        m_textLabel->setFrame(
            {textLeft, 0, std::max(0.0, whole.width() - accessory - textLeft - margin), whole.height()});
}

} // namespace ui
