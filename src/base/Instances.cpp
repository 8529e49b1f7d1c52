/*
 * Creates, starts and tears down the program's single instances through one ordered list. make
 * builds an object and hands it to install, which records it, runs its start step and moves it to
 * the end of the list; clear takes entries from that end. A second list holds objects whose
 * destruction waits for releaseNow.
 */
#include "base/Instances.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace mirel {
namespace {

struct Entry {
    Instances::Slot* slot;
    std::shared_ptr<void> object;
};

struct Registry {
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<const void>> released;
    bool clearing = false;
};

/// Never destroyed: instances that outlive `main` would otherwise die after the libraries that they use.
Registry& registry() {
    static auto* const registry = new Registry;
    return *registry;
}

auto findEntry(const Instances::Slot& slot) {
    return std::ranges::find(registry().entries, &slot, &Entry::slot);
}

} // namespace

void Instances::make(Slot& slot, const std::type_info& type, Build build, Start start) {
    if (slot.constructing)
        throw std::logic_error(std::string("Instance reached from its own constructor: ") + type.name());

    // Set only while build runs and reset on both ways out, so a failed build can be tried again.
    slot.constructing = true;
    std::shared_ptr<void> object;
    try {
        object = build();
    } catch (...) {
        slot.constructing = false;
        throw;
    }
    slot.constructing = false;
    if (!object)
        throw std::logic_error(std::string("Instance reached before it was created: ") + type.name());
    install(slot, std::move(object), start);
}

void Instances::install(Slot& slot, std::shared_ptr<void> object, Start start) {
    if (slot.object)
        throw std::logic_error("This is a singleton");

    auto& entries = registry().entries;
    slot.object = object.get();
    entries.push_back({&slot, object});
    // Starting may add or remove entries, so the entry is looked up afresh afterwards. If A
    // reaches B while starting, [A, B] becomes [B, A], and clear destroys A first.
    start(object.get());

    // Whatever it reached while starting must outlive it.
    if (const auto entry = findEntry(slot); entry != entries.end())
        std::rotate(entry, entry + 1, entries.end());
}

std::shared_ptr<void> Instances::remove(Slot& slot) {
    const auto entry = findEntry(slot);
    if (entry == registry().entries.end())
        return nullptr;
    // The slot is emptied before the object can die, so its destructor finds no instance in it.
    auto object = std::move(entry->object);
    registry().entries.erase(entry);
    slot.object = nullptr;
    return object;
}

void Instances::clear() {
    registry().clearing = true;
    for (releaseNow(); !registry().entries.empty(); releaseNow())
        remove(*registry().entries.back().slot);
    registry().clearing = false;
}

bool Instances::clearing() {
    return registry().clearing;
}

void releaseAtFrameEnd(std::shared_ptr<const void> object) {
    if (object)
        registry().released.push_back(std::move(object));
}

// The list is swapped out before its objects die, so a destructor that calls releaseAtFrameEnd
// appends to a fresh list.
void releaseNow() {
    // A dying object may release others.
    while (!registry().released.empty())
        std::exchange(registry().released, {});
}

} // namespace mirel
