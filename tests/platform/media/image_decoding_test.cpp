#include "platform/media/image_decoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/frame/runtime.h"
#include "platform/media/media_fixtures.h"

namespace platform::media {
namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A PNG signature and header chunk that claim a size, and nothing after them.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((side >> shift) & 0xff);
        }
    }
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // 8-bit RGBA, then a CRC
    return png;
}

TEST(ImageDecoding, ASpriteCoversTheWholePictureAboutItsCentre) {
    Runtime runtime;
    std::string error;
    const auto sprite = DecodeSprite(Bytes(testing_support::PngBytes(96, 32)), error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->texture->width, 96);
    EXPECT_EQ(sprite->texture->height, 32);
    EXPECT_EQ(sprite->pixelSize, Vec2(96, 32));
    EXPECT_EQ(sprite->uv.min, Vec2(0, 0));
    EXPECT_EQ(sprite->uv.max, Vec2(1, 1));
    EXPECT_EQ(sprite->pivot, Vec2(0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
}

TEST(ImageDecoding, JpegsOfTheFfmpegCommandDecodeInColourAndGrey) {
    if (!testing_support::HasFfmpegCommand()) {
        GTEST_SKIP() << "no ffmpeg command to make the JPEGs";
    }
    Runtime runtime;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("longshot-jpeg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* pixels : {"yuvj420p", "yuvj444p", "gray"}) {
        const std::filesystem::path file = folder / (std::string(pixels) + ".jpg");
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=40x24 -frames:v 1 -pix_fmt " + std::string(pixels) +
            " '" + file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file, std::ios::binary);
        const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto image = DecodeImage(Bytes(jpeg), error);
        ASSERT_NE(image, nullptr) << pixels << ": " << error;
        EXPECT_EQ(image->width, 40);
        EXPECT_EQ(image->height, 24);
    }
    std::filesystem::remove_all(folder);
}

TEST(ImageDecoding, BytesThatAreNoPictureOrClaimAnAbsurdSizeDecodeToNothing) {
    Runtime runtime;
    const std::string png = testing_support::PngBytes(64, 64);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<html><body>Not here</body></html>", ""},
        {png.substr(0, png.size() / 2), ""},
        // Cut inside the first data chunk's type: the decoder's own reason is then empty.
        {png.substr(0, 40), "does not decode"},
        // A picture the decoder reads but the game does not take.
        {std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00"
                     "\x01\x00\x01\x00\x00\x02\x02"
                     "D\x01\x00;",
                     35),
         "not a PNG or JPEG"},
        // A data chunk that claims 2 GiB: the decoder would ask for that much before reading it.
        {png.substr(0, 33) + std::string("\x7f\xff\xff\xffIDAT\x78\x9c", 10), "past the end"},
        // A Huffman table of 16 x 17 codes, past the decoder's 256.
        {std::string("\xFF\xD8\xFF\xC4\x00\x13\x00", 7) + std::string(16, '\x11'), "more than 256 codes"},
        // A scan that uses a DC table no segment defined.
        {std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 12), "not defined"},
        {PngHeaderClaiming(100000, 16), "larger than 4096"},
        {PngHeaderClaiming(5000, 5000), "larger than 4096"},
        {"", ""},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_EQ(DecodeImage(Bytes(bytes), error), nullptr) << bytes.size() << " bytes";
        EXPECT_NE(error, "");
        EXPECT_THAT(error, testing::HasSubstr(reason));
    }
    std::string error;
    EXPECT_EQ(DecodeImage(Bytes(png), error, 32), nullptr);
    EXPECT_NE(DecodeImage(Bytes(png), error, 64), nullptr);
}

}  // namespace
}  // namespace platform::media
