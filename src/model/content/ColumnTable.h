#pragma once

#include "base/Value.h"
#include "model/content/BaseItem.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace mirel::model {

class ICodec;

/// A cell that its field cannot take. The parser reports it with file, table, row and column, and goes on.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One value of a sheet on its way into a field.
class Cell {
public:
    /// `references` is the table whose uids the value holds, for a reference column.
    explicit Cell(const Value& value, ICodec* references = nullptr)
        : _value(value), _references(references) {}

    void readInto(std::string& field) const;
    void readInto(double& field) const;
    void readInto(std::int32_t& field) const;
    void readInto(std::uint32_t& field) const;
    /// Any text that is not empty is true, "false" included.
    void readInto(bool& field) const;
    void readInto(Value& field) const { field = _value; }

    template <std::derived_from<BaseItem> Row>
    void readInto(Row*& field) const {
        auto* row = dynamic_cast<Row*>(&referencedRow());
        if (!row)
            throw ContentError("refers to a table of another kind");
        field = row;
    }

    /// Takes an array, or a text split at every blank.
    template <class T>
    void readInto(std::vector<T>& field) const {
        std::vector<T> list;
        forEachElement([&list](const Cell& element) { element.readInto(list.emplace_back()); });
        field = std::move(list);
    }

    template <class T>
    void readInto(std::optional<T>& field) const {
        field = as<T>();
    }

    template <class T>
    T as() const {
        T result{};
        readInto(result);
        return result;
    }

private:
    BaseItem& referencedRow() const;
    void forEachElement(const std::function<void(const Cell&)>& visit) const;

    const Value& _value;
    ICodec* _references;
};

/// A column's name and where its cells go: a field, or a setter of one argument that converts them.
///
/// Either may be of type std::string, double, int, unsigned, bool, Value, a pointer to a row class (whose
/// header the table's file must include), or a std::vector or std::optional of these.
struct Column {
    template <class Row, class T>
    requires(!std::is_function_v<T>) Column(std::string_view name, T Row::*field)
        : name(name),
          store([field](BaseItem& row, const Cell& cell) { cell.readInto(static_cast<Row&>(row).*field); }) {}

    template <class Row, class T>
    Column(std::string_view name, void (Row::*setter)(T))
        : name(name), store([setter](BaseItem& row, const Cell& cell) {
              using Plain = std::remove_cvref_t<T>;
              using Owned = std::conditional_t<std::same_as<Plain, std::string_view>, std::string, Plain>;
              (static_cast<Row&>(row).*setter)(cell.as<Owned>());
          }) {}

    std::string_view name;
    std::function<void(BaseItem&, const Cell&)> store;
};

/// The columns of one row class, those of its base included:
///
///     const ColumnTable& Orchard::columns() const {
///         static const ColumnTable table{BaseItem::columns(), {
///             {"pruneCost", &Orchard::pruneCost},
///             {"icon", &Orchard::setIcon},
///         }};
///         return table;
///     }
class ColumnTable {
public:
    explicit ColumnTable(std::initializer_list<Column> own);
    /// A column of `own` replaces an inherited one of the same name.
    ColumnTable(const ColumnTable& inherited, std::initializer_list<Column> own);

    const Column* find(std::string_view name) const;

private:
    void add(std::initializer_list<Column> own);

    std::unordered_map<std::string_view, Column> _columns;
};

} // namespace mirel::model
