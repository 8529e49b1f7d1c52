/*
 * Fills the start parameters from the configuration's XML, then supplies defaults for a few that
 * still have no value.
 */
#include "engine/NetParameters.h"

#include "engine/utility/ResourcePath.h"
#include "platform/Xml.h"

namespace mirel::engine {

void NetParameters::readConfigXml(const platform::XmlNode& config) {
    const auto read = [&](std::string_view element, std::string_view attribute) {
        // A missing element reads as empty text, just as an empty attribute does, so the lines
        // below need no check of their own.
        const auto* node = config.child(element);
        return node ? node->attribute(attribute) : std::string();
    };

    if (const auto basePath = read("path", "basepath"); !basePath.empty())
        ResourcePath::setLocalPath(basePath);
    // Only the exact text "true" counts; "1" or a missing attribute passes false.
    NOLOADING.set(read("proxy", "noloading") == "true");
    USERID.set(read("user", "id"));
    SESSION.set(read("user", "session"));
    BICODE.set(read("tracker", "biCode"));
    EXTERNALID.set(read("tracker", "externalId"));
    BINETWORK.set(read("tracker", "biNetwork"));
    BIVIEWNETWORK.set(read("tracker", "biViewNetwork"));
    RWTSESSION.set(read("user", "rwtsession"));
    MOVIE_LOADER.set(read("world", "movieloader"));
    MOVIE_LOADER_SHORT.set(read("world", "movieloadershort"));
    MOVIE_ERRORS.set(read("world", "movieerrors"));
}

void NetParameters::fillDefaults() {
    // The choice depends on the credentials, which `readConfigXml` does not read, so they must be
    // set before this runs.
    if (!SNSAUTHNETWORK.hasValue())
        SNSAUTHNETWORK.set(SNSAUTHCREDENTIALS.hasValue() ? "facebook" : "dev");
    for (auto* network : {&BINETWORK, &BIVIEWNETWORK})
        if (!network->hasValue())
            network->set("F");
}

} // namespace mirel::engine
