/*
 * Goes through a loaded stage and returns what it finds wrong as a list of texts, empty when no
 * check objects. Check builds one validator and runs the checks in turn; they share stage_ and
 * problems_, and Problem adds each text with the path of the component it concerns. A check that
 * meets a missing part reports it and carries on with the rest. Looks, portrait slots and item
 * placements are compared with NPCManager, UIManager and ItemManager, and are skipped when that
 * manager has no instance.
 */
#include "stage/StageValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "stage/ItemManager.h"
#include "stage/NPCManager.h"
#include "stage/Scenario_EnterShop.h"
#include "stage/Scenario_LineOfPeople.h"
#include "ui/UIManager.h"
#include "ui/UIStep_InGame.h"

namespace longshot {

std::vector<std::string> StageValidator::Check(const StageController& stage) {
    StageValidator validator(stage);
    validator.CheckPeople();
    validator.CheckWalkAreas();
    validator.CheckRosterItems();
    validator.CheckRosterLooks();
    validator.CheckItemPlacements();
    for (size_t i = 0; i < stage.scenarios.size(); ++i) {
        if (const Scenario* scenario = stage.scenarios[i].get()) {
            validator.CheckScenario(*scenario);
        } else {
            validator.Problem(stage, fmt::format("scenario {} is missing", i));
        }
    }
    // A plain return would copy the member, so std::move hands the list over instead.
    return std::move(validator.problems_);
}

void StageValidator::Problem(const platform::Component& where, const std::string& what) {
    problems_.push_back(fmt::format("{}: {}", where.sceneObject().PathFrom(&stage_.sceneObject()), what));
}

void StageValidator::CheckPeople() {
    if (stage_.walkDestinations.empty()) {
        Problem(stage_, "no walk areas: running people have nowhere to go");
    }
    // carriers[t] counts the people who bear target number t. With two roster entries and people
    // numbered 0, 0 and -1 it ends as {2, 0}, and both numbers are reported.
    std::vector<int> carriers(stage_.TargetDataList().size(), 0);
    for (const auto& npc : stage_.npcControllers) {
        if (!npc) {
            Problem(stage_, "a person in the list is missing");
            continue;
        }
        if (npc->npcStates.empty()) {
            Problem(*npc, "no activities to draw from");
        }
        CheckPersonParts(*npc);
        const int target = npc->TargetNo();
        // The size is cast to int because -1 would turn into a huge value in an unsigned
        // comparison. Numbers rejected here are not counted.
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

// A scenario kind that hands out items must be listed here; otherwise CheckRosterItems and
// CheckItemPlacements pass over its items without a word.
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

// Works out what the scenarios would hand to each target, by the rule of Scenario::GiveItem, and
// compares it with what the roster shows. Civilians are not covered, since the loop runs over
// roster numbers from 0.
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
            // A scenario counts when it has an item list and the target is among its peoples; an
            // entry for somebody outside them is not handed out.
            if (items == nullptr ||
                std::none_of(scenario->peoples.begin(), scenario->peoples.end(),
                             [&](const auto& p) { return p && p->TargetNo() == static_cast<int>(t); })) {
                continue;
            }
            // GiveItem stops at the first match, so a second entry for the same target has no
            // effect and is not counted.
            const auto first = std::find_if(items->begin(), items->end(), [&](const ScenarioItem& i) {
                return i.TargetNo == static_cast<int>(t);
            });
            if (first != items->end()) {
                handed.emplace_back(first->ItemType, first->BodyPart);
            }
        }
        // Sorting makes the order irrelevant: (2, 4), (1, 6) equals (1, 6), (2, 4). Duplicates
        // still count, so one item against two of the same is reported.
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
    // Both the shop and the line walk people to LinePoint(0), which needs at least one entry.
    if (scenario.linePoints.empty()) {
        Problem(scenario, "no line points");
    }
    if (line != nullptr) {
        // The longest line has everybody in it at once, so 6 people need points 0 to 5.
        if (scenario.linePoints.size() < scenario.peoples.size()) {
            Problem(scenario, fmt::format("{} line points for a line of up to {} people",
                                          scenario.linePoints.size(), scenario.peoples.size()));
        }
        // Equal to the number of people is allowed: then everybody starts in line and nobody is
        // left to call.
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
    // std::all_of is true for an empty list, so the count is compared as well.
    const bool whole = ragdoll != nullptr && ragdoll->ragdollRigidbodys.size() == kBodyPartCount &&
                       std::all_of(ragdoll->ragdollRigidbodys.begin(), ragdoll->ragdollRigidbodys.end(),
                                   [](const auto& body) { return static_cast<bool>(body); });
    if (!whole) {
        Problem(scenario, fmt::format("member {} has no whole ragdoll to carry items", index));
    }
    // IdleEnd could draw Walk and take a waiting person out of its place. Serve adds Walk once the
    // person is served, so this rule holds for a stage not yet played.
    if (inLine && std::find(person->npcStates.begin(), person->npcStates.end(), NPCState::Walk) !=
                      person->npcStates.end()) {
        Problem(scenario,
                fmt::format("member {} of a line would walk off on its own (Walk in its list)", index));
    }
}

void StageValidator::CheckWalkAreas() {
    float total = 0;
    for (const auto& area : stage_.walkDestinations) {
        if (!area) {
            Problem(stage_, "a walk area in the list is missing");
            continue;
        }
        total += area->ExtentRatio();
    }
    // PickWalkDestination gives what the ratios leave over to the first area: with 60 and 30,
    // draws from 90 up go there too. Sums within 0.01 pass, which allows for float rounding; an
    // empty list is left to CheckPeople.
    if (!stage_.walkDestinations.empty() && std::abs(total - 100) > 0.01f) {
        Problem(stage_, fmt::format("the walk areas' ratios add up to {:g}, not 100", total));
    }
}

// Reports each missing part by itself, where NPCController::Initialize logs just the first it
// meets.
void StageValidator::CheckPersonParts(const NPCController& person) {
    if (!person.pathAgent) {
        Problem(person, "no navigation agent");
    }
    if (!person.animator) {
        Problem(person, "no animator");
    }
    if (!person.meshRenderer) {
        Problem(person, "no body renderer");
    }
    const RagdollController* ragdoll = person.RagdollController();
    if (ragdoll == nullptr || ragdoll->ragdollRigidbodys.size() != kBodyPartCount) {
        Problem(person, fmt::format("no ragdoll of {} bodies", kBodyPartCount));
        return;
    }
    for (size_t part = 0; part < ragdoll->ragdollRigidbodys.size(); ++part) {
        const platform::Rigidbody* body = ragdoll->ragdollRigidbodys[part].get();
        // A missing body, a missing collider and a wrong tag end in the same message.
        const platform::Collider* collider = body ? body->GetComponent<platform::Collider>() : nullptr;
        if (collider == nullptr || !collider->CompareTag("Player")) {
            Problem(person,
                    fmt::format("body part {} has no rigid body with a collider tagged \"Player\"", part));
        }
    }
}

void StageValidator::CheckRosterLooks() {
    const std::vector<TargetData>& roster = stage_.TargetDataList();
    if (const UIManager* ui = UIManager::instance()) {
        const auto* hud = ui->GetUIStep<UIStep_InGame>(GameStep::InGame);
        if (hud != nullptr && roster.size() > hud->characters.size()) {
            Problem(stage_, fmt::format("{} targets, but the HUD has {} portrait slots", roster.size(),
                                        hud->characters.size()));
        }
    }
    const NPCManager* looks = NPCManager::instance();
    if (looks == nullptr) {
        return;
    }
    for (size_t t = 0; t < roster.size(); ++t) {
        const TargetData& target = roster[t];
        if (!looks->HasLook(target.NPCType, target.NPCMaterialType, target.NPCMeshType)) {
            Problem(
                stage_,
                fmt::format("target {} names a look that does not exist (kind {}, material {}, mesh {})", t,
                            static_cast<int>(target.NPCType), target.NPCMaterialType, target.NPCMeshType));
            // Looking up a look that does not exist would log errors and compare people with the
            // fallback material or mesh name.
            continue;
        }
        // Runs on after a match, so if several people bear the number, each is compared. Those
        // without a renderer are passed over, as CheckPersonParts has reported them.
        for (const auto& npc : stage_.npcControllers) {
            if (npc && npc->TargetNo() == static_cast<int>(t) && npc->meshRenderer &&
                (npc->meshRenderer->material !=
                     looks->GetNpcMaterial(target.NPCType, target.NPCMaterialType) ||
                 npc->meshRenderer->sharedMesh != looks->GetNpcMesh(target.NPCMeshType))) {
                Problem(*npc, fmt::format("target {} is not dressed as the roster shows it", t));
            }
        }
    }
}

void StageValidator::CheckItemPlacements() {
    const ItemManager* items = ItemManager::instance();
    if (items == nullptr) {
        return;
    }
    // An item is placed when some entry of its type has a position for that body part; several
    // entries of one type count together.
    const auto placed = [&](const ScenarioItem& item) {
        return std::any_of(items->itemDatas.begin(), items->itemDatas.end(), [&](const ItemData& data) {
            return data.ItemType == item.ItemType &&
                   std::any_of(data.ItemPosition.begin(), data.ItemPosition.end(),
                               [&](const ItemPosition& p) { return p.BodyPart == item.BodyPart; });
        });
    };
    // The first argument decides whose path the message carries: the stage for roster items, the
    // scenario for handed ones. An item in both lists can therefore be reported twice.
    const auto check = [&](const platform::Component& where, const std::vector<ScenarioItem>& list) {
        for (const ScenarioItem& item : list) {
            if (!placed(item)) {
                Problem(where, fmt::format("item {} has no placement on body part {}",
                                           static_cast<int>(item.ItemType), static_cast<int>(item.BodyPart)));
            }
        }
    };
    for (const TargetData& target : stage_.TargetDataList()) {
        check(stage_, target.NPCItemList);
    }
    for (const auto& scenario : stage_.scenarios) {
        if (const std::vector<ScenarioItem>* list = scenario ? ItemsOf(*scenario) : nullptr) {
            check(*scenario, *list);
        }
    }
}

}  // namespace longshot
