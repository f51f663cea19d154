#pragma once

// The GLSL of the renderer's programs. Lighting, fog and the shadow-map coordinates are worked out
// per vertex, and few values pass to the fragment shaders, which read the shadow map only where the
// sun reaches and the texture only where one is set: each fragment-shader input and lookup costs the
// software rasteriser time on every pixel (and a lookup inside a branch is paid for all the same).
namespace platform::render::shaders {

// The lit program, compiled eight times: with "#define TEXTURED" for surfaces with a texture, without
// for plain ones; with "#define SHADOWED" for triangles the sun reaches while there is a shadow map,
// without for the rest (which then need no shadow-map coordinates and make no lookup); and with
// LIGHT defined as "flat" for triangles whose vertices share their normal, whose light then passes
// on as one vertex gives it rather than interpolated on every pixel, or as "smooth" for the others.
// Batches feed world-space position, unit normal, uv and colour per vertex; the shadow program reads
// the same position.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world units
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uAmbient;        // from above
uniform vec3 uAmbientGround;  // from below
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFog;  // start distance, 1 / (end - start); no fog: a start beyond every distance
uniform vec4 uViewClip[4];  // planes in clip space; the renderer enables them for a round view

out float gl_ClipDistance[4];

LIGHT out vec4 vUnshadowed;  // colour where the sun is hidden, and alpha
#ifdef SHADOWED
LIGHT out vec3 vSunlit;      // what the sun adds where it reaches
out vec3 vShadow;      // shadow-map coordinates and depth
#endif
out float vFog;        // unclamped, so that it interpolates exactly across large triangles
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
    vec3 diffuse = uLightColor * max(dot(aNormal, uToLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbient, 0.5 + 0.5 * aNormal.y);
    vUnshadowed = vec4(aColor.rgb * (ambient + diffuse * (1.0 - uShadowStrength)), aColor.a);
#ifdef SHADOWED
    vSunlit = aColor.rgb * diffuse * uShadowStrength;
    vShadow = (uShadowMatrix * vec4(aPosition + aNormal * uShadowNormalOffset, 1.0)).xyz;
#endif
    // Fog grows with the depth in front of the camera, which is linear across a triangle.
    vFog = (dot(aPosition - uCameraPosition, uCameraForward) - uFog.x) * uFog.y;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    for (int i = 0; i < 4; ++i) {
        gl_ClipDistance[i] = dot(uViewClip[i], gl_Position);
    }
}
)";

inline constexpr const char* kLitFragment = R"(
LIGHT in vec4 vUnshadowed;
#ifdef SHADOWED
LIGHT in vec3 vSunlit;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
in float vFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif

uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
#ifdef SHADOWED
    // Depths beyond the far end of the map compare as the far end: lit unless a caster lies above.
    float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
    vec4 color = vec4(vUnshadowed.rgb + vSunlit * lit, vUnshadowed.a);
#else
    vec4 color = vUnshadowed;
#endif
#ifdef TEXTURED
    color *= texture(uTexture, vUv);
#endif
    fragColor = vec4(mix(color.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), color.a);
}
)";

// The sky, drawn before the scene beneath it, in the colours worked out for its vertices: the
// fragment shader only passes them on, as each pixel's work costs the software rasteriser dearly.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aColor;

uniform vec4 uViewClip[4];  // as the lit program's

out float gl_ClipDistance[4];
out vec3 vColor;

void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 1.0, 1.0);
    for (int i = 0; i < 4; ++i) {
        gl_ClipDistance[i] = dot(uViewClip[i], gl_Position);
    }
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;

out vec4 fragColor;

void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The interface's quads, compiled with "#define TEXTURED" for pictures and without for plain colour,
// and with COLOUR defined as "flat" for quads of one colour throughout or as "smooth" for those that
// fade between their corners.
inline constexpr const char* kInterfaceVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;
uniform float uDepth;  // 0 but for the occluders, drawn at the near plane (-1)

#ifdef TEXTURED
out vec2 vUv;
#endif
COLOUR out vec4 vColor;

void main() {
#ifdef TEXTURED
    vUv = aUv;
#endif
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, uDepth, 1.0);
}
)";

inline constexpr const char* kInterfaceFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
COLOUR in vec4 vColor;

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace platform::render::shaders
