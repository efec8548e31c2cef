#pragma once

namespace standin {

// Great-circle distances on the earth.
class Geo {
public:
    Geo() = delete;

    static double kilometres(double latitude1, double longitude1, double latitude2, double longitude2);
};

} // namespace standin
