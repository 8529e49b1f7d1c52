#pragma once

#include "core/localserver/model/AccountModels.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Decides which content the game loads: what the remote server names or, out of its reach, what was loaded
/// before.
class ContentVersionService : public AbstractService, public Singleton<ContentVersionService> {
public:
    using ContentCallback = Callback<void(const std::optional<ContentUri>&)>;

    /// Answers nothing only to a new player who cannot reach the remote server.
    void initGameContent(ContentCallback done);

    /// From now on the content is the base patch followed by these, whatever the remote server says.
    void pinPatches(const Strings& paths);
    void unpinPatches();

    /// Creates the record when there is none.
    ContentVersionModel& getContentVersionModel();

private:
    void readStoredVersion();
    void createRecord();
    void askForPatches();
    /// Answers once both replies are in: the version (or the stored one) and the patches, if asked for.
    void answerOnceAsked();
    void answerWithStoredPatches(int manifestVersion);
    void answer(int manifestVersion, Strings patches);

    /// What the remote server has answered so far.
    struct Asked {
        /// The stored one when the server failed to give it.
        std::optional<int> version;
        bool versionAnswered = false;
        /// None once asked when the server failed to name them.
        std::optional<Strings> patches;
        bool patchesAnswered = false;
    };

    std::shared_ptr<ContentVersionModel> _contentVersion;
    ContentCallback _done;
    Asked _asked;
};

} // namespace mirel::localserver
