#pragma once

#include "core/localserver/service/log/LogService.h"

#include <span>
#include <variant>

namespace mirel::localserver {

/// The id of a buildable, avatar or decal. One counter gives them all, so they never repeat for a player.
using ObjectId = std::int64_t;
inline constexpr ObjectId NO_OBJECT = -1;

/// From a number or its decimal text; `NO_OBJECT` for all that is no whole number from 0 up.
ObjectId toObjectId(const Value& value);

/// Like `truthy`, but the texts "false" and "0" are false.
bool toFlag(const Value& value);

/// How an unset text appears in replies.
Value textOrNull(const std::string& text);

/// How it appears in snapshots: not at all.
Value withoutNulls(Value map);

/// The base of the local server's models. Every change goes into the journal twice: as an entry for the
/// database, and as a step that takes it back should the command fail.
class AbstractModel : public Tracked {
public:
    virtual std::string getLogKey() const = 0;

    /// Journals the creation of the record, within a place when it is one of its objects.
    void logNew(const std::string& placeId = {}) const;
    void logRemoval() const;

protected:
    void log(std::string attribute, Value value, LogObject::Mode mode = LogObject::SET) const;

    template <class T>
    void assign(T& member, T value) {
        LogService::instance().assign(*this, member, std::move(value));
    }

    template <class Map>
    void rememberEntry(Map& map, const typename Map::key_type& key) {
        LogService::instance().rememberEntry(*this, map, key);
    }

    friend class PersistedArray;
};

/// An ordered list of texts that is stored as one attribute of its model, joined with ",".
class PersistedArray {
public:
    PersistedArray(AbstractModel& model, const char* attribute) : _model(model), _attribute(attribute) {}
    PersistedArray(const PersistedArray&) = delete;

    /// Takes the stored text, and journals nothing.
    void fromString(const std::string& stored);

    void fromArray(Strings entries);
    void push(std::string entry);

    bool contains(const std::string& entry) const { return mirel::contains(_entries, entry); }
    const Strings& toArray() const { return _entries; }

private:
    AbstractModel& _model;
    const char* _attribute;
    Strings _entries;
};

/// A model that is one row of a table, with a member for each column.
class RecordModel : public AbstractModel {
public:
    /// Takes the values of a stored row, and journals nothing. A NULL leaves the member's default.
    virtual void init(const Value& row);

    /// Sets a column by name, converting the value to its kind. False when there is no such column.
    bool setColumn(std::string_view name, const Value& value);

protected:
    struct Column {
        template <class T, class Model>
        constexpr Column(const char* name, T Model::*member)
            : name(name), member(static_cast<T RecordModel::*>(member)) {}

        const char* name;
        std::variant<double RecordModel::*, int RecordModel::*, bool RecordModel::*,
                     std::string RecordModel::*>
            member;
    };

    virtual std::span<const Column> columns() const = 0;

    /// Every column by name. Unset texts and numbers are null.
    Value columnValues() const;

    template <class T>
    void change(const char* column, T& member, T value) {
        if (!isStorable(column, value))
            return;
        log(column, value);
        assign(member, std::move(value));
    }

private:
    bool isStorable(const char* column, const Value& value) const;
};

} // namespace mirel::localserver
