#pragma once

#include <vector>

#include "platform/ui/graphic.h"

namespace longshot {

// The scope's page over its whole element: a round clear view centred in it, darkening towards its
// rim through a soft ring, its colour (opaque) beyond the rim out to every edge, and the reticle
// over the view: two hairs, thick posts on their outer parts and dots along them. Lengths are shares
// of the element's shorter side, so the view fits any screen.
//
// It is drawn as geometry rather than a picture: the surround as opaque quads that need no blending
// (the parts beside the view span the screen from its edges, so the world is not drawn there at
// all), the ring as quads whose alpha fades between their corners, and the reticle as thin quads.
// Only the ring's and the reticle's pixels are blended, and none reads a texture. While the page is
// opaque it declares its round view to the renderer, which then draws no world beyond it.
class ScopeView : public platform::ui::Graphic {
  public:
    // The rim as keys of (radius, alpha of the colour), radii rising; the alpha runs straight between
    // keys, nothing is drawn inside the first and the colour is opaque beyond the last.
    std::vector<platform::Vec2> rim;
    platform::Color reticleColor{0, 0, 0, 0.9f};
    float hairWidth = 0.003f;
    float postWidth = 0.012f;
    float postStart = 0.3f;  // the distance from the centre at which the posts begin
    float dotRadius = 0.005f;
    float dotSpacing = 0.05f;
    int dotsPerArm = 5;

    void Populate(const platform::ui::LaidOutElement& element, platform::ui::DrawContext& context) override;

    static void Fields(platform::FieldTable<ScopeView>& t) {
        AddGraphicFields(t);
        t.Add("rim", &ScopeView::rim)
            .Add("reticleColor", &ScopeView::reticleColor)
            .Add("hairWidth", &ScopeView::hairWidth)
            .Add("postWidth", &ScopeView::postWidth)
            .Add("postStart", &ScopeView::postStart)
            .Add("dotRadius", &ScopeView::dotRadius)
            .Add("dotSpacing", &ScopeView::dotSpacing)
            .Add("dotsPerArm", &ScopeView::dotsPerArm);
    }
};

}  // namespace longshot
