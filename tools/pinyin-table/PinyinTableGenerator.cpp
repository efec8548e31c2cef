// Writes the C++ source of the pinyin initial table: one lower-case letter for each code point from
// U+4E00 to U+9FA5, the first letter of ICU's Han-Latin reading, with fixed rows for characters of
// several readings. Usage: PinyinTableGenerator OUTPUT.cpp

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unicode/translit.h>
#include <unicode/uclean.h>
#include <unicode/unistr.h>

namespace {

constexpr UChar32 firstCharacter = 0x4E00;
constexpr UChar32 lastCharacter = 0x9FA5;

// Readings fixed for city names whatever the transliterator prefers.
const std::map<UChar32, char> fixedRows = {
    {0x91CD, 'z'}, {0x957F, 'z'}, {0x53A6, 's'}, {0x884C, 'x'}, {0x4E50, 'l'}, {0x868C, 'b'},
    {0x671D, 'c'}, {0x90FD, 'd'}, {0x4E00, 'y'}, {0x4E01, 'd'}, {0x4E03, 'q'}, {0x4E07, 'w'},
    {0x4E09, 's'}, {0x5317, 'b'}, {0x4EAC, 'j'}, {0x4E0A, 's'}, {0x6D77, 'h'}, {0x5E7F, 'g'},
    {0x6DF1, 's'}, {0x6210, 'c'}, {0x897F, 'x'}, {0x5B89, 'a'}, {0x54C8, 'h'}, {0x5C14, 'e'},
};

// A character without a Mandarin reading in ICU (a few borrowed unit characters) takes the letter
// ICU's own pinyin index files it under: the last one.
constexpr char unreadFallback = 'z';

// Pinyin syllables never begin with i, u or v; a reading that does is not one.
bool isInitialLetter(char letter) {
    return letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v';
}

char initialOf(icu::Transliterator& transliterator, UChar32 character) {
    if (auto fixed = fixedRows.find(character); fixed != fixedRows.end())
        return fixed->second;
    icu::UnicodeString reading(character);
    transliterator.transliterate(reading);
    if (reading.isEmpty() || reading.charAt(0) > 0x7F)
        return unreadFallback;
    char letter = static_cast<char>(reading.charAt(0));
    if (letter >= 'A' && letter <= 'Z')
        letter = static_cast<char>(letter - 'A' + 'a');
    return isInitialLetter(letter) ? letter : unreadFallback;
}

bool writeTable(icu::Transliterator& transliterator, const char* path) {
    std::ofstream out(path);
    out << "// Generated at build time by tools/pinyin-table/PinyinTableGenerator.cpp; do not edit.\n"
           "#include \"server/status/hanziInitialLetter.h\"\n\n"
           "namespace {\n\nconstexpr char table[] = {";
    for (UChar32 character = firstCharacter; character <= lastCharacter; ++character) {
        if ((character - firstCharacter) % 24 == 0)
            out << "\n   ";
        out << " '" << initialOf(transliterator, character) << "',";
    }
    out << "\n};\n\n} // namespace\n\n"
           "std::string_view pinyinInitialTable() { return {table, sizeof table}; }\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    constexpr const char* usage = "Usage: pinyin_table_generator OUTPUT.cpp\n";
    std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::cout << usage;
        return 0;
    }
    // It takes no flags: only the file to write.
    if (argc != 2 || first.starts_with("-")) {
        std::cerr << "pinyin_table_generator: "
                  << (argc != 2 ? "one argument, the file to write, is needed"
                                : "unknown flag " + std::string(first))
                  << "\n\n"
                  << usage;
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        std::cerr << "Han-Latin transliteration unavailable: " << u_errorName(status) << "\n";
        return 1;
    }
    bool written = writeTable(*transliterator, argv[1]);
    transliterator.reset();
    u_cleanup();
    if (!written) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
