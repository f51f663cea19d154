#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

// FNV-1a over the bytes of plain values: a cheap, stable fingerprint (not for security).
class FnvHash {
  public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            value_ = (value_ ^ b) * 1099511628211ull;
        }
    }
    void Add(const std::string& text) {
        for (char c : text) {
            Add(c);
        }
        Add(text.size());
    }
    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = 14695981039346656037ull;
};

}  // namespace platform
