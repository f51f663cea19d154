#include "platform/storage/text_encoding.h"

#include <iconv.h>

#include <cerrno>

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

}  // namespace

std::string DecodeText(std::string_view bytes, TextEncoding encoding) {
    Converter& converter = Converters::Get().byEncoding[static_cast<int>(encoding)];
    if (!converter.valid()) {
        return std::string(bytes);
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
    return out;
}

}  // namespace platform::storage
