#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "stage/StageController.h"

namespace longshot::testing_support {

// Watches the people of the loaded stage frame by frame: where they stand, whether they get stuck,
// and how long they spend at each activity.
class StreetWatch {
  public:
    struct Problem {
        std::string person;
        std::string what;
        double time;
    };

    explicit StreetWatch(const StageController& stage) : stage_(stage) {
        for (const char* group : {"Buildings", "Props"}) {
            if (const platform::SceneObject* parent = stage.sceneObject().Find(group)) {
                for (int i = 0; i < parent->childCount(); ++i) {
                    const platform::Transform& t = parent->child(i)->transform();
                    solids_.push_back({t.position(), t.rotation(), t.localScale() / 2.0f});
                }
            }
        }
        for (const auto& npc : stage.npcControllers) {
            tracks_.push_back({npc->transform().position()});
        }
    }

    // Looks at every person after a frame of `seconds` of game time that ended at `now`.
    void Sample(float seconds, double now) {
        for (size_t i = 0; i < stage_.npcControllers.size(); ++i) {
            const NPCController& npc = *stage_.npcControllers[i];
            Track& track = tracks_[i];
            const bool visible = npc.sceneObject().activeSelf();
            if (visible != track.visible) {
                (visible ? cameOut_ : wentInside_) += 1;
                track.visible = visible;
            }
            if (!npc.sceneObject().activeInHierarchy() || npc.IsDead()) {
                continue;
            }
            timeIn_[npc.CurrentState()] += seconds;
            const platform::Vec3 at = npc.transform().position();
            const std::string& name = npc.sceneObject().name();
            if (std::abs(at.y) > 0.15f) {
                Report(name, "left the ground", now);
            }
            // An agent switched on is put on the mesh in the next navigation update.
            const bool offMesh = npc.pathAgent->enabled() && !npc.pathAgent->isOnNavMesh();
            track.offMeshFor = offMesh ? track.offMeshFor + seconds : 0;
            if (track.offMeshFor > kOffMeshSeconds) {
                Report(name, "walks off the navigation mesh", now);
            }
            for (const Solid& s : solids_) {
                const platform::Vec3 local = glm::inverse(s.rotation) * (at - s.center);
                if (std::abs(local.x) < s.half.x && std::abs(local.z) < s.half.z &&
                    at.y < s.center.y + s.half.y) {
                    Report(name, "stands inside a building or prop", now);
                }
            }
            const bool shouldMove =
                (npc.CurrentState() == NPCState::Walk || npc.CurrentState() == NPCState::Run) &&
                !npc.pathAgent->isStopped();
            if (!shouldMove || glm::length(at - track.lastPlace) > kStuckDistance) {
                track.lastPlace = at;
                track.stillFor = 0;
            } else if ((track.stillFor += seconds) > kStuckSeconds) {
                Report(name, "is stuck", now);
                track.stillFor = 0;
            }
        }
    }

    const std::vector<Problem>& problems() const { return problems_; }
    // People who went out of sight (into a shop) and came back.
    int wentInside() const { return wentInside_; }
    int cameOut() const { return cameOut_; }
    // Items that people carry now: what is held by a body part but is no body part itself.
    int ItemsCarried() const {
        int items = 0;
        for (const auto& npc : stage_.npcControllers) {
            for (const auto& body : npc->RagdollController()->ragdollRigidbodys) {
                for (int c = 0; c < body->sceneObject().childCount(); ++c) {
                    items += body->sceneObject().child(c)->GetComponent<platform::Rigidbody>() == nullptr;
                }
            }
        }
        return items;
    }
    const std::map<NPCState, double>& timeIn() const { return timeIn_; }

  private:
    static constexpr float kStuckDistance = 0.5f;
    static constexpr float kStuckSeconds = 15;
    static constexpr float kOffMeshSeconds = 0.5f;

    struct Solid {
        platform::Vec3 center;
        platform::Quat rotation;
        platform::Vec3 half;
    };
    struct Track {
        platform::Vec3 lastPlace;
        float stillFor = 0;
        float offMeshFor = 0;
        bool visible = true;
    };

    void Report(const std::string& person, const std::string& what, double now) {
        // One line per person and kind of problem is enough to tell what went wrong.
        for (const Problem& p : problems_) {
            if (p.person == person && p.what == what) {
                return;
            }
        }
        problems_.push_back({person, what, now});
    }

    const StageController& stage_;
    std::vector<Solid> solids_;
    std::vector<Track> tracks_;
    std::vector<Problem> problems_;
    std::map<NPCState, double> timeIn_;
    int wentInside_ = 0;
    int cameOut_ = 0;
};

}  // namespace longshot::testing_support
