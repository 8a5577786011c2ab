// The sky worked out on the CPU: its gradient, its sun, its ground, and a face that looks the
// way its view looks.
#include "engine/render/sky_picture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace velmora::engine::render {
namespace {

SkyLook clearDay() {
  SkyLook s;
  s.zenith = {0.1f, 0.3f, 0.8f};
  s.horizon = {0.8f, 0.85f, 0.9f};
  s.ground = {0.3f, 0.25f, 0.2f};
  s.sunColor = {1.0f, 0.9f, 0.6f};
  s.sunDir = glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f));
  s.sunSize = 0.02f;
  return s;
}

TEST(SkyPicture, GradientSunAndGround) {
  const SkyLook s = clearDay();
  EXPECT_LT(glm::distance(skyColour(s, {0, 1, 0}), s.zenith), 1e-4f);
  EXPECT_LT(glm::distance(skyColour(s, glm::normalize(glm::vec3(1, 1e-6f, 0))), s.horizon), 1e-2f);
  // The sun's disc takes its colour, brighter than the sky beside it.
  const glm::vec3 sun = skyColour(s, s.sunDir);
  EXPECT_GT(sun.r, skyColour(s, glm::normalize(glm::vec3(1.0f, 0.5f, 0.0f))).r);
  // Straight down: the sky's ground, or the horizon's colour under haze.
  EXPECT_LT(glm::distance(skyColour(s, {0, -1, 0}), s.ground), 1e-4f);
  SkyLook hazed = s;
  hazed.groundShare = 0.0f;
  EXPECT_LT(glm::distance(skyColour(hazed, {0, -1, 0}), s.horizon), 1e-4f);
}

// The renderer clears a hazed frame to the colour straight down and draws only the sky's upper
// half: that holds only while every direction below the horizon has that colour, a low sun and
// stars and clouds included.
TEST(SkyPicture, UnderHazeEverythingBelowTheHorizonIsOneColour) {
  SkyLook s = clearDay();
  s.sunDir = glm::normalize(glm::vec3(0.0f, 0.02f, 1.0f));
  s.clouds = 0.6f;
  s.stars = 1.0f;
  s.groundShare = 0.0f;
  ASSERT_TRUE(s.plainBelowHorizon());
  const glm::vec3 down = skyColour(s, {0, -1, 0});
  for (const glm::vec3 d :
       {glm::vec3(0, -1e-4f, 1), glm::vec3(0, -0.02f, 1), glm::vec3(1, -0.3f, 0.2f), glm::vec3(-1, -2, -1)})
    EXPECT_EQ(skyColour(s, glm::normalize(d)), down) << d.x << " " << d.y << " " << d.z;
  EXPECT_FALSE(clearDay().plainBelowHorizon());
}

TEST(SkyPicture, FaceLooksWhereItsViewLooks) {
  const SkyLook s = clearDay();
  // A view straight up: every texel is near the zenith's colour, the centre most of all.
  const glm::mat4 up = glm::inverse(glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f) *
                                    glm::lookAt(glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)));
  const int n = 16;
  const std::vector<std::uint8_t> face = skyFace(s, up, n);
  ASSERT_EQ(face.size(), static_cast<std::size_t>(n * n * 4));
  const std::size_t centre = (static_cast<std::size_t>(n / 2) * n + n / 2) * 4;
  EXPECT_NEAR(face[centre + 2], s.zenith.b * 255.0f, 4.0f);
  EXPECT_EQ(face[centre + 3], 255);
  // Every row is filled, whatever thread drew it.
  for (std::size_t i = 3; i < face.size(); i += 4) ASSERT_EQ(face[i], 255) << i;
}

}  // namespace
}  // namespace velmora::engine::render
