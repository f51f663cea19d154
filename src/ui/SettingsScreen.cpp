/*
 * Binds the settings screen's controls to the shared Settings object and writes their texts back
 * from it. Show comes first: it hooks the controls up on its first call, activates the object and
 * fills in the values. From then on a control's listener edits one field and calls Changed, which
 * applies the settings and has Refresh rewrite the whole screen. Close hides the screen and hands
 * control back through the callback given to Show.
 */
#include "ui/SettingsScreen.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "platform/input/key_presses.h"
#include "platform/log/log.h"
#include "platform/render/display_mode.h"
#include "ui/InterfaceLanguage.h"

namespace longshot {
namespace {

using platform::ui::Button;
using platform::ui::Slider;
using platform::ui::Text;

// The language choices of the stepper: the system's, then the interface's tables in their order.
constexpr int kLanguageChoices = 1 + static_cast<int>(std::size(kEveryLanguage));

// The entry of `language` in `table` (the last one), else the English one, else nothing.
const std::string& Translation(const std::vector<LocalizeInfo>& table, LanguageType language) {
    // Static, so that the reference returned for a table with no match outlives the call.
    static const std::string kNone;
    const std::string* found = &kNone;
    for (const LocalizeInfo& entry : table) {
        // English is taken only while nothing has been found, so it cannot displace an earlier
        // match, while a later match still replaces it.
        if (entry.type == language || (entry.type == LanguageType::ENG && found == &kNone)) {
            found = &entry.text;
        }
    }
    return *found;
}

// The text called `name` under `object`, or none.
Text* TextUnder(const platform::SceneObject* object, std::string_view name) {
    platform::SceneObject* found = object != nullptr ? object->Find(name) : nullptr;
    return found != nullptr ? found->GetComponent<Text>() : nullptr;
}

// Sets the language tag along with the text, so the two never disagree; a missing text is skipped.
void Label(Text* text, const std::string& value, LanguageType language) {
    if (text != nullptr) {
        text->SetText(value);
        text->language = LanguageTag(language);
    }
}

// The sensitivity sliders move in powers of two, so that 1 sits in the middle of 0.25 to 4.
float SensitivityOf(float sliderValue) {
    // Undoes the log2 in Refresh and rounds to the two decimals the label shows: a slider at 0.5
    // gives 1.414..., stored as 1.41.
    return std::round(std::exp2(sliderValue) * 100) / 100;
}

// The index of `value` in `choices` moved by `step`, round the ends.
template <class Range, class Value>
int Stepped(const Range& choices, const Value& value, int step) {
    // A value not among the choices counts as index `count`: with 4 choices, a step of 1 then
    // lands on index 1 and a step of -1 on index 3.
    const int count = static_cast<int>(std::size(choices));
    const int at = static_cast<int>(std::distance(std::begin(choices), std::ranges::find(choices, value)));
    // The remainder of a negative number is negative in C++, hence the second round: from 0 by -1
    // with 4 choices, -1 + 4 gives 3.
    return ((at + step) % count + count) % count;
}

}  // namespace

void SettingsScreen::Show(std::function<void()> onClosed) {
    onClosed_ = std::move(onClosed);
    // The window may have switched full screen itself (F11) since the settings were read.
    CurrentSettings().fullscreen = platform::render::WantedDisplayMode().fullscreen;
    sceneObject().SetActive(true);
    Bind();
    Refresh();
}

void SettingsScreen::Close() {
    // A Close on a hidden screen does nothing.
    if (!shown()) {
        return;
    }
    sceneObject().SetActive(false);
    // The callback is taken out of the member before it runs, so it is called once, and a Show
    // made from inside it can store a new one that is not wiped afterwards.
    if (auto closed = std::exchange(onClosed_, nullptr)) {
        closed();
    }
}

bool SettingsScreen::shown() const {
    return sceneObject().activeSelf();
}

// Compares a change counter instead of the language itself, so the texts are rewritten only on a
// frame that finds the counter moved since the last Refresh.
void SettingsScreen::OnFrame() {
    if (platform::input::KeyPressed(platform::input::Key::Escape)) {
        Close();
    } else if (languageChanges_ != InterfaceLanguageChanges()) {
        Refresh();
    }
}

void SettingsScreen::Bind() {
    // Show calls this at each opening, but AddListener adds to what is there: bound twice, a
    // toggle would flip twice per click and end where it began.
    if (bound_) {
        return;
    }
    bound_ = true;
    // The slider and stepper listeners keep this reference, so the object behind it has to outlive
    // them.
    Settings& s = CurrentSettings();
    const auto slider = [this](const platform::Ref<Slider>& control, auto set) {
        if (control) {
            control->onValueChanged = [this, set](float value) {
                set(value);
                Changed();
            };
        }
    };
    slider(crosshairSensitivity, [&s](float v) { s.crosshairSensitivity = SensitivityOf(v); });
    slider(scopeSensitivity, [&s](float v) { s.scopeSensitivity = SensitivityOf(v); });
    // The cast drops the fraction: a slider at 79.9 stores 79.
    slider(masterVolume, [&s](float v) { s.masterVolume = static_cast<int>(v); });
    slider(effectsVolume, [&s](float v) { s.effectsVolume = static_cast<int>(v); });
    slider(ambienceVolume, [&s](float v) { s.ambienceVolume = static_cast<int>(v); });
    slider(interfaceVolume, [&s](float v) { s.interfaceVolume = static_cast<int>(v); });
    const auto toggle = [this](const platform::Ref<Button>& control, bool Settings::*flag) {
        if (control) {
            control->onClick.AddListener([this, flag] {
                CurrentSettings().*flag = !(CurrentSettings().*flag);
                Changed();
            });
        }
    };
    toggle(scopeFollowsFieldOfView, &Settings::scopeFollowsFieldOfView);
    toggle(invertVerticalAim, &Settings::invertVerticalAim);
    toggle(fullscreen, &Settings::fullscreen);
    toggle(verticalSync, &Settings::verticalSync);
    const auto stepper = [this](const platform::Ref<platform::SceneObject>& control, auto step) {
        for (const auto& [name, by] : {std::pair{"Prev", -1}, std::pair{"Next", 1}}) {
            platform::SceneObject* part = control ? control->Find(name) : nullptr;
            if (Button* button = part != nullptr ? part->GetComponent<Button>() : nullptr) {
                // `by` is copied into the listener, which runs long after this loop has ended.
                button->onClick.AddListener([this, step, by = by] {
                    step(by);
                    Changed();
                });
            } else {
                platform::log::Error("The settings screen's stepper '{}' has no button {}",
                                     control ? control->name() : "(none)", name);
            }
        }
    };
    stepper(frameRateCap, [&s](int by) {
        s.frameRateCap = Settings::kFrameRateCaps[Stepped(Settings::kFrameRateCaps, s.frameRateCap, by)];
    });
    stepper(language, [&s](int by) {
        // Choice 0 is the system's language, choice i the language of number i - 1.
        const int current = s.language ? static_cast<int>(*s.language) + 1 : 0;
        // Same wrap as in Stepped: Prev from choice 0 gives kLanguageChoices - 1, the last
        // language.
        const int next = ((current + by) % kLanguageChoices + kLanguageChoices) % kLanguageChoices;
        // The cast relies on the language values running from 0 without gaps; choice 0 is stored
        // as an empty optional.
        s.language = next == 0 ? std::nullopt : std::optional(static_cast<LanguageType>(next - 1));
    });
    if (backButton) {
        backButton->onClick.AddListener([this] { Close(); });
    }
}

void SettingsScreen::Refresh() {
    // Records the counter that OnFrame compares against, so one language change leads to one
    // rewrite.
    languageChanges_ = InterfaceLanguageChanges();
    const Settings& s = CurrentSettings();
    const LanguageType shown = InterfaceLanguage();
    const auto slider = [shown](const platform::Ref<Slider>& control, float value, const std::string& label) {
        if (control) {
            // Setting the value with notification would run the listener, whose Changed calls
            // Refresh again.
            control->SetValueWithoutNotify(value);
            // The text lies beside the slider, so it is looked up from the slider's parent.
            Label(TextUnder(control->sceneObject().parent(), "Value"), label, shown);
        }
    };
    // The slider holds the exponent: a sensitivity of 1 puts it at 0, 4 at 2 and 0.25 at -2. The
    // stored value must be above 0 for the logarithm to be finite.
    slider(crosshairSensitivity, std::log2(s.crosshairSensitivity),
           fmt::format("×{:.2f}", s.crosshairSensitivity));
    slider(scopeSensitivity, std::log2(s.scopeSensitivity), fmt::format("×{:.2f}", s.scopeSensitivity));
    slider(masterVolume, static_cast<float>(s.masterVolume), fmt::format("{}%", s.masterVolume));
    slider(effectsVolume, static_cast<float>(s.effectsVolume), fmt::format("{}%", s.effectsVolume));
    slider(ambienceVolume, static_cast<float>(s.ambienceVolume), fmt::format("{}%", s.ambienceVolume));
    slider(interfaceVolume, static_cast<float>(s.interfaceVolume), fmt::format("{}%", s.interfaceVolume));
    const auto toggle = [this, shown](const platform::Ref<Button>& control, bool on) {
        if (control) {
            Label(TextUnder(&control->sceneObject(), "Label"), Translation(on ? onText : offText, shown),
                  shown);
        }
    };
    toggle(scopeFollowsFieldOfView, s.scopeFollowsFieldOfView);
    toggle(invertVerticalAim, s.invertVerticalAim);
    toggle(fullscreen, s.fullscreen);
    toggle(verticalSync, s.verticalSync);
    // A cap of 0 stands for no cap and is shown with the toggles' "off" word.
    Label(TextUnder(frameRateCap.get(), "Value"),
          s.frameRateCap == 0 ? Translation(offText, shown) : fmt::format("{}", s.frameRateCap), shown);
    // A language's name is written in that language, with its glyph forms.
    Label(TextUnder(language.get(), "Value"),
          s.language ? Translation(languageNames, *s.language) : Translation(systemLanguageText, shown),
          s.language.value_or(shown));
}

void SettingsScreen::Changed() {
    // Apply goes first, so that Refresh writes the texts from the state and interface language it
    // leaves behind.
    SettingsManager::instance()->Apply();
    Refresh();
}

}  // namespace longshot
