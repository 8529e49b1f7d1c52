/*
 * Turns the values of a movie's document into the filters, text styles, spans, tracks, frame
 * operations and SVG that symbols and placements are made of. A value that doesn't fit ends in
 * `refuse`, which throws with the start of that value quoted. The readers that take a `Symbol`
 * look labels up in it and may raise its `frameCount`, so its labels must be there, in frame
 * order, before they are called. `readKeys` also needs the spans and resting pose of its placement
 * to be set.
 */
#include "platform/movie/MovieValues.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::display {
namespace {

// The highest frame that `readFrame` takes, and the open end of the last label's span, whose
// symbol may still grow.
constexpr int MAX_FRAMES = 10'000;
constexpr double MAX_TEXT_EFFECT = 64;

[[noreturn]] void refuse(const Value& value, std::string_view wanted) {
    throw MovieError(fmt::format("{} is no {}", firstCharacters(toJson(value), 60), wanted));
}

// The list may have any length: callers check the count.
std::vector<double> numbersOf(const Value& list) {
    std::vector<double> numbers;
    for (const Value& item : list.items())
        numbers.push_back(readNumber(item));
    return numbers;
}

/// The position of a name among those of an enumeration.
template <class Enum>
Enum readChoice(const Value& value, std::initializer_list<std::string_view> names) {
    // The position is cast to the enumeration, so the names must be listed in the order of its
    // enumerators: "right" in left, center, right is at 2 and gives `Enum(2)`.
    const auto found = std::ranges::find(names, value.text());
    if (found == names.end())
        refuse(value, fmt::format("one of {}", fmt::join(names, ", ")));
    return Enum(found - names.begin());
}

// The first kind found decides, in the order glow, shadow, bevel, matrix, blur. "blur" comes last
// because it also sets the softness of a glow, shadow or bevel, and so doesn't by itself tell the
// kind.
Filter readFilter(const Value& filter) {
    constexpr std::string_view KEYS[] = {"glow",     "shadow",  "bevel",    "blur",  "matrix", "alpha",
                                         "strength", "quality", "distance", "angle", "inner",  "knockout"};
    allowOnly(filter, {KEYS});
    const Point blur = filter.contains("blur") ? readPoint(filter["blur"]) : Point(6, 6);
    const double alpha = numberOr(filter["alpha"], 1);
    const double angle = numberOr(filter["angle"], 45);
    const double strength = numberOr(filter["strength"], filter.contains("glow") ? 2 : 1);
    const int quality = toInt(numberOr(filter["quality"], 2));
    const bool inner = filter["inner"].truthy();
    const bool knockout = filter["knockout"].truthy();

    if (filter.contains("glow") || filter.contains("shadow")) {
        const std::uint32_t color = readColor(filter[filter.contains("glow") ? "glow" : "shadow"]);
        // The top byte of the colour is its own opacity and multiplies "alpha": 0x80FF0000 with an
        // alpha of 0.5 gives 0.5 * 128 / 255, about 0.25. The product starts with a double, so the
        // division keeps its fraction.
        const double opacity = alpha * (color >> 24) / 255;
        if (filter.contains("glow"))
            return GlowFilter{color & 0xFFFFFF, opacity, blur.x, blur.y, strength, quality, inner, knockout};
        return DropShadowFilter{numberOr(filter["distance"], 4),
                                angle,
                                color & 0xFFFFFF,
                                opacity,
                                blur.x,
                                blur.y,
                                strength,
                                quality,
                                inner,
                                knockout};
    }
    if (filter.contains("bevel"))
        return BevelFilter{
            readNumber(filter["bevel"]), angle, 0xFFFFFF, alpha, 0, alpha, blur.x, blur.y, strength, quality};
    // The copy below fills the whole matrix, so it needs exactly as many numbers as the matrix
    // holds.
    if (ColorMatrixFilter recolor; filter["matrix"].size() == recolor.matrix.size()) {
        std::ranges::copy(numbersOf(filter["matrix"]), recolor.matrix.begin());
        return recolor;
    }
    // `blur` has fallen back to 6 by 6 when the key is absent, so the key itself has to be asked
    // for.
    if (!filter.contains("blur"))
        refuse(filter, "filter");
    return BlurFilter{blur.x, blur.y, quality};
}

// Sizes beyond 64 pixels either way are cut, not refused: 100 becomes 64.
double readEffectSize(const Value& value, double fallback) {
    return std::clamp(numberOr(value, fallback), -MAX_TEXT_EFFECT, MAX_TEXT_EFFECT);
}

// Spreads the colours evenly from top to bottom: three of them stand at 0, 0.5 and 1. A single
// colour would divide by 0, hence the `max`, which leaves it at 0. `shapeAsSvg` refers to the
// gradient by the id given here.
std::string gradientOf(const Value& colors) {
    std::string stops;
    for (std::size_t i = 0; i < colors.size(); ++i)
        stops +=
            fmt::format("<stop offset='{}' stop-color='{}'/>",
                        double(i) / std::max<double>(1, colors.size() - 1.0), escapeHtml(colors[i].toText()));
    return fmt::format("<linearGradient id='shape-fill' x2='0' y2='1'>{}</linearGradient>", stops);
}

// The functions capture nothing, so they convert to the plain pointer that a `KeyFrame` keeps.
struct Easing {
    std::string_view name;
    double (*apply)(double);
};

// Each curve but "hold" runs from 0 at 0 to 1 at 1. "back" overshoots on its way, with 1.0875 at
// 0.5, so a property may pass its target for a while. "hold" stays at 0, so the value changes only
// on the key's own frame.
constexpr Easing EASINGS[] = {
    {"linear", [](double t) { return t; }},
    {"in", [](double t) { return t * t; }},
    {"out", [](double t) { return t * (2 - t); }},
    {"inOut", [](double t) { return t * t * (3 - 2 * t); }},
    {"back", [](double t) { return 1 + (t - 1) * (t - 1) * (2.7 * (t - 1) + 1.7); }},
    {"hold", [](double) { return 0.0; }},
};

// "scale" stands here twice because it drives both axes. It comes before "scaleX" and "scaleY", so
// that within one key these override it for their axis.
constexpr std::pair<std::string_view, PoseProperty> KEYED_PROPERTIES[] = {{"x", POSE_X},
                                                                          {"y", POSE_Y},
                                                                          {"scale", POSE_SCALE_X},
                                                                          {"scale", POSE_SCALE_Y},
                                                                          {"scaleX", POSE_SCALE_X},
                                                                          {"scaleY", POSE_SCALE_Y},
                                                                          {"rotation", POSE_ROTATION},
                                                                          {"alpha", POSE_ALPHA}};

// Takes a label, a range such as "3-8" or a single frame. The label is tried first, so one with a
// hyphen in its name isn't split. With "idle" at 1 and "hover" at 5, "idle" covers 1 to 4 and
// "hover" 5 to `MAX_FRAMES`. Only the other two forms raise `frameCount`.
FrameSpan readSpan(const Value& value, Symbol& symbol) {
    if (const int first = symbol.frameOf(value.text())) {
        // Finds the first label on a later frame, which relies on the labels being sorted; others
        // on the same frame are passed over.
        const auto next = std::ranges::upper_bound(symbol.labels, first, {}, &FrameLabel::frame);
        return {first, next == symbol.labels.end() ? MAX_FRAMES : next->frame - 1};
    }
    if (contains(value.text(), "-"))
        return {readFrame(before(value.text(), "-"), symbol), readFrame(after(value.text(), "-"), symbol)};
    const int frame = readFrame(value, symbol);
    return {frame, frame};
}

// Here "blur" is one number for both axes, and the opacity comes from "alpha" alone: the colour's
// top byte is dropped, where `readFilter` would multiply it in.
GlowFilter readLabelGlow(const Value& operation) {
    const double blur = numberOr(operation["blur"], 10);
    const std::uint32_t color = operation.contains("color") ? readColor(operation["color"]) & 0xFFFFFF : 0;
    return {color, numberOr(operation["alpha"], 1), blur, blur, numberOr(operation["strength"], 16)};
}

} // namespace

bool isAmong(std::string_view key, Keys keys) {
    return std::ranges::find(keys, key) != keys.end();
}

// A key passes when any one of the lists has it, so a caller can combine shared keys with its own.
void allowOnly(const Value& object, std::initializer_list<Keys> allowed) {
    if (!object.isMap())
        refuse(object, "object");
    for (const auto& [key, member] : object.members()) {
        if (std::ranges::none_of(allowed, [&](Keys keys) { return isAmong(key, keys); }))
            throw MovieError(fmt::format("unknown key \"{}\"", key));
    }
}

// Only null takes the fallback; a 0 that is written out is kept.
double numberOr(const Value& value, double fallback) {
    return value.isNull() ? fallback : readNumber(value);
}

Point readPoint(const Value& value) {
    if (value.isNumber())
        return {readNumber(value), readNumber(value)};
    if (!value.isList() || value.size() != 2)
        refuse(value, "pair of numbers");
    return {readNumber(value[0]), readNumber(value[1])};
}

// A pair is a size at the origin: [40, 20] gives 0, 0, 40, 20.
Rectangle readBox(const Value& value) {
    if (const auto numbers = numbersOf(value); numbers.size() == 4)
        return {numbers[0], numbers[1], numbers[2], numbers[3]};
    const Point size = readPoint(value);
    return {0, 0, size.x, size.y};
}

// Null means no slicing at all. A pair is repeated for the opposite sides: [4, 2] gives 4, 2, 4,
// 2.
std::optional<Slice> readSlice(const Value& value) {
    if (value.isNull())
        return std::nullopt;
    if (const auto numbers = numbersOf(value); numbers.size() == 4)
        return Slice{numbers[0], numbers[1], numbers[2], numbers[3]};
    const Point border = readPoint(value);
    return Slice{border.x, border.y, border.x, border.y};
}

Value::List listOf(const Value& value) {
    return value.isList() || value.isNull() ? value.items() : Value::List{value};
}

Filters readFilters(const Value& value) {
    Filters filters;
    for (const Value& filter : listOf(value))
        filters.push_back(readFilter(filter));
    return filters;
}

// Writes only what the style mentions and leaves the rest of `text` alone, so styles can be laid
// over one another and the last one to name a key wins.
void applyTextStyle(Placement::Text& text, const Value& style) {
    const auto read = [&style](std::string_view key, auto& target, auto convert) {
        if (const Value* value = style.find(key))
            target = std::invoke(convert, *value);
    };
    read("font", text.format.font, &Value::text);
    read("fontSize", text.format.size, readNumber);
    // The top byte is dropped: 0xFF112233 becomes 0x112233. The outline and shadow colours below
    // keep theirs.
    read("color", text.format.color, [](const Value& value) { return readColor(value) & 0xFFFFFF; });
    read("bold", text.format.bold, &Value::truthy);
    read("italic", text.format.italic, &Value::truthy);
    read("leading", text.format.leading, readNumber);
    read("letterSpacing", text.format.letterSpacing, readNumber);
    read("wrap", text.wrap, &Value::truthy);
    read("input", text.input, &Value::truthy);
    read("password", text.password, &Value::truthy);
    read("restrict", text.restrict, &Value::text);
    read("maxChars", text.maxChars, [](const Value& value) { return toInt(readNumber(value)); });

    if (const Value* align = style.find("align"))
        text.format.align = readChoice<TextAlign>(*align, {"left", "center", "right"});
    if (const Value* align = style.find("valign"))
        text.verticalAlign = readChoice<VerticalAlign>(*align, {"top", "middle", "bottom"});
    if (const Value* autoSize = style.find("autoSize"))
        text.autoSize = readChoice<AutoSize>(*autoSize, {"none", "left", "center", "right"});
    // `[color, width]`, with a width of 2 when none is given; a negative width counts as positive.
    // A falsy value sets both to 0, which undoes the outline of an earlier style.
    if (const Value* outline = style.find("outline")) {
        text.effects.outlineColor = outline->truthy() ? readColor((*outline)[0]) : 0;
        text.effects.outlineWidth = outline->truthy() ? std::abs(readEffectSize((*outline)[1], 2)) : 0;
    }
    // `[color, x, y]`, where the offsets default to 0 and 2 and may be negative to throw the
    // shadow up or left.
    if (const Value* shadow = style.find("shadow")) {
        text.effects.shadowColor = shadow->truthy() ? readColor((*shadow)[0]) : 0;
        text.effects.shadowOffset = {readEffectSize((*shadow)[1], 0), readEffectSize((*shadow)[2], 2)};
    }
}

std::string shapeAsSvg(const Value& child) {
    const Value& fill = child["fill"];
    const Value& stroke = child["stroke"];
    const double strokeWidth = stroke.truthy() ? readNumber(stroke[1]) : 0;
    const std::string paint =
        fmt::format("fill='{}' stroke='{}' stroke-width='{}'",
                    fill.isList() ? "url(#shape-fill)" : escapeHtml(fill.toText("none")),
                    escapeHtml(stroke[0].toText("none")), strokeWidth);

    const bool isEllipse = child.contains("ellipse");
    // SVG centres a stroke on the edge, so half of it would stick out of the box. A 40 by 20 box
    // with a stroke of 4 is drawn as 36 by 16 at 2, 2, and its outer edge fills the box.
    const Rectangle box =
        readBox(child[isEllipse ? "ellipse" : "rect"]).inflated(-strokeWidth / 2, -strokeWidth / 2);
    // "radius" is meant for the outer edge, so the stroke's centre line gets half a stroke less: 6
    // with a stroke of 4 gives 4. It can't go below 0 or above half the shorter side.
    const double radius = std::min(std::max(0.0, numberOr(child["radius"], 0) - strokeWidth / 2),
                                   std::min(box.width, box.height) / 2);
    // An ellipse is a rectangle whose corner radii are half its sides, 18 and 8 for 36 by 16; its
    // "radius" doesn't count.
    return fmt::format("{}<rect x='{}' y='{}' width='{}' height='{}' rx='{}' ry='{}' {}/>",
                       fill.isList() ? gradientOf(fill) : "", box.x, box.y, box.width, box.height,
                       isEllipse ? box.width / 2 : radius, isEllipse ? box.height / 2 : radius, paint);
}

// A label wins over a number, so a label named "3" leads to its own frame, wherever that is.
int readFrame(const Value& value, Symbol& symbol) {
    const int labelled = symbol.frameOf(value.text());
    const double frame = labelled != 0 ? labelled : value.toNumber();
    // The range test is negated so that NaN, which fails every comparison, is refused too. The
    // second test refuses fractions such as 2.5.
    if (!(frame >= 1 && frame <= MAX_FRAMES) || frame != std::floor(frame))
        refuse(value, "frame or label");
    // Mentioning frame 12 in a symbol of 5 frames makes it 12 frames long; a lower frame never
    // shortens it.
    symbol.frameCount = std::max(symbol.frameCount, int(frame));
    return int(frame);
}

// Null gives no spans, which for a placement means every frame.
std::vector<FrameSpan> readSpans(const Value& value, Symbol& symbol) {
    std::vector<FrameSpan> spans;
    for (const Value& span : listOf(value))
        spans.push_back(readSpan(span, symbol));
    return spans;
}

// The keys are grouped by frame in the document, but a placement wants them by property. Each goes
// into the track of every property that it names, together with its easing, which shapes the way
// to this key from the one before.
void readKeys(const Value& keys, Placement& placement, Symbol& symbol) {
    constexpr std::string_view KEYS[] = {"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "ease"};
    std::array<Track, POSE_SIZE> tracks;
    for (const auto& [frame, key] : keys.members()) {
        allowOnly(key, {KEYS});
        const auto* easing = std::ranges::find(EASINGS, key["ease"].toText("linear"), &Easing::name);
        if (easing == std::end(EASINGS))
            refuse(key["ease"], "easing");
        for (const auto& [name, property] : KEYED_PROPERTIES) {
            if (const Value* value = key.find(name))
                tracks[property][readFrame(frame, symbol)] = {readNumber(*value), easing->apply};
        }
    }

    const int firstFrame = placement.spans.empty() ? 1 : placement.spans.front().first;
    for (int property = 0; property < POSE_SIZE; ++property) {
        Track& track = tracks[property];
        // A placement without any keys thus ends up with no tracks, and `Timeline::enter` then
        // leaves its pose alone once it is placed.
        if (track.empty())
            continue;
        // A property whose first key comes later starts from its resting value: with x at 10 and a
        // key of 30 on frame 5, frame 1 gets 10 and a linear frame 3 gives 20. The added key has
        // no easing; being the first of its track, it ends no span, so none is called.
        if (track.begin()->first > firstFrame)
            track[firstFrame] = {placement.pose[property]};
        placement.tracks.emplace_back(PoseProperty(property), std::move(track));
    }
}

// Takes the plain words "play" and "stop", or an object in which the first action found in the
// order below decides.
FrameOperation readOperation(const Value& value, Symbol& symbol) {
    using enum FrameOperation::Kind;
    if (value.text() == "play" || value.text() == "stop")
        return {value.text() == "play" ? PLAY : STOP};

    constexpr std::string_view KEYS[] = {"goto", "random", "buttonMode", "mouseChildren", "hitArea", "glow",
                                         "blur", "color",  "strength",   "alpha",         "move",    "to"};
    allowOnly(value, {KEYS});
    // Equal ends make `Timeline::perform` jump straight there; with "random" it draws one from the
    // range, both ends included.
    if (const Value* target = value.find("goto"))
        return {JUMP, {readFrame(*target, symbol), readFrame(*target, symbol)}};
    if (const Value* range = value.find("random"))
        return {JUMP, {readFrame((*range)[0], symbol), readFrame((*range)[1], symbol)}};
    if (const Value* flag = value.find("buttonMode"))
        return {.kind = BUTTON_MODE, .flag = flag->truthy()};
    if (const Value* flag = value.find("mouseChildren"))
        return {.kind = MOUSE_CHILDREN, .flag = flag->truthy()};
    if (const Value* child = value.find("hitArea"))
        return {.kind = HIT_AREA, .child = child->text()};
    if (const Value* child = value.find("glow"))
        return {.kind = GLOW, .child = child->text(), .glow = readLabelGlow(value)};
    if (const Value* child = value.find("move"))
        return {.kind = MOVE, .child = child->text(), .position = readPoint(value["to"])};
    // Reached by an object that holds only accompanying keys, such as "blur" without "glow".
    refuse(value, "frame operation");
}

} // namespace mirel::display
