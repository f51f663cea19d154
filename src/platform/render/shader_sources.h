#pragma once

// The GLSL of the renderer's three programs. Lighting, fog and the shadow-map coordinates are
// worked out per vertex; the fragment shaders read only textures and varyings, which keeps the
// software rasteriser fast.
namespace platform::render::shaders {

// Vertex inputs shared by the lit and the shadow programs. Static batches feed position, normal, uv
// and colour per vertex and leave the model matrix at its constant identity; instanced draws feed
// colour and model matrix per instance.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform mat4 uStaticShadowMatrix;
uniform mat4 uDynamicShadowMatrix;
uniform vec2 uShadowNormalOffset;  // world units, static and moving map
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec2 uFog;  // start distance, 1 / (end - start); no fog: a start beyond every distance

out vec4 vColor;
out vec2 vUv;
out vec3 vUnshadowed;
out vec3 vShadowed;
out vec3 vStaticShadow;
out vec3 vDynamicShadow;
out float vFog;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The cofactor matrix turns normals correctly under non-uniform scale.
    vec3 normal = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
    vec3 diffuse = uLightColor * max(dot(normal, uToLight), 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * normal.y);
    vUnshadowed = ambient + diffuse * (1.0 - uShadowStrength);
    vShadowed = diffuse * uShadowStrength;
    vStaticShadow = (uStaticShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset.x, 1.0)).xyz;
    vDynamicShadow = (uDynamicShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset.y, 1.0)).xyz;
    vFog = clamp((distance(world.xyz, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vUnshadowed;
in vec3 vShadowed;
in vec3 vStaticShadow;
in vec3 vDynamicShadow;
in float vFog;

uniform sampler2D uTexture;
uniform sampler2DShadow uStaticShadowMap;
uniform sampler2DShadow uDynamicShadowMap;
uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
    // Depths beyond the far end of a map compare as the far end: lit unless a caster lies above.
    float lit = min(texture(uStaticShadowMap, vec3(vStaticShadow.xy, min(vStaticShadow.z, 1.0))),
                    texture(uDynamicShadowMap, vec3(vDynamicShadow.xy, min(vDynamicShadow.z, 1.0))));
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 color = albedo.rgb * (vUnshadowed + vShadowed * lit);
    fragColor = vec4(mix(color, uFogColor, vFog), albedo.a);
}
)";

inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kInterfaceVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kInterfaceFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace platform::render::shaders
