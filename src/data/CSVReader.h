#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/ServiceSingleton.h"
#include "platform/storage/text_encoding.h"

namespace longshot {

// Reads the game's comma-separated tables from the app's data folder: each table becomes a list of
// rows, each row a map from column name to an int, a float or a text. On Android the data folder
// lies inside the app package and is read by web request, so tables always arrive via a callback.
class CSVReader : public ServiceSingleton<CSVReader> {
  public:
    using Value = std::variant<int32_t, float, std::string>;
    using Row = std::unordered_map<std::string, Value>;
    using Table = std::vector<Row>;
    // Receives the table, which it then owns, or none.
    using Result = std::function<void(std::unique_ptr<Table>)>;

    // The table grammar, as regular expressions. The split functions below follow them exactly, in
    // linear time: a library matcher is quadratic on SPLIT_RE and can overflow its stack on long lines.
    // Line breaks: CR LF, LF CR, LF or CR, tried in that order.
    static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    // Field separators: the commas followed by an even number of double quotes up to the end of the
    // line, that is the commas outside quoted text.
    static constexpr std::string_view SPLIT_RE = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
    // Trimmed from both ends of every field value.
    static constexpr char TRIM_CHARS[] = {'"'};

    // Reads Table `file` ("Table/Table_Stage": relative to the data folder, without ".csv") and
    // delivers it to `result`, or none when the file is missing or unreadable. Plain files are
    // read before this returns; on Android the table arrives in a later frame.
    void ReadNew(const std::string& file, Result result);
    // Parses `fileContent` and delivers the table to `result` before returning.
    void ReadNewFromData(std::string_view fileContent, const Result& result);
    static Table ParseData(std::string_view fileContent);
    // The text of a table file's bytes: UTF-8 after a UTF-8 byte-order mark, else EUC-KR.
    static std::string DecodeTable(std::string_view bytes);
    // The encoding announced by a byte-order mark at the start of `buffer`, or none.
    static std::optional<platform::storage::TextEncoding> GetFileEncoding(std::string_view buffer);

    // The pieces between the matches of LINE_SPLIT_RE and of SPLIT_RE.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    static std::vector<std::string_view> SplitFields(std::string_view line);

    // The read on Android: a routine that fetches `path`, a URL into the app package, and delivers
    // the table to `result`, or none, silently, when the request fails.
    platform::Routine Load(std::string path, Result result);
    using ServiceSingleton::Load;
};

// The text form of a cell: an int or float as its shortest decimal form, a text as itself.
std::string ValueText(const CSVReader::Value& value);
// `text` as a 32-bit int or float, in a fixed number syntax whatever the locale: optional white
// space around, an optional sign, digits; the float also takes a decimal point, an exponent and
// "," group separators in its integer part. The whole text must match.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace longshot
