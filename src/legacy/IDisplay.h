#pragma once

namespace mirel::legacy {

/// What shows a piece of legacy art.
class IDisplay {
public:
    virtual ~IDisplay() = default;

    /// The art changed; with `shape` its size or origin may have too.
    virtual void setDirty(bool shape = false) = 0;
};

} // namespace mirel::legacy
