// The keys of the progress store, in one place. Values are signed 32-bit integers; absent keys read 0.
#pragma once

namespace game::keys {

inline constexpr const char* kLevel = "level";                      // current level, 1 to 20
inline constexpr const char* kLevelStatus = "levelStatus";          // last outcome: 1 won, 0 lost
inline constexpr const char* kRemainingAgents = "RemainingAgents";  // runners left at completion
inline constexpr const char* kCoins = "Coins";                      // the coin total
inline constexpr const char* kLevelCoins = "levelCoins";            // coins earned in the level
inline constexpr const char* kPrivacyAccepted = "privacyAccepted";  // 1 once consent was given
inline constexpr const char* kModeStatus = "ModeStatus";            // last menu mode, 0 to 3
inline constexpr const char* kCrowd = "crowd";                      // squad size
inline constexpr const char* kPlayersToSpawn = "PlayersToSpawn";    // amount of the last gate
inline constexpr const char* kTowerHealth = "towerHealth";
inline constexpr const char* kTowerHealthTemp = "towerHealthTemp";
inline constexpr const char* kEnemyAgents = "enemyAgents";
inline constexpr const char* kCrowdEnemy = "crowdEnemy";
inline constexpr const char* kPlayersTotalCount = "PlayersTotalCount";
inline constexpr const char* kEnemiesTotalCount = "EnemiesTotalCount";
inline constexpr const char* kBonusScored = "b";
inline constexpr const char* kArrowHitHandled = "k";
inline constexpr const char* kLevelId = "LevelId";  // level index 0 to 19, written by the level setup

}  // namespace game::keys
