/*
 * Keeps a material's colours and floats in maps keyed by property name, with defaults for names
 * never set, and builds ready-made materials on top of them. The sky table feeds both the list of
 * names and the factory, which copies one row into the properties of a new Sky material, so a row
 * added to the table appears in both.
 */
#include "engine/render/material.h"

#include <atomic>

namespace velmora::engine::render {

namespace {

// Atomic, so materials constructed on different threads still draw different ids; the count starts
// at 1, so 0 is not handed out first.
std::atomic<std::uint64_t> nextMaterialId{1};

// Colours of a sky, from the top of the dome down to the ground below the horizon.
struct SkyLook {
  const char* name;
  glm::vec4 zenith, horizon, ground, sun;
  float sunElevationDegrees, sunAzimuthDegrees, sunSize, clouds, stars;
};

// Sun sizes are the cosine threshold's distance from 1: 0.0004 is about 1.6 degrees across,
// a touch larger than the real sun so it reads on a phone screen.
const SkyLook kSkies[] = {
    {"Day",
     {0.22f, 0.46f, 0.85f, 1},
     {0.68f, 0.82f, 0.95f, 1},
     {0.35f, 0.38f, 0.33f, 1},
     {1.0f, 0.97f, 0.88f, 1},
     55,
     30,
     0.0004f,
     0.35f,
     0},
    {"Sunset",
     {0.18f, 0.20f, 0.45f, 1},
     {0.98f, 0.55f, 0.28f, 1},
     {0.25f, 0.18f, 0.16f, 1},
     {1.0f, 0.75f, 0.4f, 1},
     4,
     250,
     0.0012f,
     0.25f,
     0},
    {"Night",
     {0.01f, 0.02f, 0.07f, 1},
     {0.07f, 0.10f, 0.20f, 1},
     {0.03f, 0.03f, 0.05f, 1},
     {0.85f, 0.88f, 1.0f, 1},
     35,
     120,
     0.0003f,
     0.1f,
     1},
    {"Overcast",
     {0.52f, 0.56f, 0.60f, 1},
     {0.74f, 0.76f, 0.78f, 1},
     {0.36f, 0.37f, 0.36f, 1},
     {0.9f, 0.9f, 0.9f, 1},
     40,
     60,
     0.0f,
     0.9f,
     0},
    {"Dawn",
     {0.35f, 0.45f, 0.70f, 1},
     {0.95f, 0.78f, 0.70f, 1},
     {0.33f, 0.30f, 0.30f, 1},
     {1.0f, 0.85f, 0.7f, 1},
     8,
     90,
     0.0008f,
     0.3f,
     0.2f},
    {"Desert",
     {0.30f, 0.55f, 0.88f, 1},
     {0.93f, 0.85f, 0.68f, 1},
     {0.60f, 0.50f, 0.35f, 1},
     {1.0f, 1.0f, 0.92f, 1},
     70,
     200,
     0.0005f,
     0.05f,
     0},
    {"Storm",
     {0.15f, 0.17f, 0.22f, 1},
     {0.38f, 0.40f, 0.44f, 1},
     {0.18f, 0.19f, 0.20f, 1},
     {0.6f, 0.6f, 0.65f, 1},
     30,
     10,
     0.0f,
     1.0f,
     0},
};

}  // namespace

Material::Material(std::string n, ShaderKind s) : name(std::move(n)), shader(s), id_(nextMaterialId++) {}

glm::vec4 Material::getColor(std::string_view property) const {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string; only the setters need one, for the key they may insert.
  auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

void Material::setColor(std::string_view property, glm::vec4 rgba) { colors_[std::string(property)] = rgba; }

float Material::getFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }

bool Material::hasProperty(std::string_view property) const {
  // The main texture counts as a property even while mainTexture is null, since it lives outside
  // both maps. Reading an unset colour or float inserts nothing, so it does not change the answer
  // here.
  return colors_.contains(property) || floats_.contains(property) || property == "_MainTex";
}

glm::vec2 Material::getTextureOffset(std::string_view property) const {
  return property == "_MainTex" ? textureOffset_ : glm::vec2(0.0f);
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
  // An offset for any other name is dropped silently, and getTextureOffset answers zero for it.
  if (property == "_MainTex") textureOffset_ = offset;
}

SharedMaterial makeMaterial(std::string name, glm::vec4 color, ShaderKind shader) {
  auto m = std::make_shared<Material>(std::move(name), shader);
  m->setColor(color);
  // The flag is worked out once, from the starting alpha: 0.5 makes the material transparent, 1.0
  // leaves it opaque. A later setColor does not touch it, so code that fades a material must set
  // the flag itself.
  m->transparent = color.a < 1.0f;
  return m;
}

std::vector<std::string> skyNames() {
  std::vector<std::string> out;
  for (const SkyLook& s : kSkies) out.emplace_back(s.name);
  return out;
}

SharedMaterial makeSkyMaterial(std::string_view name) {
  for (const SkyLook& s : kSkies) {
    // The match is exact and case-sensitive: "Day" finds a row, "day" falls through to nullptr.
    if (name != s.name) continue;
    // Each call makes a new material, so turning one sky leaves another of the same name as it
    // was. The material's own name gains a prefix, "SkyDay" for "Day", and is not the name to look
    // it up by.
    auto m = std::make_shared<Material>(std::string("Sky") + s.name, ShaderKind::Sky);
    m->setColor("_SkyTint", s.zenith);
    m->setColor("_HorizonColor", s.horizon);
    m->setColor("_GroundColor", s.ground);
    m->setColor("_SunColor", s.sun);
    m->setFloat("_SunElevation", s.sunElevationDegrees);
    m->setFloat("_SunAzimuth", s.sunAzimuthDegrees);
    m->setFloat("_SunSize", s.sunSize);
    m->setFloat("_Clouds", s.clouds);
    m->setFloat("_Stars", s.stars);
    // Zero is what an unset float reads as anyway; storing it makes hasProperty("_Rotation") true
    // from the start.
    m->setFloat("_Rotation", 0.0f);
    return m;
  }
  return nullptr;
}

}  // namespace velmora::engine::render
