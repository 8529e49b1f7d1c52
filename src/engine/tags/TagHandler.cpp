/*
 * Keeps a table from bracketed tag names to handlers and sends each line to the one its first
 * field names. A line is split at "|", run by its handler, logged with its outcome and then
 * forwarded, even when it was invalid or unknown. If the handler throws, neither logging nor
 * forwarding takes place.
 */
#include "engine/tags/TagHandler.h"

namespace mirel::engine {
namespace {

// Lets a plain function stand in the table as a handler. It doesn't override part(), so chunks
// sent to it are refused.
class FunctionTag : public Tag {
public:
    FunctionTag(std::string_view name, Function function) : Tag(name), _function(function) {}

    bool exec(const TagFields& fields) override { return _function(fields); }

private:
    Function _function;
};

// Keys keep the brackets, so the head of an ordinary line can be looked up as it stands.
std::string keyOf(std::string_view name) {
    return "[" + std::string(name) + "]";
}

} // namespace

TagHandler::TagHandler() {
    Log::registerType(TAG);
}

void TagHandler::registerTag(std::string_view name, std::shared_ptr<Tag> handler) {
    const auto [entry, added] = _handlers.insert_or_assign(keyOf(name), std::move(handler));
    if (!added)
        Log::error("two tag handlers registered to tag: " + entry->first);
}

void TagHandler::registerTag(std::string_view name, Tag::Function handler) {
    registerTag(name, std::make_shared<FunctionTag>(name, handler));
}

void TagHandler::registerTags(std::initializer_list<std::pair<std::string_view, Tag::Function>> handlers) {
    for (const auto& [name, handler] : handlers)
        registerTag(name, handler);
}

bool TagHandler::handles(std::string_view name) const {
    return _handlers.contains(keyOf(name));
}

void TagHandler::doTag(const std::string& line) {
    const Outcome outcome = dispatch(line);
    if (Log::allows(TAG))
        Log::custom(TAG, (outcome == Outcome::HANDLED   ? ""
                          : outcome == Outcome::INVALID ? "invalid "
                                                        : "ignored ") +
                             line);
    forward(line);
}

TagHandler::Outcome TagHandler::dispatch(const std::string& line) const {
    Strings fields = split(line, "|");
    const std::string head = std::move(fields.front());
    fields.erase(fields.begin());

    // A chunk begins "[NAME:part:count]".
    const Strings chunk = split(slice(head, 1, head.size() - 2), ":");
    // "[NAME:2:5]|abc" has three pieces and calls part(2, 5, "abc") on the handler of "[NAME]".
    const bool isChunk = chunk.size() == 3;

    const auto entry = _handlers.find(isChunk ? keyOf(chunk[0]) : head);
    if (entry == _handlers.end())
        return Outcome::IGNORED;

    // The line may lead to the end of the engine, and of this table.
    const auto handler = entry->second;
    // A chunk gets the text after the first "|" unsplit, because its data may contain that sign.
    const bool valid = isChunk ? handler->part(toInt(chunk[1]), toInt(chunk[2]), after(line, "|"))
                               : handler->exec(TagFields(std::move(fields)));
    return valid ? Outcome::HANDLED : Outcome::INVALID;
}

TagJumpStart::TagJumpStart() {
    registerObjectTags(*this);
    registerPlaceTags(*this);
    registerWorldTags(*this);
    registerUITags(*this);
}

} // namespace mirel::engine
