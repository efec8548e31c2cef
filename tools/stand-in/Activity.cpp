/*
 * Keeps what visitors added on top of the demo figures: likes per look, and one rating per member
 * and product, each guarded by the one mutex. The demo counts are never stored; callers pass them
 * in on every call, and each method combines them with what was added.
 */
#include "tools/stand-in/Activity.h"

namespace standin {

int Activity::likes(int lookId, int demoLikes) {
    std::lock_guard lock(m_mutex);
    // operator[] inserts a zero count for a look not yet liked, so merely reading the likes also
    // adds a map entry.
    return demoLikes + m_likesAdded[lookId];
}

int Activity::addLike(int lookId, int demoLikes) {
    std::lock_guard lock(m_mutex);
    return demoLikes + ++m_likesAdded[lookId];
}

void Activity::rate(int productId, int memberId, int tenths) {
    std::lock_guard lock(m_mutex);
    // A member's new rating for a product replaces that member's earlier one.
    m_ratings[{productId, memberId}] = tenths;
}

std::optional<int> Activity::ratingOf(int productId, int memberId) {
    std::lock_guard lock(m_mutex);
    auto found = m_ratings.find({productId, memberId});
    return found == m_ratings.end() ? std::nullopt : std::optional<int>(found->second);
}

double Activity::averageStars(int productId, double demoAverage, int demoCount) {
    std::lock_guard lock(m_mutex);
    // For example, a demo average of 4.0 over 3 ratings and one member rating of 35 tenths gives
    // (12 + 3.5) / 4 = 3.875. With no ratings at all, the result is 0.
    double total = demoAverage * demoCount;
    int count = demoCount;
    for (auto& [key, tenths] : m_ratings) {
        if (key.first == productId) {
            total += tenths / 10.0;
            ++count;
        }
    }
    return count == 0 ? 0 : total / count;
}

} // namespace standin
