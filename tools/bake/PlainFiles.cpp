#include "Bakery.h"
#include "Steps.h"
#include "platform/Xml.h"

namespace mirel::bake {
namespace {

/// A syntax error is found here, where it can be named, and not when the game loads the file.
std::string readChecked(Bakery& bakery, const std::string& source) {
    auto bytes = bakery.read(source);
    if (source.ends_with(".json"))
        *parseJson(bytes);
    else if (source.ends_with(".xml"))
        *platform::parseXml(bytes);
    return bytes;
}

} // namespace

void bakePlainFiles(Bakery& bakery) {
    bakery.forEach(bakery.sources("files"), [&](const std::string& source) {
        bakery.publish(after(source, "/"), readChecked(bakery, source));
    });
    bakery.forEach(bakery.sources("app"), [&](const std::string& source) {
        if (!source.ends_with(".movie.json"))
            bakery.publishAppFile(after(source, "/"), readChecked(bakery, source));
    });
}

} // namespace mirel::bake
