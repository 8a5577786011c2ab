#pragma once
// Private to the renderer: the shader sources, without their version lines (see gl_program.h).
namespace velmora::engine::render::shaders {

// Meshes, in variants chosen by defines (see mesh_shaders.h): INSTANCED takes one model matrix
// and one colour per instance (static cells are in world space already and take their colour as
// a constant attribute); LIT lights each vertex (the track's faces are flat, so the light per
// vertex is the light per pixel); TEXTURED samples the main texture; FOG hazes by distance; BLOB
// is the soft dark disc of a blob shadow on a flat quad. VERTEX_FOG hazes each vertex instead, for
// triangles much smaller than the haze's ramp (static cells), where the difference never shows
// and the pixels are left with nothing but the colour to write. Merged geometry adds a tint per vertex:
// rgb is the part's own colour, a says how much of the draw's colour (a car's paint) it takes,
// and aUnlit marks glowing parts; plain meshes get the constants (1, 1, 1, 1) and their look's
// mark (1 for an unlit look, which takes the LIT program with the light mixed out).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef INSTANCED
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
#endif
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aTint;
layout(location = 9) in float aUnlit;
uniform mat4 uViewProj;
out vec4 vColor;
#ifdef LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef TEXTURED
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec2 vUv;
#endif
#if defined(FOG) || defined(VERTEX_FOG)
uniform vec3 uCameraPos;
#endif
#ifdef FOG
out vec3 vEye;
#endif
#ifdef VERTEX_FOG
uniform vec3 uFogColor;
uniform vec2 uFogRamp;
#endif
#ifdef BLOB
out vec2 vLocalUv;
#endif
void main() {
  vColor = vec4(aTint.rgb * mix(vec3(1.0), aColor.rgb, aTint.a), aColor.a);
#ifdef INSTANCED
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 world = (model * vec4(aPosition, 1.0)).xyz;
#else
  vec3 world = aPosition;
#endif
#ifdef LIT
#ifdef INSTANCED
  mat3 m = mat3(model);
  // The cofactor matrix is the inverse transpose up to scale: right normals on stretched boxes.
  vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
#else
  vec3 n = normalize(aNormal);
#endif
  float diffuse = max(dot(n, -uLightDir), 0.0);
  // A little light from the sky on upward faces keeps shaded sides from going flat.
  vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse;
  vColor.rgb *= mix(light, vec3(1.0), aUnlit);
#endif
#ifdef TEXTURED
  vUv = aUv * uTexScale + uTexOffset;
#endif
#ifdef FOG
  vEye = world - uCameraPos;
#endif
#ifdef VERTEX_FOG
  vColor.rgb = mix(vColor.rgb, uFogColor, clamp(length(world - uCameraPos) * uFogRamp.x + uFogRamp.y, 0.0, 1.0));
#endif
#ifdef BLOB
  vLocalUv = aUv;
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef FOG
in vec3 vEye;
uniform vec3 uFogColor;
uniform vec2 uFogRamp;  // haze = distance * x + y, clamped to 0..1
#endif
#ifdef BLOB
in vec2 vLocalUv;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef BLOB
  float r = length(vLocalUv * 2.0 - 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
#else
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uMainTex, vUv);
#endif
#ifdef FOG
  base.rgb = mix(base.rgb, uFogColor, clamp(length(vEye) * uFogRamp.x + uFogRamp.y, 0.0, 1.0));
#endif
  fragColor = base;
#endif
}
)";

// The sky as drawn each frame: a box around the eye whose faces show the sky's baked pictures (at
// no turn, see sky_picture.h), at the far plane behind everything, so only the pixels no surface
// covered are shaded: a flat texture look-up each.
inline constexpr const char* kSkyBoxVertex = R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec2 aUv;
uniform mat4 uSkyViewProj;  // the camera's turn and projection, with the sky's turn undone
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = (uSkyViewProj * vec4(aDir, 1.0)).xyww;
}
)";

inline constexpr const char* kSkyBoxFragment = R"(
in vec2 vUv;
uniform sampler2D uSky;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uSky, vUv).rgb, 1.0);
}
)";

// Particles: camera-facing quads, one position and size and one colour per particle.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.4, 1.0, r));
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace velmora::engine::render::shaders
