/*
 * Turns a movie's document into immutable symbols, expanding values, parameters, repeats and
 * conditions on the way. `begin` checks the keys and loads values and bitmaps, which must precede
 * any symbol. `symbolNamed` then leads to `define`, which binds parameters and reads the timeline;
 * its children lead back to `symbolNamed` for used symbols or to `define` for clips written in
 * place. Finished symbols and drawings are cached in the reader, while `_building` and `_nesting`
 * track the recursion. Errors are exceptions that gather the path to their place as they pass
 * outwards.
 */
#include "platform/movie/MovieReader.h"

#include "platform/Codecs.h"
#include "platform/display/BitmapData.h"
#include "platform/display/SvgArt.h"
#include "platform/movie/MovieValues.h"

#include <fmt/format.h>

#include <map>
#include <ranges>

namespace mirel::display {
namespace {

// One limit for several chains: bases of a symbol, timelines being read within each other, the
// depth of finished symbols, and bases of styles.
constexpr int MAX_NESTING = 40;
constexpr int MAX_REPEATS = 1000;
// Counts what a symbol holds through all its clips, so repeats multiply: a clip of 300 objects
// placed 200 times makes 60,000 and is refused.
constexpr std::size_t MAX_OBJECTS = 50'000;

constexpr std::string_view MOVIE_KEYS[] = {"package", "values",  "styles",   "defs",  "bitmaps",
                                           "root",    "symbols", "imported", "files", "inks"};
// In a clip written in place these stay unexpanded until the clip has its own scope.
constexpr std::string_view TIMELINE_KEYS[] = {"children", "let",    "extends", "frames",
                                              "labels",   "states", "scripts"};
constexpr std::string_view SYMBOL_KEYS[] = {"params", "base"};
// These always belong to the placement. They are not passed on as arguments, and `bindParameters`
// refuses them as parameter names.
constexpr std::string_view PLACEMENT_KEYS[] = {
    "name", "at",    "scale", "rotation", "alpha",  "visible", "pivot",
    "on",   "keys",  "frame", "filters",  "blend",  "tint",    "clip",
    "mask", "mouse", "if",    "unless",   "repeat", "each",    "pixelSteps"};
constexpr std::string_view SVG_KEYS[] = {"svg", "size", "slice"};
constexpr std::string_view SHAPE_KEYS[] = {"rect", "ellipse", "fill", "stroke", "radius", "slice"};
constexpr std::string_view AREA_KEYS[] = {"area"};
constexpr std::string_view BITMAP_KEYS[] = {"bitmap"};
constexpr std::string_view TEXT_KEYS[] = {"text", "size", "style"};
constexpr std::string_view STYLE_KEYS[] = {"base", "size"};

/// Puts where it happened in front of an error's message.
template <class Function>
auto within(std::string_view place, Function function) {
    // Nested calls each add their place in front, so a message reads from the outside in, such as
    // `root: child 2: a text needs a size`.
    try {
        return function();
    } catch (const MovieError& error) {
        throw MovieError(fmt::format("{}: {}", place, error.what()));
    }
}

template <class T>
T orThrow(Result<T> result) {
    if (!result)
        throw MovieError(result.error());
    return std::move(*result);
}

bool isWrittenInPlace(const Value& child) {
    return child.contains("children") || child.contains("base");
}

Value::Map argumentsOf(const Value& child) {
    Value::Map arguments;
    for (const auto& [key, value] : child.members()) {
        // Whatever is no key of the placement itself is meant for the symbol. Whether the symbol
        // declares it is checked in `bindParameters`.
        if (key != "use" && key != "base" && !isAmong(key, PLACEMENT_KEYS))
            arguments.set(key, value);
    }
    return arguments;
}

void readLabels(Symbol& symbol, const Value& definition, const Scope& scope) {
    const Value states = scope.expand(definition["states"]);
    // States take the frames from 1 on, one each, and the clip stops on each: three states give
    // labels on frames 1, 2 and 3. Each level of a lineage counts from 1 again.
    for (int frame = 0; const Value& state : states.items()) {
        symbol.labels.push_back({state.toText(), readFrame(++frame, symbol)});
        symbol.scripts[frame].push_back({FrameOperation::Kind::STOP});
    }
    const Value labels = scope.expand(definition["labels"]);
    for (const auto& [label, frame] : labels.members())
        symbol.labels.push_back({label, readFrame(frame, symbol)});
    // Stable, so labels sharing a frame keep their order: those of a base before the symbol's, and
    // states before labels within a level.
    std::ranges::stable_sort(symbol.labels, {}, &FrameLabel::frame);
    if (definition.contains("frames"))
        readFrame(scope.expand(definition["frames"]), symbol);
}

void readScripts(Symbol& symbol, const Value& scripts) {
    for (const auto& [frame, operations] : scripts.members()) {
        // Operations are appended, so the stop of a state comes before what the scripts add to the
        // same frame.
        for (const Value& operation : listOf(operations))
            symbol.scripts[readFrame(frame, symbol)].push_back(readOperation(operation, symbol));
    }
}

void readPose(Placement& placement, const Value& child) {
    const Point at = child.contains("at") ? readPoint(child["at"]) : Point();
    const Point scale = child.contains("scale") ? readPoint(child["scale"]) : Point(1, 1);
    placement.pose = {
        at.x, at.y, scale.x, scale.y, numberOr(child["rotation"], 0), numberOr(child["alpha"], 1)};
    if (child.contains("pivot"))
        placement.pivot = readPoint(child["pivot"]);

    // A field's box always starts at its origin.
    if (std::holds_alternative<Placement::Text>(placement.content)) {
        // The size may be a box with an offset, of which `readText` keeps only width and height.
        // The offset moves the field instead: `at` (100, 20) with a box starting at (-50, -10)
        // puts it at (50, 10).
        placement.pose[POSE_X] += readBox(child["size"]).x;
        placement.pose[POSE_Y] += readBox(child["size"]).y;
    }
}

void readLook(Placement& placement, const Value& child) {
    placement.visible = !child.contains("visible") || child["visible"].truthy();
    placement.filters = readFilters(child["filters"]);
    placement.mask = child["mask"].toText();
    placement.blendMode = blendModeNamed(child["blend"].text());
    // Comparing names both ways catches a text that was resolved to some other mode.
    if (child.contains("blend") && nameOf(placement.blendMode) != child["blend"].text())
        throw MovieError(fmt::format("unknown blend mode \"{}\"", child["blend"].toText()));
    if (child["tint"].truthy())
        placement.color = ColorTransform::tint(readColor(child["tint"]));
    if (child.contains("clip"))
        placement.clipRect = readBox(child["clip"]);
}

void readStopFrame(Placement& placement, const Value& frame) {
    auto* clip = std::get_if<Placement::Clip>(&placement.content);
    // A label is tried first, then a number. Here 0 means that no label matched, and frames start
    // at 1, so a number below that is refused.
    const int labelled = clip ? clip->symbol->frameOf(frame.text()) : 0;
    if (!clip || (labelled == 0 && frame.toInt() < 1))
        throw MovieError(fmt::format("it has no frame {}", toJson(frame)));
    clip->stopFrame = labelled != 0 ? labelled : frame.toInt();
}

/// Code takes every named child that is no text for a clip, and only a clip can turn taps away.
bool needsHolder(const Placement& placement) {
    return (!placement.name.empty() || !placement.takesInput) &&
           !std::holds_alternative<Placement::Clip>(placement.content) &&
           !std::holds_alternative<Placement::Text>(placement.content);
}

void append(Symbol& symbol, Placement placement) {
    const auto* clip = std::get_if<Placement::Clip>(&placement.content);
    // A clip counts as what it holds, not as one more: a clip with 5 objects and depth 3 adds 5
    // and makes this symbol at least 4 deep.
    symbol.objectCount += clip ? clip->symbol->objectCount : 1;
    symbol.depth = std::max(symbol.depth, clip ? clip->symbol->depth + 1 : 1);
    if (symbol.objectCount > MAX_OBJECTS || symbol.depth > MAX_NESTING)
        throw MovieError("it holds too many objects, or nests them too deeply");
    symbol.placements.push_back(std::move(placement));
}

// Wraps the content as the only, unnamed child of a new symbol. Name, pose and look stay on the
// outer placement.
Placement::Clip holderOf(Placement::Content content) {
    Symbol holder;
    append(holder, {std::move(content)});
    return {std::make_shared<const Symbol>(std::move(holder))};
}

/// Masks and scripts name children; a mask that is itself masked could form a ring of owners.
void checkChildReferences(const Symbol& symbol) {
    const auto childNamed = [&](const std::string& name) -> const Placement& {
        const auto found = std::ranges::find(symbol.placements, name, &Placement::name);
        if (found == symbol.placements.end())
            throw MovieError(fmt::format("there is no child \"{}\"", name));
        return *found;
    };
    for (const Placement& placement : symbol.placements) {
        if (!placement.mask.empty() && !childNamed(placement.mask).mask.empty())
            throw MovieError(fmt::format("the mask \"{}\" has a mask of its own", placement.mask));
    }
    for (const auto& [frame, operations] : symbol.scripts) {
        for (const FrameOperation& operation : operations) {
            // For `panel.title` only `panel` is looked up here. Operations that name no child have
            // nothing to check.
            if (!operation.child.empty())
                childNamed(before(operation.child, "."));
        }
    }
}

} // namespace

std::shared_ptr<const Movie> MovieReader::read() {
    auto movie = begin();
    // Each exported symbol is built with no arguments, so it needs defaults for the parameters it
    // uses, and an error in one fails the whole movie.
    for (const auto& [name, definition] : _document["symbols"].members())
        movie->_symbols.set(fullName(name), symbolNamed(name, {}));
    readRoot(*movie);
    return movie;
}

std::shared_ptr<Movie> MovieReader::readOutline() {
    auto movie = begin();
    // Records just the names, with null for the symbols; `build` makes one when it is wanted. The
    // root is still read in full, along with the symbols it uses.
    for (const auto& [name, definition] : _document["symbols"].members())
        movie->_symbols.set(fullName(name), nullptr);
    readRoot(*movie);
    return movie;
}

std::shared_ptr<const Symbol> MovieReader::build(const std::string& name) {
    try {
        return symbolNamed(name, {});
    } catch (const MovieError&) {
        // The symbols built so far stay usable.
        _building.clear();
        // The exception skipped the `pop_back` in `symbolNamed` and the decrement in
        // `readTimeline`. Without this reset, a later build of the same name would be told that it
        // contains itself.
        _nesting = 0;
        throw;
    }
}

std::shared_ptr<Movie> MovieReader::begin() {
    allowOnly(_document, {MOVIE_KEYS});
    // Each value is expanded with those before it already set, so a value can use earlier ones.
    for (const auto& [name, value] : _document["values"].members())
        _globals.set(name, within(name, [&] { return _globals.expand(value); }));

    auto movie = std::make_shared<Movie>();
    movie->_package = _document["package"].text();
    readBitmaps(*movie);
    return movie;
}

void MovieReader::readRoot(Movie& movie) {
    if (const Value* root = _document.find("root"))
        movie._root = within("root", [&] { return define("", *root, {}, _globals); });
}

std::string MovieReader::fullName(const std::string& name) const {
    const std::string& package = _document["package"].text();
    // In package `ui`, `Confirm` becomes `ui.Confirm`. A name that already has a dot is taken as
    // full.
    return package.empty() || contains(name, ".") ? name : package + "." + name;
}

void MovieReader::readBitmaps(Movie& movie) {
    for (const auto& [name, base64] : _document["bitmaps"].members()) {
        const auto bitmap = within(name, [&] {
            return orThrow(BitmapData::decode(orThrow(platform::base64Decode(base64.text()))));
        });
        // Charged by the decoded pixels, which can be far more than the base64 text suggests.
        _globals.charge(bitmap->image().pixels.size());
        // Children look a bitmap up by its bare name, code outside by the full one.
        _bitmaps[name] = bitmap;
        movie._bitmaps.set(fullName(name), bitmap);
    }
}

const Value& MovieReader::definitionOf(const std::string& name) const {
    // The movie's own symbol wins over an imported one of the same name.
    for (const std::string_view section : {"symbols", "imported"}) {
        if (const Value* definition = _document[section].find(name))
            return *definition;
    }
    throw MovieError(fmt::format("unknown symbol \"{}\"", name));
}

std::shared_ptr<const Symbol> MovieReader::symbolNamed(const std::string& name, const Value::Map& arguments) {
    // The arguments are part of the key, because they are expanded into the symbol: a button with
    // label "Yes" and one with "No" are two symbols, while two with "Yes" share one.
    const std::string key = name + toJson(arguments);
    if (const auto built = _symbols.find(key); built != _symbols.end())
        return built->second;
    // Only the name is compared, so a symbol that uses itself with other arguments is refused too.
    if (contains(_building, name))
        throw MovieError(fmt::format("\"{}\" contains itself", name));

    const Value& definition = definitionOf(name);
    _building.push_back(name);
    auto symbol = within(name, [&] { return define(name, definition, arguments, _globals); });
    _building.pop_back();
    // Stored only once complete, so a failed build leaves no entry behind.
    return _symbols[key] = std::move(symbol);
}

std::shared_ptr<const Symbol> MovieReader::define(const std::string& name, const Value& definition,
                                                  const Value::Map& arguments, const Scope& outer) {
    // Without a dot `rfind` gives npos, and adding 1 wraps it to 0, which keeps the whole name.
    Symbol symbol{name.substr(name.rfind('.') + 1)};
    Lineage lineage{&definition};
    // Collects the definition and its bases, the symbol first. Each level adds what it extends, or
    // else its own name, to the declarations: `A` with base `B` gives `A`, `B`. A ring of bases
    // ends at the limit.
    for (std::string level = symbol.name;; lineage.push_back(&definitionOf(level))) {
        const Value& current = *lineage.back();
        if (!current.isMap() || lineage.size() > MAX_NESTING)
            throw MovieError("it is no object, or is its own base");
        symbol.declarations.push_back(current["extends"].toText(level));
        if (!current.contains("base"))
            break;
        level = current["base"].toText();
    }

    // For a named symbol the outer scope is the global one, so it does not see the names around
    // its use. A clip written in place gets the scope it stands in, and does.
    Scope scope(&outer);
    bindParameters(scope, lineage, arguments);
    // Parameters are bound from the symbol down to its bases, as the first value wins; the
    // timeline needs the opposite order.
    std::ranges::reverse(lineage);
    readTimeline(symbol, lineage, scope);
    return std::make_shared<const Symbol>(std::move(symbol));
}

/// The first to set a parameter wins: the placement, then the symbol, then its bases.
void MovieReader::bindParameters(Scope& scope, const Lineage& lineage, const Value::Map& arguments) const {
    const auto isDeclared = [&](const std::string& name) {
        return std::ranges::any_of(lineage,
                                   [&](const Value* level) { return (*level)["params"].contains(name); });
    };
    const auto bindOne = [&](const std::string& name, const Value& value) {
        // Any key of a definition that is not known counts as a parameter, so a misspelt key ends
        // up here.
        if (!isDeclared(name))
            throw MovieError(fmt::format("unknown key or parameter \"{}\"", name));
        if (isAmong(name, PLACEMENT_KEYS) || name == "use")
            throw MovieError(fmt::format("\"{}\" is a key of placements, and cannot be a parameter", name));
        // Asks this scope alone: an outer value of the same name is hidden, and does not count as
        // already set.
        if (!scope.hasOwn(name))
            scope.set(name, value);
    };
    const auto bind = [&](const std::string& name, const Value& value) {
        // A size is short for two parameters: [120, 40] binds `w` to 120 and `h` to 40, and both
        // must be declared. A lineage that declares `size` itself gets it whole.
        if (name != "size" || isDeclared(name))
            return bindOne(name, value);
        bindOne("w", readPoint(value).x);
        bindOne("h", readPoint(value).y);
    };

    // Arguments were expanded in the scope of the placement, so they are bound as they are.
    for (const auto& [name, value] : arguments)
        bind(name, value);
    for (const Value* level : lineage) {
        // A default can use parameters that are bound already, the arguments among them.
        for (const auto& [name, value] : (*level)["params"].members())
            bind(name, scope.expand(value));
        // Loose keys let a symbol set parameters of its base, as a placement would. They are bound
        // before the base's own defaults, which then no longer apply.
        for (const auto& [name, value] : level->members()) {
            if (!isAmong(name, TIMELINE_KEYS) && !isAmong(name, SYMBOL_KEYS))
                bind(name, scope.expand(value));
        }
    }
}

/// Here the lineage runs from the last base to the symbol, whose children thus lie on top.
void MovieReader::readTimeline(Symbol& symbol, const Lineage& lineage, Scope& scope) {
    // Counts the timelines being read at this moment. The depth check in `append` comes too late
    // to limit the recursion, as it runs after a child's symbol is finished.
    if (++_nesting > MAX_NESTING)
        throw MovieError("clips are nested too deeply");
    // All levels go through this loop before any script or child is read, so a script of a base
    // can name a label that only the symbol adds.
    for (const Value* level : lineage) {
        for (const auto& [name, value] : (*level)["let"].members())
            scope.set(name, scope.expand(value));
        readLabels(symbol, *level, scope);
    }
    for (const Value* level : lineage) {
        readScripts(symbol, scope.expand((*level)["scripts"]));
        if (level->contains("children") && !(*level)["children"].isList())
            throw MovieError("\"children\" is no list");
        for (int index = 0; const Value& child : (*level)["children"].items())
            within(child["name"].toText(fmt::format("child {}", ++index)),
                   [&] { addRepeats(symbol, child, scope); });
    }
    // Only now are the children of all levels there, so a mask or script may name a child that
    // comes later or belongs to another level.
    checkChildReferences(symbol);
    --_nesting;
}

void MovieReader::addRepeats(Symbol& symbol, const Value& source, const Scope& scope) {
    if (!source.contains("repeat") && !source.contains("each"))
        return addChild(symbol, source, scope);

    // When both keys are given, `each` decides the count.
    const Value items = scope.expand(source["each"]);
    const double count =
        source.contains("each") ? double(items.items().size()) : readNumber(scope.expand(source["repeat"]));
    if (count > MAX_REPEATS)
        throw MovieError("it is repeated too often");
    // A count that is no whole number rounds up, as 2.5 gives the turns 0, 1 and 2. Zero or less
    // places nothing.
    for (int index = 0; index < count; ++index) {
        // A scope for each turn, in which the source is expanded afresh: the third has `i` = 2 and
        // `n` = 3, and with `each` also the third item.
        Scope turn(&scope);
        turn.set("i", index);
        turn.set("n", index + 1);
        if (items.isList())
            turn.set("item", items[index]);
        addChild(symbol, source, turn);
    }
}

void MovieReader::addChild(Symbol& symbol, const Value& source, const Scope& scope) {
    scope.charge(sizeof(Placement));
    // Tested before the other keys are expanded, so a child that is left out may hold values that
    // would fail here.
    if ((source.contains("if") && !scope.expand(source["if"]).truthy()) ||
        scope.expand(source["unless"]).truthy())
        return;

    // The timeline of a clip written in place is filled in later, within its own scope.
    Value child = Value::map();
    for (const auto& [key, value] : source.members()) {
        if (!isWrittenInPlace(source) || !isAmong(key, TIMELINE_KEYS))
            child.set(key, scope.expand(value));
    }

    Placement placement{readContent(child, source, scope), child["name"].toText(),
                        readSpans(child["on"], symbol)};
    const auto* text = std::get_if<Placement::Text>(&placement.content);
    const bool isFixedLabel = text && placement.name.empty() && !text->input;
    // A plain unnamed text lets taps through to what lies below, unless `mouse` says otherwise.
    // Everything else takes them by default.
    placement.takesInput = child.contains("mouse") ? child["mouse"].truthy() : !isFixedLabel;
    readPose(placement, child);
    readLook(placement, child);
    readKeys(child["keys"], placement, symbol);
    placement.pixelSteps = child["pixelSteps"].truthy();
    // Needs `takesInput` from above, and comes before the frame is read, so that a wrapped shape
    // already counts as a clip there.
    if (needsHolder(placement))
        placement.content = holderOf(std::move(placement.content));
    if (child["frame"].truthy())
        readStopFrame(placement, child["frame"]);
    append(symbol, std::move(placement));
}

Placement::Content MovieReader::readContent(const Value& child, const Value& source, const Scope& scope) {
    // Asks the source, since `children` was left out of the expanded child.
    if (isWrittenInPlace(source))
        return readInlineClip(child, source, scope);
    // Has to come before the kinds below, whose keys may be arguments here: in `{"use": "Button",
    // "text": "OK"}` the text goes to the button's parameter.
    if (child.contains("use"))
        return Placement::Clip{symbolNamed(child["use"].toText(), argumentsOf(child))};
    if (child.contains("text")) {
        allowOnly(child, {PLACEMENT_KEYS, TEXT_KEYS, TEXT_STYLE_KEYS});
        return readText(child);
    }
    if (child.contains("svg")) {
        allowOnly(child, {PLACEMENT_KEYS, SVG_KEYS});
        const auto box = child.contains("size") ? std::optional(readBox(child["size"])) : std::nullopt;
        return readArt(svgSourceOf(child["svg"], scope), box, child, scope);
    }
    if (child.contains("rect") || child.contains("ellipse")) {
        allowOnly(child, {PLACEMENT_KEYS, SHAPE_KEYS});
        return readArt(shapeAsSvg(child), readBox(child[child.contains("rect") ? "rect" : "ellipse"]), child,
                       scope);
    }
    if (child.contains("area")) {
        allowOnly(child, {PLACEMENT_KEYS, AREA_KEYS});
        return Placement::Area{readBox(child["area"])};
    }
    if (child.contains("bitmap")) {
        allowOnly(child, {PLACEMENT_KEYS, BITMAP_KEYS});
        const auto bitmap = _bitmaps.find(child["bitmap"].text());
        if (bitmap == _bitmaps.end())
            throw MovieError(fmt::format("unknown bitmap \"{}\"", child["bitmap"].toText()));
        return Placement::Picture{bitmap->second};
    }
    throw MovieError("a child needs one of use, children, text, svg, rect, ellipse, area and bitmap");
}

// Takes the timeline unexpanded from the source and the rest expanded from the child. The result
// is not cached, as it depends on the scope around it.
Placement::Clip MovieReader::readInlineClip(const Value& child, const Value& source, const Scope& scope) {
    Value definition = Value::map();
    for (const auto& [key, value] : source.members()) {
        if (isAmong(key, TIMELINE_KEYS))
            definition.set(key, value);
    }
    scope.charge(toJson(definition).size());
    // Next to `children`, a `use` works as the base, so the new children lie on top of the used
    // symbol's.
    if (child.contains("base") || child.contains("use"))
        definition.set("base", child[child.contains("base") ? "base" : "use"]);
    return {define("", definition, argumentsOf(child), scope)};
}

std::string MovieReader::svgSourceOf(const Value& svg, const Scope& scope) const {
    const std::string text = svg.isList() ? join(svg.toStrings(), "") : svg.toText();
    // A "<" marks the text as drawing source; anything else must be a key of "files".
    if (text.empty() || contains(text, "<"))
        return text;
    const Value* file = _document["files"].find(text);
    if (!file)
        throw MovieError(fmt::format("unknown SVG file \"{}\"", text));
    // Placeholders inside the file are filled from the scope of the child, so one file can give
    // several drawings.
    return scope.expand(*file).toText();
}

Placement::Art MovieReader::readArt(std::string svg, std::optional<Rectangle> box, const Value& child,
                                    const Scope& scope) {
    // Walking backwards lets a definition use those that stand before it.
    for (const auto& [id, definition] : _document["defs"].members() | std::views::reverse) {
        scope.charge(svg.size() / 64);
        // If `b` stands after `a` and refers to `#a`, adding `b` first brings `#a` into the
        // drawing, and the next step finds it.
        if (contains(svg, "#" + id))
            svg = SvgArt::withDefinitions(svg, scope.expand(definition).toText());
    }

    // The key is the finished source with its box, so equal drawings share one art, and one
    // drawing in two sizes makes two.
    auto& art =
        _arts[box ? fmt::format("{} {} {} {} {}", box->x, box->y, box->width, box->height, svg) : svg];
    if (!art) {
        // Looked up before the next line moves the source away.
        const std::optional<Rectangle> measured = inkOf(svg);
        art = orThrow(SvgArt::shared(std::move(svg), box, measured));
    }
    return {art, readSlice(child["slice"])};
}

std::optional<Rectangle> MovieReader::inkOf(std::string_view svg) const {
    const Value* ink = _document["inks"].find(SvgArt::keyOf(svg));
    // A missing entry is no error, but a malformed one is.
    if (!ink)
        return std::nullopt;
    if (!ink->isList() || ink->size() != 4 || !std::ranges::all_of(ink->items(), &Value::isNumber))
        throw MovieError(fmt::format("a drawing's ink is no list of four numbers: {}", toJson(*ink)));
    return Rectangle((*ink)[0].toNumber(), (*ink)[1].toNumber(), (*ink)[2].toNumber(), (*ink)[3].toNumber());
}

Value MovieReader::inks() const {
    // In order, so that a movie baked again comes out the same.
    std::map<std::string, Rectangle> measured;
    for (const auto& [key, art] : _arts) {
        if (const auto ink = art->measuredInk())
            measured.emplace(SvgArt::keyOf(art->source()), *ink);
    }
    Value inks = Value::map();
    for (const auto& [key, ink] : measured)
        inks.set(key, Value::list({ink.x, ink.y, ink.width, ink.height}));
    return inks;
}

Placement::Text MovieReader::readText(const Value& child) const {
    if (!child.contains("size"))
        throw MovieError("a text needs a size");
    const Rectangle box = readBox(child["size"]);
    Placement::Text text{child["text"].toText(), {box.width, box.height}};
    // The style goes first, so that keys written on the child override it.
    applyStyle(text, child["style"], 0);
    applyTextStyle(text, child);
    return text;
}

void MovieReader::applyStyle(Placement::Text& text, const Value& style, int depth) const {
    if (depth > MAX_NESTING)
        throw MovieError("a style is its own base");
    if (style.isText()) {
        const Value* named = _document["styles"].find(style.text());
        if (!named)
            throw MovieError(fmt::format("unknown style \"{}\"", style.text()));
        // Named styles see only global values, not the parameters of the symbol that uses them.
        applyStyle(text, _globals.expand(*named), depth + 1);
    } else if (!style.isNull()) {
        allowOnly(style, {TEXT_STYLE_KEYS, STYLE_KEYS});
        // The base is applied first and overridden by what follows: `size` 30 on a base with 20
        // gives 30. A missing base is null and ends the recursion.
        applyStyle(text, style["base"], depth + 1);
        // Letter size can be set only in a style, because `size` on the child itself is the
        // field's box.
        if (style.contains("size"))
            text.format.size = readNumber(style["size"]);
        applyTextStyle(text, style);
    }
}

} // namespace mirel::display
