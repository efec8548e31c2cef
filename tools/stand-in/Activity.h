#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace standin {

// What visitors changed on the demo records: likes of looks and members' ratings of products.
// Thread-safe.
class Activity {
public:
    // The look's likes: the demo count plus the likes given since the start.
    int likes(int lookId, int demoLikes);
    int addLike(int lookId, int demoLikes);

    // Ratings in tenths of a star (35 for 3.5 stars).
    void rate(int productId, int memberId, int tenths);
    std::optional<int> ratingOf(int productId, int memberId);
    // The average in stars over the demo ratings and the members' ratings.
    double averageStars(int productId, double demoAverage, int demoCount);

private:
    std::mutex m_mutex;
    std::map<int, int> m_likesAdded;
    std::map<std::pair<int, int>, int> m_ratings;
};

} // namespace standin
