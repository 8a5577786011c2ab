#pragma once
// Object layers the game gives a meaning to, each number written once. The car layers are per
// mode: the same two layers, the race's and the derby's the other way round.
namespace velmora::game::state {

// The race's cars: it switches collisions between these two off, so opponents pass through the
// player.
inline constexpr int kRaceOpponentLayer = 8;
inline constexpr int kRacePlayerLayer = 10;

// The derby's cars (the race's layers the other way round): it switches them back on, so cars
// crash into each other.
inline constexpr int kDerbyPlayerLayer = 8;
inline constexpr int kDerbyOpponentLayer = 10;

// The track dressing's solids (guard rails, tree trunks, rocks, buildings): walls a car hits
// with its body, not ground for its wheels, so a wheel's ray test is to leave this layer out.
inline constexpr int kSolidSceneryLayer = 12;

// Contact tags: what a car, a zone or a pick-up is to the code that touches it. The level files
// and scripts write the same words (`tag:Player`), so each is spelt letter for letter.
namespace tags {
inline constexpr const char* kPlayer = "Player";             // the player's car
inline constexpr const char* kOpponent = "opponent";         // a computer's car
inline constexpr const char* kOnlineOpponent = "opponent3";  // an online derby rival's car
inline constexpr const char* kCollider = "collider";         // a zone a car falls out in
inline constexpr const char* kAiCollider = "aicollider";     // a zone only computers' cars reset in
inline constexpr const char* kDestructor = "destructor";     // a hazard block that breaks a car
inline constexpr const char* kFinish = "finish";             // the stunt level's finish trigger
inline constexpr const char* kCoin = "Coin";                 // a coin to pick up
inline constexpr const char* kLife = "life";                 // an extra life to pick up
inline constexpr const char* kRocket = "BulletRocket";       // a derby rocket in flight
inline constexpr const char* kUntagged = "Untagged";         // no tag
}  // namespace tags

}  // namespace velmora::game::state
