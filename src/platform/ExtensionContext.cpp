#include "platform/ExtensionContext.h"

#include "platform/FrameLoop.h"

#include <fmt/format.h>

#include <stdexcept>

namespace mirel::platform {

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionId,
                                                                           const std::string& contextType) {
    const auto* methods = NativeExtensions::instance().find(extensionId);
    return methods ? create<ExtensionContext>(contextType, *methods) : nullptr;
}

ExtensionContext::ExtensionContext(std::string contextType, NativeMethods methods)
    : _contextType(std::move(contextType)), _methods(std::move(methods)) {}

Value ExtensionContext::call(const std::string& method, const NativeArguments& arguments) {
    if (_disposed)
        throw std::logic_error("The ExtensionContext was already disposed.");
    const auto found = _methods.find(method);
    if (found == _methods.end())
        throw std::invalid_argument(fmt::format("The extension context has no method named {}.", method));
    return found->second(*this, arguments);
}

void ExtensionContext::dispatchStatusEventAsync(std::string code, std::string level) {
    FrameLoop::instance().nextFrame({this, [this, code = std::move(code), level = std::move(level)] {
                                         if (!_disposed)
                                             dispatchEvent(StatusEvent(code, level));
                                     }});
}

void ExtensionContext::dispose() {
    _disposed = true;
}

void NativeExtensions::install(const std::string& extensionId, NativeMethods methods) {
    _extensions[extensionId] = std::move(methods);
}

const NativeMethods* NativeExtensions::find(const std::string& extensionId) const {
    const auto found = _extensions.find(extensionId);
    return found == _extensions.end() ? nullptr : &found->second;
}

} // namespace mirel::platform
