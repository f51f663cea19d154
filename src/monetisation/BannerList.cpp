/*
 * Turns the text of a banner list into BannerInfo records. SplitLines cuts the text, HasMarker
 * decides whether it is a list at all, and ParseRecords walks the remaining lines with their index
 * as the only guide to their meaning. ParseRecords does not test the marker itself, so callers
 * check HasMarker first.
 */
#include "monetisation/BannerList.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "platform/log/log.h"

namespace longshot::banner_list {

std::optional<int> ParseWholeNumber(std::string_view text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && space(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a leading "-" but no "+", so the plus is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" gives none, and so does a number too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last piece is added before this test, so even empty text gives one empty line.
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

bool HasMarker(const std::vector<std::string>& lines) {
    return !lines.empty() && ParseWholeNumber(lines[0]) == 1;
}

void ParseRecords(const std::vector<std::string>& lines, std::vector<std::shared_ptr<BannerInfo>>& entries,
                  const std::function<void(const std::shared_ptr<BannerInfo>&)>& onUrl) {
    std::shared_ptr<BannerInfo> current;  // the record being read; none between records
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = lines[i];
        std::erase(line, '\r');
        if (line.empty()) {
            continue;
        }
        switch ((i - 1) % 3) {
            case 0: {
                const std::optional<int> type = ParseWholeNumber(line);
                if (!type) {
                    platform::log::Error(
                        "Banner list line {}: the type '{}' is not a number; the list ends there", i + 1,
                        line);
                    return;
                }
                // Replaces a record whose product id line was empty; that record never reaches the
                // entries.
                current = std::make_shared<BannerInfo>();
                current->bannerType = *type;
                break;
            }
            case 1:
                if (!current) {
                    platform::log::Error(
                        "Banner list line {}: a URL without its type line; the list ends there", i + 1);
                    return;
                }
                current->url = line;
                // The callback shares the record, so a file name it sets later also shows in the
                // entry added below.
                onUrl(current);
                break;
            default:
                if (!current) {
                    platform::log::Error(
                        "Banner list line {}: a product id without its record; the list ends there", i + 1);
                    return;
                }
                current->productID = line;
                // Leaves current empty, so a URL line that follows without a type line is noticed.
                entries.push_back(std::exchange(current, nullptr));
                break;
        }
    }
}

}  // namespace longshot::banner_list
