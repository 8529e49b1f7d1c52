#pragma once

#include "base/Value.h"

namespace mirel::localserver {

/// New values by attribute.
using Changes = Value::Map;

/// Turns the journal's changes to one table into statements. `key` is a journal key, whose id is all that
/// follows the first ".". An operation that a table does not offer throws.
class IDao {
public:
    virtual ~IDao() = default;

    /// `placeId` matters only to the objects of a place.
    virtual void insert(const std::string& key, const std::string& placeId) const;
    virtual void update(const std::string& key, const Changes& changes) const = 0;
    virtual void updateDelta(const std::string& key, const Changes& amounts) const;

    /// No changes stand for the whole record.
    virtual void remove(const std::string& key, const Changes& changes) const;

    /// True when each change adds or removes a list entry, so that changes must not be merged or reordered.
    virtual bool writesEveryChange() const { return false; }
};

} // namespace mirel::localserver
