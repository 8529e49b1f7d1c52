/*
 * Steps animated objects that it does not own. Removal only blanks an entry, so positions hold
 * while a running object changes the list.
 */
#include "platform/gpu/Juggler.h"

#include <algorithm>

namespace mirel::gpu {

void Juggler::add(IAnimatable& object) {
    if (!contains(object))
        _objects.emplace_back(&object);
}

void Juggler::remove(const IAnimatable& object) {
    for (auto& entry : _objects)
        if (entry.get() == &object)
            entry = nullptr;
}

bool Juggler::contains(const IAnimatable& object) const {
    return std::ranges::find(_objects, &object, &Weak<IAnimatable>::get) != _objects.end();
}

void Juggler::advanceTime(double seconds) {
    std::erase_if(_objects, [](const auto& entry) { return !entry.get(); });
    // The count is fixed first, and indexing survives a reallocation by `add`.
    for (std::size_t i = 0, count = _objects.size(); i < count; ++i)
        if (auto* object = _objects[i].get())
            object->advanceTime(seconds);
}

} // namespace mirel::gpu
