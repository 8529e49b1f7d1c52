/*
 * Gathers JSON rows and texts into tables and publishes them as patches, plain and gzipped.
 * readTables and bakeStrings add to the tables that the bakery shares, and bakeBasePatch and
 * bakeGamePatches write out what those hold at that moment, so whatever adds rows has to run
 * before them. The texts of each locale are also kept in tables of their own, which become one
 * patch per locale.
 */
#include "Bakery.h"
#include "Steps.h"
#include "platform/Codecs.h"

#include <fmt/format.h>

#include <map>

namespace mirel::bake {
namespace {

constexpr const char* BASE_LOCALE = "en_US";

bool isComment(std::string_view name) {
    return name.starts_with("--");
}

Value readObject(Bakery& bakery, const std::string& source) {
    auto document = bakery.readJson(source);
    if (!document.isMap())
        throw std::runtime_error("the file must hold a JSON object");
    return document;
}

/// Drops comments, and writes a nested object as the JSON text that the game expects in its place.
Value toCells(const Value& row) {
    // The result is a new map, so the row read from the file keeps its comments and nested
    // objects.
    Value cells = Value::map();
    for (const auto& [name, value] : row.members()) {
        if (!isComment(name))
            cells.set(name, value.isMap() ? Value(toJson(value)) : value);
    }
    return cells;
}

// A refused row is reported against its source file, and the caller goes on with the next one.
void addRow(Bakery& bakery, Tables& tables, const Row& row) {
    if (const auto added = tables.add(row); !added)
        bakery.problem(row.source, added.error());
}

/// The game asks for one form or the other, as "gzip_enabled" says.
void publishPatch(Bakery& bakery, const std::string& path, const Tables& tables) {
    const auto patch = tables.toPatch();
    bakery.publish(path, patch);
    // The cache key holds the whole patch, so changed rows can never be answered with an earlier
    // compression.
    bakery.publish(path + ".gz", bakery.cached("gzip 1\n" + patch, [&] { return platform::gzip(patch); }));
}

/// A text left untranslated is served in the base language, so that no earlier language shows through.
void completeTranslation(Bakery& bakery, Tables& translation, const Tables& base) {
    for (const auto& [key, row] : translation.sheet("Strings")) {
        if (!base.find("Strings", key))
            bakery.problem(row.where(), fmt::format("{} has no such text", BASE_LOCALE));
    }
    // Missing texts are copied as whole rows, so they keep the source file they came from.
    for (const auto& [key, row] : base.sheet("Strings")) {
        if (!translation.find("Strings", key))
            addRow(bakery, translation, row);
    }
}

} // namespace

void readTables(Bakery& bakery) {
    bakery.inOrder(bakery.sources("tables", ".json"), [&](const std::string& source) {
        const auto document = readObject(bakery, source);
        for (const auto& [sheet, rows] : document.members()) {
            if (isComment(sheet))
                continue;
            if (!rows.isList())
                bakery.problem(source, fmt::format("the sheet {} must be a list of rows", sheet));
            for (const auto& row : rows.items())
                addRow(bakery, bakery.tables(), {source, sheet, toCells(row)});
        }
    });
}

void bakeStrings(Bakery& bakery) {
    std::map<std::string, Tables> locales;
    bakery.inOrder(bakery.sources("strings", ".json"), [&](const std::string& source) {
        const auto document = readObject(bakery, source);
        // The folder below "strings" names the locale: "strings/en_US/menu.json" belongs to en_US.
        // All files of one folder share its tables.
        auto& tables = locales[split(source, "/")[1]];
        for (const auto& [key, text] : document.members()) {
            if (isComment(key))
                continue;
            // A bare text "Play" becomes the cells {"string": "Play"}, while an object brings
            // cells of its own. Either way the key becomes the uid.
            auto cells = text.isMap() ? toCells(text) : Value::map({{"string", text}});
            addRow(bakery, tables, {source, "Strings", cells.set("uid", key)});
        }
    });

    // The base locale is also visited by the loop below. It lacks none of its own texts, so no row
    // is added to the sheet while it is being walked.
    const Tables& base = locales[BASE_LOCALE];
    for (const auto& [key, row] : base.sheet("Strings"))
        addRow(bakery, bakery.tables(), row);
    for (auto& [locale, tables] : locales) {
        completeTranslation(bakery, tables, base);
        publishPatch(bakery, fmt::format("patches/strings_{}.json", locale), tables);
    }
}

void bakeBasePatch(Bakery& bakery) {
    publishPatch(bakery, BASE_PATCH, bakery.tables());
}

/// A game of another code plays on the sample's rows, less the sheets that its modules do not read, and
/// with rows of its own: `{"leaveOut": [sheets], "tables": {sheet: [rows]}}`.
void bakeGamePatches(Bakery& bakery) {
    bakery.forEach(bakery.sources("games", ".json"), [&](const std::string& source) {
        const auto document = readObject(bakery, source);
        const Strings leftOut = document["leaveOut"].toStrings();
        // Each game fills tables of its own and only reads the shared ones, so one game's rows
        // never reach another's patch.
        Tables game;
        for (const auto& [sheet, rows] : bakery.tables().sheets()) {
            if (contains(leftOut, sheet))
                continue;
            for (const auto& [uid, row] : rows)
                addRow(bakery, game, row);
        }
        for (const auto& [sheet, rows] : document["tables"].members())
            for (const auto& row : rows.items())
                addRow(bakery, game, {source, sheet, toCells(row)});
        // "games/abc.json" is published as "patches/abc.json".
        const std::string code = before(split(source, "/").back(), ".json");
        publishPatch(bakery, fmt::format("patches/{}.json", code), game);
    });
}

} // namespace mirel::bake
