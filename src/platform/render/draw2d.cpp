#include "platform/render/draw2d.h"

#include "platform/frame/run_local.h"

namespace platform::render {
namespace {
struct InterfaceList : RunLocal<InterfaceList> {
    DrawList2D list;
};
}  // namespace

DrawList2D& InterfaceDrawList() {
    return InterfaceList::Get().list;
}

}  // namespace platform::render
