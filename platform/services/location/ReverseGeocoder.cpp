/*
 * Looks up the place at one coordinate with one HTTP request. start builds the address from the
 * "geocoderURL" setting and sends it. requestFinished or requestFailed turn the outcome into a
 * placemark or an error, and finish hands that to the weakly held delegate. Replies to a request
 * that is no longer current are ignored.
 */
#include "platform/services/location/ReverseGeocoder.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/Value.h"

namespace services {

namespace {

// The address parts that name a place's city, most specific first.
constexpr const char* localityKeys[] = {"city", "town", "village", "municipality"};

// Non-text values, missing ones included, give an empty string.
std::string textOf(const core::Value& value) {
    auto const* text = value.text();
    return text ? *text : std::string();
}

} // namespace

std::shared_ptr<ReverseGeocoder> ReverseGeocoder::create(Coordinate coordinate) {
    return std::shared_ptr<ReverseGeocoder>(new ReverseGeocoder(coordinate));
}

ReverseGeocoder::~ReverseGeocoder() {
    // Clearing the delegates keeps the request from calling back into a geocoder being destroyed.
    if (m_request)
        m_request->clearDelegatesAndCancel();
}

std::string ReverseGeocoder::requestURL(Coordinate coordinate) {
    std::string base = core::Settings::text(settingKey);
    // Any other base, an empty setting included, means no service.
    if (!base.starts_with("http://") && !base.starts_with("https://"))
        return {};
    // Trailing slashes are dropped so "/reverse" is not doubled: a base ending in "//" loses both.
    while (base.ends_with('/'))
        base.pop_back();
    return base + "/reverse?format=jsonv2&lat=" + formatDegrees(coordinate.latitude) +
           "&lon=" + formatDegrees(coordinate.longitude) + "&accept-language=zh-CN";
}

std::optional<Placemark> ReverseGeocoder::placemarkOfReply(std::string_view body, Coordinate coordinate,
                                                           GeocoderError* error) {
    auto fail = [&](GeocoderError reason) -> std::optional<Placemark> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    auto reply = core::Value::fromJSON(body);
    // Unparsable JSON or a top level that is not an object counts as Unknown.
    if (!reply || !reply->isDictionary())
        return fail(GeocoderError::Unknown);
    auto const& address = (*reply)["address"];
    // A reply with an "error" member, or without an address object, is a place the service does
    // not know.
    if (!(*reply)["error"].isMissing() || !address.isDictionary())
        return fail(GeocoderError::PlacemarkNotFound);
    Placemark placemark{coordinate, {}, textOf((*reply)["display_name"]), textOf(address["country_code"])};
    // The first non-empty key wins: an address with both town and village names the town. With
    // none, locality stays empty.
    for (auto const* key : localityKeys) {
        placemark.locality = textOf(address[key]);
        if (!placemark.locality.empty())
            break;
    }
    return placemark;
}

void ReverseGeocoder::start() {
    // A lookup already running is not restarted.
    if (m_request)
        return;
    m_cancelled = false;
    auto url = requestURL(m_coordinate);
    if (url.empty()) {
        core::Log::line("ReverseGeocoder: the geocoderURL setting names no http or https service");
        auto weak = weak_from_this();
        // The failure is reported on a later turn, so the delegate never hears back inside start,
        // and a cancel before that turn silences it.
        core::MainLoop::main().post([weak] {
            if (auto self = weak.lock(); self && !self->m_cancelled)
                self->finish(std::nullopt, GeocoderError::ServerFailure);
        });
        return;
    }
    m_request = net::HttpRequest::create(url);
    m_request->setTimeoutSeconds(timeoutSeconds);
    // The request holds the geocoder weakly, as its delegate.
    m_request->setDelegate(weak_from_this());
    m_request->startAsynchronous();
}

void ReverseGeocoder::cancel() {
    m_cancelled = true;
    if (!m_request)
        return;
    m_request->clearDelegatesAndCancel();
    m_request.reset();
}

void ReverseGeocoder::requestFinished(const net::HttpRequestPtr& request) {
    // Replies of a cancelled or replaced request are ignored.
    if (request != m_request)
        return;
    if (request->statusCode() != 200) {
        core::Log::line("ReverseGeocoder: HTTP status " + std::to_string(request->statusCode()));
        return finish(std::nullopt, GeocoderError::ServerFailure);
    }
    // A placeholder: placemarkOfReply overwrites it on failure, and finish ignores it on success.
    GeocoderError error = GeocoderError::Unknown;
    auto placemark = placemarkOfReply(request->responseText(), m_coordinate, &error);
    finish(std::move(placemark), error);
}

void ReverseGeocoder::requestFailed(const net::HttpRequestPtr& request) {
    if (request == m_request)
        finish(std::nullopt, GeocoderError::ServerFailure);
}

void ReverseGeocoder::finish(std::optional<Placemark> placemark, GeocoderError error) {
    // Cleared first, so isQuerying is false and start works again while the delegate runs. self
    // keeps the geocoder alive even if the delegate releases it.
    m_request.reset();
    auto self = shared_from_this();
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (placemark)
        delegate->reverseGeocoderDidFindPlacemark(*this, *placemark);
    else
        delegate->reverseGeocoderDidFail(*this, error);
}

} // namespace services
