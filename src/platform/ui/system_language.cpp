/*
 * Works out the player's language from locale strings in the environment. CurrentSystemLanguage
 * picks the first usable variable and passes its first entry to ParseSystemLanguage, which splits
 * it into lower-case parts and looks the first one up in a table. Chinese is handled apart,
 * because its later parts choose the value.
 */
#include "platform/ui/system_language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Splits "zh_TW.UTF-8" into "zh", "tw", "utf" and "8". The last part is added even when empty, so
// the result has at least one entry and front() is valid for an empty locale.
std::vector<std::string> Parts(std::string_view locale) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            parts.push_back(Lower(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(Lower(current));
    return parts;
}

SystemLanguage Chinese(const std::vector<std::string>& parts) {
    // Starts after the language itself, and the first matching part wins: "zh-Hant-CN" is
    // Traditional.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg") {
            return SystemLanguage::ChineseSimplified;
        }
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") {
            return SystemLanguage::ChineseTraditional;
        }
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage ParseSystemLanguage(std::string_view locale) {
    const std::vector<std::string> parts = Parts(locale);
    const std::string& language = parts.front();
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Entry kLanguages[] = {
        {"ar", SystemLanguage::Arabic},  {"en", SystemLanguage::English},    {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},  {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},  {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish}, {"vi", SystemLanguage::Vietnamese},
    };
    if (language == "zh") {
        return Chinese(parts);
    }
    for (const Entry& e : kLanguages) {
        if (language == e.code) {
            return e.language;
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr) {
            continue;
        }
        std::string_view text(value);
        // Without a colon, find gives npos and the whole text stays; "de:en" becomes "de".
        text = text.substr(0, text.find(':'));  // LANGUAGE is a list in order of preference
        if (text.empty() || text == "C" || text.starts_with("C.") || text == "POSIX") {
            continue;
        }
        // The first usable value decides: a language outside the table gives Unknown, and the
        // later variables are not tried.
        return ParseSystemLanguage(text);
    }
    return SystemLanguage::Unknown;
}

}  // namespace platform
