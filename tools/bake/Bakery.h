#pragma once

#include "Tables.h"
#include "base/Value.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace mirel::bake {

/// What the steps of a bake work with: the sources, the output, a cache, and the list of what is wrong.
/// Source paths are relative to the content folder. Everything but `tables` may be used from `forEach`.
class Bakery {
public:
    Bakery(std::string sourceFolder, std::string outputFolder);

    /// The files below `folder`, at any depth, whose names end in `suffix`; sorted.
    Strings sources(std::string_view folder, std::string_view suffix = {}) const;
    bool hasSource(std::string_view source) const;
    std::string sourcePath(std::string_view source) const;

    /// These throw when the file is missing or malformed.
    std::string read(std::string_view source) const;
    Value readJson(std::string_view source) const;

    /// Runs `bake` for each source, on all cores. What it throws becomes a problem of that source.
    void forEach(const Strings& sources, const std::function<void(const std::string& source)>& bake);

    /// The same one after the other, for work whose order counts.
    void inOrder(const Strings& sources, const std::function<void(const std::string& source)>& bake);

    /// What `make` gave for this key in an earlier bake, or else what it gives now. The key holds everything
    /// that the result depends on, beginning with a name and number for the recipe: "icon 1\n" + svg.
    std::string cached(std::string_view key, const std::function<std::string()>& make);

    /// Adds a file to the served content root and its manifest.
    void publish(const std::string& path, std::string_view bytes);
    bool isPublished(std::string_view path) const;

    /// Adds a file to those that ship with the application.
    void publishAppFile(const std::string& path, std::string_view bytes);

    /// The bake goes on, to report all that is wrong at once, and then fails.
    void problem(std::string_view where, std::string_view message);
    Strings problems() const;

    /// Filled by the first steps.
    Tables& tables() { return _tables; }

    /// Writes the manifest, and deletes what earlier bakes left and this one did not ask for.
    void finish();

private:
    void attempt(const std::string& source, const std::function<void(const std::string&)>& bake);
    void write(const std::string& output, std::string_view bytes);

    std::string _sourceFolder;
    std::string _outputFolder;
    Tables _tables;

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _hashes;
    std::set<std::string> _publishedInLowerCase;
    std::set<std::string> _outputs;
    Strings _problems;
};

/// A file's name up to its first dot: "hud" for "movies/hud.movie.json".
std::string stemOf(std::string_view path);

} // namespace mirel::bake
