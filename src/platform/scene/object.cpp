#include "platform/scene/object.h"

namespace platform {
namespace {
int32_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++) {}

}  // namespace platform
