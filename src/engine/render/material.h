#pragma once
// How a surface looks: a shader, colours, floats and the main texture with its offset, by the
// property names the game uses ("_Color", "_MainTex", "_Rotation"). Shared by every renderer
// that draws with it, so changing one material changes them all, as the game expects.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace velmora::engine::render {

enum class ShaderKind {
  Lit,    // sun, ambient light and fog
  Unlit,  // colour and texture only (markings, glowing parts)
  Sky,    // procedural sky, see makeSkyMaterial
};

class Material {
 public:
  explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);

  std::string name;
  ShaderKind shader;
  bool transparent = false;   // see-through: blended by alpha, drawn after opaque surfaces
  SharedTexture mainTexture;  // nullptr: plain colour

  glm::vec4 color() const { return getColor("_Color"); }
  void setColor(glm::vec4 rgba) { setColor("_Color", rgba); }
  glm::vec4 getColor(std::string_view property) const;  // white when unset
  void setColor(std::string_view property, glm::vec4 rgba);
  float getFloat(std::string_view property) const;  // 0 when unset
  void setFloat(std::string_view property, float value);
  bool hasProperty(std::string_view property) const;
  // Texture placement: only "_MainTex" is drawn; offset scrolls it, scale tiles it.
  glm::vec2 getTextureOffset(std::string_view property) const;
  void setTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 textureScale() const { return textureScale_; }
  void setTextureScale(glm::vec2 scale) { textureScale_ = scale; }

  std::uint64_t id() const { return id_; }

 private:
  std::map<std::string, glm::vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  glm::vec2 textureOffset_{0.0f};
  glm::vec2 textureScale_{1.0f};
  std::uint64_t id_;
};

using SharedMaterial = std::shared_ptr<Material>;

SharedMaterial makeMaterial(std::string name, glm::vec4 color, ShaderKind shader = ShaderKind::Lit);

// The procedural skies; each is its own material whose "_Rotation" (degrees about the up axis)
// turns it, as the game's skybox popup and level start do.
std::vector<std::string> skyNames();  // "Day", "Sunset", "Night", "Overcast", "Dawn", "Desert", "Storm"
// The sky of that name; nullptr for an unknown one.
SharedMaterial makeSkyMaterial(std::string_view name);

}  // namespace velmora::engine::render
