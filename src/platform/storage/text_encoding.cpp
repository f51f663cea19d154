#include "platform/storage/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include "platform/frame/process_wide.h"

namespace platform::storage {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

const char* IconvName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf7:
            return "UTF-7";
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16LittleEndian:
            return "UTF-16LE";
        case TextEncoding::Utf32LittleEndian:
            return "UTF-32LE";
        case TextEncoding::EucKr:
            return "EUC-KR";
    }
    return "UTF-8";
}

class Converter {
  public:
    explicit Converter(TextEncoding from) : handle_(::iconv_open("UTF-8", IconvName(from))) {}
    ~Converter() {
        if (valid()) {
            ::iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

// One converter per encoding for the process, in the order of TextEncoding; the main loop alone
// decodes.
struct Converters : ProcessWide<Converters> {
    Converter byEncoding[5] = {Converter(TextEncoding::Utf7), Converter(TextEncoding::Utf8),
                               Converter(TextEncoding::Utf16LittleEndian),
                               Converter(TextEncoding::Utf32LittleEndian), Converter(TextEncoding::EucKr)};
};

// The length of the well-formed UTF-8 sequence that starts `text`, or 0: no overlong forms, no
// surrogates, nothing past U+10FFFF.
size_t WellFormedLength(std::string_view text) {
    const auto byte = [&](size_t i) -> unsigned {
        return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned low = 0x80;  // the range of the second byte; the others are 80 to BF
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// `text` with every byte that starts no well-formed sequence replaced by U+FFFD. The system's
// converter lets some through: from UTF-8 it copies four-byte forms past U+10FFFF unchanged.
std::string WellFormed(std::string text) {
    std::string checked;
    size_t copied = 0;  // text before this is in `checked` once a replacement was needed
    for (size_t at = 0; at < text.size();) {
        const size_t length = WellFormedLength(std::string_view(text).substr(at));
        if (length > 0) {
            at += length;
            continue;
        }
        checked.append(text, copied, at - copied);
        checked += kReplacement;
        copied = ++at;
    }
    if (copied == 0) {
        return text;
    }
    checked.append(text, copied);
    return checked;
}

}  // namespace

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
    Converter& converter = Converters::Get().byEncoding[static_cast<int>(encoding)];
    if (!converter.valid()) {
        return WellFormed(std::string(bytes));
    }
    ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);

    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1 << 14];
    while (inLeft > 0) {
        char* target = buffer;
        size_t targetLeft = sizeof buffer;
        const size_t result = ::iconv(converter.get(), &in, &inLeft, &target, &targetLeft);
        out.append(buffer, static_cast<size_t>(target - buffer));
        if (result != static_cast<size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ (a byte the encoding does not allow) or EINVAL (a sequence cut off at the end).
        out += kReplacement;
        ++in;
        --inLeft;
        ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* target = buffer;
    size_t targetLeft = sizeof buffer;
    ::iconv(converter.get(), nullptr, nullptr, &target, &targetLeft);
    out.append(buffer, static_cast<size_t>(target - buffer));
    return WellFormed(std::move(out));
}

}  // namespace platform::storage
