#pragma once
// What the online derby's cars ask of their run besides the derby's: whether the match is over
// (then nobody loses health outside the arena any more) and the on-screen warning while the
// player's car is outside.
namespace velmora::game::derby {

class OnlineDerbyRun {
 public:
  virtual ~OnlineDerbyRun() = default;
  virtual bool matchIsOver() const = 0;              // one participant left undestroyed
  virtual void SetUpEffectWarning(bool ective) = 0;  // the player's car left (true) or re-entered the zone
};

// The tag of the safe zone: leaving it costs health every few seconds.
inline constexpr const char* kSafeZoneTag = "WallDestroy";
inline constexpr float kMinusBloodSeconds = 3.0f;
inline constexpr int kMinusBloodDamage = 10;

}  // namespace velmora::game::derby
