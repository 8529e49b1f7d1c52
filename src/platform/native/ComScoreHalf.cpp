#include "platform/native/ComScoreHalf.h"

namespace mirel::platform::native {

NativeMethods ComScoreHalf::methods() {
    return {{"setAppName", bind(&ComScoreHalf::setAppName)},
            {"setSecure", bind(&ComScoreHalf::setSecure)},
            {"notifyStart", bind(&ComScoreHalf::notifyStart)}};
}

Value ComScoreHalf::setAppName(ExtensionContext&, const NativeArguments& arguments) {
    appName = nativeValue(arguments, 0).toText();
    return {};
}

Value ComScoreHalf::setSecure(ExtensionContext&, const NativeArguments& arguments) {
    secure = nativeValue(arguments, 0).truthy();
    return {};
}

Value ComScoreHalf::notifyStart(ExtensionContext&, const NativeArguments& arguments) {
    starts.push_back(nativeValue(arguments, 0).toText());
    return {};
}

} // namespace mirel::platform::native
