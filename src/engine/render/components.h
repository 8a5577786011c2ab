#pragma once
// What a scene puts on its objects to be seen: meshes with materials, the camera, the sun,
// the scene's sky, ambient light and fog, and blob shadows under cars. Plain components: a
// headless run builds them like any other and nothing is drawn.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/viewpoint.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace velmora::engine::render {

// A simpler shape of a renderer's mesh, drawn instead of it beyond `metres` from the eye.
struct FarShape {
  float metres = 0.0f;
  SharedMesh mesh;
};

// Within this distance of the eye every shape is drawn whole, at every quality level: simpler
// far shapes and the detail distance's cuts start beyond it, where a player's eye does not rest.
inline constexpr float kFullDetailMetres = 30.0f;

class MeshRenderer : public core::Component {
  VELMORA_COMPONENT(MeshRenderer)
 public:
  MeshRenderer(SharedMesh shape = nullptr, SharedMaterial look = nullptr)
      : mesh(std::move(shape)), material(std::move(look)) {}

  SharedMesh mesh;
  SharedMaterial material;  // shared: a change shows on every renderer that uses it
  // Track pieces that never move: merged with the others of their material into one draw at
  // scene load. Moving one afterwards does not move its picture.
  bool isStatic = false;
  // Small static scenery is left out beyond this share of the quality level's detail distance,
  // where the haze has it half gone and it is a few pixels across: 1 for trees and rocks, less
  // for what stands a hand high (kerbs, rails). 0 draws it to the horizon.
  float detailReach = 0.0f;
  // Simpler shapes, nearest first, each drawn instead of `mesh` once the object is farther from
  // the eye than its metres (a car's wheels down the road, a banked turn across the valley): as
  // round at that size, for a fraction of the work. A static piece changes shape at the distance
  // of its middle; a baked model's parts at the distance of the model.
  std::vector<FarShape> farShapes;
  // The shape drawn at this distance from the eye; none for a far shape left empty (a detail
  // that is under a pixel there).
  const SharedMesh& shapeAt(float metres) const {
    const SharedMesh* shape = &mesh;
    for (const FarShape& f : farShapes)
      if (metres > std::max(f.metres, kFullDetailMetres)) shape = &f.mesh;
    return *shape;
  }
  // The material's colour as hex "RRGGBB" (what a script checks a car's paint by).
  void exposeFields(core::FieldSink& sink) const override;
};

// Marks a model whose parts never move against each other (a car's body with its cabin, trim
// and lights): the renderer bakes the opaque plain-coloured meshes of this object's subtree into
// one mesh per distinct model and draws every copy of it in one instanced call, each copy in
// its own paint. The paint is the material of this object's own MeshRenderer: the parts that
// share it take the copy's colour of the moment, the others keep their own colours. The
// renderers stay as they are (scripts and the garage use them); only their drawing is merged.
class BakedModel : public core::Component {
  VELMORA_COMPONENT(BakedModel)
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public core::Viewpoint {
  VELMORA_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres; the game shortens it on cheap quality levels
  int depth = 0;                 // the enabled camera with the highest depth is drawn
  bool clearToSky = true;        // false: backgroundColor instead of the scene's sky
  glm::vec4 backgroundColor{0.2f, 0.25f, 0.3f, 1.0f};

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // The ray from the eye through a screen point (pixels, origin top-left, y down), for
  // pressing on 3D objects.
  Ray screenPointToRay(glm::vec2 pointPixels, glm::vec2 screenPixels) const;
  // Where a world point lands on screen (pixels, origin top-left); z > 0 when in front.
  glm::vec3 worldToScreenPoint(glm::vec3 world, glm::vec2 screenPixels) const;

  int drawDepth() const override { return depth; }
  // screenPointToRay, as far as the far clip plane.
  core::ViewRay rayThrough(glm::vec2 pointPixels, glm::vec2 screenPixels) const override;
};

// The sun: it shines along its object's forward axis.
class Light : public core::Component {
  VELMORA_COMPONENT(Light)
 public:
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
};

// The scene's sky, ambient light and fog; the first enabled one counts.
class RenderSettings : public core::Component {
  VELMORA_COMPONENT(RenderSettings)
 public:
  SharedMaterial skybox;  // a sky material from makeSkyMaterial; nullptr: the camera's colour
  glm::vec3 ambientLight{0.42f, 0.45f, 0.5f};
  bool fog = true;
  glm::vec3 fogColor{0.68f, 0.78f, 0.9f};  // used while fogMatchesSky is off or there is no sky
  // The haze takes the sky's horizon colour, so distant land fades into the sky whichever sky
  // the player picked (a sunset sky gets a warm haze, not the default pale blue).
  bool fogMatchesSky = true;
  // Metres: clear over the track and the land right under it (the stunt tracks run 20-50 m
  // up, so the land is 100 m off and more), fully hazed at the far clip.
  float fogStartDistance = 250.0f;
  float fogEndDistance = 1000.0f;

  // The colour distant things fade to now.
  glm::vec3 hazeColour() const {
    return fogMatchesSky && skybox ? glm::vec3(skybox->getColor("_HorizonColor")) : fogColor;
  }
};

// A soft dark disc on the ground under a car, cheaper than real shadows and just as readable.
class BlobShadow : public core::Component {
  VELMORA_COMPONENT(BlobShadow)
 public:
  glm::vec2 sizeMetres{2.8f, 5.2f};      // across and along the car, a little beyond its body
  float heightAboveGroundMetres = 0.5f;  // the object's origin above the ground it stands on
  float opacity = 0.55f;
  // Where the shadow falls, when the scene knows the surface under the object (the stunt levels
  // cast a ray down each frame): the disc lies on it, tilted with it, so it stays on a banked
  // turn and shows a jumping car where it will land. Without one it sits heightAboveGroundMetres
  // under the object.
  bool hasSurface = false;
  glm::vec3 surfacePoint{0.0f};
  glm::vec3 surfaceNormal{0.0f, 1.0f, 0.0f};
};

}  // namespace velmora::engine::render
