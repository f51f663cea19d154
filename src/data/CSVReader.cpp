/*
 * Turns the bytes of a table file into rows of typed cells. ReadNew obtains the bytes, from disk
 * at once or on Android through the Load routine; DecodeTable makes them text, and ParseData
 * splits that into lines, then fields, then values keyed by the header's column names. The split
 * functions return views into the text they are given, so that text must outlive the views, while
 * the finished table owns copies. When reading fails, the callback receives a null pointer.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/net/web_request.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_io.h"

namespace longshot {
namespace {

using platform::storage::TextEncoding;

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Strips the whole run of quotes at each end and leaves inner ones alone. Text made only of quotes
// returns early, since there is no first kept character to measure from. The assertion fails the
// build if a second trim character is added, because only the first is used here.
std::string_view TrimQuotes(std::string_view text) {
    static_assert(std::size(CSVReader::TRIM_CHARS) == 1);
    const char quote = CSVReader::TRIM_CHARS[0];
    const size_t first = text.find_first_not_of(quote);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(quote) - first + 1);
}

// An int, else a float, else the text.
CSVReader::Value Typed(std::string_view text) {
    // The int is tried first because each int would also parse as a float. "5" becomes an int and
    // "5.0" a float; "3000000000" is too large for 32 bits and falls through to float, as does
    // "1,000", whose comma only the float parser takes.
    if (const std::optional<int32_t> number = ParseInt(text)) {
        return *number;
    }
    if (const std::optional<float> number = ParseFloat(text)) {
        return *number;
    }
    return std::string(text);
}

// A field's value: quotes trimmed, backslash-n made a line feed, quotes trimmed again, the other
// backslashes dropped, then typed.
CSVReader::Value CellValue(std::string_view field) {
    const std::string_view trimmed = TrimQuotes(field);
    if (trimmed.find('\\') == std::string_view::npos) {
        return Typed(trimmed);
    }
    std::string text;
    text.reserve(trimmed.size());
    for (size_t i = 0; i < trimmed.size(); ++i) {
        // Takes both characters of the escape, hence the extra step of i. A backslash at the very
        // end, or before another character, is copied here and dropped below.
        if (trimmed[i] == '\\' && i + 1 < trimmed.size() && trimmed[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += trimmed[i];
        }
    }
    text = TrimQuotes(text);
    // Must come after the loop, which needs the backslashes to find the line feeds. As it also
    // follows the trimming, a quote that stood behind a leading backslash stays in the text.
    std::erase(text, '\\');
    return Typed(text);
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

// Checks the digits itself before converting, since std::from_chars would stop quietly at the
// first other character and read "12abc" as 12. A number outside the 32-bit range, such as
// "2147483648", gives none.
std::optional<int32_t> ParseInt(std::string_view text) {
    text = TrimWhite(text);
    const bool negative = text.starts_with('-');
    const std::string_view digits = negative || text.starts_with('+') ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::nullopt;
    }
    // The int parser takes a "-" but not a "+".
    const std::string_view number = negative ? text : digits;
    int32_t value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Copies the accepted characters into `plain` while walking the text, then converts that copy. For
// example "-1,234.5e2" becomes "-1234.5e2" and yields -123450. The index i must reach the end of
// the text for the match to count.
std::optional<float> ParseFloat(std::string_view text) {
    text = TrimWhite(text);
    std::string plain;  // the number without its sign's "+" and its group separators
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain += '-';
        }
        ++i;
    }
    bool digits = false;
    // A comma is accepted only after a digit, so ",5" is refused. Group sizes are not checked:
    // "1,23" reads as 123.
    for (; i < text.size() && (IsDigit(text[i]) || (digits && text[i] == ',')); ++i) {
        if (text[i] != ',') {
            plain += text[i];
            digits = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
            digits = true;
        }
    }
    // At least one digit is required on either side of the point, so ".5" passes while "." and "-"
    // do not.
    if (!digits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain += text[i++];
        }
        const size_t exponentStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
        }
        // An exponent mark needs digits after it, so "2e" and "2e+" are not numbers.
        if (i == exponentStart) {
            return std::nullopt;
        }
    }
    float number = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
    // A number beyond the float range stays text rather than becoming an infinity or a zero.
    if (i != text.size() || ec != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return number;
}

// A float without a fraction loses its point: a cell "5.0" is held as float 5 and comes back as
// "5", which ParseInt then accepts.
std::string ValueText(const CSVReader::Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    // 32 characters are enough for each int32_t (at most 11) and for the shortest form of a float,
    // so the conversions are not checked for errors.
    char buffer[32];
    const char* end = std::holds_alternative<int32_t>(value)
                          ? std::to_chars(buffer, buffer + sizeof buffer, std::get<int32_t>(value)).ptr
                          : std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value)).ptr;
    return std::string(static_cast<const char*>(buffer), end);
}

// Gives one piece more than there are line breaks, so empty text yields one empty line and a final
// line break yields an empty last line. A two-character break is consumed as one, while "\n\n"
// counts as two and leaves an empty line between.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((text[i] == '\r' && next == '\n') || (text[i] == '\n' && next == '\r')) {
            ++i;
        }
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Counts the quotes once and then counts down, which keeps the scan linear. In 1,"a,b",2 the first
// comma has two quotes after it and splits, the second has one and does not, the third has none
// and splits. The quotes stay in the fields for CellValue to trim. The result has at least one
// field, even for an empty line.
std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    // A comma separates when the quotes after it, up to the end of the line, are even in number.
    size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
    return fields;
}

CSVReader::Table CSVReader::ParseData(std::string_view fileContent) {
    const std::vector<std::string_view> lines = SplitLines(fileContent);
    Table table;
    // A table needs a header and at least one line after it; otherwise it is empty, not null.
    if (lines.size() < 2) {
        return table;
    }
    const std::vector<std::string_view> header = SplitFields(lines[0]);
    for (size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string_view> fields = SplitFields(lines[k]);
        // The first line with an empty first field ends the table, and later lines are not read.
        // This is also what stops at the empty piece after a final line break. The test comes
        // before trimming, so a first field of two quotes does not end it.
        if (fields.front().empty()) {
            break;
        }
        Row& row = table.emplace_back();
        // A short line leaves its last columns out of the row, so readers must expect a missing
        // key. Fields beyond the header are ignored.
        const size_t count = std::min(header.size(), fields.size());
        row.reserve(count);
        for (size_t j = 0; j < count; ++j) {
            // Header names are used as they stand, with any quotes or spaces. If a name occurs
            // twice, the later column wins.
            row.insert_or_assign(std::string(header[j]), CellValue(fields[j]));
        }
    }
    return table;
}

std::optional<TextEncoding> CSVReader::GetFileEncoding(std::string_view buffer) {
    using namespace std::string_view_literals;
    // The sv suffix gives each mark its full length. As a plain C string, a mark that begins with
    // a zero byte would be empty and match any buffer.
    if (buffer.starts_with("\x2B\x2F\x76"sv)) {
        return TextEncoding::Utf7;
    }
    if (buffer.starts_with("\xEF\xBB\xBF"sv)) {
        return TextEncoding::Utf8;
    }
    // Both two-byte marks name the platform's UTF-16, which is little-endian.
    if (buffer.starts_with("\xFF\xFE"sv) || buffer.starts_with("\xFE\xFF"sv)) {
        return TextEncoding::Utf16LittleEndian;
    }
    if (buffer.starts_with("\x00\x00\xFE\xFF"sv)) {
        return TextEncoding::Utf32LittleEndian;
    }
    return std::nullopt;
}

std::string CSVReader::DecodeTable(std::string_view bytes) {
    if (GetFileEncoding(bytes) == TextEncoding::Utf8) {
        // Skips the three bytes of the mark, which would otherwise become part of the first
        // column's name.
        return platform::storage::DecodeText(bytes.substr(3), TextEncoding::Utf8);
    }
    return platform::storage::DecodeText(bytes, TextEncoding::EucKr);
}

void CSVReader::ReadNew(const std::string& file, Result result) {
    const std::string fullPath = platform::storage::DataFolder() + "/" + file + ".csv";
    if (platform::storage::CurrentPlatformKind() == platform::storage::PlatformKind::Android) {
        StartRoutine(Load(fullPath, std::move(result)));
        return;
    }
    // With an error code the check does not throw; a path that cannot be examined is treated like
    // a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) {
        platform::log::Info("no file {}", file);
        result(nullptr);
        return;
    }
    std::string error;
    const std::optional<std::string> bytes = platform::storage::ReadAllBytes(fullPath, error);
    if (!bytes) {
        platform::log::Error("{}", error);
        result(nullptr);
        return;
    }
    ReadNewFromData(DecodeTable(*bytes), result);
}

void CSVReader::ReadNewFromData(std::string_view fileContent, const Result& result) {
    result(std::make_unique<Table>(ParseData(fileContent)));
}

// The parameters are taken by value so that the coroutine frame owns them: ReadNew's local path is
// gone by the time a suspended read resumes.
platform::Routine CSVReader::Load(std::string path, Result result) {
    const std::shared_ptr<platform::net::WebRequest> request = platform::net::WebRequest::Get(path);
    // The local handle keeps the request alive. (GCC 12 destroys a lambda temporary inside co_await
    // twice, so the lambda must not own a copy of the handle.)
    const platform::net::WebRequest* pending = request.get();
    co_await platform::WaitUntil([pending] { return pending->isDone(); });
    if (!request->error().empty()) {
        result(nullptr);
        co_return;
    }
    ReadNewFromData(DecodeTable(request->bytes()), result);
}

}  // namespace longshot
