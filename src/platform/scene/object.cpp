#include "platform/scene/object.h"

#include "platform/frame/process_wide.h"

namespace platform {
namespace {
// Ids count up for the whole process, so an id never names objects of two runs.
struct InstanceIds : ProcessWide<InstanceIds> {
    int32_t next = 1;
};
}  // namespace

Object::Object() : instanceId_(InstanceIds::Get().next++) {}

}  // namespace platform
