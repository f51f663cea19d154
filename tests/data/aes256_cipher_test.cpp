/*
 * Checks that AES256Cipher turns text into Base64 ciphertext and back, and that it refuses input
 * it cannot handle. Both directions return an optional, empty on failure, and decryption can also
 * explain the failure through an extra argument.
 */
#include <gtest/gtest.h>

#include "data/AES256Cipher.h"

namespace longshot {
namespace {

// Both keys are 32 characters long, the 256 bits that the cipher needs.
constexpr std::string_view kKey = "0123456789abcdefghijklmnopqrstuv";
constexpr std::string_view kOtherKey = "vutsrqponmlkjihgfedcba9876543210";

TEST(AES256Cipher, EveryTextComesBack) {
    const std::vector<std::string> texts = {"",
                                            "{\"currentStageNo\":1}",
                                            "exactly sixteen!",
                                            "한국어 텍스트 ✓",
                                            std::string(1000, 'x'),
                                            std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        const std::optional<std::string> encrypted = AES256Cipher::AES_encrypt(text, kKey);
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted->size() % 4, 0u);
        EXPECT_EQ(AES256Cipher::AES_decrypt(*encrypted, kKey), text);
    }
}

TEST(AES256Cipher, TheEmptyTextIsOnePaddingBlockAndEqualTextsGiveEqualCiphertexts) {
    // Padding fills one block of 16 bytes, which Base64 writes as 24 characters; a full block of
    // text gains a second one, and 32 bytes make 44.
    EXPECT_EQ(AES256Cipher::AES_encrypt("", kKey)->size(), 24u);
    EXPECT_EQ(AES256Cipher::AES_encrypt("exactly sixteen!", kKey)->size(), 44u);  // a whole block of padding
    EXPECT_EQ(AES256Cipher::AES_encrypt("{\"currentStageNo\":3}", kKey),
              AES256Cipher::AES_encrypt("{\"currentStageNo\":3}", kKey));
    EXPECT_NE(AES256Cipher::AES_encrypt("{\"currentStageNo\":3}", kKey),
              AES256Cipher::AES_encrypt("{\"currentStageNo\":3}", kOtherKey));
}

TEST(AES256Cipher, WhatCannotBeReadSaysWhy) {
    const std::string encrypted = *AES256Cipher::AES_encrypt("{\"currentStageNo\":3}", kKey);
    std::string whyNot;
    // A wrong key can by chance leave valid padding, so only the original text is ruled out, not
    // success.
    EXPECT_NE(AES256Cipher::AES_decrypt(encrypted, kOtherKey, &whyNot), "{\"currentStageNo\":3}");
    EXPECT_FALSE(AES256Cipher::AES_decrypt("not base64!", kKey, &whyNot));
    EXPECT_EQ(whyNot, "it is not Base64");
    EXPECT_FALSE(AES256Cipher::AES_decrypt("AAAAAAAAAAAAAAAAAAAAAA==", kKey, &whyNot));  // 16 zero bytes
    EXPECT_NE(whyNot.find("does not decrypt"), std::string::npos);
    // Valid Base64, but for only three bytes.
    EXPECT_FALSE(AES256Cipher::AES_decrypt("QUJD", kKey, &whyNot));  // not whole blocks
    EXPECT_FALSE(AES256Cipher::AES_encrypt("text", "short key"));
}

}  // namespace
}  // namespace longshot
