// Writes a bar-code card of every demo product, named after its code, for scanning on a desktop.
#include "tools/pictures/BarcodeCard.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: brv-make-barcodes <products.json> <folder>\n";
        return 2;
    }
    std::ifstream input(argv[1]);
    auto products = nlohmann::json::parse(input, nullptr, false);
    if (!products.is_array()) {
        std::cerr << "brv-make-barcodes: cannot read the products of " << argv[1] << "\n";
        return 1;
    }
    std::filesystem::path folder(argv[2]);
    std::filesystem::create_directories(folder);
    int failures = 0;
    for (auto& product : products) {
        auto code = product.value("BarCode", "");
        auto png = pictures::BarcodeCard::paint(product.value("Title", ""), code).encodePng();
        std::ofstream file(folder / (code + ".png"), std::ios::binary | std::ios::trunc);
        if (png.empty() || !(file << png)) {
            std::cerr << "brv-make-barcodes: cannot write the card of " << code << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
