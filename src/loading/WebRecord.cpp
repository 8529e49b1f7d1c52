#include "loading/WebRecord.h"

#include "engine/console/Diagnostics.h"
#include "loading/WebLoader.h"

#include <fmt/format.h>

namespace mirel::loading {
namespace {

constexpr const char* MASK = "********";
constexpr std::size_t MAX_TEXT_CHARACTERS = 4000;

bool isSecretName(std::string_view name) {
    const auto lower = toLower(validUtf8(name));
    return lower.ends_with("key") ||
           std::ranges::any_of(std::array{"secret", "password", "session", "auth", "receipt"},
                               [&](const char* mark) { return contains(lower, mark); });
}

/// Snapshots travel as JSON inside JSON, so texts are searched too.
Value masked(Value value) {
    if (value.isMap()) {
        for (auto& [name, member] : value.editMembers())
            member = isSecretName(name) ? MASK : masked(std::move(member));
    } else if (value.isList()) {
        for (auto& item : value.editItems())
            item = masked(std::move(item));
    } else if (value.text().starts_with('{') || value.text().starts_with('[')) {
        const auto inner = parseJson(value.text());
        return inner ? toJson(masked(*inner)) : MASK;
    }
    return value;
}

Value maskedFields(const platform::HttpFields& fields) {
    Value all = Value::map();
    for (const auto& [name, text] : fields)
        all.set(name, text);
    return masked(std::move(all));
}

platform::HttpFields parseForm(std::string_view form) {
    platform::HttpFields fields;
    for (const auto& field : split(form, "&")) {
        if (contains(field, "="))
            fields.emplace_back(percentDecode(before(field, "=")), percentDecode(after(field, "=")));
    }
    return fields;
}

std::string describeRequest(const platform::HttpRequest& request) {
    auto fields = parseForm(after(request.url, "?"));
    const auto inBody = request.body.starts_with('{') ? platform::HttpFields{{"body", request.body}}
                                                      : parseForm(request.body);
    fields.insert(fields.end(), inBody.begin(), inBody.end());
    fields.insert(fields.end(), request.variables.begin(), request.variables.end());

    auto text = fmt::format("{} {}", request.method, before(request.url, "?"));
    const auto shown = maskedFields(fields);
    for (const auto& [name, value] : shown.members())
        text += fmt::format(" {}={}", name, value.toText());
    return text;
}

std::string describeResponse(const WebLoader& loader) {
    const auto& response = loader.response();
    if (response.error)
        return toJson(response.error->toValue());
    if (loader.type() == ResourceType::BINARY)
        return fmt::format("{} bytes", loader.bytesTotal());
    if (loader.type() == ResourceType::TEXT)
        return firstCharacters(masked(validUtf8(response.body)).text(), MAX_TEXT_CHARACTERS);

    // The auth key comes as a bare "result", under no telling name.
    auto reply = masked(response.data);
    if (reply["data"].isList()) {
        for (auto& entry : reply.slot("data").editItems()) {
            if (entry["result"].isText())
                entry.set("result", MASK);
        }
    }
    return toJson(reply);
}

} // namespace

void WebRecord::start(std::size_t limit) {
    if (!ENABLE_RECORDING)
        return;
    _limit = limit;
    engine::Diagnostics::registerCommand(
        "weblog", engine::Diagnostics::Argument::None,
        Callback<std::string(const std::string&)>::unowned([] { return instance().text(); }),
        "List request and full response of web calls.");
}

void WebRecord::record(const WebLoader& loader) {
    if (_limit == 0)
        return;
    _entries.push_back(describeRequest(loader.request()) + "\r\n" + describeResponse(loader));
    while (_entries.size() > _limit)
        _entries.pop_front();
}

std::string WebRecord::text() const {
    return fmt::format("{}", fmt::join(_entries, "\r\n"));
}

} // namespace mirel::loading
