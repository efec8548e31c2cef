// Writes a bar-code card of every demo product, named after its code, for scanning on a desktop.
#include "platform/core/CommandLine.h"
#include "tools/pictures/BarcodeCard.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Printed by CommandLine with its help or argument errors.
constexpr const char* usage = "Usage: brv-make-barcodes PRODUCTS.json FOLDER\n"
                              "Draws a bar-code card of every product of PRODUCTS.json into FOLDER\n"
                              "(resources/demo/products.json, resources/demo/barcodes).\n";

} // namespace

int main(int argc, char** argv) {
    auto [commandLine, status] =
        core::CommandLine::open("brv-make-barcodes", usage, argc, argv, {}, 2, [](const auto& line) {
            // Anything other than exactly two positional arguments gets this complaint.
            return line.arguments().size() != 2
                       ? "the products file and the folder to draw into are both needed"
                       : "";
        });
    if (!commandLine)
        return status;
    const auto& arguments = commandLine->arguments();
    std::ifstream input(arguments[0]);
    // With exceptions off, malformed JSON or an unreadable file gives a discarded value, and
    // is_array() rejects that.
    auto products = nlohmann::json::parse(input, nullptr, false);
    if (!products.is_array()) {
        std::cerr << "brv-make-barcodes: cannot read the products of " << arguments[0] << "\n";
        return 1;
    }
    std::filesystem::path folder(arguments[1]);
    // The throwing overload is used, so a folder that cannot be created ends the program with an
    // exception.
    std::filesystem::create_directories(folder);
    int failures = 0;
    for (auto& product : products) {
        // A product without "BarCode" or "Title" gets an empty string for it; products with the
        // same code write to the same file, and the later one wins.
        auto code = product.value("BarCode", "");
        auto png = pictures::BarcodeCard::paint(product.value("Title", ""), code).encodePng();
        std::ofstream file(folder / (code + ".png"), std::ios::binary | std::ios::trunc);
        // An invalid code or a failed write is counted, and the loop goes on with the remaining
        // products.
        if (png.empty() || !(file << png)) {
            std::cerr << "brv-make-barcodes: cannot write the card of " << code << "\n";
            ++failures;
        }
    }
    // Exit status 1 if any card failed, even though the other cards were written.
    return failures == 0 ? 0 : 1;
}
