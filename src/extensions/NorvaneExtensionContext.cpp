/*
 * Wraps one native extension context with checks, logging and dependency injection. `initialize`
 * creates the context, registers this object in its own hub and obtains the logger; after that
 * `call` forwards to the native side, and `onStatus` takes what comes back. Status events with one
 * of four log codes go to the log writer, and others are dispatched to this object's listeners.
 * `destroy` releases the context, after which `initialize` and `call` throw.
 */
#include "extensions/NorvaneExtensionContext.h"

#include "extensions/central/log/FormattedLogger.h"
#include "platform/Device.h"

#include <stdexcept>

namespace mirel::extensions {

using central::CentralHub;
using central::FormattedLogger;
using central::sprintf;

namespace {

constexpr central::ClassDescription EXTENSION_CONTEXT_INTERFACE{.type = INativeExtensionContext::TYPE};

// For the log only: a function argument has no text of its own and gets a fixed one, and null
// becomes empty.
std::string argumentText(const platform::NativeArgument& argument) {
    const auto* value = std::get_if<Value>(&argument);
    if (!value)
        return "function Function() {}";
    return value->isNull() ? std::string() : sprintf("%s", *value);
}

} // namespace

// The new hub sits under the given root, or under the global hub when there is none, so
// registrations made here stay out of the parent.
NorvaneExtensionContext::NorvaneExtensionContext(std::string extensionID_, central::Class defaultFactory_,
                                                 central::Class iosFactory_, central::Class androidFactory_,
                                                 std::optional<std::string> contextType_, std::string logSource_,
                                                 std::shared_ptr<CentralHub> rootHub)
    : hub(std::make_shared<CentralHub>(rootHub ? std::move(rootHub) : CentralHub::instance())),
      extensionID(std::move(extensionID_)),
      contextType(std::move(contextType_)),
      logSource(std::move(logSource_)),
      defaultFactory(defaultFactory_),
      iosFactory(iosFactory_),
      androidFactory(androidFactory_) {
    // The hub registers itself, so objects injected from it receive this hub and not the root. It
    // is unowned because a hub that owned itself would never be freed.
    hub->registerObject(CentralHub::TYPE, CentralHub::unowned(*hub));
}

NorvaneExtensionContext::~NorvaneExtensionContext() = default;

central::Class NorvaneExtensionContext::describeClass() {
    static constexpr central::Class BASES[] = {&EXTENSION_CONTEXT_INTERFACE};
    // Names `log` as the field that the hub fills during injection.
    static constexpr central::MemberDescription MEMBERS[] = {
        central::injectedField<NorvaneExtensionContext, FormattedLogger, &NorvaneExtensionContext::log>("log"),
    };
    static constexpr central::ClassDescription DESCRIPTION{.type = TYPE, .bases = BASES, .instanceMembers = MEMBERS};
    return &DESCRIPTION;
}

void NorvaneExtensionContext::initialize(const Value& options) {
    assertIsNotDestroyed();
    // Runs before the native context exists, so an override cannot use `call` yet.
    onPreInitialize(options);
    context = platform::ExtensionContext::createExtensionContext(extensionID, contextType);
    if (!context) {
        throw std::runtime_error(
            "Unable to create the extension context. Something in the implementation and the extension.xml "
            "don't match up. The initializer and finalizer could be named incorrectly.");
    }
    // Unowned, since this object holds the hub and shared ownership in both directions would keep
    // both alive. The registration must precede the first read of `implementation`, whose object
    // is injected from this hub.
    hub->registerObject(INativeExtensionContext::TYPE, CentralHub::unowned(*this));
    context->addEventListener(platform::StatusEvent::STATUS, this, &NorvaneExtensionContext::onStatus);
    // A logger that is already set, for example by `onPreInitialize`, is kept and injection is
    // skipped.
    if (!log) {
        hub->injectIntoAndAssertLogWriter(*this);
        log->verbose(logSource, "Automatically performed dependency injection from CentralHub into extension %s, %s",
                     extensionID, contextType);
    }
    // By now the context and the logger are both in place, so an override may use `call`.
    onPostInitialize(options);
    log->info(logSource, "Initialized %s, %s", extensionID, contextType);
}

Value NorvaneExtensionContext::call(const std::string& method, const platform::NativeArguments& arguments) {
    assertIsNotDestroyed();
    assertHasContext();
    // The level is tested first, so argument texts are built only when they will be logged.
    if (log->logLevel >= FormattedLogger::LOGLEVEL_VERBOSE) {
        Strings texts;
        for (const auto& argument : arguments)
            texts.push_back(argumentText(argument));
        log->verbose(logSource, "Calling %s, %s. %s(%s)", extensionID, contextType, method, join(texts, ", "));
    }
    return context->call(method, arguments);
}

// Repeated calls do nothing, and a context that was never initialized can be destroyed too.
// `onPreDestory` still has the native context; `onPostDestroy` does not, so `call` there throws as
// uninitialized.
void NorvaneExtensionContext::destroy() {
    if (destroyed)
        return;
    onPreDestory();
    if (context) {
        // Unsubscribing comes first, so a status sent during disposal no longer arrives here.
        context->removeEventListener(platform::StatusEvent::STATUS, this, &NorvaneExtensionContext::onStatus);
        context->dispose();
        context.reset();
    }
    onPostDestroy();
    if (log)
        log->info(logSource, "Destroyed %s, %s", extensionID, contextType);
    // Set last, so both hooks run while the object does not yet count as destroyed.
    destroyed = true;
}

void NorvaneExtensionContext::assertIsNotDestroyed() const {
    if (destroyed)
        fail("This context has been destroyed. Maybe you need to create a new one? %s, %s");
}

void NorvaneExtensionContext::assertHasContext() const {
    if (!context)
        fail("Context is not initialized. Call initialize(). %s, %s");
}

// The format must take two texts, the extension's ID and the context type. Before `initialize`
// there may be no logger, and then the exception alone carries the message.
void NorvaneExtensionContext::fail(std::string_view format) const {
    const std::string message = sprintf(format, extensionID, contextType);
    if (log)
        log->error(logSource, message);
    throw std::logic_error(message);
}

std::shared_ptr<central::CentralObject> NorvaneExtensionContext::implementation() {
    if (!_implementation) {
        // Stored only after injection, so if that throws, the next read starts afresh with a new
        // object. A null result is not remembered either, and the factories are asked again.
        auto made = createInstanceByPlatform();
        if (made)
            hub->injectInto(*made);
        _implementation = std::move(made);
    }
    return _implementation;
}

// A phone without a factory of its own falls through to the default one, so `defaultFactory` is
// not for the desktop alone.
std::shared_ptr<central::CentralObject> NorvaneExtensionContext::createInstanceByPlatform() {
    if (isIOS() && iosFactory)
        return iosFactory->make();
    if (isAndroid() && androidFactory)
        return androidFactory->make();
    return defaultFactory ? defaultFactory->make() : nullptr;
}

bool NorvaneExtensionContext::isIOS() {
    return platform::Device::instance().isIOS();
}

bool NorvaneExtensionContext::isAndroid() {
    return platform::Device::instance().isAndroid();
}

bool NorvaneExtensionContext::isDesktop() {
    // Desktop is decided by exclusion: whatever is neither iOS nor Android counts as one.
    return !isIOS() && !isAndroid();
}

// For the four log codes, `event.level` holds the message and `event.code` the severity.
// "EXT_LOG_WARN" with "disk full" is written as a warning "disk full" under the source "NATIVE"
// with the ID and type.
void NorvaneExtensionContext::onStatus(platform::StatusEvent& event) {
    using Writer = void (central::ILogWriter::*)(std::string_view, std::string_view);
    struct NativeLevel {
        std::string_view code;
        std::uint32_t level;
        Writer write;
    };
    static constexpr NativeLevel NATIVE_LEVELS[] = {
        {EXT_LOG_ERROR, FormattedLogger::LOGLEVEL_ERROR, &central::ILogWriter::error},
        {EXT_LOG_WARN, FormattedLogger::LOGLEVEL_WARN, &central::ILogWriter::warn},
        {EXT_LOG_INFO, FormattedLogger::LOGLEVEL_INFO, &central::ILogWriter::info},
        {EXT_LOG_VERBOSE, FormattedLogger::LOGLEVEL_VERBOSE, &central::ILogWriter::verbose}};

    const auto* native = std::ranges::find(NATIVE_LEVELS, event.code, &NativeLevel::code);
    if (native == std::end(NATIVE_LEVELS)) {
        // An unknown code belongs to the extension itself, so a new event with the same code and
        // level goes to this object's listeners.
        platform::StatusEvent copy(event.code, event.level);
        dispatchEvent(copy);
        return;
    }
    // Log messages that arrive before the logger is injected, or above its level, are dropped here
    // and not dispatched. The test precedes the formatting, which would be wasted on them.
    if (!log || !log->logWriter || log->logLevel < native->level)
        return;
    // The native half's message is taken as a format without arguments, so "%%" gives "%". One that is no
    // format of ours ("%.30f", a field of gigabytes) is written as it stands.
    std::string message;
    try {
        message = sprintf(event.level);
    } catch (const central::FormatError&) {
        message = event.level;
    }
    ((*log->logWriter).*native->write)(sprintf("NATIVE %s, %s", extensionID, contextType), message);
}

} // namespace mirel::extensions
