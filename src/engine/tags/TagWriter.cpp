/*
 * Builds tag lines from fields that lose their delimiters when they are constructed, and packs
 * lists into one such field. The tag name passes through the same filter as the values. Lists are
 * percent-encoded first, and decoding reverses those steps.
 */
#include "engine/tags/TagWriter.h"

namespace mirel::engine {
namespace {

/// Ends each entry of an encoded list, which tells a list of one empty entry from an empty list.
constexpr std::string_view END_OF_ENTRY = ";";

} // namespace

TagField::TagField(std::string_view text) : _text(text) {
    std::erase_if(_text, [](char c) { return c == '|' || c == '\n' || c == '\r'; });
}

std::string tagLine(std::string_view name, const std::vector<TagField>& fields) {
    std::string line = "[" + TagField(name).text() + "]";
    for (const auto& field : fields)
        line.append("|").append(field.text());
    return line;
}

std::string echoTag(std::string_view name, const std::vector<TagField>& fields) {
    return "$echo " + tagLine(name, fields);
}

std::string joinArguments(const std::vector<TagField>& arguments) {
    Strings texts;
    for (const auto& argument : arguments)
        texts.push_back(replaceAll(argument.text(), ",", ""));
    return join(texts, ",");
}

std::string encodeList(const Strings& entries) {
    std::string argument;
    for (const auto& entry : entries)
        argument.append(percentEncode(entry)).append(END_OF_ENTRY);
    return argument;
}

Strings decodeList(std::string_view argument) {
    // Splitting "a;b;" leaves an empty piece after the last ";", which is dropped. So ";" gives
    // one empty entry and "" gives none. The check needs split to return at least one piece.
    Strings entries = split(argument, END_OF_ENTRY);
    if (entries.back().empty())
        entries.pop_back();
    for (auto& entry : entries)
        entry = percentDecode(entry);
    return entries;
}

} // namespace mirel::engine
