#include "platform/render/render_registry.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include "platform/frame/runtime.h"
#include "platform/render/mesh_renderer.h"

namespace platform::render {
namespace {

int64_t HeapBytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// A headless run never draws, so nothing asks the list for its renderers: made and destroyed stage
// after stage, they must not stay in it (each held its entry and its object's lifetime record).
TEST(RenderRegistry, ARunThatNeverDrawsKeepsNoneOfTheRenderersItDestroyed) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator keeps no figures of the heap in use";
#endif
    Runtime runtime;
    // A hundred renderers made and destroyed a frame, as stages come and go.
    const auto makeAndDestroy = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < 100; ++i) {
                SceneObject* o = runtime.scene().CreateObject("Prop");
                o->AddComponent<MeshRenderer>();
                runtime.scene().Destroy(o);
            }
            runtime.Frame(1.0f / 60.0f);
        }
    };
    makeAndDestroy(10);  // the list's and the allocator's first growth
    const int64_t before = HeapBytes();
    makeAndDestroy(200);
    // Kept, the 20,000 would hold over 1 MiB; the list itself may hold twice the living.
    EXPECT_LT(HeapBytes() - before, 64 * 1024);
    EXPECT_TRUE(Registry<MeshRenderer>::InRunningScene().empty());
}

}  // namespace
}  // namespace platform::render
