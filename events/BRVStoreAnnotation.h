#pragma once

#include "platform/ui/MapAnnotation.h"

// A store's pin on the store map; its tag is 1000 plus the store's place in the map's list.
class BRVStoreAnnotation final : public ui::MapAnnotation {
public:
    static constexpr int tagBase = 1000;

    BRVStoreAnnotation(ui::Coordinate coordinate, int mtag);

    ui::Coordinate coordinate() const override { return m_coordinate; }
    int mtag() const { return m_mtag; }

private:
    ui::Coordinate m_coordinate;
    int m_mtag;
};
