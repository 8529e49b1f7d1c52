/*
 * Serves baked files together with patches and files added at run time, all listed in one manifest
 * that `refresh` rebuilds from the disk and then from what was added. A file is read by its path
 * and the hash listed for it. Sheets are merged from the listed patches when first asked for, and
 * kept until the manifest changes.
 */
#include "ContentNetwork.h"

#include "loading/FileManifest.h"
#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::standin {

Result<void> ContentNetwork::refresh() {
    const auto text = platform::readFile(_root + "/manifest.json");
    auto manifest = text ? parseJson(*text) : text.failure();
    if (!manifest)
        return Failure{fmt::format("{} holds no baked content: {}", _root, manifest.error())};

    // Reached only with a manifest that parsed; on a failure the old one stays, with its sheets.
    forgetSheets();
    _manifest = std::move(*manifest);
    // The fresh manifest replaces the one that listed the additions, so they are listed again, the
    // patches last so that their rows win in `readSheet`.
    for (const auto& path : _addedPatches)
        _manifest.slot("patches").push(path);
    for (const auto& [path, bytes] : _addedFiles)
        _manifest.slot("files").set(path, loading::contentHash(bytes));
    return {};
}

Result<void> ContentNetwork::addPatch(const std::string& file) {
    const auto text = platform::readFile(file);
    if (!text)
        return text.failure();
    const auto document = parseJson(*text);
    if (!document)
        return Failure{fmt::format("{}: {}", file, document.error())};

    // Bare sheets, as in the content's own sources, get the patch's wrapping.
    const auto patch =
        document->contains("content") ? *text : fmt::format(R"({{"content":{{"objects":{}}}}})", *text);
    // The count is taken before the new path joins the list: the first is patches/added_1.json,
    // the next patches/added_2.json.
    const auto& path =
        _addedPatches.emplace_back(fmt::format("patches/added_{}.json", _addedPatches.size() + 1));
    _addedFiles[path] = patch;
    _addedFiles[path + ".gz"] = platform::gzip(patch);
    return refresh();
}

void ContentNetwork::addFile(const std::string& path, std::string bytes) {
    forgetSheets();
    _manifest.slot("files").set(path, loading::contentHash(bytes));
    _addedFiles[path] = std::move(bytes);
}

Result<std::string> ContentNetwork::read(const std::string& hash, const std::string& path) const {
    // A hash from before a refresh is refused once the path is listed with another.
    if (_manifest["files"][path] != hash || !platform::isSafeRelativePath(path))
        return Failure{"no such file"};
    if (const auto added = _addedFiles.find(path); added != _addedFiles.end())
        return added->second;
    return platform::readFile(_root + "/" + path);
}

Value ContentNetwork::sheet(std::string_view name) const {
    const std::lock_guard lock(_sheetsMutex);
    auto known = _sheets.find(name);
    if (known == _sheets.end())
        known = _sheets.emplace(std::string(name), readSheet(name)).first;
    return known->second;
}

void ContentNetwork::forgetSheets() {
    const std::lock_guard lock(_sheetsMutex);
    _sheets.clear();
}

Value ContentNetwork::readSheet(std::string_view name) const {
    Value rows = Value::map();
    for (const auto& patch : _manifest["patches"].items()) {
        const std::string path = patch.toText();
        const Value& document = parsed(path, read(_manifest["files"][path].toText(), path).valueOr({}));
        for (const auto& row : document["content"]["objects"][name].items())
            rows.set(row["uid"].toText(), row);
    }
    return rows;
}

// Documents outlast `forgetSheets`, so a sheet asked for after a refresh costs reading and hashing
// each patch, but parsing only the changed ones.
const Value& ContentNetwork::parsed(const std::string& path, const std::string& bytes) const {
    auto& [digest, document] = _documents[path];
    if (std::string now = platform::sha256(bytes); now != digest) {
        document = parseJson(bytes).valueOr({});
        digest = std::move(now);
    }
    return document;
}

} // namespace mirel::standin
