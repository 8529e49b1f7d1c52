/*
 * Moves each object given to a hub through three steps: mapping in the hub's injector, filling of
 * its marked fields, and notification. The injectors are linked in parallel with the hubs, so what
 * one hub lacks is sought in its parent. Registering a log writer sets off a second registration,
 * that of the hub's logger, whose injection picks up the writer just mapped.
 */
#include "extensions/central/CentralHub.h"

#include "base/Instances.h"
#include "extensions/central/log/FormattedLogger.h"

namespace mirel::extensions::central {

namespace {

struct RootHub : Singleton<RootHub> {
    std::shared_ptr<CentralHub> hub;
};

} // namespace

CentralHub::CentralHub(std::shared_ptr<CentralHub> parentHub) : parent(std::move(parentHub)) {
    TypeUtility::registerClass(describeClass());
    TypeUtility::registerClass(FormattedLogger::describeClass());
    TypeUtility::registerClass(TraceLogWriter::describeClass());
    // The injector keeps a bare pointer; the shared `parent` is what keeps its target alive.
    if (parent)
        _injector.setParentInjector(&parent->_injector);
    if (!parent || !parent->getInstance(ILogWriter::TYPE))
        registerObject(ILogWriter::TYPE, std::make_shared<TraceLogWriter>());
}

CentralHub::~CentralHub() = default;

Class CentralHub::describeClass() {
    static constexpr ClassDescription DESCRIPTION{.type = TYPE};
    return &DESCRIPTION;
}

const std::shared_ptr<CentralHub>& CentralHub::instance() {
    auto& root = RootHub::instance().hub;
    // `hub` stays null until the root's constructor returns, so nothing called from that
    // constructor may ask for the root or its log: each request would begin another root.
    if (!root)
        root = std::make_shared<CentralHub>();
    return root;
}

FormattedLogger& CentralHub::log() {
    CentralHub& root = *instance();
    if (!root.logger)
        root.logger = root.getInstance<FormattedLogger>();
    if (!root.logger) {
        auto made = std::make_shared<FormattedLogger>();
        // Injected before it is registered, so that a missing writer throws while the hub's
        // mappings and `logger` are still unchanged.
        root.injectIntoAndAssertLogWriter(*made);
        root.registerObject(FormattedLogger::TYPE, made);
        root.logger = made;
    }
    return *root.logger;
}

void CentralHub::injectIntoAndAssertLogWriter(CentralObject& target) {
    if (!getInstance(ILogWriter::TYPE)) {
        throw std::runtime_error(sprintf(
            "ILogWriter is not available to be injected into %s. Make sure one is registered with the CentralHub.",
            target.toString()));
    }
    injectInto(target);
}

std::shared_ptr<CentralObject> CentralHub::getInstance(const TypeName& type) const {
    return _injector.getMapping(type);
}

void CentralHub::registerObject(const TypeName& type, std::shared_ptr<CentralObject> instance) {
    // Mapped first, so that the object can already be found while it is injected and told. A null
    // instance is mapped too, but skips both steps, and lookups pass over it.
    _injector.mapValue(instance, type);
    if (instance)
        injectInto(*instance);
    if (auto* component = dynamic_cast<ICentralComponent*>(instance.get()))
        component->onRegister(*this);
    if (type == ILogWriter::TYPE) {
        if (!logger)
            logger = std::make_shared<FormattedLogger>();
        registerObject(FormattedLogger::TYPE, logger);
    }
}

void CentralHub::unregister(const TypeName& type) {
    auto& mapped = _injector.mappedValues;
    const auto found =
        std::ranges::find_if(mapped, [&](const auto& registration) { return registration.first == type; });
    if (found == mapped.end())
        return;
    // Keeps the object alive past the erased entry until it has been told. A logger that was given
    // a removed writer goes on holding it.
    const std::shared_ptr<CentralObject> removed = std::move(found->second);
    mapped.erase(found);
    if (auto* component = dynamic_cast<ICentralComponent*>(removed.get()))
        component->onUnRegister();
}

void CentralHub::injectInto(CentralObject& target) {
    _injector.apply(target);
}

} // namespace mirel::extensions::central
