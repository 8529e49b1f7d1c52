#pragma once

#include "engine/tags/Tag.h"
#include "foundation/Log.h"

namespace mirel::engine {

/// Finds the handler of a tag line by the line's first field, and logs what became of the line.
class TagHandler {
public:
    /// The log type of tag lines.
    static constexpr LogType TAG{"TAG", 6};

    TagHandler();

    /// A later handler of a name replaces the earlier one.
    void registerTag(std::string_view name, std::shared_ptr<Tag> handler);
    void registerTag(std::string_view name, Tag::Function handler);
    void registerTags(std::initializer_list<std::pair<std::string_view, Tag::Function>> handlers);
    bool handles(std::string_view name) const;

    /// What the handler throws is passed on.
    void doTag(const std::string& line);

    void destroy() { _handlers.clear(); }

    /// Sees every line after its handler.
    Callback<void(const std::string&)> forward;

private:
    enum class Outcome { HANDLED, INVALID, IGNORED };

    Outcome dispatch(const std::string& line) const;

    StringMap<std::shared_ptr<Tag>> _handlers;
};

/// The tag handlers of the game.
class TagJumpStart : public TagHandler {
public:
    TagJumpStart();
};

// Each family registers itself from its own file.
void registerObjectTags(TagHandler& tags);
void registerPlaceTags(TagHandler& tags);
void registerWorldTags(TagHandler& tags);
void registerUITags(TagHandler& tags);

} // namespace mirel::engine
