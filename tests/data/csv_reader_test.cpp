/*
 * Pins down how CSV text turns into rows keyed by header name, with cells held as ints, floats or
 * text. The parse tests hand text straight to the static parser, and the encoding test looks only
 * at leading bytes. The CSVReaderRead fixture goes through real files in a temporary data folder
 * instead, where a table is delivered to a callback: before ReadNew returns on the default
 * platform, in a later frame once the platform kind is Android.
 */
#include <gtest/gtest.h>

#include "data/CSVReader.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/temp_folder.h"

namespace longshot {
namespace {

using platform::storage::PlatformKind;
using platform::storage::TextEncoding;
using testing_support::TempFolder;
using testing_support::WriteFile;
using Value = CSVReader::Value;
using Table = CSVReader::Table;

TEST(CSVReaderParse, TheTableEndsAtTheFirstLineWhoseFirstFieldIsEmpty) {
    struct Case {
        const char* text;
        size_t rows;
    };
    // The header line is not counted in `rows`. In the LF CR case a reader that took the pair as
    // two breaks would see an empty line right after the header and give 0 rows instead of 2.
    const std::vector<Case> cases = {
        {"a,b\n1,2\n3,4\n", 2},      // the empty line after the final line break adds no row
        {"a,b\r\n1,2\r\n3,4", 2},    // CR LF, no final line break
        {"a,b\n\r1,2\r3,4\n\n", 2},  // LF CR counts as one line break, CR alone as one
        {"a,b\n1,2\n\n3,4\n", 1},    // a blank line ends the table
        {"a,b\n1,2\n,5\n3,4\n", 1},  // so does an empty first field
        {"a,b\n1,2\r\n\r\n3,4", 1},
        {"a,b", 0},  // fewer than two lines
        {"a,b\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVReader::ParseData(c.text).size(), c.rows) << c.text;
    }
}

TEST(CSVReaderParse, QuotedCommasBackslashNAndHeaderUnchanged) {
    // The C++ literal `x\\ny` puts a backslash and an n into the cell, not a line break; turning
    // the two into a line feed is the parser's work.
    const Table table = CSVReader::ParseData("No,\"Say\",Text\n1,\"Hello, world\",x\\ny\n");
    ASSERT_EQ(table.size(), 1u);
    const CSVReader::Row& row = table[0];
    EXPECT_EQ(row.at("No"), Value(1));
    EXPECT_EQ(row.at("\"Say\""), Value("Hello, world"));  // header fields keep their quotes
    EXPECT_EQ(row.at("Text"), Value("x\ny"));
}

TEST(CSVReaderParse, CellsBecomeIntsFloatsOrTextInOneFixedNumberSyntax) {
    struct Case {
        const char* cell;
        Value value;
    };
    // Both number limits matter here: 3000000000 is above the int maximum of 2147483647 but fits a
    // float, while 1e50 is above the float maximum of about 3.4e38 and so fits neither. Text that
    // is a number only in part, such as 12abc or 1e, has to stay whole as text rather than lose
    // its tail.
    const std::vector<Case> cases = {
        {"90", 90},
        {" -7 ", -7},
        {"+4", 4},
        {"12.5", 12.5f},
        {"-.5", -0.5f},
        {"1e3", 1000.0f},
        {"\"1,000.5\"", 1000.5f},  // group separators in a quoted cell
        {"3000000000", 3e9f},      // beyond int: a float
        {"abc", "abc"},
        {"12abc", "12abc"},
        {"+-5", "+-5"},
        {"1 2", "1 2"},
        {"1e", "1e"},
        {"1e50", "1e50"},  // beyond float: stays text
        {"NaN", "NaN"},
        {"\"\"\"quoted\"\"\"", "quoted"},
        {"a\\\\nb", "a\nb"},  // the second backslash and n make the line feed; the first one goes
        {"\"a \"\"b\"\" c\"", "a \"\"b\"\" c"},  // doubled quotes inside stay doubled
        {"back\\slash", "backslash"},
        {"\"\"", ""},
    };
    for (const Case& c : cases) {
        // The tested cell sits in the second column behind a filled first one, because an empty
        // first field would end the table and the empty-cell case would have no row to look at.
        const Table table = CSVReader::ParseData(std::string("k,v\nx,") + c.cell + "\n");
        ASSERT_EQ(table.size(), 1u) << c.cell;
        EXPECT_EQ(table[0].at("v"), c.value) << c.cell;
    }
}

// A short row simply lacks the key: the row 6,7 has no "c" at all, so `at("c")` on it would throw.
// With the header a,a both cells go to one key, and 2 replaces 1.
TEST(CSVReaderParse, ExtraFieldsAreDroppedMissingOnesAbsentAndALaterSameNameWins) {
    const Table table = CSVReader::ParseData("a,b,c\n1,2,3,4,5\n6,7\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], (CSVReader::Row{{"a", 1}, {"b", 2}, {"c", 3}}));
    EXPECT_EQ(table[1], (CSVReader::Row{{"a", 6}, {"b", 7}}));
    EXPECT_EQ(CSVReader::ParseData("a,a\n1,2\n")[0], (CSVReader::Row{{"a", 2}}));
}

TEST(CSVReaderParse, AOneMegabyteLineSplitsInOnePass) {
    // The quotes are balanced within the piece, so repeating it never changes which commas count
    // as separators: the comma in a,b is inside quotes, the two after the closing quote and after
    // 12 are not.
    const std::string piece = "\"a,b\\\"c\\\"\",12,";  // "a,b\"c\"",12,
    std::string line;
    while (line.size() < (1 << 20)) {
        line += piece;
    }
    const std::vector<std::string_view> fields = CSVReader::SplitFields(line);
    // Each piece gives two fields, and the comma at the very end leaves one more, empty field. The
    // piece has 14 characters, so the loop stops at 74899 pieces and 149799 fields are expected.
    EXPECT_EQ(fields.size(), line.size() / piece.size() * 2 + 1);
    EXPECT_EQ(fields[0], "\"a,b\\\"c\\\"\"");
    // With a single header column only the first field of the long line is kept.
    const Table table = CSVReader::ParseData("h\n" + line + "\n");
    ASSERT_EQ(table.size(), 1u);
    // The escaped quote before c survives, but the one after c stands next to the closing quote
    // and is stripped together with it, so the text ends in c.
    EXPECT_EQ(table[0].at("h"), Value("a,b\"c"));
}

TEST(CSVReaderEncoding, ByteOrderMarksAreRecognisedOnlyWhenWhole) {
    using Mark = std::optional<TextEncoding>;
    // Entries with zero bytes are built with an explicit length, since a plain literal would be
    // cut at its first zero. The letter after a mark must not be a hex digit, or the compiler
    // would read it as part of the escape.
    const std::vector<std::pair<std::string, Mark>> cases = {
        {"\x2B\x2F\x76x", TextEncoding::Utf7},
        {"\xEF\xBB\xBFNo", TextEncoding::Utf8},
        {"\xFF\xFEN", TextEncoding::Utf16LittleEndian},
        {"\xFE\xFFN", TextEncoding::Utf16LittleEndian},
        {std::string("\0\0\xFE\xFF", 4), TextEncoding::Utf32LittleEndian},
        {"No,", std::nullopt},
        {"\xEF\xBB", std::nullopt},  // shorter than the mark its first byte begins
        {std::string("\0\0\xFE", 3), std::nullopt},
        {"\xFF", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bytes, mark] : cases) {
        EXPECT_EQ(CSVReader::GetFileEncoding(bytes), mark) << bytes.size();
    }
}

class CSVReaderRead : public ::testing::Test {
  protected:
    void SetUp() override { platform::storage::SetDataFolder(data_.path()); }

    // Reads `file` and returns what arrived, if anything, before ReadNew returned.
    std::optional<std::unique_ptr<Table>> ReadNow(const std::string& file) {
        // The outer optional tells "the callback has not run" from "the callback ran with a null
        // table", which the missing-file test needs to keep apart. The callback refers to this
        // local, so the helper suits only reads that finish before ReadNew returns.
        std::optional<std::unique_ptr<Table>> arrived;
        CSVReader::instance()->ReadNew(file,
                                       [&](std::unique_ptr<Table> table) { arrived = std::move(table); });
        return arrived;
    }

    // Declared before the runtime so that it is destroyed after it, and the folder is still there
    // while the runtime shuts down.
    TempFolder data_;
    platform::Runtime runtime_;
};

TEST_F(CSVReaderRead, FilesAreDecodedByTheirByteOrderMarkElseAsEucKr) {
    WriteFile(data_ / "Table/Korean.csv", testing_support::ReadFile(TEST_FIXTURES "/korean_euckr.csv"));
    WriteFile(data_ / "Table/Utf8.csv", "\xEF\xBB\xBFNo,Name\n1,서울\n");
    WriteFile(data_ / "Table/Ascii.csv", "No,Name\n1,Seoul\n");
    const auto korean = ReadNow("Table/Korean");
    // Checks first that the callback ran and then that it brought a table; both must hold before
    // the double dereference below.
    ASSERT_TRUE(korean && *korean);
    EXPECT_EQ(**korean, (Table{{{"No", 1}, {"Name", "서울"}, {"Note", "시장, 거리"}},
                               {{"No", 2}, {"Name", "부산"}, {"Note", "항구"}}}));
    const auto utf8 = ReadNow("Table/Utf8");
    ASSERT_TRUE(utf8 && *utf8);
    EXPECT_EQ(**utf8, (Table{{{"No", 1}, {"Name", "서울"}}}));
    const auto ascii = ReadNow("Table/Ascii");
    ASSERT_TRUE(ascii && *ascii);
    EXPECT_EQ(**ascii, (Table{{{"No", 1}, {"Name", "Seoul"}}}));
}

TEST_F(CSVReaderRead, AMissingFileIsLoggedAndDeliversNoneAtOnce) {
    // A directory with the table's name makes the path exist without being a readable file, and it
    // has to be treated just like an absent one.
    std::filesystem::create_directories(data_ / "Table/Folder.csv");
    for (const char* file : {"Table/Missing", "Table/Folder"}) {
        platform::log::Capture capture;
        const auto arrived = ReadNow(file);
        ASSERT_TRUE(arrived);
        EXPECT_EQ(*arrived, nullptr);
        EXPECT_TRUE(capture.Contains(std::string("no file ") + file));
    }
}

TEST_F(CSVReaderRead, OnAndroidTheSameTableArrivesInALaterFrameAndAFailedReadSilentlyDeliversNone) {
    WriteFile(data_ / "Table/Korean.csv", testing_support::ReadFile(TEST_FIXTURES "/korean_euckr.csv"));
    // Read before the switch to Android, so that the same file gives a reference table to compare
    // the later delivery with.
    const std::unique_ptr<Table> onDesktop = std::move(*ReadNow("Table/Korean"));
    platform::storage::SetPlatformKind(PlatformKind::Android);

    platform::log::Capture capture;
    std::vector<std::unique_ptr<Table>> arrived;
    int calls = 0;
    // Holds references to `calls` and `arrived`, so both have to outlive the frames stepped below,
    // in which the callbacks run.
    const auto keep = [&](std::unique_ptr<Table> table) {
        ++calls;
        arrived.push_back(std::move(table));
    };
    CSVReader::instance()->ReadNew("Table/Korean", keep);
    CSVReader::instance()->ReadNew("Table/Missing", keep);
    EXPECT_EQ(calls, 0);
    for (int frame = 0; frame < 3; ++frame) {
        runtime_.Frame(1.0f / 60.0f);
    }
    // Must stop the test on a wrong count, as the entries are indexed next. Index 0 is the Korean
    // table because deliveries are expected in the order of the requests.
    ASSERT_EQ(calls, 2);
    ASSERT_NE(arrived[0], nullptr);
    EXPECT_EQ(*arrived[0], *onDesktop);
    EXPECT_EQ(arrived[1], nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace longshot
