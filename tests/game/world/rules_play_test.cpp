// The level in play: the car's check and sale against the tasks, the task
// panel's pass, finishing a level, the ships and the session step's holds.
#include "game/objects/product.h"
#include "game/objects/tools.h"
#include "game/world/rules.h"

#include <gtest/gtest.h>

#include "engine/core/filename.h"
#include "game/shell/garden.h"
#include "game/objects/object.h"
#include "game/shell/player.h"
#include "game/shell/profile_host.h"
#include "game/world/effects.h"
#include "game/world/level.h"
#include "game/world/level_defs.h"
#include "game/world/ware.h"
#include "support/temp_dir.h"

namespace {

// An object of any type code.
struct Thing : cObject {
    Thing(cLevel* level, uint32_t type) : cObject(level), uType(type) {}
    uint32_t GetType() const override { return uType; }
    // The rect is 100 wide and 40 tall from the current position. With the car at (200, 300) that
    // spans 200..300 by 300..340, and the expected car point (200, 320) below is its left edge at
    // half height.
    vek::rectf GetRect() const override { return vek::rectf(m_vPos.x, m_vPos.y, 100.0f, 40.0f); }
    uint32_t uType;
};

// Exposes the current-player pointer so each test can install its own player without going through
// a profile.
class cPlayGarden : public cGarden {
public:
    void SetCurrent(cPlayerBase* player) { m_pPlayer = player; }
};

// Fixture order matters: the app path macro is pointed at a fresh temp dir before the ware manager
// and its wares are created, and the garden gets its player before any rule runs.
struct RulesPlay : ::testing::Test {
    void SetUp() override
    {
        dir = vektest::MakeTempDir("rulesplay");
        // An empty path means the temp dir could not be made, and the ASSERT stops SetUp before
        // anything is built on it.
        ASSERT_FALSE(dir.empty());
        vek::SetPathMacro(vek::e_macroAppPath, dir);
        ASSERT_TRUE(CreateWareManager());
        CreateWares();
        game = new cPlayGarden();
        player = new cPlayer("plrplay");
        game->SetCurrent(player);
        // Both plants are looked up by name, and every test below relies on them existing as
        // distinct wares.
        plant00 = g_pWareManager->FindWare("plant00");
        plant01 = g_pWareManager->FindWare("plant01");
        ASSERT_NE(plant00, NO_WARE);
        ASSERT_NE(plant01, NO_WARE);
    }
    void TearDown() override
    {
        // The garden lets go of the player before the player is deleted. The ware manager is
        // destroyed last, so each test starts from freshly created wares, including the price
        // changed in SaleSumHoldsAtTheLargestInt.
        game->SetCurrent(nullptr);
        delete player;
        delete game;
        DestroyWareManager();
    }

    // Builds a task that wants the given ware and amount, with every other field left at its
    // default. A negative amount stands for wares delivered beyond the need.
    cLevelTask Task(int32_t ware, int32_t amount)
    {
        cLevelTask task;
        task.iWare = ware;
        task.iAmount = amount;
        return task;
    }

    std::string dir;
    cPlayGarden* game = nullptr;
    cPlayer* player = nullptr;
    int32_t plant00 = NO_WARE;
    int32_t plant01 = NO_WARE;
};

// In these three cases CheckCarLoad returns true exactly when entries are left in the car.
TEST_F(RulesPlay, CarCheckKeepsWantedWaresAndTakesBackOverDelivery)
{
    // One still wanted: both entries stay (the task's amount is not lowered
    // by the check).
    player->m_Tasks = {Task(plant00, 2)};
    player->m_CarLoad = {plant00, plant00};
    EXPECT_TRUE(game->CheckCarLoad());
    EXPECT_EQ(player->m_CarLoad.size(), 2u);
    EXPECT_EQ(player->m_Tasks[0].iAmount, 2);

    // Over-delivered by two: each entry takes one back and, with no factory
    // to serve, leaves the car.
    player->m_Tasks = {Task(plant00, -2)};
    // Traced: the two plant00 entries take the amount from -2 to -1 to 0. The plant01 entry, which
    // no task lists, leaves too, so the car ends empty.
    player->m_CarLoad = {plant00, plant01, plant00};
    EXPECT_FALSE(game->CheckCarLoad());
    EXPECT_TRUE(player->m_CarLoad.empty());
    EXPECT_EQ(player->m_Tasks[0].iAmount, 0);

    // Over-delivered by one: the first entry goes, the second stays.
    player->m_Tasks = {Task(plant00, -1)};
    // The first plant00 brings -1 to 0 and leaves; at 0 the second is no longer over-delivered and
    // stays.
    player->m_CarLoad = {plant00, plant00};
    EXPECT_TRUE(game->CheckCarLoad());
    EXPECT_EQ(player->m_CarLoad.size(), 1u);
}

TEST_F(RulesPlay, SaleSumsPricesAndClosesMetTasks)
{
    const int32_t price = g_pWareManager->GetWare(static_cast<uint32_t>(plant00))->iPrice;
    // The first task, with amount 0, still buys its two plant00 and is then closed. The plant01
    // task keeps its ware after one sale.
    player->m_Tasks = {Task(plant00, 0), Task(plant01, 3)};
    player->m_CarLoad = {plant00, plant00, plant01};
    const int32_t p1 = g_pWareManager->GetWare(static_cast<uint32_t>(plant01))->iPrice;
    // Expected income is the sum of the three entries' prices: two plant00 and one plant01.
    EXPECT_EQ(game->SellCarLoad(), 2 * price + p1);
    EXPECT_TRUE(player->m_CarLoad.empty());
    // The met task is closed; the other still wants wares.
    EXPECT_TRUE(player->m_Tasks[0].IsEmpty());
    EXPECT_EQ(player->m_Tasks[1].iWare, plant01);

    // Nothing a task wants: nothing earned, the load still goes.
    player->m_CarLoad = {plant00};
    EXPECT_EQ(game->SellCarLoad(), 0);
    EXPECT_TRUE(player->m_CarLoad.empty());
}

TEST_F(RulesPlay, SaleSumHoldsAtTheLargestInt)
{
    // Two entries at the largest int would overflow a 32-bit sum; the expected result shows the
    // total stays at that maximum instead of wrapping.
    g_pWareManager->GetWare(static_cast<uint32_t>(plant00))->iPrice = 0x7fffffff;
    player->m_Tasks = {Task(plant00, 5)};
    player->m_CarLoad = {plant00, plant00};
    EXPECT_EQ(game->SellCarLoad(), 0x7fffffff);
}

TEST_F(RulesPlay, PanelErasesEmptyTasksWithoutLines)
{
    // A default-built task counts as empty. The panel pass drops both empty ones and keeps the
    // remaining task.
    cLevelTask empty;
    player->m_Tasks = {empty, Task(plant00, 1), empty};
    UpdateTaskPanel(player->m_Tasks, false);
    ASSERT_EQ(player->m_Tasks.size(), 1u);
    EXPECT_EQ(player->m_Tasks[0].iWare, plant00);
}

TEST_F(RulesPlay, DeliveriesCountDownAndNeedIsJudgedByAmount)
{
    player->m_Tasks = {Task(plant00, 1)};
    EXPECT_TRUE(IsWareNeeded(player->m_Tasks, plant00));
    // Each delivery lowers the matching task by one, 1 to 0, after which the ware is no longer
    // needed. NO_WARE matches no task and changes nothing.
    game->CountTaskWare(plant00);
    EXPECT_EQ(player->m_Tasks[0].iAmount, 0);
    EXPECT_FALSE(IsWareNeeded(player->m_Tasks, plant00));
    EXPECT_FALSE(IsWareNeeded(player->m_Tasks, plant01));
    game->CountTaskWare(NO_WARE);
    EXPECT_EQ(player->m_Tasks[0].iAmount, 0);
}

TEST_F(RulesPlay, FinishingKeepsTheMedalAndTimeAndEmptiesTheCar)
{
    game->SetupLevel(0);
    player->m_fClock = 100.0f;  // limit 90: silver
    player->m_CarLoad = {plant00};
    // Given up for a restart: the car is emptied, and no time is kept.
    game->FinishLevel(false);
    EXPECT_TRUE(player->m_Times.empty());
    EXPECT_TRUE(player->m_CarLoad.empty());
    player->m_CarLoad = {plant00};
    game->FinishLevel(true);
    // With finishing true, the 100 s clock against the 90 s limit gives medal index 1, and the
    // clock is stored as the level's time.
    EXPECT_EQ(game->m_iLastMedal, 1);
    ASSERT_GE(player->m_Times.size(), 1u);
    EXPECT_FLOAT_EQ(player->m_Times[0], 100.0f);
    EXPECT_TRUE(player->m_CarLoad.empty());
    // Level 0 grants more beds: they are shown a second later.
    EXPECT_TRUE(game->m_BedTimer.IsMoving());
    int shown = 0;
    game->fnShowNewHoles = [&] { ++shown; };
    // At 30 steps per second, 31 steps cover the one-second bed delay with one step to spare, and
    // the holes are announced exactly once.
    for (int i = 0; i < 31; ++i) game->UpdateSession();
    EXPECT_EQ(shown, 1);
}

TEST_F(RulesPlay, SessionHoldsTheClockDuringALessonAndJoinsTasks)
{
    game->SetupLevel(1);  // two tasks at once
    // Lesson kind 2 holds the session: after 30 steps the clock is still 0 and no tasks have been
    // joined.
    game->m_Training.iKind = 2;
    for (int i = 0; i < 30; ++i) game->UpdateSession();
    EXPECT_EQ(player->m_fClock, 0.0f);
    EXPECT_TRUE(player->m_Tasks.empty());
    game->m_Training.iKind = -1;
    for (int i = 0; i < 30; ++i) game->UpdateSession();
    // With the lesson cleared, 30 steps of 1/30 s bring the clock to about one second and both of
    // level 1's tasks join.
    EXPECT_EQ(player->m_Tasks.size(), 2u);
    EXPECT_GT(player->m_fClock, 0.9f);
    // No field, no car: never won.
    player->m_Tasks.clear();
    // Here the garden has no level, so an empty task list alone does not win.
    game->UpdateSession();
    EXPECT_EQ(player->m_TaskSet.bDone, 0);
}

TEST_F(RulesPlay, ShipsSailAndLeave)
{
    // One ship carries 5 people and one carries none; after the crossing only the empty one
    // remains.
    game->AddShip(5);
    game->AddShip(0);
    ASSERT_EQ(game->m_Ships.size(), 2u);
    // The ship with people crosses in 1 / 0.15 s = 200 steps.
    for (int i = 0; i < 205; ++i) game->UpdateShips();
    ASSERT_EQ(game->m_Ships.size(), 1u);
    EXPECT_EQ(game->m_Ships[0].iPeople, 0);
    game->ClearShips();
    EXPECT_TRUE(game->m_Ships.empty());
}

TEST_F(RulesPlay, EmptyShipsPassEveryFiftySecondsAboveLevelZero)
{
    game->SetupLevel(2);
    player->m_Tasks.clear();
    player->m_TaskSet.bDone = 1;
    // 50 * 30 + 2 steps is fifty seconds plus two steps: exactly one empty ship passes on level 2,
    // and none on level 0.
    for (int i = 0; i < 50 * 30 + 2; ++i) game->UpdateSession();
    EXPECT_EQ(game->m_Ships.size(), 1u);
    game->ClearShips();
    game->SetupLevel(0);
    player->m_TaskSet.bDone = 1;
    for (int i = 0; i < 50 * 30 + 2; ++i) game->UpdateSession();
    EXPECT_TRUE(game->m_Ships.empty());
}

TEST_F(RulesPlay, StartRefusesLevelsOutsideTheTable)
{
    // 45 and -2 both fall outside the level table and are refused.
    EXPECT_FALSE(game->StartLevel(45));
    EXPECT_FALSE(game->StartLevel(-2));
}

TEST_F(RulesPlay, WaterReminderComesOnce)
{
    EXPECT_FALSE(game->IsWaterEventSet());
    game->ShowWaterReminder();
    EXPECT_TRUE(game->IsWaterEventSet());
    // A second reminder leaves the event set; it does not toggle it off.
    game->ShowWaterReminder();
    EXPECT_TRUE(game->IsWaterEventSet());
}

TEST_F(RulesPlay, ProgressSnapshotWithoutGardenerLeavesTheTool)
{
    int asked = 0;
    game->fnCarriedTool = [&] {
        ++asked;
        return 3u;
    };
    game->fnGiveTool = [&](uint32_t) { ++asked; };
    // With no level, and so no gardener, the progress snapshot asks neither tool callback. It
    // raises progress to 1 and clears the continue level to -1.
    player->m_iContinueLevel = 4;
    EXPECT_TRUE(game->AdvanceProgress());
    EXPECT_EQ(player->m_iProgress, 1);
    EXPECT_EQ(player->m_iContinueLevel, -1);
    EXPECT_EQ(asked, 0);
}

// The same with a level field and its car.
struct RulesField : RulesPlay {
    void SetUp() override
    {
        RulesPlay::SetUp();
        level = new cLevel();
        // The car is placed before its id is stored, so the level can find it as its car.
        game->m_pLevel = level;
        car = new Thing(level, OBJ_CAR);
        car->SetPos(200.0f, 300.0f);
        level->m_uCarId = car->GetId();
    }
    void TearDown() override
    {
        // The garden drops its level pointer before the level is deleted.
        game->m_pLevel = nullptr;
        delete level;
        RulesPlay::TearDown();
    }
    void Frames(int count)
    {
        // Each frame moves every flight by one rule step, kRuleStep.
        for (int i = 0; i < count; ++i) level->MoveWareFlights(kRuleStep);
    }
    cLevel* level = nullptr;
    Thing* car = nullptr;
};

TEST_F(RulesField, WaresToTheCarWaitForItAndLandInTheLoad)
{
    player->m_Tasks = {Task(plant01, 3)};
    level->AddWareFlight(plant01, 2, nullptr, 0, nullptr);
    // Source 0 to the car is no flight the game makes: dropped.
    level->AddWareFlight(plant01, 0, nullptr, 0, nullptr);
    Frames(30);
    // The car is not parked yet: the factory's ware waits.
    ASSERT_EQ(level->GetWareFlights().size(), 2u);
    // State 1 parks the car; one frame later a single flight remains, and it is the plant01 one.
    car->SetState(1);
    Frames(1);
    ASSERT_EQ(level->GetWareFlights().size(), 1u);
    EXPECT_EQ(level->CountWaresInFlight(plant01), 1);
    Frames(25);
    EXPECT_TRUE(level->GetWareFlights().empty());
    // Landing in the load also counts the ware against its task: 3 becomes 2.
    EXPECT_EQ(player->m_CarLoad, std::vector<int32_t>{plant01});
    EXPECT_EQ(player->m_Tasks[0].iAmount, 2);
    // The car point is where the car was when first asked.
    EXPECT_FLOAT_EQ(level->GetCarPoint().x, 200.0f);
    EXPECT_FLOAT_EQ(level->GetCarPoint().y, 320.0f);
}

TEST_F(RulesField, WaresLeaveTheCarApart)
{
    player->m_Tasks = {Task(plant00, -2)};
    player->m_CarLoad = {plant00, plant00};
    // Both over-delivered entries become outgoing flights that start at the car.
    EXPECT_FALSE(game->CheckCarLoad());
    ASSERT_EQ(level->GetWareFlights().size(), 2u);
    Frames(1);
    // The first has left; the second waits for it to be 0.3 s along.
    EXPECT_GT(level->GetWareFlights()[0].progress.m_fDuration, 0.0f);
    EXPECT_EQ(level->GetWareFlights()[1].progress.m_fDuration, 0.0f);
    // The 0.3 s gap is 9 steps at 30 per second. After 9 frames the second flight still has not
    // moved; by frame 12 it has.
    Frames(8);
    EXPECT_EQ(level->GetWareFlights()[1].progress.m_fDuration, 0.0f);
    Frames(3);
    EXPECT_GT(level->GetWareFlights()[1].progress.m_fDuration, 0.0f);
    Frames(40);
    EXPECT_TRUE(level->GetWareFlights().empty());
    // Wares sent away are not loaded again.
    EXPECT_TRUE(player->m_CarLoad.empty());
}

TEST_F(RulesField, ProductsNoTaskWantsLeaveTheField)
{
    const int32_t egg = g_pWareManager->FindWare("egg");
    const int32_t nib = g_pWareManager->FindWare("nib");
    const uint32_t eggs = (new cEgg(level))->GetId();
    const uint32_t nibs = (new cNib(level))->GetId();
    player->m_Tasks = {Task(egg, 2), Task(nib, 0)};
    // With a task pointer, only that task is judged. FlushRemoved then applies any removals, so
    // HasObject sees the result.
    level->UpdateNeeds(&player->m_Tasks[0]);
    level->FlushRemoved();
    // Only the egg's task was looked at: both stay.
    EXPECT_TRUE(level->HasObject(eggs));
    EXPECT_TRUE(level->HasObject(nibs));
    // With nullptr every task is judged: the nib task wants 0, so the nib product leaves, while
    // the egg task still wants 2.
    level->UpdateNeeds(nullptr);
    level->FlushRemoved();
    EXPECT_TRUE(level->HasObject(eggs));
    EXPECT_FALSE(level->HasObject(nibs));
    // The field's own answer for a plant decides its need.
    auto* plant = new Thing(level, OBJ_PLANT);
    std::vector<bool> told;
    level->fnObjectWare = [&](const cObject* o) { return o == plant ? plant00 : egg; };
    level->fnRenewNeed = [&](cObject*, bool needed) {
        told.push_back(needed);
        return !needed;
    };
    // Only the plant reaches fnRenewNeed, with false, because no task lists plant00.
    level->UpdateNeeds(nullptr);
    EXPECT_EQ(told, std::vector<bool>{false});
}

TEST_F(RulesField, IncomeRisesAtTheCar)
{
    ASSERT_EQ(game->m_pTextPopups, nullptr);
    // No popup list exists at first, so one is installed for the income text to land in.
    game->m_pTextPopups = new cTextPopups(nullptr, "header24x24");
    level->ShowIncome(25);
    ASSERT_EQ(game->m_pTextPopups->Count(), 1u);
    EXPECT_EQ(game->m_pTextPopups->GetEntries().front().strText, "+$25");
}

TEST_F(RulesField, FinishingClearsTheFieldsLivingThings)
{
    const uint32_t plant = (new Thing(level, OBJ_PLANT))->GetId();
    const uint32_t hole = (new Thing(level, OBJ_HOLE))->GetId();
    const uint32_t eggs = (new Thing(level, OBJ_EGG))->GetId();
    level->AddWareFlight(plant00, 0, nullptr, 1, nullptr);
    int stopped = 0;
    game->fnEndGardenWork = [&] { ++stopped; };
    // Finishing removes the plant and the egg, keeps the hole and the car, clears flights and
    // calls fnEndGardenWork once.
    game->FinishLevel(false);
    EXPECT_FALSE(level->HasObject(plant));
    EXPECT_FALSE(level->HasObject(eggs));
    EXPECT_TRUE(level->HasObject(hole));
    EXPECT_TRUE(level->HasObject(car->GetId()));
    EXPECT_TRUE(level->GetWareFlights().empty());
    EXPECT_EQ(stopped, 1);
}

TEST_F(RulesField, WonOnceEveryTaskIsDoneAndTheCarIsBack)
{
    game->SetupLevel(0);
    for (int i = 0; i < 20; ++i) game->UpdateSession();
    ASSERT_EQ(player->m_Tasks.size(), 1u);
    // Setting the ware to NO_WARE marks the task closed; the next steps erase it.
    player->m_Tasks[0].iWare = NO_WARE;  // sold and closed
    for (int i = 0; i < 20; ++i) game->UpdateSession();
    EXPECT_TRUE(player->m_Tasks.empty());
    EXPECT_EQ(player->m_TaskSet.bDone, 0);  // the car is away
    car->SetState(1);
    game->UpdateSession();
    // Only once the car is parked does the next step win, with medal index 0.
    EXPECT_EQ(player->m_TaskSet.bDone, 1);
    EXPECT_EQ(game->m_iLastMedal, 0);
    const float clock = player->m_fClock;
    game->UpdateSession();
    // After the win the clock stops advancing.
    EXPECT_EQ(player->m_fClock, clock);
}

TEST_F(RulesField, ALevelStartsWithAFullCanOnceTheWaterLessonIsBehind)
{
    auto* can = new cToolWater(level);
    can->SetCapacity(4);
    // Each start resets the can to 1 and reports what SetupLevel left in it; 4 means it was filled
    // to capacity.
    const auto Start = [&](int levelIndex) {
        can->SetWater(1);
        game->SetupLevel(levelIndex);
        return can->GetWater();
    };
    EXPECT_EQ(Start(3), 1) << "no water event yet";
    GetProfileHost().iRuleCounter = 1;
    EXPECT_EQ(Start(3), 1) << "the water lesson has not come";
    player->m_Events.assign(15, 0);
    player->m_Events[1] = 1;
    EXPECT_EQ(Start(3), 4);
    EXPECT_EQ(Start(-1), 1) << "a continued level keeps what the can held";
    // The profile host is shared between tests, so its counter is put back to 0.
    GetProfileHost().iRuleCounter = 0;
}

TEST_F(RulesField, ProgressSnapshotHandsTheToolBack)
{
    auto* gardener = new Thing(level, OBJ_GARDENER);
    level->m_uGardenerId = gardener->GetId();
    uint32_t given = 0;
    game->fnCarriedTool = [] { return 7u; };
    game->fnGiveTool = [&](uint32_t tool) { given = tool; };
    // With a gardener on the field, the carried tool, 7, is handed back through fnGiveTool.
    EXPECT_TRUE(game->AdvanceProgress());
    EXPECT_EQ(given, 7u);
}

} // namespace
