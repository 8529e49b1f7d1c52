#pragma once

#include "model/content/BaseItem.h"

namespace mirel::model {

/// Reads the sheets of one patch into the codecs that the model has casting rules for.
///
/// A patch adds rows and overwrites the fields for which it gives a value; it never removes a row. A row or a
/// cell that cannot be read is logged with its file, table and row, and the rest is read all the same.
class IPatchParser {
public:
    virtual ~IPatchParser() = default;

    /// False when the text is no patch at all. `file` names it in the log.
    virtual bool parse(std::string_view text, std::string_view file) = 0;
};

/// Reads `{"content": {"objects": {"Table": [{"uid": "...", "column": value}]}}}`.
class JSONParser : public IPatchParser {
public:
    bool parse(std::string_view text, std::string_view file) override;

    /// From then on every patch's document is kept for the life of the process, so that a game that starts
    /// again in the same process, as test programs start it, parses none twice. Play keeps none: it reads
    /// each patch once, and the documents would only take memory.
    static void keepDocuments();
};

/// Reads sheets that each consist of a line "[Table]", a header line and one line a row. There is no quoting.
class CSVParser : public IPatchParser {
public:
    bool parse(std::string_view text, std::string_view file) override;
};

} // namespace mirel::model
