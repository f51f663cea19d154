#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace longshot {

// One entry of the banner list.
struct BannerInfo {
    int bannerType = 0;
    std::string url;  // the banner's picture or video
    // The saved file in the documents folder; unset while its download is pending or after it
    // failed, empty when the URL gives no usable file name.
    std::optional<std::string> fileName;
    std::string productID;  // the advertised app
};

// The banner list's text: line 0 is the marker 1, then records of three lines (type number, file
// URL, product id), lines separated by "\n".
namespace banner_list {

// A whole number with white space allowed around it ("1\r" reads as 1).
std::optional<int> ParseWholeNumber(std::string_view text);
// The text cut at every "\n" (a final "\n" leaves an empty last line).
std::vector<std::string> SplitLines(std::string_view text);
// Whether line 0 reads as the number 1.
bool HasMarker(const std::vector<std::string>& lines);
// Appends the records of `lines` to `entries`. "\r" is removed from every line; an empty line is
// skipped but keeps its place, so the role of a line is fixed by its index; a type line that is no
// number, or a URL or product id without its record, ends the list there (logged), keeping the
// records before it; a trailing record without its product id is dropped. `onUrl` sees each
// record once its URL is known, before it is complete.
void ParseRecords(const std::vector<std::string>& lines, std::vector<std::shared_ptr<BannerInfo>>& entries,
                  const std::function<void(const std::shared_ptr<BannerInfo>&)>& onUrl);

}  // namespace banner_list
}  // namespace longshot
