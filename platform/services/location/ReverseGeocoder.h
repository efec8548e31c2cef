#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/services/location/Location.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class ReverseGeocoder;

// What the geocoding service knows of a place.
struct Placemark {
    Coordinate coordinate;
    // The city, town or village; empty when the service names none.
    std::string locality;
    // The whole address in one line.
    std::string name;
    // ISO 3166 code, lower case.
    std::string countryCode;
};

enum class GeocoderError {
    Unknown = 1,           // the reply could not be read
    ServerFailure = 2,     // no reply, or a failure status
    PlacemarkNotFound = 4, // the service knows no place there
};

// Told on the main loop how a reverse geocoding ended.
class ReverseGeocoderDelegate {
public:
    virtual ~ReverseGeocoderDelegate() = default;
    virtual void reverseGeocoderDidFindPlacemark(ReverseGeocoder&, const Placemark& placemark) = 0;
    virtual void reverseGeocoderDidFail(ReverseGeocoder&, GeocoderError error) = 0;
};

// The place at a coordinate, asked of a web service in the form of the common open geocoders
// (<geocoderURL>/reverse?format=jsonv2&lat=..&lon=..) whose base address is the "geocoderURL" setting.
// A geocoder that is cancelled or released tells its delegate nothing. Main thread only.
class ReverseGeocoder final : public net::HttpRequestDelegate,
                              public std::enable_shared_from_this<ReverseGeocoder> {
public:
    static constexpr const char* settingKey = "geocoderURL";
    static constexpr double timeoutSeconds = 15;

    static std::shared_ptr<ReverseGeocoder> create(Coordinate coordinate);
    ~ReverseGeocoder() override;

    const Coordinate& coordinate() const { return m_coordinate; }
    std::shared_ptr<ReverseGeocoderDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ReverseGeocoderDelegate>& delegate) { m_delegate = delegate; }

    void start();
    void cancel();
    bool isQuerying() const { return m_request != nullptr; }

    // The address asked for a coordinate; empty when the setting names no http or https service.
    static std::string requestURL(Coordinate coordinate);
    // The place of a reply body; PlacemarkNotFound for a reply without a place, Unknown for one that is no
    // geocoder reply.
    static std::optional<Placemark> placemarkOfReply(std::string_view body, Coordinate coordinate,
                                                     GeocoderError* error = nullptr);

    void requestFinished(const net::HttpRequestPtr& request) override;
    void requestFailed(const net::HttpRequestPtr& request) override;

private:
    explicit ReverseGeocoder(Coordinate coordinate) : m_coordinate(coordinate) {}
    void finish(std::optional<Placemark> placemark, GeocoderError error);

    Coordinate m_coordinate;
    std::weak_ptr<ReverseGeocoderDelegate> m_delegate;
    net::HttpRequestPtr m_request;
    bool m_cancelled{false};
};

} // namespace services
