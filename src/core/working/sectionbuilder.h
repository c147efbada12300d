#pragma once
// Writes a section of the calculation sheet row by row: every section is built the same way.

#include "core/working/working.h"

#include <string>
#include <utility>
#include <vector>

namespace cablecalc {

class SectionBuilder {
public:
    explicit SectionBuilder(std::string title) { section_.title = std::move(title); }
    SectionBuilder& line(std::string text) { return add({{std::move(text)}, false}); }
    SectionBuilder& formula(std::string text) { return add({{std::move(text)}, false, true}); }
    SectionBuilder& header(std::vector<std::string> cells) { return add({std::move(cells), true}); }
    SectionBuilder& row(std::vector<std::string> cells) { return add({std::move(cells), false}); }
    SheetSection done() { return std::move(section_); }

private:
    SectionBuilder& add(SheetRow row) {
        section_.rows.push_back(std::move(row));
        return *this;
    }
    SheetSection section_;
};

}  // namespace cablecalc
