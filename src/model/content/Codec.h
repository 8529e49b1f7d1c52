#pragma once

#include "base/OrderedMap.h"
#include "model/content/BaseItem.h"

#include <memory>

namespace mirel::model {

/// A content table, as the sheet parsers see it.
class ICodec {
public:
    virtual ~ICodec() = default;

    /// The row of `uid`. A uid that the table lacks gets an empty row, which counts as held from then on.
    virtual BaseItem& getItem(std::string_view uid) = 0;
    virtual bool isItemTagged(std::string_view uid, std::string_view tag) const = 0;
};

/// Owns the rows of one table by uid, in the order in which they first appeared. Derive from Codec<Row>.
class BaseCodec : public ICodec {
public:
    /// Forgets every row. Those who still hold one may go on using it.
    void clearData();
    bool contains(std::string_view uid) const { return findItem(uid) != nullptr; }
    /// Shares the rows that `child` has now. They replace rows of the same uid, except that an empty row
    /// never hides one that the content defines.
    void includeSubGroup(const BaseCodec& child);
    bool isItemTagged(std::string_view uid, std::string_view tag) const override;
    bool isItemDecorated(std::string_view uid, std::string_view decorator) const;

    /// The row of `uid`, or null. Creates nothing.
    virtual BaseItem* findItem(std::string_view uid) const;

protected:
    void addItem(std::string_view key, std::shared_ptr<BaseItem> row);
    /// Those who still hold the row may go on using it.
    void removeItem(std::string_view key);
    const OrderedMap<std::shared_ptr<BaseItem>>& items() const { return _items; }

private:
    OrderedMap<std::shared_ptr<BaseItem>> _items;
    std::vector<std::shared_ptr<BaseItem>> _retired;
};

/// The codec of a table whose rows are `Row`:
///
///     class OrchardCodec : public model::Codec<Orchard> {
///     public:
///         Orchard& getOrchard(std::string_view uid) { return getItem(uid); }
///     };
template <class Row>
class Codec : public BaseCodec {
public:
    Row& getItem(std::string_view uid) override {
        auto* row = find(uid);
        return row ? *row : addEmptyRow(uid);
    }

    /// The row of `uid`, or null. Creates nothing.
    Row* find(std::string_view uid) const { return static_cast<Row*>(findItem(uid)); }

    /// The first row that `matches`, or null. `matches` must not create rows.
    template <class Predicate>
    Row* findIf(Predicate matches) const {
        for (const auto& [uid, row] : items())
            if (matches(static_cast<const Row&>(*row)))
                return static_cast<Row*>(row.get());
        return nullptr;
    }

    /// A snapshot, so lookups may create rows while it is walked.
    std::vector<Row*> getItems() const {
        std::vector<Row*> rows;
        rows.reserve(items().size());
        for (const auto& [uid, row] : items())
            rows.push_back(static_cast<Row*>(row.get()));
        return rows;
    }

    std::vector<Row*> getListByTag(std::string_view tag) const {
        std::vector<Row*> rows;
        for (const auto& [uid, row] : items())
            if (row->hasTag(tag))
                rows.push_back(static_cast<Row*>(row.get()));
        return rows;
    }

    /// Takes only tables whose rows are `Row`s too.
    template <class ChildRow>
    void includeSubGroup(const Codec<ChildRow>& child) {
        static_assert(std::is_base_of_v<Row, ChildRow>);
        BaseCodec::includeSubGroup(child);
    }

protected:
    Row& addEmptyRow(std::string_view uid) {
        auto row = std::make_shared<Row>();
        row->uid = uid;
        addItem(uid, row);
        return *row;
    }
};

} // namespace mirel::model
