/*
 * Keeps a pin's coordinate and tag, and logs the coordinate as latitude,longitude with six
 * decimals.
 */
#include "events/BRVStoreAnnotation.h"

#include "platform/core/Log.h"

#include <cstdio>

BRVStoreAnnotation::BRVStoreAnnotation(ui::Coordinate coordinate, int mtag)
    : m_coordinate(coordinate), m_mtag(mtag) {
    char text[64];
    std::snprintf(text, sizeof text, "%f,%f", coordinate.latitude, coordinate.longitude);
    core::Log::line(text);
}
