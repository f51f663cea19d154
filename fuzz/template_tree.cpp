// Any JSON tree given to the template loader. The input is read as CBOR, a binary form in which
// nearly every byte string is some JSON value, so the fuzzer's mutations stay well-formed trees of
// any shape: objects where lists belong, numbers of every kind where texts belong. The tree is
// written out as the JSON text a file would hold and read the way the game reads a template file.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json tree;
    try {
        // Even without exceptions, the CBOR reader throws on a container that claims a size
        // beyond what a vector can hold.
        tree = nlohmann::json::from_cbor(data, data + size, true, false);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    if (tree.is_discarded()) {
        return 0;
    }
    fuzzing::ReadTemplateText(tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return 0;
}
