/*
 * Fills and sizes a table cell for one question and its optional answer. The free helpers measure
 * text at the cell's textWidth. cellHeightByMessageData and setM_data_message use the same
 * helpers, so the row height the table asks for matches the bubbles laid out in the cell. A
 * message counts as answered when its answer text is non-empty, and a null message is treated as
 * an empty one throughout.
 */
#include "member/BRVMyQACell.h"

#include "member/SNSMember.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/LayoutCell.h"
#include "shell/UIImageViewWebCache.h"

#include <algorithm>
#include <optional>

namespace {

constexpr double questionTop = 25;
// The question text starts lower when a product title sits above it.
constexpr double questionTopUnderProduct = 68;
constexpr double questionBottom = 10;
constexpr double photoTop = 10;
constexpr double nameGap = 5;
constexpr double bubbleAbovePhoto = 10;
constexpr double rowTop = 10;
constexpr double answerGap = 20;
constexpr double answerTextBelowPhoto = 25;
constexpr double answerBottom = 35;
// Cap insets of the bubble image, which keep its corners unstretched as the bubble grows.
const ui::EdgeInsets bubbleCaps{10, 0, 0, 10};

// A missing message shows as an empty one.
const BRVMessageData& orEmpty(const std::shared_ptr<BRVMessageData>& message) {
    // One shared empty message, so callers get a reference in both cases.
    static const BRVMessageData empty;
    return message ? *message : empty;
}

bool isAnswered(const BRVMessageData& message) {
    return !message.manwserMessage.empty();
}

double textHeight(const std::string& text) {
    if (text.empty())
        return 0;
    // Empty text takes no height; any other text is measured in the italic 13-point font over
    // textWidth.
    return JRTStringUtility::getStringHight(text, gfx::Font{"Arial-ItalicMT", 13}, BRVMyQACell::textWidth);
}

double questionTextTop(const BRVMessageData& message) {
    return message.mproductTitle.empty() ? questionTop : questionTopUnderProduct;
}

double questionBubbleHeight(const BRVMessageData& message) {
    // Example: 40 points of text without a product gives 40 + 25 + 10 = 75, raised to the minimum
    // 147; with a product, 100 points gives 100 + 68 + 10 = 178.
    return std::max(textHeight(message.mquestionMessage) + questionTextTop(message) + questionBottom,
                    BRVMyQACell::minimumBubbleHeight);
}

double answerBubbleHeight(const BRVMessageData& message) {
    // No top offset is added here, since the answer text is placed relative to its own bubble.
    // Example: 80 points gives 80 + 35 = 115, raised to 147.
    return std::max(textHeight(message.manwserMessage) + answerBottom, BRVMyQACell::minimumBubbleHeight);
}

void setText(const std::shared_ptr<ui::Label>& label, const std::string& text) {
    if (label)
        label->setText(text);
}

// Moves the view to the top and, when given, the height; its x and width stay.
void place(const std::shared_ptr<ui::View>& view, double y, std::optional<double> height = std::nullopt) {
    // Views missing from the layout are skipped, so any outlet may be null.
    if (!view)
        return;
    auto frame = view->frame();
    frame.origin.y = y;
    if (height)
        frame.size.height = *height;
    view->setFrame(frame);
}

double bottomOf(const std::shared_ptr<ui::View>& view) {
    // A missing view counts as ending at 0.
    return view ? view->frame().maxY() : 0;
}

ui::Image bubbleImage() {
    auto image = ui::Image::named("personal_QA_cell_bg");
    image.capInsets = bubbleCaps;
    return image;
}

// An SNS member's own photo address; else the path of the message made whole on the web host.
std::string askerPhotoURL(const BRVMessageData& message) {
    auto member = BRVStatusUtility::userData();
    // An SNS member sees their own photo on every question, whatever photo the message names.
    if (member && SNSMember::is(*member))
        return member->mimageUrl;
    return BRVStatusUtility::createImgaeURLByStr(message.mquestionUserPhoto);
}

} // namespace

const ui::LayoutConnections& BRVMyQACell::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_photo_q", &BRVMyQACell::m_imgV_photo_q)
                                  .outlet("m_label_nickname_q", &BRVMyQACell::m_label_nickname_q)
                                  .outlet("m_label_time_q", &BRVMyQACell::m_label_time_q)
                                  .outlet("m_label_content_q", &BRVMyQACell::m_label_content_q)
                                  .outlet("m_imgV_q", &BRVMyQACell::m_imgV_q)
                                  .outlet("m_imgV_photo_a", &BRVMyQACell::m_imgV_photo_a)
                                  .outlet("m_label_nickname_a", &BRVMyQACell::m_label_nickname_a)
                                  .outlet("m_label_time_a", &BRVMyQACell::m_label_time_a)
                                  .outlet("m_label_content_a", &BRVMyQACell::m_label_content_a)
                                  .outlet("m_imgV_a", &BRVMyQACell::m_imgV_a)
                                  .outlet("m_label_productTitle", &BRVMyQACell::m_label_productTitle);
    return table;
}

std::shared_ptr<BRVMyQACell> BRVMyQACell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    // Null when the layout yields no cell of this type; the reuse identifier lets the table hand
    // the cell back through dequeueReusableCell.
    auto cell = lastCellOfLayout<BRVMyQACell>("BRVMyQACell", owner);
    if (cell)
        cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

double BRVMyQACell::cellHeightByMessageData(const std::shared_ptr<BRVMessageData>& message) {
    const auto& shown = orEmpty(message);
    // Example: an unanswered question of height 147 gives 10 + 147 + 20 = 177; adding an answer of
    // 147 gives 324.
    double height = rowTop + questionBubbleHeight(shown) + answerGap;
    return isAnswered(shown) ? height + answerBubbleHeight(shown) : height;
}

void BRVMyQACell::setM_data_message(const std::shared_ptr<BRVMessageData>& message) {
    const auto& shown = orEmpty(message);
    setText(m_label_productTitle, shown.mproductTitle);
    if (m_imgV_photo_q)
        UIImageViewWebCache::setImageWithURL(m_imgV_photo_q, askerPhotoURL(shown));
    setText(m_label_nickname_q, shown.mquestionUser);
    setText(m_label_time_q, shown.mquestionDate);
    setText(m_label_content_q, shown.mquestionMessage);
    bool answered = isAnswered(shown);
    // The answer labels are emptied when unanswered, so a reused cell shows no earlier answer.
    setText(m_label_nickname_a, answered ? shown.manwserUser : std::string());
    setText(m_label_time_a, answered ? shown.manwserDate : std::string());
    setText(m_label_content_a, answered ? shown.manwserMessage : std::string());
    if (m_imgV_photo_a)
        m_imgV_photo_a->setImage(ui::Image::named("common_school_photo"));
    for (const auto& bubble : {m_imgV_q, m_imgV_a}) {
        if (bubble)
            bubble->setImage(bubbleImage());
    }

    bool aboutProduct = !shown.mproductTitle.empty();
    double question = questionBubbleHeight(shown);
    if (m_label_productTitle)
        m_label_productTitle->setHidden(!aboutProduct);
    place(m_imgV_photo_q, photoTop);
    place(m_label_time_q, photoTop);
    place(m_label_nickname_q, bottomOf(m_imgV_photo_q) + nameGap);
    place(m_label_content_q, questionTextTop(shown), textHeight(shown.mquestionMessage));
    place(m_imgV_q, aboutProduct ? photoTop - bubbleAbovePhoto : 0, question);

    // An unanswered question shows no answer bubble.
    for (const auto& view : {m_imgV_photo_a, m_imgV_a}) {
        if (view)
            view->setHidden(!answered);
    }
    // When unanswered, the answer views keep whatever frames they had.
    if (!answered)
        return;
    // Example: after a 147 question, answerTop is 167, the answer bubble starts at 157 and its
    // text at 192.
    double answerTop = question + answerGap;
    place(m_imgV_photo_a, answerTop);
    place(m_label_time_a, answerTop);
    place(m_label_nickname_a, bottomOf(m_imgV_photo_a) + nameGap);
    place(m_label_content_a, answerTop + answerTextBelowPhoto, textHeight(shown.manwserMessage));
    place(m_imgV_a, answerTop - bubbleAbovePhoto, answerBubbleHeight(shown));
}
