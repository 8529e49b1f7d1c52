/*
 * Places a file name under "icons/" and asks for its address.
 */
#include "loading/CMS.h"
#include "model/content/BaseItem.h"

namespace mirel::model {

std::string iconUri(std::string_view fileName) {
    return loading::CMS::getFileUri("icons/" + std::string(fileName));
}

} // namespace mirel::model
