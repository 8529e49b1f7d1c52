#pragma once

#include "base/Numbers.h"
#include "base/Text.h"

#include <concepts>

/// Writes tag lines. The protocol has no escaping, so every writer goes through here: a "|" or a line feed in
/// content text would otherwise shift the fields or start a tag of its own.
namespace mirel::engine {

/// One value of a tag line, without "|" and line breaks. Flags are written "1" and "0".
class TagField {
public:
    TagField(std::string_view text);
    TagField(const std::string& text) : TagField(std::string_view(text)) {}
    TagField(const char* text) : TagField(std::string_view(text)) {}
    template <class Number>
    requires std::is_arithmetic_v<Number> TagField(Number number)
        : _text(toText(static_cast<double>(number))) {}

    const std::string& text() const { return _text; }

private:
    std::string _text;
};

/// `tagLine("O_GONE", {id})` is "[O_GONE]|" and the id.
std::string tagLine(std::string_view name, const std::vector<TagField>& fields = {});

/// The same line as a command that queues it, for `Command::sendCommand`.
std::string echoTag(std::string_view name, const std::vector<TagField>& fields = {});

/// The one field that carries a client event's arguments, joined by ",". The arguments lose their own commas.
std::string joinArguments(const std::vector<TagField>& arguments);

/// Packs a list, such as a buildable's module parameters, into one argument that passes through a tag line
/// and a client event unharmed, whatever its entries hold. An empty list is "".
std::string encodeList(const Strings& entries);
Strings decodeList(std::string_view argument);

} // namespace mirel::engine
