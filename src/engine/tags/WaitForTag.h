#pragma once

#include "base/Callback.h"
#include "engine/tags/TagFields.h"

namespace mirel::engine {

/// Receives the tag's name, in its brackets, and the line's fields.
using TagCallback = Callback<void(const std::string& name, const TagFields& fields)>;

/// Tells callbacks of the lines of a tag. Names are given in their brackets: "[W_SPRITE]".
class IDispatchTags {
public:
    virtual ~IDispatchTags() = default;
    virtual void waitForTag(const std::string& name, TagCallback callback) = 0;
    virtual void stopWaitForTag(const std::string& name, TagCallback callback) = 0;
};

/// The callbacks that wait for tags.
class WaitForTag : public IDispatchTags {
public:
    void waitForTag(const std::string& name, TagCallback callback) override;

    /// Takes effect before the next `waitForTag` or `tagReceived` of that name.
    void stopWaitForTag(const std::string& name, TagCallback callback) override;

    /// Takes effect at once. The order of the other callbacks is not kept.
    void removeWaitForTag(const std::string& name, const TagCallback& callback);

    bool isWaitingFor(std::string_view name) const { return _waiting.contains(name); }

    /// Answers whether anything waited.
    bool tagReceived(const std::string& name, const TagFields& fields);

private:
    void removePending(const std::string& name);

    StringMap<std::vector<TagCallback>> _waiting;
    StringMap<std::vector<TagCallback>> _pendingRemovals;
};

} // namespace mirel::engine
