#pragma once

namespace platform {

// One instance of T for the whole process, made on first use and kept until the process exits;
// every run of the game shares it. Only for what cannot differ between runs: see run_local.h for
// which state is whose. Types that are their own process-wide instance derive from it
// (`class GlyphAtlas : public ProcessWide<GlyphAtlas>`, reached as `GlyphAtlas::Get()`); caches
// name a small struct of their own, so no two share an instance by sharing a type.
template <class T>
class ProcessWide {
  public:
    static T& Get() {
        static T instance;
        return instance;
    }
};

}  // namespace platform
