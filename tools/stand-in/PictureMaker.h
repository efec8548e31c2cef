#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

// Draws the pictures the demo records name: a pastel gradient, a few soft shapes and the record's
// title, the same picture for the same path every time. JPEG or PNG by the path's extension;
// pictures are kept once drawn. Thread-safe (drawing is serialised: pango is not thread-safe).
class PictureMaker {
public:
    // The encoded picture, or nothing when the extension is neither .jpg/.jpeg nor .png.
    std::optional<std::string> picture(const std::string& path, const std::string& title);

    // Keeps a picture that was sent to the service (a member's photo) under its path.
    void keep(const std::string& path, std::string bytes);
    std::optional<std::string> kept(const std::string& path);

    static std::string contentType(const std::string& path);

private:
    std::string draw(const std::string& path, const std::string& title) const;

    std::mutex m_mutex;
    std::map<std::string, std::string> m_cache;
};

} // namespace standin
