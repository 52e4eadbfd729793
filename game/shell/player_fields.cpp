#include "game/shell/player_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/shell/player.h"
#include "game/world/balance.h"
#include "game/world/level_defs.h"
#include "game/world/level_task.h"
#include "game/world/rules.h"
#include "game/world/ware.h"

namespace player_fields {

namespace {

// The most any level's definition asks of one task. The level a saved game
// continues is not checked against its own definition: "player.dat" is
// written at exit, so after a lost run it may name an earlier level.
int32_t LargestTaskAmount()
{
    static const int32_t largest = [] {
        int32_t most = 0;
        for (int level = 0; level < kLevelCount; ++level)
            for (const cLevelDefTask& task : GetLevelDef(level).vecTasks) most = std::max(most, task.iAmount);
        return most;
    }();
    return largest;
}

} // namespace

bool IsKnownVersion(float version) { return version >= 0.6f - 1e-4f && version <= 0.9f + 1e-4f; }

vek::string DamageText(const cReader& in)
{
    constexpr const char* kDefaults = "; its whole record keeps its defaults";
    if (!in.OutOfRangeText().empty()) return in.OutOfRangeText() + kDefaults;
    return vek::string(in.WasCountRefused() ? "a count does not fit the file" : "it is cut short") + kDefaults;
}

void ReadPlayerFields(cPlayer& player, cReader& in, int32_t& training)
{
    in.String(player.m_strName);
    in.IntIn(player.m_iProgress, 0, kLevelCount, "the progress");
    in.IntIn(player.m_iContinueLevel, -1, kLevelCount - 1, "the level to continue");
    in.FixedList(player.m_Events);
    in.FixedList(player.m_Hints);
    in.List(player.m_Results);
    in.List(player.m_Times);
    // A level's time is the level clock when it was won.
    for (float time : player.m_Times)
        if (!in.IsStopped() && !(std::isfinite(time) && time >= 0.0f)) in.FloatOutOfRange("a level time", time);
    if (player.m_fVersion >= 0.7f) {
        in.List(player.m_Values);
        in.List(player.m_AnimalCounts);
    }
    // The options screen and the hint window write 0 or 1.
    if (player.m_fVersion >= 0.9f) in.IntIn(training, 0, 1, "the tutorial switch");
}

void ReadGameFields(cPlayer& player, cReader& in, int slot, float version, int32_t& ruleCounter)
{
    vek::cBitStream& stream = in.Stream();
    if (slot == -1) {
        in.Float(player.m_fClock);
        if (!in.IsStopped() && !(std::isfinite(player.m_fClock) && player.m_fClock >= 0.0f))
            in.FloatOutOfRange("the level clock", player.m_fClock);
        if (!in.IsStopped() && stream.BytesLeft() < 4) in.Stop();
        if (!in.IsStopped() && !ReadWareList(player.m_CarLoad, &stream)) in.RefuseCount();
        in.IntIn(player.m_iLevelValue, 0, std::numeric_limits<int32_t>::max(), "the next task");
        if (!in.IsStopped() && stream.BytesLeft() < 4) in.Stop();
        if (!in.IsStopped()) {
            bool refused = false;
            int32_t unknownKind = -1;
            if (!ReadLevelTasks(stream, player.m_Tasks, version, &refused, &unknownKind)) {
                if (unknownKind != -1)
                    in.OutOfRange("a task kind", unknownKind);
                else if (refused)
                    in.RefuseCount();
                else
                    in.MarkShort();
            }
        }
        // More than any level asks for, or more delivered beyond a task
        // than the car holds: no game wrote that.
        const int32_t below = -static_cast<int32_t>(player.m_CarLoad.size());
        for (const cLevelTask& task : player.m_Tasks) {
            if (in.IsStopped()) break;
            if (task.IsEmpty() || (task.iAmount >= below && task.iAmount <= LargestTaskAmount())) continue;
            in.OutOfRange("a task amount", task.iAmount);
        }
    }
    if (version < 0.9f) {
        int32_t older = 0;  // older files carry one more value here
        in.Int(older);
    }
    // The game in play holds what the levels won grant, and the newest
    // level's award too while the profile holds its medal (its result
    // sequence runs); a level's own save what the levels before it grant.
    // Less is a replay's older state.
    const bool sequenceWaits =
        player.m_iProgress >= 0 && player.m_Results.size() > static_cast<size_t>(player.m_iProgress);
    const cEarnedAwards earned = EarnedAwards(slot >= 0 ? slot : player.m_iProgress + (sequenceWaits ? 1 : 0));
    // The water reminder sets the counter once: 0 or 1.
    in.IntIn(ruleCounter, 0, 1, "the rule counter");
    in.IntIn(player.m_iPlayerValue, 0, earned.iBeds, "the bed layout");
    in.IntIn(player.m_iMoney, 0, kMostMoney, "the money");
    in.IntIn(player.m_iIslandMoney, 0, kMostMoney, "the island funds");
    int32_t upgrades[cUpgrades::kCount] = {};
    for (int i = 0; i < cUpgrades::kCount; ++i) in.IntIn(upgrades[i], 0, cUpgrades::MaxLevel(i), "an upgrade level");
    for (int i = 0; i < cUpgrades::kCount; ++i) player.m_Upgrades.SetLevel(i, upgrades[i]);
    in.IntIn(player.m_iSorts, 0, earned.iSorts, "the sort index");
    in.IntIn(player.m_iAnimals, -1, earned.iAnimals, "the animal level");
    // The game in play ends with what its won level still has to show;
    // older files end before it (nothing waits). Part of it is a cut.
    if (slot == -1 && !in.IsStopped() && stream.BytesLeft() > 0)
        in.IntIn(player.m_iWinStep, cPlayer::e_winNone, cPlayer::e_winUpgrades, "the won level's next step");
}

} // namespace player_fields
