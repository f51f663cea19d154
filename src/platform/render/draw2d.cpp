/*
 * Holds the interface's draw list in run-local storage and finds elements in it.
 */
#include "platform/render/draw2d.h"

#include "platform/frame/run_local.h"

namespace platform::render {
namespace {
struct InterfaceList : RunLocal<InterfaceList> {
    DrawList2D list;
};
}  // namespace

const DrawnElement* DrawList2D::Find(const SceneObject* object) const {
    // The first match wins; the returned pointer lasts only until `elements` grows or is cleared.
    for (const DrawnElement& element : elements) {
        if (element.object == object) {
            return &element;
        }
    }
    return nullptr;
}

DrawList2D& InterfaceDrawList() {
    return InterfaceList::Get().list;
}

}  // namespace platform::render
