/*
 * Checks each place's layout, fills in its default fields and publishes it, then adds a rule row
 * that maps place ids to the published paths. The check looks rows up in the shared tables, so
 * those must be read before this step, and the patches must be written after it to contain the
 * rule.
 */
#include "Bakery.h"
#include "Steps.h"

#include <fmt/format.h>

namespace mirel::bake {
namespace {

struct RecordList {
    const char* name;
    const char* typeField;
};
constexpr RecordList RECORD_LISTS[] = {
    {"objects", "buildableUID"}, {"avatars", "avatarUID"}, {"decals", "decalUID"}};

void checkRecords(Bakery& bakery, const std::string& source, const Value& layout) {
    for (const auto& [name, typeField] : RECORD_LISTS) {
        for (const auto& record : layout[name].items()) {
            // The message quotes the whole record, because records have no source position to
            // point at.
            const auto where = fmt::format("{}: {}", source, toJson(record));
            if (!bakery.tables().defines(record[typeField].toText()))
                bakery.problem(where, fmt::format("{} names no row", typeField));
            if (!record["x"].isNumber() || !record["y"].isNumber())
                bakery.problem(where, "x and y must be numbers");
        }
    }
}

// Only absent fields are set; a value that the file states stays, even if it is 0.
void fillIn(Value& record, const Value& defaults) {
    for (const auto& [field, value] : defaults.members()) {
        if (!record.contains(field))
            record.set(field, value);
    }
}

} // namespace

void bakePlaces(Bakery& bakery) {
    const auto objectDefaults = Value::map({{"indicatorId", 0}, {"progressBarId", 0}, {"isVisible", 1}});
    Value layoutFiles = Value::map();
    bakery.inOrder(bakery.sources("places", ".json"), [&](const std::string& source) {
        auto layout = bakery.readJson(source);
        checkRecords(bakery, source, layout);
        fillIn(layout, Value::map({{"placeId", stemOf(source)}}));
        for (auto& record : layout.slot("objects").editItems())
            fillIn(record, objectDefaults);

        const auto path = fmt::format("assets/defaults/loc_{}.json", stemOf(source));
        // The id comes from the layout and the path from the file name. They differ when the file
        // states its own placeId; without one, "harbour.json" is listed under "harbour".
        layoutFiles.set(layout["placeId"].toText(), path);
        bakery.publish(path, toJson(layout));
    });

    // Refused when the tables have a rule of their own, which then holds.
    const auto rule = Value::map({{"uid", "player_places"}, {"value", toJson(layoutFiles)}});
    (void)bakery.tables().add({"places", "Rules", rule});
}

} // namespace mirel::bake
