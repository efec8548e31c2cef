#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace standin {

// The demo records read from the files of the demo folder (looks, products, categories, cities,
// road shows, stores, promotions, update answers), read-only once loaded. Road-show and promotion
// dates are given in the files as days from today and become seconds since 1970 on loading.
class DemoContent {
public:
    using Json = nlohmann::json;

    // Throws std::runtime_error naming the file when a file is missing or malformed.
    static DemoContent load(const std::filesystem::path& folder,
                            std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    const Json& looks() const { return m_files.at("looks"); }
    const Json& products() const { return m_files.at("products"); }
    const Json& categories() const { return m_files.at("categories"); }
    const Json& cities() const { return m_files.at("cities"); }
    const Json& roadshows() const { return m_files.at("roadshows"); }
    const Json& stores() const { return m_files.at("stores"); }
    const Json& promotions() const { return m_files.at("promotions"); }

    const Json* look(int id) const { return byId("looks", "ID", id); }
    const Json* product(int id) const { return byId("products", "Id", id); }
    const Json* category(int id) const { return byId("categories", "ID", id); }
    const Json* city(int id) const { return byId("cities", "Id", id); }
    const Json* roadshow(int id) const { return byId("roadshows", "Id", id); }
    const Json* store(int id) const { return byId("stores", "ID", id); }
    const Json* promotion(int id) const { return byId("promotions", "ID", id); }
    const Json* productByBarCode(const std::string& barCode) const;
    // The update-check answer of that name ("none", "skip", "force", "forbidden").
    const Json* updateAnswer(const std::string& name) const;

    // The title to draw on the picture a record names, by its path without "~"; nothing when no record names
    // it.
    std::optional<std::string> pictureTitle(const std::string& path) const;

    // True when the thirteen digits end with their EAN-13 check digit.
    static bool isValidEan13(const std::string& code);

private:
    const Json* byId(const std::string& file, const std::string& key, int id) const;
    void resolveDates(std::chrono::system_clock::time_point now);
    void indexPictures();
    void check() const;

    std::map<std::string, Json> m_files;
    std::map<std::string, std::string> m_pictureTitles;
};

} // namespace standin
