// The banner list as NRBannerAds reads it, downloaded or cached: lines, the marker, then records.
#include <set>

#include "build_settings.h"
#include "fuzz_support.h"
#include "monetisation/BannerFiles.h"
#include "monetisation/BannerList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace list = longshot::banner_list;
    const std::vector<std::string> lines = list::SplitLines(fuzzing::AsText(data, size));
    if (!list::HasMarker(lines)) {
        return 0;
    }
    std::vector<std::shared_ptr<longshot::BannerInfo>> entries;
    std::set<const longshot::BannerInfo*> seen;
    list::ParseRecords(lines, entries, [&](const std::shared_ptr<longshot::BannerInfo>& info) {
        seen.insert(info.get());
        // What the game does with each URL and product id from a server.
        if (const std::optional<std::string> name = longshot::banner_files::FileNameOf(info->url)) {
            (void)longshot::banner_files::KindOf(*name);
        }
    });
    for (const std::shared_ptr<longshot::BannerInfo>& entry : entries) {
        // A record whose URL line is empty has no URL, so nothing to download.
        if (!entry->url.empty() && !seen.contains(entry.get())) {
            fuzzing::Fault("a banner record whose URL was never seen");
        }
        if (entry->productID.empty() || entry->url.find('\r') != std::string::npos) {
            fuzzing::Fault("a banner record without its product id, or with a carriage return");
        }
        (void)longshot::banner_files::ProductPageUrl(LONGSHOT_STORE_PAGE_HOST, entry->productID);
    }
    return 0;
}
