#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "model/content/PatchParsers.h"

namespace mirel::loading {
class XResource;
}

namespace mirel::model {

struct ParseOptions {
    /// Every file is fetched compressed, under its name followed by ".gz", and read as JSON.
    bool useGzip = false;
    /// Names that the content manifest knows, in reading order. The first is the base of the others.
    Strings paths;
};

/// Fetches a list of patches side by side and reads them in list order, so that later ones override earlier
/// ones whichever arrives first. Each list ends in either COMPLETE or FAILED.
class PatchLoader : public EventDispatcher, public Singleton<PatchLoader> {
public:
    static constexpr std::string_view COMPLETE = Event::COMPLETE;
    /// A file did not arrive, or the first one is unreadable. The log names it.
    static constexpr std::string_view FAILED = "failed";

    /// Abandons a list that is still loading.
    void loadPatches(const ParseOptions& options);
    void handlePatch(const loading::XResource& resource);

private:
    friend class mirel::Factory;

    struct Patch {
        std::string name;
        /// Its address, as the manifest gave it.
        std::string path;
        std::optional<std::string> data;
    };

    PatchLoader() = default;

    void readWhenAllArrived();
    bool read(const Patch& patch);
    void fail(const std::string& name, std::string_view reason);

    std::vector<Patch> _patches;
    JSONParser _jsonParser;
    CSVParser _csvParser;
};

} // namespace mirel::model
