/*
 * Loads the demo JSON files of a folder into a map keyed by file name. It then checks them, fills
 * in dates and indexes picture titles, in that order. The seven list files must each hold a JSON
 * array; updates.json is read as it is. Record lookups scan their file linearly. JSON access
 * errors during the later steps are rethrown as std::runtime_error prefixed with "demo content".
 */
#include "tools/stand-in/DemoContent.h"

#include "tools/stand-in/ChinaTime.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

namespace {

// Each of these is read as NAME.json and must hold a JSON array.
constexpr const char* listFiles[] = {"looks",     "products", "categories", "cities",
                                     "roadshows", "stores",   "promotions"};
constexpr long long secondsPerDay = 24 * 60 * 60;

nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::stringstream contents;
    contents << file.rdbuf();
    try {
        // Parse errors are rethrown with the file's path, so the message names the bad file.
        return nlohmann::json::parse(contents.str());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

std::string withoutTilde(std::string path) {
    // Every '~' is removed, wherever it appears in the path.
    std::erase(path, '~');
    return path;
}

} // namespace

DemoContent DemoContent::load(const std::filesystem::path& folder,
                              std::chrono::system_clock::time_point now) {
    DemoContent content;
    for (auto* name : listFiles) {
        auto json = readJson(folder / (std::string(name) + ".json"));
        if (!json.is_array())
            throw std::runtime_error(std::string(name) + ".json must hold a list");
        content.m_files[name] = std::move(json);
    }
    // updates.json is not checked for being an array; updateAnswer looks its entries up by key.
    content.m_files["updates"] = readJson(folder / "updates.json");
    try {
        // Missing fields make at() throw a json exception, which becomes the runtime_error below.
        content.check();
        content.resolveDates(now);
        content.indexPictures();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("demo content: ") + error.what());
    }
    return content;
}

void DemoContent::check() const {
    for (auto& product : products()) {
        auto code = product.at("BarCode").get<std::string>();
        if (!isValidEan13(code))
            throw std::runtime_error("products.json: bad EAN-13 bar code " + code);
    }
    for (auto& look : looks()) {
        for (auto& step : look.at("Steps")) {
            // product() scans every product, so this check grows with steps times products.
            if (!product(step.at("ProductId").get<int>()))
                throw std::runtime_error("looks.json: unknown product in look " +
                                         look.at("Title").get<std::string>());
        }
    }
}

void DemoContent::resolveDates(std::chrono::system_clock::time_point now) {
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // Dates fall at noon in China, so that they name the same day wherever the app runs, from UTC-4
    // eastwards.
    long long today = ChinaTime::startOfDay(seconds) + secondsPerDay / 2;
    for (auto& roadshow : m_files.at("roadshows"))
        roadshow["Date"] = today + roadshow.at("DayOffset").get<long long>() * secondsPerDay;
    for (auto& promotion : m_files.at("promotions")) {
        promotion["DateStart"] = today + promotion.at("StartDayOffset").get<long long>() * secondsPerDay;
        promotion["DateEnd"] = today + promotion.at("EndDayOffset").get<long long>() * secondsPerDay;
    }
}

void DemoContent::indexPictures() {
    auto add = [this](const Json& record, const std::string& title) {
        // Records without ImageUrl are skipped. A later record naming the same path replaces the
        // earlier title (looks, then steps, products, categories, promotions).
        if (record.contains("ImageUrl"))
            m_pictureTitles[withoutTilde(record.at("ImageUrl").get<std::string>())] = title;
    };
    for (auto& look : looks()) {
        add(look, look.at("Title").get<std::string>());
        for (auto& step : look.at("Steps"))
            add(step, step.at("Title").get<std::string>());
    }
    for (auto* name : {"products", "categories", "promotions"}) {
        for (auto& record : m_files.at(name))
            add(record, record.at("Title").get<std::string>());
    }
    // Set last, so this entry wins over any record naming the same path.
    m_pictureTitles["/media/members/default.png"] = "妆";
}

const DemoContent::Json* DemoContent::byId(const std::string& file, const std::string& key, int id) const {
    for (auto& record : m_files.at(file)) {
        // Records missing the key count as id 0, so a lookup for id 0 can match them.
        if (record.value(key, 0) == id)
            return &record;
    }
    return nullptr;
}

const DemoContent::Json* DemoContent::productByBarCode(const std::string& barCode) const {
    for (auto& product : products()) {
        if (product.value("BarCode", "") == barCode)
            return &product;
    }
    return nullptr;
}

const DemoContent::Json* DemoContent::updateAnswer(const std::string& name) const {
    auto& updates = m_files.at("updates");
    auto found = updates.find(name);
    return found == updates.end() ? nullptr : &*found;
}

std::optional<std::string> DemoContent::pictureTitle(const std::string& path) const {
    auto found = m_pictureTitles.find(path);
    if (found == m_pictureTitles.end())
        return std::nullopt;
    return found->second;
}

bool DemoContent::isValidEan13(const std::string& code) {
    if (code.size() != 13)
        return false;
    int sum = 0;
    for (size_t i = 0; i < 13; ++i) {
        if (code[i] < '0' || code[i] > '9')
            return false;
        if (i < 12)
            sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // Example, 4006381333931: weights 1,3,1,3… over the first twelve digits sum to 89, and (10 -
    // 9) % 10 = 1 matches the last digit. The outer % 10 turns a sum ending in 0 into check digit
    // 0.
    return (10 - sum % 10) % 10 == code[12] - '0';
}

} // namespace standin
