/*
 * Holds the player's language choice for the run beside a count of its changes, which labels poll
 * instead of registering for a callback.
 */
#include "ui/InterfaceLanguage.h"

#include "platform/frame/run_local.h"
#include "ui/InitLoadingLocalize.h"

namespace longshot {
namespace {

struct LanguageChoice : platform::RunLocal<LanguageChoice> {
    std::optional<LanguageType> choice;
    int changes = 0;
};

}  // namespace

LanguageType InterfaceLanguage() {
    const std::optional<LanguageType>& choice = LanguageChoice::Get().choice;
    return choice ? *choice : InitLoadingLocalize::LanguageOf(platform::CurrentSystemLanguage());
}

void SetInterfaceLanguage(std::optional<LanguageType> choice) {
    LanguageChoice& state = LanguageChoice::Get();
    // Setting the same choice again leaves the count alone, so labels don't translate again for
    // nothing.
    if (state.choice != choice) {
        state.choice = choice;
        ++state.changes;
    }
}

int InterfaceLanguageChanges() {
    return LanguageChoice::Get().changes;
}

}  // namespace longshot
