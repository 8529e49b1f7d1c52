/*
 * Resolves a list of patch names through the content manifest, requests the files side by side,
 * and parses none before the last text is in. `_patches` is the state that ties the steps
 * together: an entry without `data` is still awaited, handlePatch fills one entry per answer, and
 * readWhenAllArrived goes on once no entry is waiting. Emptying the list ends or abandons a load,
 * because an answer that matches no waiting entry is dropped.
 */
#include "model/content/PatchLoader.h"

#include "foundation/Log.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "platform/Codecs.h"

namespace mirel::model {

void PatchLoader::loadPatches(const ParseOptions& options) {
    _patches.clear();
    Strings addresses;
    for (auto name : options.paths) {
        if (options.useGzip)
            name += ".gz";
        Log::info("Loading patch: " + name);
        if (!loading::CMS::isReady())
            return fail(name, "there is no content manifest");
        addresses.push_back(loading::CMS::getFileUri(name));
        if (addresses.back().empty())
            return fail(name, "the content manifest does not list it");
        _patches.push_back({name, addresses.back(), std::nullopt});
    }
    // With nothing to wait for no answer would ever come, so an empty list goes straight to
    // COMPLETE.
    if (_patches.empty())
        return readWhenAllArrived();

    auto& loader = loading::XResourceLoader::getInstance();
    // Walks the local addresses, not `_patches`, which an answer may empty or move away while
    // requests are still being made.
    for (const auto& address : addresses) {
        if (address.ends_with(".gz"))
            loader.loadBinary(address, {this, &PatchLoader::handlePatch});
        else
            loader.loadText(address, {this, &PatchLoader::handlePatch});
    }
}

void PatchLoader::handlePatch(const loading::XResource& resource) {
    if (!resource.success())
        Log::warn(" loading resource fail: " + resource.url());
    // An address listed twice has two entries; the first answer fills the first and the second the
    // other, as filled entries are skipped.
    const auto patch = std::ranges::find_if(
        _patches, [&resource](const Patch& other) { return other.path == resource.url() && !other.data; });
    if (patch == _patches.end())
        return;
    if (!resource.success())
        return fail(patch->name, resource.errorMessage());

    patch->data = resource.data();
    readWhenAllArrived();
}

void PatchLoader::readWhenAllArrived() {
    if (!std::ranges::all_of(_patches, [](const Patch& patch) { return patch.data.has_value(); }))
        return;
    // Taken out before reading, so that a listener to either event can start a new list.
    const auto patches = std::exchange(_patches, {});
    for (std::size_t index = 0; index < patches.size(); ++index) {
        Log::info(fmt::format("Reading Patch: {} : {}", index, patches[index].path));
        // The game can do without a correction, but not without what it corrects.
        if (!read(patches[index]) && index == 0)
            return fail(patches[index].name, "it is corrupt");
    }
    dispatchEvent(COMPLETE);
}

bool PatchLoader::read(const Patch& patch) {
    if (patch.path.ends_with(".gz"))
        return _jsonParser.parse(platform::gunzip(*patch.data).valueOr(""), patch.name);
    if (patch.path.ends_with(".json"))
        return _jsonParser.parse(*patch.data, patch.name);
    return _csvParser.parse(*patch.data, patch.name);
}

void PatchLoader::fail(const std::string& name, std::string_view reason) {
    // Logged before the clear, since `name` may refer into `_patches`, as it does when handlePatch
    // calls.
    Log::error(fmt::format("Could not load the patch {}: {}", name, reason));
    _patches.clear();
    dispatchEvent(FAILED);
}

} // namespace mirel::model
