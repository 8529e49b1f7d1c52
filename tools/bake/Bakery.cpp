/*
 * Carries the bookkeeping of a bake: it finds sources, runs work on them, keeps results between
 * bakes, writes outputs and gathers problems. Cache entries and written files are noted in one set
 * of outputs, which finish compares with the disk to delete the rest. One mutex guards the shared
 * lists while workers run, and it is released before files are read or written. Call finish last,
 * when no worker runs, since it reads those lists without locking.
 */
#include "Bakery.h"

#include "loading/FileManifest.h"
#include "platform/Files.h"

#include <fmt/format.h>

#include <atomic>
#include <thread>

namespace mirel::bake {

Bakery::Bakery(std::string sourceFolder, std::string outputFolder)
    : _sourceFolder(std::move(sourceFolder)), _outputFolder(std::move(outputFolder)) {}

Strings Bakery::sources(std::string_view folder, std::string_view suffix) const {
    Strings found;
    for (const auto& file : platform::listFiles(sourcePath(folder))) {
        if (file.ends_with(suffix) && !platform::fileNameOf(file).starts_with('.'))
            found.push_back(folder.empty() ? file : fmt::format("{}/{}", folder, file));
    }
    return found;
}

bool Bakery::hasSource(std::string_view source) const {
    return platform::fileExists(sourcePath(source));
}

std::string Bakery::sourcePath(std::string_view source) const {
    return fmt::format("{}/{}", _sourceFolder, source);
}

std::string Bakery::read(std::string_view source) const {
    return *platform::readFile(sourcePath(source));
}

Value Bakery::readJson(std::string_view source) const {
    return *parseJson(read(source));
}

void Bakery::forEach(const Strings& sources, const std::function<void(const std::string&)>& bake) {
    // Workers draw indices from this counter, so no source is baked twice and a slow one does not
    // hold up the others. It is declared before the workers, whose destructors join them at the
    // end of the function, so it outlives them.
    std::atomic<std::size_t> next = 0;
    // hardware_concurrency may answer 0 when the count is unknown. The clamp then still gives one
    // worker, and never more than eight.
    std::vector<std::jthread> workers(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8));
    for (auto& worker : workers) {
        worker = std::jthread([&] {
            for (auto index = next++; index < sources.size(); index = next++)
                attempt(sources[index], bake);
        });
    }
}

void Bakery::inOrder(const Strings& sources, const std::function<void(const std::string&)>& bake) {
    for (const auto& source : sources)
        attempt(source, bake);
}

// An exception that left a worker thread would end the whole program. Caught here, it costs only
// the rest of its own source.
void Bakery::attempt(const std::string& source, const std::function<void(const std::string&)>& bake) {
    try {
        bake(source);
    } catch (const std::exception& error) {
        problem(source, error.what());
    }
}

std::string Bakery::cached(std::string_view key, const std::function<std::string()>& make) {
    const auto entry = "cache/" + loading::contentHash(key);
    {
        const std::lock_guard lock(_mutex);
        // Noted before the lookup, so that finish also keeps entries that were found and not made
        // anew.
        _outputs.insert(entry);
    }
    if (auto kept = platform::readFile(_outputFolder + "/" + entry))
        return *std::move(kept);
    // Runs without the lock, so that slow drawings can go on side by side.
    auto bytes = make();
    write(entry, bytes);
    return bytes;
}

void Bakery::publish(const std::string& path, std::string_view bytes) {
    // The tag protocol parts fields at "|", and lists of patches part at ",".
    if (!platform::isSafeRelativePath(path) || path.find_first_of(",|") != path.npos)
        return problem(path, "a content file cannot have that name");

    const auto hash = loading::contentHash(bytes);
    {
        const std::lock_guard lock(_mutex);
        // Paths are compared in lower case, so "icons/Bush.png" clashes with "icons/bush.png". The
        // problem is added directly because problem() would lock the same mutex again and hang.
        if (!_publishedInLowerCase.insert(toLower(path)).second)
            _problems.push_back(fmt::format("{}: error: two sources bake to this file", path));
        _hashes[path] = hash;
    }
    write("content/" + path, bytes);
}

bool Bakery::isPublished(std::string_view path) const {
    const std::lock_guard lock(_mutex);
    return _publishedInLowerCase.contains(toLower(path));
}

void Bakery::publishAppFile(const std::string& path, std::string_view bytes) {
    write("app/" + path, bytes);
}

void Bakery::write(const std::string& output, std::string_view bytes) {
    {
        const std::lock_guard lock(_mutex);
        _outputs.insert(output);
    }
    const auto file = _outputFolder + "/" + output;
    // A file that already holds these bytes is left untouched.
    if (const auto present = platform::readFile(file); present && *present == bytes)
        return;
    // problem() takes the lock itself, so the one above must have been released by now.
    if (const auto written = platform::writeFile(file, bytes, platform::Durability::DISPOSABLE); !written)
        problem(output, written.error());
}

void Bakery::problem(std::string_view where, std::string_view message) {
    const std::lock_guard lock(_mutex);
    _problems.push_back(fmt::format("{}: error: {}", where, message));
}

Strings Bakery::problems() const {
    const std::lock_guard lock(_mutex);
    auto sorted = _problems;
    // Workers report in varying order, so lines are sorted by the text before their first colon.
    // The stable sort keeps the problems of one source in the order they were found.
    std::ranges::stable_sort(sorted, {}, [](const std::string& line) { return before(line, ":"); });
    return sorted;
}

void Bakery::finish() {
    Value files = Value::map();
    for (const auto& [path, hash] : _hashes)
        files.set(path, hash);

    // Any change to the content gives another version; 0 would mean "the latest".
    const double version = 1 + parseInt(loading::contentHash(toJson(files)).substr(0, 7), 16);
    // Seven hex digits reach at most 268,435,455, so the version lies between 1 and 268,435,456,
    // which a double holds exactly.
    const auto manifest =
        Value::map({{"version", version}, {"patches", Value::list({BASE_PATCH})}, {"files", files}});
    // Written without publish, so the manifest does not list itself. This must come before the
    // cleanup, which would otherwise delete it as not asked for.
    write("content/manifest.json", toJson(manifest, 1));

    for (const std::string folder : {"app/", "cache/", "content/"}) {
        for (const auto& file : platform::listFiles(_outputFolder + "/" + folder)) {
            if (!_outputs.contains(folder + file))
                (void)platform::removePath(_outputFolder + "/" + folder + file);
        }
    }
}

std::string stemOf(std::string_view path) {
    return before(platform::fileNameOf(path), ".");
}

} // namespace mirel::bake
