#include "stage/StageValidator.h"

#include <fmt/format.h>

#include <algorithm>

#include "stage/Scenario_EnterShop.h"
#include "stage/Scenario_LineOfPeople.h"

namespace longshot {

std::vector<std::string> StageValidator::Check(const StageController& stage) {
    StageValidator validator(stage);
    validator.CheckPeople();
    validator.CheckRosterItems();
    for (size_t i = 0; i < stage.scenarios.size(); ++i) {
        if (const Scenario* scenario = stage.scenarios[i].get()) {
            validator.CheckScenario(*scenario);
        } else {
            validator.Problem(stage, fmt::format("scenario {} is missing", i));
        }
    }
    return std::move(validator.problems_);
}

void StageValidator::Problem(const platform::Component& where, const std::string& what) {
    problems_.push_back(fmt::format("{}: {}", where.sceneObject().PathFrom(&stage_.sceneObject()), what));
}

void StageValidator::CheckPeople() {
    if (stage_.walkDestinations.empty()) {
        Problem(stage_, "no walk areas: running people have nowhere to go");
    }
    std::vector<int> carriers(stage_.TargetDataList().size(), 0);
    for (const auto& npc : stage_.npcControllers) {
        if (!npc) {
            Problem(stage_, "a person in the list is missing");
            continue;
        }
        if (npc->npcStates.empty()) {
            Problem(*npc, "no activities to draw from");
        }
        const int target = npc->TargetNo();
        if (target >= static_cast<int>(carriers.size()) || target < -1) {
            Problem(*npc, fmt::format("target number {} is not -1 nor a roster entry", target));
        } else if (target >= 0) {
            ++carriers[static_cast<size_t>(target)];
        }
    }
    for (size_t t = 0; t < carriers.size(); ++t) {
        if (carriers[t] != 1) {
            Problem(stage_, fmt::format("{} people carry target number {}, not one", carriers[t], t));
        }
    }
}

namespace {

const std::vector<ScenarioItem>* ItemsOf(const Scenario& scenario) {
    if (const auto* shop = dynamic_cast<const Scenario_EnterShop*>(&scenario)) {
        return &shop->scenarioItems;
    }
    if (const auto* line = dynamic_cast<const Scenario_LineOfPeople*>(&scenario)) {
        return &line->scenarioItems;
    }
    return nullptr;
}

// "item 1 on body part 6, item 2 on body part 4", or "nothing".
std::string Describe(const std::vector<std::pair<ItemType, BodyPart>>& items) {
    std::string text;
    for (const auto& [type, part] : items) {
        text += fmt::format("{}item {} on body part {}", text.empty() ? "" : ", ", static_cast<int>(type),
                            static_cast<int>(part));
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace

void StageValidator::CheckRosterItems() {
    const std::vector<TargetData>& roster = stage_.TargetDataList();
    for (size_t t = 0; t < roster.size(); ++t) {
        std::vector<std::pair<ItemType, BodyPart>> shown;
        for (const ScenarioItem& item : roster[t].NPCItemList) {
            shown.emplace_back(item.ItemType, item.BodyPart);
        }
        // Each scenario that has the target among its people hands it its first entry for it.
        std::vector<std::pair<ItemType, BodyPart>> handed;
        for (const auto& scenario : stage_.scenarios) {
            const std::vector<ScenarioItem>* items = scenario ? ItemsOf(*scenario) : nullptr;
            if (items == nullptr ||
                std::none_of(scenario->peoples.begin(), scenario->peoples.end(),
                             [&](const auto& p) { return p && p->TargetNo() == static_cast<int>(t); })) {
                continue;
            }
            const auto first = std::find_if(items->begin(), items->end(), [&](const ScenarioItem& i) {
                return i.TargetNo == static_cast<int>(t);
            });
            if (first != items->end()) {
                handed.emplace_back(first->ItemType, first->BodyPart);
            }
        }
        std::sort(shown.begin(), shown.end());
        std::sort(handed.begin(), handed.end());
        if (shown != handed) {
            Problem(stage_,
                    fmt::format("the roster shows target {} carrying {}, but its scenarios hand it {}", t,
                                Describe(shown), Describe(handed)));
        }
    }
}

void StageValidator::CheckScenario(const Scenario& scenario) {
    const auto* line = dynamic_cast<const Scenario_LineOfPeople*>(&scenario);
    if (scenario.linePoints.empty()) {
        Problem(scenario, "no line points");
    }
    if (line != nullptr) {
        if (scenario.linePoints.size() < scenario.peoples.size()) {
            Problem(scenario, fmt::format("{} line points for a line of up to {} people",
                                          scenario.linePoints.size(), scenario.peoples.size()));
        }
        if (line->peopleCallNo < 0 || line->peopleCallNo > static_cast<int>(scenario.peoples.size())) {
            Problem(scenario, fmt::format("peopleCallNo {} is outside 0 to {}", line->peopleCallNo,
                                          scenario.peoples.size()));
        }
        if (!line->shopKeeper) {
            Problem(scenario, "no shopkeeper");
        }
    }
    for (size_t i = 0; i < scenario.peoples.size(); ++i) {
        CheckMember(scenario, i, scenario.peoples[i].get(), line != nullptr);
    }
}

void StageValidator::CheckMember(const Scenario& scenario, size_t index, const NPCController* person,
                                 bool inLine) {
    if (person == nullptr) {
        Problem(scenario, fmt::format("member {} is not a person", index));
        return;
    }
    const RagdollController* ragdoll = person->RagdollController();
    const bool whole = ragdoll != nullptr && ragdoll->ragdollRigidbodys.size() == kBodyPartCount &&
                       std::all_of(ragdoll->ragdollRigidbodys.begin(), ragdoll->ragdollRigidbodys.end(),
                                   [](const auto& body) { return static_cast<bool>(body); });
    if (!whole) {
        Problem(scenario, fmt::format("member {} has no whole ragdoll to carry items", index));
    }
    if (inLine && std::find(person->npcStates.begin(), person->npcStates.end(), NPCState::Walk) !=
                      person->npcStates.end()) {
        Problem(scenario,
                fmt::format("member {} of a line would walk off on its own (Walk in its list)", index));
    }
}

}  // namespace longshot
