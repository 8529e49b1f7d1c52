/*
 * Decodes the text of a patch and writes its cells into the model's codecs. The two formats differ
 * in how they split the text, but then share one path: the table's name finds a codec, the codec
 * gives the row for a uid, and the row's column table stores each cell. A heading may name a
 * second table, whose codec goes along with the cell to resolve references. Tables without a
 * casting rule are passed over without a log line.
 */
#include "model/content/PatchParsers.h"

#include "base/Text.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/ColumnTable.h"
#include "platform/Time.h"

#include <mutex>
#include <unordered_map>

namespace mirel::model {

namespace {

/// The documents of the patches read so far, by their text; empty and unused until `keepDocuments`.
class KeptDocuments {
public:
    void keep() { _keeping = true; }

    Result<std::shared_ptr<const Value>> parse(std::string_view text) {
        // Held while parsing as well, so that a second thread with the same text waits and then
        // finds the kept document.
        const std::scoped_lock lock(_mutex);
        // The whole text is the key, so a changed file gets a document of its own. When nothing is
        // kept the text is not copied, and the search misses because the map is empty.
        std::string key = _keeping ? std::string(text) : std::string();
        if (const auto found = _documents.find(key); found != _documents.end())
            return found->second;
        auto document = parseJson(text);
        if (!document)
            return document.failure();
        // Shared, because the caller's pointer is the sole owner when documents are not kept.
        auto parsed = std::make_shared<const Value>(std::move(*document));
        if (_keeping)
            _documents.emplace(std::move(key), parsed);
        return parsed;
    }

private:
    std::mutex _mutex;
    bool _keeping = false;
    std::unordered_map<std::string, std::shared_ptr<const Value>> _documents;
};

KeptDocuments& keptDocuments() {
    static KeptDocuments documents;
    return documents;
}

/// A column's name with its marks taken apart, as in "[steps@Condition]".
struct Heading {
    // "[steps@Condition]" gives isList, field "steps" and table "Condition"; a plain "count" gives
    // only the field and leaves `table` empty.
    explicit Heading(std::string_view name) {
        isList = name.starts_with('[');
        if (isList)
            name = name.substr(1, name.size() - 2);
        auto parts = split(name, "@");
        field = std::move(parts[0]);
        if (parts.size() > 1)
            table = std::move(parts[1]);
    }

    std::string field;
    /// The table that the values refer to, and its codec. The codec is null when the model has none.
    std::string table;
    // Not set by the constructor: headingOf and readHeader look it up once the table's name is
    // final.
    ICodec* references = nullptr;
    bool isList = false;
};

/// The sheet being read: where its rows go, and what to call it when something in it is wrong.
class Sheet {
public:
    Sheet(std::string_view file, std::string_view table, ICodec& codec)
        : _file(file), _table(table), _codec(codec) {}

    // Runs for each appearance of a row, so a uid listed in two patches gets onListed twice.
    // Setting isDefined here tells such a row from one that was merely referred to.
    BaseItem& defineRow(std::string_view uid) {
        auto& row = _codec.getItem(uid);
        row.isDefined = true;
        row.onListed();
        return row;
    }

    void store(BaseItem& row, const Column& column, const Heading& heading, const Value& value) const {
        // A cell that cannot be converted costs only itself; the row's other cells are still
        // stored.
        try {
            column.store(row, Cell(value, heading.references));
        } catch (const ContentError& error) {
            // A missing codec is the likelier cause of the error than the value, so it is reported
            // instead: "[steps@Condition]" without a codec for Condition gives "refers to the
            // unknown table Condition".
            const bool tableUnknown = !heading.table.empty() && !heading.references;
            const auto problem = tableUnknown ? "refers to the unknown table " + heading.table : error.what();
            report(row.uid, fmt::format("column {} {}", heading.field, problem));
        }
    }

    void report(std::string_view row, std::string_view problem) const {
        Log::error(fmt::format("{}: table {}, row {}: {}", _file, _table, row, problem));
    }

private:
    std::string_view _file;
    std::string _table;
    ICodec& _codec;
};

class JsonSheet : public Sheet {
public:
    using Sheet::Sheet;

    void read(const Value& rows) {
        if (!rows.isList())
            return report("#1", "the rows are not in a list");
        // Counts rows without a uid too, so "#3" is the third entry of the list.
        std::size_t number = 0;
        for (const auto& members : rows.items()) {
            ++number;
            const auto& uid = members["uid"];
            if (uid.isText() || uid.isNumber())
                readRow(defineRow(uid.toText()), members);
            else
                report(fmt::format("#{}", number), "has no uid");
        }
    }

private:
    void readRow(BaseItem& row, const Value& members) {
        const auto& columns = row.columns();
        for (const auto& [name, value] : members.members()) {
            const auto& heading = headingOf(name);
            // A name without a column is skipped silently here, whereas a CSV sheet warns.
            const auto* column = columns.find(heading.field);
            // An empty text, null, 0 and false all mean "no value", except in a list column.
            if (column && (heading.isList || value.isList() || value.truthy()))
                store(row, *column, heading, value);
        }
    }

    /// Rows repeat the same few names, so each is taken apart once.
    const Heading& headingOf(const std::string& name) {
        // The second `name` is the constructor's argument, used only when the entry is new.
        const auto [entry, isNew] = _headings.try_emplace(name, name);
        auto& heading = entry->second;
        if (isNew) {
            heading.references = Model::instance().getCastingRule(heading.table);
            // JSON patches write this column as "default", while the column table knows it as
            // "defaultAmount". CSV headers get no such renaming.
            if (heading.field == "default")
                heading.field = "defaultAmount";
        }
        return heading;
    }

    StringMap<Heading> _headings;
};

class CsvSheet : public Sheet {
public:
    using Sheet::Sheet;

    void readLine(std::string_view line) {
        // The first line after "[Table]" is the header; an empty `_header` means that it is still
        // to come.
        if (_header.empty())
            readHeader(line);
        else
            readRow(split(line, ","));
    }

private:
    void readHeader(std::string_view line) {
        for (const auto& name : split(toLower(line), ",")) {
            auto& heading = _header.emplace_back(name);
            // The line was put in lower case as a whole, so the table's name is raised again:
            // "[steps@Condition]" looks up "CONDITION".
            heading.table = toUpper(heading.table);
            heading.references = Model::instance().getCastingRule(heading.table);
        }
    }

    void readRow(const Strings& cells) {
        auto& row = defineRow(cells.front());
        for (std::size_t position = 0; position < _header.size(); ++position) {
            const auto& heading = _header[position];
            const auto* column = row.columns().find(heading.field);
            if (!column)
                warnOnce(cells.front(), heading);
            else if (position >= cells.size())
                return;
            else if (heading.field == "string")
                store(row, *column, heading, join(Strings(cells.begin() + position, cells.end()), ","));
            else if (heading.isList || !cells[position].empty())
                store(row, *column, heading, cells[position]);
        }
    }

    void warnOnce(const std::string& uid, const Heading& heading) {
        // One warning per sheet, because an unknown column would otherwise be reported again for
        // each row.
        if (!std::exchange(_warned, true))
            Log::warn(uid + " has no property " + heading.field);
    }

    std::vector<Heading> _header;
    bool _warned = false;
};

} // namespace

void JSONParser::keepDocuments() {
    keptDocuments().keep();
}

// Rows and cells that could not be read do not make the result false. PatchLoader gives up on a
// false result only for the first patch.
bool JSONParser::parse(std::string_view text, std::string_view file) {
    const auto started = platform::Time::uptimeMs();
    const auto document = keptDocuments().parse(text);
    if (!document) {
        Log::error(fmt::format(
            "An error occured while parsing the json file. Check the syntax of the patch file. ({}: {})",
            file, document.error()));
        return false;
    }
    const auto decoded = platform::Time::uptimeMs();
    Log::info(fmt::format("JSON.decode took {}ms", decoded - started));

    const auto& sheets = (**document)["content"]["objects"];
    if (!sheets.isMap()) {
        Log::error(fmt::format("{}: the patch has no \"objects\" in its \"content\"", file));
        return false;
    }
    for (const auto& [table, rows] : sheets.members())
        if (auto* codec = Model::instance().getCastingRule(table))
            JsonSheet(file, table, *codec).read(rows);
    Log::info(fmt::format("_parseJsonObject took {}ms", platform::Time::uptimeMs() - decoded));
    return true;
}

bool CSVParser::parse(std::string_view text, std::string_view file) {
    std::optional<CsvSheet> sheet;
    // "\r\n" turns into a line end and a blank line, which is skipped below, so both kinds of line
    // end work.
    for (const auto& line : split(replaceAll(text, "\r", "\n"), "\n")) {
        if (line.empty() || line.starts_with("--") || line.starts_with(' '))
            continue;
        // Tested before the header is read, so a header cannot begin with a list column:
        // "[steps],uid" would be taken for a table.
        if (line.starts_with('[')) {
            const auto table = line.substr(1, line.size() - 2);
            // Without a codec for the new table the sheet stays empty, and lines are dropped until
            // the next "[Table]".
            sheet.reset();
            if (auto* codec = Model::instance().getCastingRule(table))
                sheet.emplace(file, table, *codec);
        } else if (sheet) {
            sheet->readLine(line);
        }
    }
    // No CSV text is rejected as a whole, so a CSV patch in first place cannot fail as corrupt.
    return true;
}

} // namespace mirel::model
