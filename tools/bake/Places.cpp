#include "Bakery.h"
#include "Steps.h"
#include "platform/ImageCodec.h"

#include <fmt/format.h>

#include <map>

namespace mirel::bake {
namespace {

constexpr std::size_t MAX_MAP_SIDE = 500;
constexpr std::uint32_t OPAQUE = 0xff000000;
constexpr std::uint32_t REVEALED = 0x00000100;

struct RecordList {
    const char* name;
    const char* typeField;
};
constexpr RecordList RECORD_LISTS[] = {
    {"objects", "buildableUID"}, {"avatars", "avatarUID"}, {"decals", "decalUID"}};

void checkRecords(Bakery& bakery, const std::string& source, const Value& layout) {
    for (const auto& [name, typeField] : RECORD_LISTS) {
        for (const auto& record : layout[name].items()) {
            const auto where = fmt::format("{}: {}", source, toJson(record));
            if (!bakery.tables().defines(record[typeField].toText()))
                bakery.problem(where, fmt::format("{} names no row", typeField));
            if (!record["x"].isNumber() || !record["y"].isNumber())
                bakery.problem(where, "x and y must be numbers");
        }
    }
}

void fillIn(Value& record, const Value& defaults) {
    for (const auto& [field, value] : defaults.members()) {
        if (!record.contains(field))
            record.set(field, value);
    }
}

/// The colour of a legend line's tile: the style in blue, and 1 in green unless it is hidden.
std::uint32_t legendColour(const std::string& line) {
    const auto words = split(trim(slice(line, 1)), " ");
    const int style = toInt(words[0]);
    const bool hidden = words.back() == "hidden";
    if (style < 0 || style > 255 || toText(style) != words[0] || words.size() != (hidden ? 2 : 1))
        throw std::runtime_error(
            fmt::format("\"{}\" is not a character, a style id and perhaps \"hidden\"", line));
    return OPAQUE | (hidden ? 0 : REVEALED) | style;
}

platform::PixelBuffer drawMap(const std::string& text) {
    const auto legendLines = split(before(text, "\n\n"), "\n");
    const auto rows = split(trim(after(text, "\n\n")), "\n");
    if (rows[0].empty() || rows.size() > MAX_MAP_SIDE || rows[0].size() > MAX_MAP_SIDE)
        throw std::runtime_error(
            fmt::format("a map is a legend, an empty line and 1 to {} rows", MAX_MAP_SIDE));

    std::map<char, std::uint32_t> legend;
    for (const auto& line : legendLines)
        legend[line[0]] = legendColour(line);

    platform::PixelBuffer map(rows[0].size(), rows.size());
    for (int y = 0; y < map.height; ++y) {
        if (rows[y].size() != rows[0].size())
            throw std::runtime_error(fmt::format("row {} is not as long as the first", y));
        for (int x = 0; x < map.width; ++x) {
            if (!legend.contains(rows[y][x]))
                throw std::runtime_error(
                    fmt::format("tile {}, {}: '{}' is not in the legend", x, y, rows[y][x]));
            map.at(x, y) = legend[rows[y][x]];
        }
    }
    return map;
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
        layoutFiles.set(layout["placeId"].toText(), path);
        bakery.publish(path, toJson(layout));
    });

    // Refused when the tables have a rule of their own, which then holds.
    const auto rule = Value::map({{"uid", "player_places"}, {"value", toJson(layoutFiles)}});
    (void)bakery.tables().add({"places", "Rules", rule});
}

void bakeMaps(Bakery& bakery) {
    bakery.forEach(bakery.sources("art/maps", ".map"), [&](const std::string& source) {
        bakery.publish(fmt::format("defaults/{}.png", stemOf(source)),
                       platform::encodePng(drawMap(bakery.read(source))));
    });
}

} // namespace mirel::bake
