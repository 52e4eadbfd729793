// The flowers' watering hint, met where a player first meets it: on a
// level with honey to make, after buying a hive and sowing flowers beside
// it. Flowers ask for water until the hint has been shown; after a restart
// the hint does not come again. Flowers left thirsty die, and the hint
// that pointed at them goes with them.
#include "lesson_player.h"

#include "game/objects/hive.h"

using namespace lessontest;

namespace {

class FlowersHint : public LessonPlayer {
protected:
    // A new profile, with the lessons off, of a player who reached level
    // 22 (the hive is unlocked), in that level.
    void OnLevel22(const char* name)
    {
        Boot();
        NewProfile(name);
        SetHintsFromOptions(false);
        cPlayer* player = Player();
        player->m_iProgress = 22;
        player->m_iSorts = 5;
        player->m_iAnimals = 2;
        ASSERT_TRUE(player->SaveGame(22));
        ASSERT_TRUE(player->SavePlayer());
        Restart();
        StartToIsland();
        EnterLevel(22);
    }
    // The hive bought from the animal toolbar, flowers chosen from the
    // grass toolbar and sown on a free cell; frames run until the flowers
    // have grown, counting the watering hint each time it appears.
    void SowFlowers()
    {
        SowFlowersBesideAHive();
        int last = -1;
        RunUntil(
            [&] {
                const int shown = HintShown() ? g_pGarden->m_iShownHint : -1;
                if (shown == 9 && last != 9) ++m_iFlowerHints;
                last = shown;
                const cPlant* p = FlowerPlant();
                return p && p->GetState() == cPlant::e_psNeeding && p->GetNeed() != cPlant::e_NeedWater;
            },
            600);
    }
    void SowFlowersBesideAHive()
    {
        const int hives = static_cast<int>(Objects(OBJ_HIVE).size());
        vek::cCtrl* hive = ToolbarItem("animals", 2);
        ASSERT_NE(hive, nullptr);
        ClickControlRect(hive);
        ASSERT_TRUE(RunUntil([&] { return static_cast<int>(Objects(OBJ_HIVE).size()) > hives; }, 30));
        vek::cCtrl* flowers = ToolbarItem("grass", Ware("flowers"));
        ASSERT_NE(flowers, nullptr);
        Run(5);
        ClickControlRect(flowers);
        Run(2);
        // A free cell of the field's bottom row.
        const vek::vec2 size = Field()->GetCellSize();
        bool sown = false;
        for (int32_t column = 0; column < Field()->GetColumnCount() && !sown; ++column) {
            const cell at(1, column);
            const cObject* found = Field()->FindObject(at, 0);
            if (found && found != Field()->GetNullObject()) continue;
            ClickField(vek::vec2(g_fFieldLeft + size.x * (static_cast<float>(column) + 0.5f),
                                 g_fFieldBottom + size.y * 1.5f));
            sown = true;
        }
        ASSERT_TRUE(sown);
        ASSERT_TRUE(RunUntil([&] { return FlowerPlant() != nullptr; }, 600)) << "the flowers were not sown";
    }
    void ClickControlRect(const vek::cCtrl* control)
    {
        const vek::rectf r = control->GetRect();
        ClickAt(static_cast<int>(r.x + r.w / 2.0f), static_cast<int>(768.0f - (r.y + r.h / 2.0f)));
    }
    cPlant* FlowerPlant() const
    {
        for (cPlant* p : Plants())
            if (p->IsFlowers()) return p;
        return nullptr;
    }
    int m_iFlowerHints = 0;
};

TEST_F(FlowersHint, ComesOnceWhenTheFirstFlowersNeedWater)
{
    OnLevel22("Flo");

    SowFlowers();
    EXPECT_EQ(m_iFlowerHints, 1);
    EXPECT_EQ(Player()->m_Hints[9], 1);

    Restart();
    EXPECT_EQ(Player()->m_Hints[9], 1);
    StartToIsland();
    EnterLevel(22);
    m_iFlowerHints = 0;
    SowFlowers();
    EXPECT_EQ(m_iFlowerHints, 0) << "the hint came again";
}

TEST_F(FlowersHint, EndsWhenTheFlowersItPointsAtDieOfThirst)
{
    OnLevel22("Dry");
    // This player has seen the ships' and the medals' hints on earlier
    // levels: none takes the flowers' place while they thirst.
    Player()->m_Hints.resize(10, 0);
    Player()->m_Hints[2] = Player()->m_Hints[7] = Player()->m_Hints[8] = 1;

    SowFlowersBesideAHive();
    ASSERT_TRUE(RunUntil([&] { return HintShown() && g_pGarden->m_iShownHint == 9; }, 600))
        << "the flowers ask for water";
    // Nobody waters them: they die, and the hint that pointed at them goes.
    ASSERT_TRUE(RunUntil([&] { return FlowerPlant() == nullptr; }, 30 * 150)) << Situation();
    EXPECT_TRUE(RunUntil([&] { return !HintShown(); }, 30)) << "the hint points at the grass where the flowers stood";
    EXPECT_EQ(g_pGarden->m_iShownHint, -1);
}

} // namespace
