/*
 * Turns HTML into a title and plain text in a single scan, with no tree built. Text between tags
 * is gathered and comments are dropped. Block-level tags become line breaks, while title, script
 * and style are cut out whole by searching for their closing tag. The gathered text then has its
 * few supported entities decoded and its white space collapsed.
 */
#include "platform/services/web/PageText.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace services {

namespace {

// The longest span from '&' to ';' that decodeEntities tries, so a '&' followed by a far-off ';'
// stays literal.
constexpr size_t longestEntity = 12;
constexpr std::array breakingElements{"br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6"};

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Code points that cannot stand in text become U+FFFD.
void appendCharacter(std::string& out, uint32_t code) {
    // Zero, values past the Unicode range and surrogate halves, such as the one from &#55296;, are
    // replaced.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    core::appendUTF8(out, code);
}

// The decoded entity "name" (what stands between "&" and ";"), or false when it is not one we decode.
bool decodeEntity(std::string_view name, std::string& out) {
    if (name == "amp")
        out += '&';
    else if (name == "lt")
        out += '<';
    else if (name == "gt")
        out += '>';
    else if (name == "quot")
        out += '"';
    else if (name.size() >= 2 && name.size() <= 8 && name[0] == '#' &&
             std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); }))
        appendCharacter(out, static_cast<uint32_t>(std::stoul(std::string(name.substr(1)))));
    else
        return false;
    return true;
}

// White space runs become one space, or one line break where a break stood among them.
std::string collapseWhiteSpace(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    bool pendingBreak = false;
    // A newline anywhere in a run wins over spaces. Runs at the start and end are dropped because
    // a separator is written only before the next visible character, so "  a \n b " gives "a", a
    // line break, "b".
    for (char c : text) {
        if (c == '\n') {
            pendingBreak = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            pendingSpace = true;
        } else {
            if (!out.empty() && (pendingBreak || pendingSpace))
                out += pendingBreak ? '\n' : ' ';
            pendingBreak = pendingSpace = false;
            out += c;
        }
    }
    return out;
}

std::string tagName(std::string_view tag) {
    size_t start = tag.starts_with('/') ? 1 : 0;
    size_t end = start;
    // The name runs over letters and digits only, so "br/" and "p class=x" give "br" and "p".
    while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end])))
        ++end;
    return lowercase(tag.substr(start, end - start));
}

bool isOneOf(const std::string& name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where the element that starts at "from" ends: after its closing tag, or at the end of the page.
size_t endOfElement(std::string_view html, std::string_view lowerHtml, size_t from, const std::string& name,
                    std::string& content) {
    // The search runs in the lowercased copy so that </TITLE> closes <title>; offsets agree
    // because lowercasing keeps every byte in place.
    size_t close = lowerHtml.find("</" + name, from);
    content = html.substr(from, close == std::string_view::npos ? std::string_view::npos : close - from);
    if (close == std::string_view::npos)
        return html.size();
    size_t end = html.find('>', close);
    return end == std::string_view::npos ? html.size() : end + 1;
}

} // namespace

std::string PageText::decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '&') {
            size_t semicolon = text.find(';', index);
            // Example: in "&amp;x" the ';' is 4 past the '&', the name "amp" decodes, and the scan
            // resumes after the ';'.
            if (semicolon != std::string_view::npos && semicolon - index <= longestEntity &&
                decodeEntity(text.substr(index + 1, semicolon - index - 1), out)) {
                index = semicolon;
                continue;
            }
        }
        out += text[index];
    }
    return out;
}

PageText PageText::extract(std::string_view html) {
    html = html.substr(0, maximumLength);
    std::string lowerHtml = lowercase(html);
    PageText page;
    std::string raw;
    size_t index = 0;
    while (index < html.size()) {
        if (html[index] != '<') {
            size_t next = html.find('<', index);
            raw += html.substr(index, next == std::string_view::npos ? std::string_view::npos : next - index);
            index = next == std::string_view::npos ? html.size() : next;
            continue;
        }
        // A comment is skipped whole, or to the end of the page when it is unclosed.
        if (html.substr(index).starts_with("<!--")) {
            size_t end = html.find("-->", index + 4);
            index = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        size_t end = html.find('>', index);
        // A '<' with no '>' after it ends the scan, so the rest of the page is not shown.
        if (end == std::string_view::npos)
            break;
        std::string name = tagName(html.substr(index + 1, end - index - 1));
        bool closing = html[index + 1] == '/';
        index = end + 1;
        if (closing) {
            if (isOneOf(name, breakingElements))
                raw += '\n';
            continue;
        }
        // Opening and closing tags of block elements both add a break, which collapseWhiteSpace
        // later folds into one.
        if (isOneOf(name, breakingElements))
            raw += '\n';
        // Only the first title is lifted out; a later title tag counts as an ordinary tag, and its
        // text joins the body.
        if (name == "title" && page.title.empty()) {
            std::string content;
            index = endOfElement(html, lowerHtml, index, name, content);
            page.title = collapseWhiteSpace(decodeEntities(content));
        } else if (name == "script" || name == "style") {
            std::string content;
            index = endOfElement(html, lowerHtml, index, name, content);
        }
    }
    page.text = collapseWhiteSpace(decodeEntities(raw));
    return page;
}

} // namespace services
