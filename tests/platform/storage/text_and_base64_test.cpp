/*
 * Checks text decoding and Base64 against fixed pairs of input and output, including malformed
 * input.
 */
#include <gtest/gtest.h>

#include "platform/storage/base64.h"
#include "platform/storage/text_encoding.h"

namespace platform::storage {
namespace {

TEST(TextEncoding, DecodesToUtf8AndReplacesWhatTheEncodingDoesNotAllow) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    };
    // A rejected byte gives one U+FFFD: the cut-off pair E2 82 turns into two, while C3 before a
    // bracket costs only itself and the bracket stays. The explicit lengths keep embedded zero
    // bytes.
    const std::vector<Case> cases = {
        {"No,\xC7\xD1\xB1\xB9\xBE\xEE", TextEncoding::EucKr, "No,한국어"},
        {"plain ASCII", TextEncoding::EucKr, "plain ASCII"},
        {"\xC7\xD1\xFF\xC7", TextEncoding::EucKr, "한\uFFFD\uFFFD"},  // a bad byte, a cut-off pair
        {"\xED\x95\x9C x", TextEncoding::Utf8, "한 x"},
        {"a\xC3(b\xE2\x82", TextEncoding::Utf8, "a\uFFFD(b\uFFFD\uFFFD"},
        {std::string("a\0b", 3), TextEncoding::Utf8, std::string("a\0b", 3)},
        // Four-byte forms past U+10FFFF, which the system's converter copies unchanged.
        {"\xF7\xB7\x9E\x8D|\xF4\x90\x80\x80", TextEncoding::Utf8,
         "\uFFFD\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeText(c.bytes, c.encoding), c.text) << c.text;
    }
}

TEST(Base64, EncodesStandardBase64AndDecodesOnlyStrictBase64) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    // FB FF 00 splits into the six-bit values 62, 63, 60 and 0, which are +, /, 8 and A; three
    // bytes need no padding.
    EXPECT_EQ(Base64Encode(std::string("\xFB\xFF\0", 3)), "+/8A");
    EXPECT_EQ(Base64Decode("Zm9vYg=="), "foob");
    EXPECT_EQ(Base64Decode("Zm9vYmE="), "fooba");
    EXPECT_EQ(Base64Decode("+/8A"), std::string("\xFB\xFF\0", 3));
    // Refused here are missing or surplus padding, padding before the end, whitespace, the
    // URL-safe letters and plain JSON.
    for (const char* bad :
         {"Zm9", "Zm9v\n", " Zm9v", "Zm=v", "====", "Zm9v-_==", "Zg===", "{\"currentStageNo\":1}"}) {
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform::storage
