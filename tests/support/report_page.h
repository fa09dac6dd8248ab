#pragma once
// Reading the balance report's page in tests: the text of an element by id, a table row's cells.
#include <string>
#include <vector>

namespace bassline::test {

// The text of the element with this id, or "(no ID)" when the page has none.
inline std::string ById(const std::string& page, const std::string& id) {
    const size_t at = page.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "(no " + id + ")";
    const size_t from = page.find('>', at) + 1;
    return page.substr(from, page.find('<', from) - from);
}

// The texts of the cells of the table row with this id (none when the page has no such row).
inline std::vector<std::string> Row(const std::string& page, const std::string& id) {
    std::vector<std::string> cells;
    const size_t at = page.find("<tr id=\"" + id + "\">");
    if (at == std::string::npos) return cells;
    const size_t end = page.find("</tr>", at);
    for (size_t td = page.find("<td", at); td < end; td = page.find("<td", td + 1)) {
        const size_t from = page.find('>', td) + 1;
        cells.push_back(page.substr(from, page.find('<', from) - from));
    }
    return cells;
}

}  // namespace bassline::test
