#pragma once

#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::iso {

/// Makes buildables and characters from the server's records.
// TODO: all of it.
class GameObjectFactory : public Singleton<GameObjectFactory> {
public:
    void createObject(const Value& /*record*/, bool /*preload*/ = false) {}
};

} // namespace mirel::iso
