/*
 * Checks that what the table cells refer to exists, either as a row or as a published file. It
 * goes through every row of the shared tables, picks a rule for each column and reports each value
 * that leads nowhere. It has to run after the tables are filled and the files are published, or
 * good references would be reported too.
 */
#include "Bakery.h"
#include "Steps.h"

#include <fmt/format.h>

namespace mirel::bake {
namespace {

constexpr const char* RULES_FILE = "references.json";

/// The part of a value that a rule is about: "GOLD" in "10*GOLD", after "*".
std::string referenceIn(std::string value, const Value& rule) {
    // A value without the marker is kept whole, so both "10*GOLD" and "GOLD" give "GOLD". The
    // "before" cut works on what this one leaves.
    if (rule.contains("after") && contains(value, rule["after"].text()))
        value = after(value, rule["after"].text());
    return rule.contains("before") ? before(value, rule["before"].text()) : value;
}

Result<void> check(Bakery& bakery, const std::string& value, const Value& rule) {
    const auto reference = referenceIn(value, rule);
    if (rule.contains("file")) {
        // A rule of "sound/{}.mp3" turns the reference "click" into "sound/click.mp3".
        const auto path = replaceAll(rule["file"].text(), "{}", reference);
        return bakery.isPublished(path) ? Result<void>() : Failure{fmt::format("nothing bakes to {}", path)};
    }

    // One of the listed sheets is enough, and "*" accepts a row of any sheet.
    const auto sheets = split(rule["sheet"].toText(), ",");
    const auto holdsIt = [&](const std::string& sheet) {
        return sheet == "*" ? bakery.tables().defines(reference)
                            : bakery.tables().find(sheet, reference) != nullptr;
    };
    if (std::ranges::any_of(sheets, holdsIt))
        return {};
    return Failure{
        fmt::format("there is no {} \"{}\"", sheets[0] == "*" ? "row" : join(sheets, " or "), reference)};
}

/// Null for a column that refers to nothing.
Value ruleFor(const Value& rules, const Row& row, const Column& column) {
    // The most exact rule wins: first the one for this sheet and field, then the sheet that the
    // column itself names, and last the rule for the field in any sheet.
    if (const Value* rule = rules.find(row.sheet + "." + column.field))
        return *rule;
    return column.sheet.empty() ? rules["*." + column.field] : Value::map({{"sheet", column.sheet}});
}

void checkRow(Bakery& bakery, const Value& rules, const Row& row) {
    for (const auto& [name, cell] : row.cells.members()) {
        const Column column(name);
        const auto rule = ruleFor(rules, row, column);
        if (rule.isNull())
            continue;
        for (const auto& value : column.valuesOf(cell)) {
            if (const auto checked = check(bakery, value, rule); !checked)
                bakery.problem(row.where(), fmt::format("column {}: {}", column.field, checked.error()));
        }
    }
}

} // namespace

void checkReferences(Bakery& bakery) {
    const auto rules = bakery.hasSource(RULES_FILE) ? bakery.readJson(RULES_FILE) : Value();
    for (const auto& [name, sheet] : bakery.tables().sheets()) {
        for (const auto& [key, row] : sheet)
            checkRow(bakery, rules, row);
    }
}

} // namespace mirel::bake
