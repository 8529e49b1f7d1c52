/*
 * Builds a movie bundle in one pass over a main source and the sources it imports, then proves it
 * by reading it. Each source is stripped to plain JSON, its imports are added before its own
 * content, its SVG references are rewritten and the files behind them loaded, and its sections are
 * merged into one shared document. The chain of open imports detects rings and tells the main file
 * from the others. The finished document goes through a `MovieReader`, whose measurements are
 * stored back. Problems travel as `MovieError` and become a failure in `bundleMovie`.
 */
#include "platform/movie/MovieBundler.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieValues.h"

#include <fmt/format.h>

#include <filesystem>

namespace mirel::display {
namespace {

using Path = std::filesystem::path;

/// Takes out what makes a source pleasant to write and JSON forbids: comments, commas before a closing
/// bracket and line breaks inside texts. Lines keep their numbers, for the parser's messages.
std::string strictJson(std::string_view source) {
    std::string json;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.substr(i).starts_with("//")) {
            // With no line break left, `find` gives npos and the minimum caps it at the end. The
            // `- 1` lets the loop's `++i` land on the line break itself, which is then copied.
            i = std::min(source.find('\n', i), source.size()) - 1;
        } else if (source[i] == '"') {
            std::size_t end = i + 1;
            // An escape counts as two characters, so `\"` does not end the text.
            while (end < source.size() && source[end] != '"')
                end += source[end] == '\\' ? 2 : 1;
            const std::string_view text = source.substr(i, end - i + 1);
            json += replaceAll(text, "\n", " ");
            // The breaks taken out of the text follow it here, so a text over three lines still
            // moves what comes after it down by two.
            json.append(std::ranges::count(text, '\n'), '\n');
            i = end;
        } else {
            const bool closes = source[i] == ']' || source[i] == '}';
            // Looking back through the output rather than the source skips comments, which are
            // already gone: in `[1, 2, // last` with `]` on the next line, the comma after 2
            // becomes a space.
            if (const std::size_t last = closes ? json.find_last_not_of(" \t\r\n") : json.npos;
                last != json.npos && json[last] == ',')
                json[last] = ' ';
            json += source[i];
        }
    }
    return json;
}

/// Merges a movie and its imports into one document. Paths are relative to the movie's folder.
class Bundler {
public:
    explicit Bundler(Path folder) : _folder(std::move(folder)) {}

    // The document is moved out, so a `Bundler` serves one call.
    Value bundle(const Path& file) {
        add(file);
        return std::move(_bundle);
    }

private:
    void add(const Path& file) {
        if (contains(_importing, file))
            throw MovieError(fmt::format("{} imports itself", file.string()));
        if (contains(_added, file))
            return;
        // Only the main file starts with an empty chain, so this must be asked before the file
        // joins it.
        const bool isMain = _importing.empty();
        auto source = parseJson(strictJson(read(file)));
        if (!source || !source->isMap())
            throw MovieError(fmt::format("{}{}", isMain ? "" : file.string() + ": ",
                                         source ? "no object" : source.error()));

        _importing.push_back(file);
        // Normalizing makes `a/../b.json` and `b.json` equal, which both the ring check and the
        // check for files already added rely on.
        for (const Value& import : listOf((*source)["import"]))
            add((file.parent_path() / import.toText()).lexically_normal());
        _importing.pop_back();
        _added.push_back(file);

        // `MovieReader` refuses top-level keys it does not know, and the main file's other
        // sections are copied as they are, so the key has to go.
        source->erase("import");
        // This has to come before the merge, which copies the members with their rewritten paths.
        inlineSvgFiles(*source, file.parent_path());
        for (const auto& [section, content] : source->members())
            merge(section, content, file.parent_path(), isMain);
    }

    void merge(const std::string& section, const Value& content, const Path& folder, bool isMain) {
        constexpr std::string_view SHARED[] = {"values", "styles", "defs"};
        if (section == "bitmaps") {
            for (const auto& [name, file] : content.members())
                _bundle.slot(section).set(name, platform::base64Encode(read(folder / file.toText())));
        } else if (isAmong(section, SHARED) || (section == "symbols" && !isMain)) {
            // Symbols of imports go to a section of their own: the reader finds them there by name
            // but does not export them.
            for (const auto& [name, member] : content.members())
                _bundle.slot(section == "symbols" ? "imported" : section).set(name, member);
        } else if (isMain) {
            _bundle.set(section, content);
        }
    }

    /// A file may be named anywhere, since it can travel through parameters before it is drawn.
    void inlineSvgFiles(Value& value, const Path& folder) {
        if (value.isList()) {
            for (Value& item : value.editItems())
                inlineSvgFiles(item, folder);
        } else if (value.isMap()) {
            for (auto& [key, member] : value.editMembers())
                inlineSvgFiles(member, folder);
        } else if (value.text().ends_with(".svg") && !contains(value.text(), "<")) {
            // The path turns from relative to the source into relative to the movie, and so
            // matches the key in "files": `art/a.svg` named in `lib/x.json` becomes
            // `lib/art/a.svg`.
            value = (folder / value.text()).lexically_normal().string();
            for (const std::string& file : filesMatching(value.text()))
                _bundle.slot("files").set(file, read(file));
        }
    }

    /// A name with a placeholder stands for every drawing that begins like it.
    Strings filesMatching(const std::string& name) const {
        if (!contains(name, "{"))
            return {name};
        // For `art/icon_{i}.svg` the prefix is `art/icon_` and the folder `art`, so
        // `art/icon_3.svg` matches and `art/logo.svg` does not.
        const std::string prefix = before(name, "{");
        const Path folder = Path(prefix).parent_path();
        Strings files;
        for (const std::string& file : platform::listFiles(_folder / folder)) {
            if (const std::string path = folder / file; path.starts_with(prefix) && path.ends_with(".svg"))
                files.push_back(path);
        }
        return files;
    }

    std::string read(const Path& file) const {
        auto bytes = platform::readFile(_folder / file);
        if (!bytes)
            throw MovieError(bytes.error());
        return std::move(*bytes);
    }

    Path _folder;
    std::vector<Path> _importing;
    std::vector<Path> _added;
    Value _bundle = Value::map();
};

} // namespace

Result<std::string> bundleMovie(const std::string& sourcePath) {
    try {
        const Path path = std::filesystem::absolute(sourcePath);
        Value bundle = Bundler(path.parent_path()).bundle(path.filename());
        // Reading it whole checks it, and measures each drawing once here rather than in every game.
        bundle.erase("inks");
        MovieReader reader(bundle);
        // The movie itself is dropped. What counts is that errors are thrown, and that the reader
        // now holds the drawings `inks` asks about.
        reader.read();
        Value inks = reader.inks();
        if (!inks.members().empty())
            bundle.set("inks", std::move(inks));
        return toJson(bundle);
    } catch (const MovieError& error) {
        return Failure{fmt::format("{}: {}", sourcePath, error.what())};
    }
}

} // namespace mirel::display
