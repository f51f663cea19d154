#pragma once

#include <limits>
#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class NavWorld;

// Walks its object over the navigation mesh to a destination, steering round other agents. The
// agent moves the object's transform every frame (on the ground, turning it to face the way it
// walks). An agent that is not walking (switched off, held in place, arrived or never sent
// anywhere) stands where its object stands: the others steer round it and nothing pushes it, and
// it never moves its object. It leaves the crowd only while its object is inactive, and for good
// when destroyed. Switched on again it goes on to a destination it had not reached. Moving the
// object from game code puts the agent where the object now is.
//
// An agent that makes no headway for a while, far from its destination, because others stand or
// are stuck in its way, walks first to a place from which its path keeps clear of them (beside
// them, or round a building when they fill a passage) and then on along its own path.
class NavMeshAgent : public Component {
  public:
    // Sets where to walk and asks for a path there. The point is taken to the nearest place on the
    // mesh; false when there is none near it (the agent then stays, its path at an end).
    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    // Searches the path to the destination again.
    void SearchPath();
    // Holds the agent in place (true) or lets it move on (false); the destination stays.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }

    // Maximum speed in metres per second.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float speed) { angularSpeed_ = speed; }
    // How near the destination counts as there.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    // True once the agent stands at the end of its path (the destination, or the nearest place it
    // can reach, or as near as others standing there let it come, or, when others stand in its way
    // and there is no way round them for several tries, where it stands), or when it has no
    // destination; false from SetDestination until then.
    bool reachedEndOfPath() const { return reached_; }
    // A path search was asked for and has not been answered yet.
    bool pathPending() const;
    // Along the path; infinite while the end is not known.
    float remainingDistance() const { return remaining_; }
    Vec3 velocity() const { return velocity_; }
    // Switched on and standing or walking on the mesh (an agent switched off is only in the way).
    bool isOnNavMesh() const { return onMesh_; }

    static void Fields(FieldTable<NavMeshAgent>& t) {
        t.Add("speed", &NavMeshAgent::speed_)
            .Add("acceleration", &NavMeshAgent::acceleration_)
            .Add("angularSpeed", &NavMeshAgent::angularSpeed_)
            .Add("stoppingDistance", &NavMeshAgent::stoppingDistance_)
            .Add("radius", &NavMeshAgent::radius_)
            .Add("height", &NavMeshAgent::height_);
    }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    friend class NavWorld;

    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 360;
    float stoppingDistance_ = 0;
    float radius_ = 0.3f;
    float height_ = 1.8f;

    Vec3 destination_{0};
    bool hasDestination_ = false;
    bool searchPending_ = false;
    bool reached_ = true;
    bool stopped_ = false;

    // Kept by the navigation world.
    int crowdIndex_ = -1;
    bool parametersChanged_ = true;
    bool onMesh_ = false;
    bool reportedOffMesh_ = false;
    Vec3 writtenPosition_{0};
    Vec3 velocity_{0};
    Vec3 pathEnd_{0};  // the destination as found on the mesh
    float remaining_ = std::numeric_limits<float>::infinity();
    float nearestToEnd_ = std::numeric_limits<float>::infinity();  // near the end, how near it came
    float stalledFor_ = 0;                                         // and how long since it came nearer
    // Getting past others in the way: where it last made headway and how long ago, how often in
    // a row it found no way round, and the places it walks through, in turn, to get round them
    // (none while it follows its own path).
    Vec3 headwayFrom_{0};
    float blockedFor_ = 0;
    int waysNotFound_ = 0;
    std::vector<Vec3> wayRound_;
    NavWorld* world_ = nullptr;
};

}  // namespace platform
