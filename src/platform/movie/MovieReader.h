#pragma once

#include "platform/movie/Expressions.h"
#include "platform/movie/Movie.h"
#include "platform/movie/Symbol.h"

namespace mirel::display {

/// Builds a `Movie` from its bundled document, and throws `MovieError` at the first thing that is wrong.
/// A symbol is built once for each set of parameters that it is placed with.
class MovieReader {
public:
    explicit MovieReader(const Value& document) : _document(document) {}

    std::shared_ptr<const Movie> read();
    /// The movie with its values, bitmaps and root, and with its symbols named but left for `build`.
    std::shared_ptr<Movie> readOutline();
    /// One of the document's symbols, by the name that it has there.
    std::shared_ptr<const Symbol> build(const std::string& name);

    /// What the loose drawings read so far draw, measured, by their sources' keys (`SvgArt::keyOf`): a
    /// document that holds them as "inks" gives them to its drawings unmeasured.
    Value inks() const;

    /// The name by which a movie exports one of its symbols.
    std::string fullName(const std::string& name) const;

private:
    /// A symbol's definition, followed by those of its bases.
    using Lineage = std::vector<const Value*>;

    std::shared_ptr<Movie> begin();
    void readBitmaps(Movie& movie);
    void readRoot(Movie& movie);

    std::shared_ptr<const Symbol> symbolNamed(const std::string& name, const Value::Map& arguments);
    const Value& definitionOf(const std::string& name) const;
    std::shared_ptr<const Symbol> define(const std::string& name, const Value& definition,
                                         const Value::Map& arguments, const Scope& outer);
    void bindParameters(Scope& scope, const Lineage& lineage, const Value::Map& arguments) const;
    void readTimeline(Symbol& symbol, const Lineage& lineage, Scope& scope);

    void addRepeats(Symbol& symbol, const Value& source, const Scope& scope);
    void addChild(Symbol& symbol, const Value& source, const Scope& scope);
    Placement::Content readContent(const Value& child, const Value& source, const Scope& scope);
    Placement::Clip readInlineClip(const Value& child, const Value& source, const Scope& scope);
    Placement::Art readArt(std::string svg, std::optional<Rectangle> box, const Value& child,
                           const Scope& scope);
    std::string svgSourceOf(const Value& svg, const Scope& scope) const;
    /// What the document holds of a drawing's ink, when it holds it.
    std::optional<Rectangle> inkOf(std::string_view svg) const;
    Placement::Text readText(const Value& child) const;
    void applyStyle(Placement::Text& text, const Value& style, int depth) const;

    const Value& _document;
    Scope _globals;
    /// The symbols being built, outermost first.
    Strings _building;
    int _nesting = 0;
    StringMap<std::shared_ptr<const Symbol>> _symbols;
    StringMap<std::shared_ptr<const SvgArt>> _arts;
    StringMap<std::shared_ptr<BitmapData>> _bitmaps;
};

} // namespace mirel::display
