// The saved progress as the game restores it from the preference store: Base64, then AES-256-CBC
// under the save key, then the JSON record. An input starting with 'P' is a plain record that is
// encrypted first, so that the fuzzer reaches the JSON reader as well as the cipher's checks.
#include "data/AES256Cipher.h"
#include "data/UserDataManager.h"
#include "fuzz_support.h"
#include "save_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzzing::AsText(data, size);
    std::string stored(input);
    if (input.starts_with('P')) {
        input.remove_prefix(1);
        const std::optional<std::string> encrypted =
            longshot::AES256Cipher::AES_encrypt(input, longshot::kSaveKey);
        if (!encrypted) {
            fuzzing::Fault("the save key does not encrypt");
        }
        stored = *encrypted;
    }
    std::string whyNot;
    const std::optional<longshot::UserData> record =
        longshot::UserDataManager::DecodeProgress(stored, whyNot);
    if (!record && whyNot.empty()) {
        fuzzing::Fault("a save refused without a reason");
    }
    return 0;
}
