/*
 * Turns an SVG drawing into still pictures, one for a given frame and tick. The constructor parses
 * the text once, checks the viewBox and the icon, and counts the ticks of each frame. picture()
 * works on a copy of that document: it drops the other frames, picks one cel from each group, then
 * writes the animated values in as plain attributes. The parsed document stays unchanged, so
 * pictures can be asked for in any order.
 */
#include "ObjectSource.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "gpurenderer/world/CoordinateConvertor.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace mirel::bake {
namespace {

/// A picture's name has room for more, but the game looks only for these.
constexpr int MAX_TICKS = 1000;

using Nodes = std::vector<pugi::xml_node>;

// The nodes are copied out first, so a caller can remove some of them while it walks the list.
Nodes select(pugi::xml_node from, const char* path) {
    Nodes nodes;
    for (const auto& found : from.select_nodes(path))
        nodes.push_back(found.node());
    return nodes;
}

/// A text taken apart into its numbers and what stands around them.
struct NumberedText {
    explicit NumberedText(std::string_view text) {
        while (!text.empty()) {
            double number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            // "10-5" gives the numbers 10 and -5 with empty fillers. from_chars also reads "inf"
            // and "nan", which the finite check leaves among the text.
            if (error == std::errc() && std::isfinite(number)) {
                numbers.push_back(number);
                fillers.emplace_back();
                text.remove_prefix(std::size_t(end - text.data()));
            } else {
                fillers.back() += text.front();
                text.remove_prefix(1);
            }
        }
    }

    std::vector<double> numbers;
    /// One more than there are numbers.
    Strings fillers{""};
};

/// The value of an animation's list at a fraction of the loop. Values whose numbers do not pair up, and
/// colours, take turns instead of blending.
std::string valueAt(const std::string& list, double progress) {
    const auto values = split(list, ";");
    // With "0;10;0" and a progress of 0.25 the position is 0.5, halfway from the first value to
    // the second, which gives 5. A list of one value stays at index 0.
    const double position = progress * double(values.size() - 1);
    const auto index = std::size_t(position);
    const auto current = trim(values[index]);
    const NumberedText from(current);
    const NumberedText to(trimmed(values[std::min(index + 1, values.size() - 1)]));
    if (from.numbers.size() != to.numbers.size() || contains(current, "#"))
        return current;

    std::string text = from.fillers.front();
    for (std::size_t i = 0; i < from.numbers.size(); ++i) {
        const double number = std::lerp(from.numbers[i], to.numbers[i], position - double(index));
        const auto& filler = from.fillers[i + 1];
        // Numbers that touched, as in "10-5", need a space once blending makes the second one
        // positive.
        text += toFixed(number, 4) + (filler.empty() ? " " : filler);
    }
    return trim(text);
}

void setAttribute(pugi::xml_node node, const char* name, const std::string& value) {
    node.remove_attribute(name);
    node.append_attribute(name) = value.c_str();
}

void applyAnimations(pugi::xml_node root, double progress) {
    for (auto animation : select(root, ".//animate | .//animateTransform")) {
        auto target = animation.parent();
        const auto value = valueAt(animation.attribute("values").value(), progress);
        // An animate value replaces the attribute, while a transform goes after those already
        // there, so that several on one element combine.
        if (std::string_view(animation.name()) == "animate")
            setAttribute(target, animation.attribute("attributeName").value(), value);
        else
            setAttribute(target, "transform",
                         fmt::format("{} {}({})", target.attribute("transform").value(),
                                     animation.attribute("type").as_string("translate"), value));
        target.remove_child(animation);
    }
}

void keepOnly(const Nodes& siblings, std::size_t kept) {
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (i != kept)
            siblings[i].parent().remove_child(siblings[i]);
}

void chooseCels(pugi::xml_node node, int tick, int ticks) {
    const auto cels = select(node, "*[@data-cel]");
    // Three cels over six ticks last two ticks each: ticks 2 and 3 both give index 1. Where there
    // are no cels, nothing is removed.
    keepOnly(cels, cels.size() * std::size_t(tick) / std::size_t(ticks));
    for (auto child : node.children())
        if (child.first_child())
            chooseCels(child, tick, ticks);
}

int ticksOf(pugi::xml_node frame) {
    std::size_t cels = 1;
    // The largest group sets the default length. Groups of two and four cels give 4 ticks, and
    // each cel of the smaller group then lasts two.
    for (auto parent : select(frame, ".//*[@data-cel]/.."))
        cels = std::max(cels, select(parent, "*[@data-cel]").size());
    const int ticks = frame.attribute("data-ticks").as_int(int(cels));
    if (ticks < 1 || ticks > MAX_TICKS)
        throw std::runtime_error(fmt::format("data-ticks must be from 1 to {}", MAX_TICKS));
    return ticks;
}

} // namespace

ObjectSource::ObjectSource(const std::string& svg) {
    if (const auto parsed = _document.load_string(svg.c_str()); !parsed)
        throw std::runtime_error(fmt::format("{} at byte {}", parsed.description(), parsed.offset));
    const auto root = _document.document_element();

    const auto box = NumberedText(root.attribute("viewBox").value()).numbers;
    if (box.size() != 4)
        throw std::runtime_error("the drawing needs a viewBox");
    // Rounded outwards: "0.5 0.5 10 10" ends at 10.5 and gets the edges 0, 0, 11 and 11.
    _canvas = Rectangle::fromEdges(std::floor(box[0]), std::floor(box[1]), std::ceil(box[0] + box[2]),
                                   std::ceil(box[1] + box[3]));

    for (auto frame : select(root, "*[@data-frame]"))
        _frames.push_back({frame.attribute("data-frame").value(), ticksOf(frame)});
    if (_frames.empty())
        _frames.push_back({"", ticksOf(root)});
    if (iconFrame() < 0 || iconFrame() > std::ssize(_frames))
        throw std::runtime_error("data-icon names no frame");
}

Point ObjectSource::anchor() const {
    // The origin is the middle of a tile, whose world point is its top corner. The game itself lowers the art
    // of a larger footprint to the middle of that.
    return {0, -gpurenderer::CoordinateConvertor::TILE_HEIGHT / 2.0};
}

std::string ObjectSource::picture(int frame, int tick, const Rectangle& viewBox) const {
    pugi::xml_document still;
    still.reset(_document);
    auto root = still.document_element();
    const int ticks = _frames[std::size_t(frame)].ticks;

    // Children of the root without data-frame stay in every picture, and a drawing with no marked
    // frames is kept whole.
    keepOnly(select(root, "*[@data-frame]"), std::size_t(frame));
    chooseCels(root, tick, ticks);
    // The fraction stays below 1: four ticks give 0, 0.25, 0.5 and 0.75. The end of the loop gets
    // no picture of its own.
    applyAnimations(root, double(tick) / ticks);
    // These sizes describe the whole drawing and would disagree with a viewBox that shows another
    // part, as the one for an icon does.
    root.remove_attribute("width");
    root.remove_attribute("height");
    setAttribute(root, "viewBox",
                 fmt::format("{} {} {} {}", viewBox.x, viewBox.y, viewBox.width, viewBox.height));

    std::ostringstream text;
    still.save(text, "", pugi::format_raw);
    return text.str();
}

} // namespace mirel::bake
