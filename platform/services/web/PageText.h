#pragma once

#include <string>
#include <string_view>

namespace services {

// What the web view shows of a page: its title and its text with the markup dropped. Nothing of the
// page is run; scripts and styles are skipped, and only a bounded prefix of the page is read.
struct PageText {
    // Pages longer than this are read up to here.
    static constexpr size_t maximumLength = 1024 * 1024;

    std::string title;
    std::string text;

    // The <title> text, and the text outside title, script and style elements with white space collapsed;
    // &amp; &lt; &gt; &quot; and &#NN; are decoded, other entities are kept as written.
    static PageText extract(std::string_view html);
    static std::string decodeEntities(std::string_view text);
};

} // namespace services
