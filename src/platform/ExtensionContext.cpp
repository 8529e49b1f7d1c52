/*
 * Connects the game to native halves by extension id, context type and method name.
 * NativeExtensions owns the halves; a context is made from a half's method table and keeps its own
 * copy, in which call looks names up. Reports go the other way: a half queues them on its contexts
 * through FrameLoop, and the listeners hear them on a later frame. The half refers to its contexts
 * weakly, so the game's pointer decides how long one lives.
 */
#include "platform/ExtensionContext.h"

#include "platform/FrameLoop.h"
#include "platform/native/NativeHalves.h"

#include <fmt/format.h>

#include <stdexcept>

namespace mirel::platform {

namespace {

/// A half made of a table of methods alone.
class MethodTable : public NativeExtension {
public:
    explicit MethodTable(NativeMethods methods) : _methods(std::move(methods)) {}

    // Hands out a copy for whatever type is asked, so the table stays whole for the next context.
    std::optional<NativeMethods> methodsFor(const std::optional<std::string>&) override { return _methods; }

private:
    NativeMethods _methods;
};

} // namespace

Value nativeRecord(std::string_view className, Value::List fields) {
    return Value::map({{className, Value(std::move(fields))}});
}

const Value::List* nativeRecordFields(const Value& value, std::string_view className) {
    // A record is a map of exactly one entry, its class name, that holds a list. The pointer given
    // back leads into the value and must not outlive it.
    if (!value.isMap() || value.size() != 1)
        return nullptr;
    const Value* fields = value.find(className);
    return fields && fields->isList() ? &fields->items() : nullptr;
}

const Value& nativeValue(const NativeArguments& arguments, std::size_t index) {
    // Static, so that the reference stays valid after the return. An index past the end reads as
    // null too, which lets a caller leave out trailing arguments.
    static const Value NONE;
    if (index >= arguments.size())
        return NONE;
    const auto* value = std::get_if<Value>(&arguments[index]);
    return value ? *value : NONE;
}

std::optional<NativeMethods> NativeExtension::methodsFor(const std::optional<std::string>& contextType) {
    if (contextType && !contextType->empty())
        return std::nullopt;
    return methods();
}

std::vector<ExtensionContext*> NativeExtension::openContexts() const {
    std::vector<ExtensionContext*> open;
    for (const auto& context : _contexts) {
        if (context && !context->disposed())
            open.push_back(context.get());
    }
    return open;
}

void NativeExtension::reportToAll(const std::string& code, const std::string& level) {
    for (ExtensionContext* context : openContexts())
        context->dispatchStatusEventAsync(code, level);
}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(
    const std::string& extensionId, const std::optional<std::string>& contextType) {
    NativeExtension* half = NativeExtensions::instance().find(extensionId);
    if (!half)
        return nullptr;
    auto methods = half->methodsFor(contextType);
    if (!methods)
        return nullptr;
    auto context = create<ExtensionContext>(contextType, std::move(*methods));
    // Drops the contexts that the game has let go of, or the list would grow with each one made.
    // Adding at the end keeps it oldest first.
    std::erase_if(half->_contexts, [](const Weak<ExtensionContext>& open) { return !open; });
    half->_contexts.emplace_back(context);
    return context;
}

ExtensionContext::ExtensionContext(std::optional<std::string> contextType, NativeMethods methods)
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
                                         // Tested when the frame comes, not when the report is
                                         // made, so a dispose in between silences reports already
                                         // queued.
                                         if (!_disposed)
                                             dispatchEvent(StatusEvent(code, level));
                                     }});
}

void ExtensionContext::dispose() {
    // Only marks the context. The method table stays, so a native method may dispose of the very
    // context it is running in.
    _disposed = true;
}

void NativeExtensions::onCreated() {
    native::installNativeHalves(*this);
}

void NativeExtensions::install(const std::string& extensionId, NativeMethods methods) {
    install(extensionId, std::make_shared<MethodTable>(std::move(methods)));
}

void NativeExtensions::install(const std::string& extensionId, std::shared_ptr<NativeExtension> half) {
    _extensions[extensionId] = std::move(half);
}

void NativeExtensions::uninstall(const std::string& extensionId) {
    // Open contexts keep their tables: plain functions go on working, while those made with bind
    // throw once nothing else holds the half.
    _extensions.erase(extensionId);
}

NativeExtension* NativeExtensions::find(const std::string& extensionId) const {
    const auto found = _extensions.find(extensionId);
    return found == _extensions.end() ? nullptr : found->second.get();
}

} // namespace mirel::platform
