// The garden screen, the score panel and the task panel over a real engine
// and game object: what each finds in its script and how it locks without
// it, the toolbars' contents and rules, the factory panels' slide, the
// medal shown by the clock, and the task lines following the active tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/console.h"
#include "engine/app/game.h"
#include "engine/core/filename.h"
#include "engine/core/script.h"
#include "engine/core/image.h"
#include "engine/graphics/texture.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/gui.h"
#include "engine/gui/sysctrl.h"
#include "engine/gui/window.h"
#include "game/objects/garden_hooks.h"
#include "game/screens/bind_controls.h"
#include "game/screens/controls.h"
#include "game/screens/garden_screen.h"
#include "game/screens/message_box.h"
#include "game/screens/score_panel.h"
#include "game/screens/screen_seams.h"
#include "game/screens/window_functions.h"
#include "game/shell/garden.h"
#include "game/shell/player.h"
#include "game/shell/texture_info.h"
#include "game/world/building.h"
#include "game/world/effects.h"
#include "game/world/island.h"
#include "game/world/level.h"
#include "game/world/level_task.h"
#include "game/world/ware.h"
#include "support/temp_dir.h"

namespace {

using vek::cGUI;

// The garden's layout as the game's script makes it, with placeholders for
// what a test leaves out or makes of another class.
std::string GardenScript(const std::string& skip = "", const std::string& plantsClass = "cToolbarCtrl")
{
    // Builds the Lua text of a FillWindow function: it names the window 'garden', makes it active
    // and not modal, and adds a 1024x768 MainFrame image. The toolbars and the factory panels
    // follow, and the closing 'end' is added at the return.
    std::string s = "function FillWindow(w)\n  w:SetName('garden') w:SetActive(true) w:SetModal(false)\n"
                    "  local main = cImageCtrl(w, 'MainFrame') main:SetSize(1024, 768, 0)\n";
    // Three toolbars, each with its slot count. The width 67 * n - 3 gives 64-unit slots at a
    // pitch of 67, so plants is 667 wide. Clicks later aim at 24 + 67 * k + 30, the middle of slot
    // k.
    const std::pair<const char*, int> bars[] = {{"plants", 10}, {"grass", 2}, {"animals", 4}};
    // Rows start at y 28 and step by 100: plants at 28, grass at 128 and animals at 228. The
    // animal clicks at y 228 + 30 depend on this.
    int y = 28;
    for (const auto& [name, n] : bars) {
        // Only the plants toolbar can be swapped for another class. This is how a test builds a
        // toolbar of the wrong kind.
        const std::string cls = std::string(name) == "plants" ? plantsClass : "cToolbarCtrl";
        s += "  do local t = " + cls + "(w, '" + name + "') t:SetPos(24, " + std::to_string(y) +
             ", 0) t:SetSize(" + std::to_string(67 * n - 3) + ", 64, 0)\n";
        // The item size is set only on real toolbars. A swapped-in class such as cLabelCtrl gets
        // just its position and size.
        if (cls == "cToolbarCtrl") s += "  t:SetSize(64, 64, cCtrl.e_lstItems)\n";
        // The left_, center_ and right_ frame pieces of each bar. The progress test checks that
        // they hide and show together with the toolbars.
        s += "  cFrameCtrl(w, 'left_" + std::string(name) + "') cFrameCtrl(w, 'center_" + name +
             "') cFrameCtrl(w, 'right_" + name + "') end\n";
        y += 100;
    }
    // Three factory panels, each made of seven controls. Panel i sits at y 500 - 130 * i, so the
    // rows are 500, 370 and 240.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const std::string py = std::to_string(500 - 130 * i);
        const std::pair<std::string, std::string> controls[] = {
            {"but_" + n, "cButtonCtrl"},        {"img0_" + n, "cImageCtrl"},   {"lb0_" + n, "cLabelCtrl"},
            {"arrow_" + n, "cImageCtrlEx"},     {"img1_" + n, "cImageCtrl"},   {"progress_" + n, "cProgressBarSysCtrl"},
            {"back_progress_" + n, "cImageCtrl"}};
        for (const auto& [name, cls] : controls) {
            // A control named in skip is left out, so a test can check how the screen behaves when
            // one panel control is missing.
            if (name == skip) continue;
            // Buttons are 122x112 and every other panel control is 40x40. The 122 shows up again
            // in the expected hidden x of -1 - 122.
            s += "  do local c = " + cls + "(w, '" + name + "') c:SetPos(4, " + py + ", 0) c:SetSize(" +
                 (cls == "cButtonCtrl" ? "122, 112" : "40, 40") + ", 0) end\n";
        }
    }
    return s + "end\n";
}

// Builds the score window's script. All its named controls are plain, with no position, and the
// one named in skip is left out. After them come four task lines.
std::string ScoreScript(const std::string& skip = "")
{
    std::string s = "function FillWindow(w)\n  w:SetName('score') w:SetActive(true) w:SetModal(false)\n";
    const std::pair<const char*, const char*> controls[] = {
        {"money", "cLabelCtrl"},       {"clock", "cClockCtrl"},      {"clock_back", "cImageCtrl"},
        {"clock_medal", "cImageCtrl"}, {"frmMoney", "cFrameCtrl"},   {"imgMoney", "cImageCtrl"},
        {"decMoney0", "cImageCtrl"},   {"decMoney1", "cImageCtrl"},  {"menu", "cButtonCtrl"},
        {"dump_fps", "cLabelCtrl"}};
    // skip is a std::string and name is a C string, so the comparison works by content. The
    // default empty skip matches none of the names.
    for (const auto& [name, cls] : controls)
        if (skip != name) s += std::string("  ") + cls + "(w, '" + name + "')\n";
    // A Lua loop makes task0 to task3. Each is 148x56 at x 874, with y 560 - 64 * i: 560, 496, 432
    // and 368.
    s += "  for i = 0, 3 do local t = cTaskCtrl(w, 'task' .. i) t:SetSize(148, 56, 0) t:SetPos(874, 560 - 64 * i, 0) end\n";
    return s + "end\n";
}

// The game object with a message box the test makes.
class cScreensGarden : public cGarden {
public:
    // Puts the test's box into the garden's own message box member, so that
    // ShowGameWindow("messagebox") and the box's command both reach this instance.
    void SetMessageBox(cMessageBoxWF* box) { m_pMessageBox = box; }
};

// Runs a real engine, a real GUI and a real game object against script files written into a fresh
// temp dir.
class ScreensTest : public ::testing::Test {
protected:
    // The order matters. The path macros point {StaticPath} at the temp dir that Make writes into.
    // The viewport matches MainFrame's 1024x768. The game's control classes are registered with
    // the script engine before any window script constructs them.
    void SetUp() override
    {
        m_strDir = vektest::MakeTempDir("screens");
        ASSERT_FALSE(m_strDir.empty());
        vek::cGame::cSettings s;
        s.strName = "ScreensTest";
        m_pGame = new vek::cGame(s);
        ASSERT_TRUE(m_pGame->HasManagers());
        vek::SetPathMacro(vek::e_macroStaticPath, m_strDir + "/data");
        vek::SetPathMacro(vek::e_macroAppPath, m_strDir + "/app");
        m_pGame->pGUI->SetViewport(0, 0, 1024, 768);
        ASSERT_TRUE(RegisterGameControls(vek::g_pScript));
        CreateTextureInfos();
        ASSERT_TRUE(CreateWareManager());
        CreateWares();
        m_pGarden = new cScreensGarden();
        // The hooks are reset first, then replaced by recorders that log each call and return
        // false. Tests that expect a purchase to take effect swap in a buyAnimal that returns
        // true.
        GetScreenHooks() = cScreenHooks();
        GetScreenHooks().plantSort = [this](int ware) {
            m_Sown.push_back(ware);
            return false;
        };
        GetScreenHooks().buyAnimal = [this](int kind) {
            m_Bought.push_back(kind);
            return false;
        };
        GetScreenHooks().showHint = [this](int index, unsigned kind) {
            m_Hints.push_back({index, static_cast<int>(kind)});
            return false;
        };
        // The last medal and the clock sprite are kept statically on their classes. They are
        // cleared here so that one test's medal cannot decide the next test's first tick.
        cScoreWF::ForgetMedal();
        cClockCtrl::ForgetSprite();
    }
    // The hooks are cleared first, so no lambda capturing this outlives the fixture. The garden is
    // deleted before the ware and texture managers it was built over, and the game last.
    void TearDown() override
    {
        GetScreenHooks() = cScreenHooks();
        delete m_pGarden;
        DestroyWareManager();
        DestroyTextureInfos();
        delete m_pGame;
    }

    // Writes the script to data/gui/<name>.lua and has the garden fill a window from it through
    // the {StaticPath} macro set in SetUp. Returns the window, or null if filling failed.
    vek::cWindow* Make(const std::string& name, const std::string& script, vek::cWindowFunction* function)
    {
        EXPECT_TRUE(vektest::WriteFile(m_strDir + "/data/gui/" + name + ".lua", script));
        return m_pGarden->FillWindow(name, vek::filename("{StaticPath}/gui/" + name + ".lua"), function);
    }
    // The window is kept in m_pWindow. Send, Tick and Click all aim at it.
    cGardenWF* MakeGarden(const std::string& script = GardenScript())
    {
        auto* wf = new cGardenWF();
        m_pWindow = Make("garden", script, wf);
        return wf;
    }
    // Setting m_pScore also makes Play send the score panel a timer tick after every rules step.
    cScoreWF* MakeScore(const std::string& script = ScoreScript())
    {
        auto* wf = new cScoreWF();
        m_pScore = Make("score", script, wf);
        return wf;
    }
    // Adds a player named tester and makes it current. Returns the garden's current player, so a
    // failed ChangePlayer shows up as a different pointer or null.
    cPlayer* MakePlayer()
    {
        auto* player = new cPlayer("tester");
        player->m_strName = "tester";
        m_pGarden->AddPlayer(player);
        m_pGarden->ChangePlayer("tester");
        return m_pGarden->GetPlayer();
    }
    template <class T>
    T* Get(vek::cWindow* w, const char* name)
    {
        return GetWindowControlAs<T>(w, name);
    }
    int Send(vek::cWindow* w, int message, unsigned a, unsigned b)
    {
        return m_pGame->pGUI->SendMessage(w->GetID(), message, a, b);
    }
    // Timer ticks of 1/30 s to the window.
    void Tick(vek::cWindow* w, float seconds)
    {
        // Steps of 1/30 s run until seconds - 1e-4. The margin keeps float accumulation from
        // adding a tick, so 0.2 s sends exactly 6.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 30.0f) Send(w, cGUI::e_wndTimer, 33, 0);
    }
    // The cursor moves to the point, presses and lets go there.
    void Click(vek::cWindow* w, int x, int y)
    {
        // Moving first puts the cursor over the control, so the press and the release both land on
        // it at the same packed point.
        const unsigned at = vek::PackGUIPoint(x, y);
        Send(w, cGUI::e_wndMouseMove, 0, at);
        Send(w, cGUI::e_wndLButtonDown, 0, at);
        Send(w, cGUI::e_wndLButtonUp, 0, at);
    }
    // The GUI's own steps: fades advance, faded windows leave.
    void RunGUI(float seconds)
    {
        // Advances the GUI's own fades and removals. It sends no timer messages to windows.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 30.0f) m_pGame->pGUI->Update(1.0f / 30.0f);
    }
    // Fixed steps of the rules, with the score panel's timer after each.
    void Play(float seconds)
    {
        // Each step runs the rules once and then ticks the score panel. This lets a test check the
        // medal on the same step in which the clock crosses a limit.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 30.0f) {
            m_pGarden->UpdateSession();
            if (m_pScore) Send(m_pScore, cGUI::e_wndTimer, 33, 0);
        }
    }
    // A message box answered with its first button: the game runs the
    // command once the box has faded out.
    void Answer(const char* command)
    {
        // The message box window is made on the first Answer and reused after that. Later calls
        // only change its command.
        if (!m_pBox) {
            m_pBox = new cMessageBoxWF();
            m_pBoxWindow = Make("messagebox",
                                "function FillWindow(w)\n  w:SetModal(true) w:SetActive(true)\n"
                                "  cLabelCtrl(w, 'title') cLabelCtrl(w, 'text')\n"
                                "  cButtonCtrl(w, 'ok') cButtonCtrl(w, 'cancel')\nend\n",
                                m_pBox);
            m_pGarden->SetMessageBox(m_pBox);
        }
        // The command is set before the box is shown. After a 0.6 s fade-in, ok is pressed. After
        // 1 s more, the box must be gone, which is when the game has run the command.
        m_pBox->SetCommand(command);
        ASSERT_TRUE(m_pGarden->ShowGameWindow("messagebox", 1));
        RunGUI(0.6f);
        ASSERT_TRUE(ClickControl(m_pBoxWindow, "ok"));
        RunGUI(1.0f);
        ASSERT_FALSE(m_pGame->pGUI->IsWindowShown("messagebox"));
    }
    static bool Enabled(cToolbarCtrl& t, unsigned i) { return !t.GetItem(i)->GetState(vek::cCtrl::e_Disabled); }
    // Counts the log console lines that contain text, or returns 0 without a log console. Tests
    // compare counts before and after, because lines pile up across cases.
    int Logged(const std::string& text) const
    {
        int n = 0;
        if (const vek::cConsole* console = vek::cConsole::OfLog())
            for (const vek::string& line : console->vecLines) n += line.find(text) != std::string::npos;
        return n;
    }
    // Registers a 64x64 RGBA texture under the given name and lays the named areas in a row, each
    // 0.125 wide. The second area therefore starts at u 0.125, which is what the silver medal
    // check expects.
    void MakeSprites(const std::string& texture, const std::vector<std::string>& areas)
    {
        vek::cImage image(vek::e_pfRGBA, 64, 64, 1);
        new vek::cTexture(&image, texture, false);  // the texture manager owns it
        auto* info = new cTextureInfo(texture, false);
        float u = 0.0f;
        for (const std::string& area : areas) {
            info->AddNode(area, vek::rectf(u, 0.0f, 0.125f, 0.125f));
            u += 0.125f;
        }
    }

    std::string m_strDir;
    vek::cGame* m_pGame = nullptr;
    cScreensGarden* m_pGarden = nullptr;
    vek::cWindow* m_pWindow = nullptr;
    vek::cWindow* m_pScore = nullptr;
    // m_Sown, m_Bought and m_Hints record, in order, the arguments the recorder hooks from SetUp
    // receive.
    std::vector<int> m_Sown;
    std::vector<int> m_Bought;
    std::vector<std::pair<int, int>> m_Hints;
    cMessageBoxWF* m_pBox = nullptr;
    vek::cWindow* m_pBoxWindow = nullptr;
};

// ---- the garden screen ----

TEST_F(ScreensTest, TheGardenFillsItsToolbarsAndListsItsPanels)
{
    // With the full script the screen must not lock, and it must log no "[garden]" warning.
    cGardenWF* wf = MakeGarden();
    ASSERT_NE(m_pWindow, nullptr);
    ASSERT_FALSE(wf->IsLocked());
    EXPECT_EQ(Logged("[garden]"), 0);

    ASSERT_NE(wf->GetPlants(), nullptr);
    // The plants bar holds every ware, and item i carries ware i. The grass bar holds the grass
    // and flowers wares. The animal bar holds kinds 0 to 3. MainFrame is expected to be disabled.
    EXPECT_EQ(wf->GetPlants()->GetItemCount(), g_pWareManager->vecWares.size()) << "one item per ware";
    for (unsigned i = 0; i < wf->GetPlants()->GetItemCount(); ++i) EXPECT_EQ(wf->GetPlants()->GetItemData(i), int(i));
    ASSERT_EQ(wf->GetGrass()->GetItemCount(), 2u);
    EXPECT_EQ(wf->GetGrass()->GetItemData(0), g_pWareManager->FindWare("grass"));
    EXPECT_EQ(wf->GetGrass()->GetItemData(1), g_pWareManager->FindWare("flowers"));
    ASSERT_EQ(wf->GetAnimals()->GetItemCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(wf->GetAnimals()->GetItemData(i), int(i));
    EXPECT_TRUE(Get<vek::cCtrl>(m_pWindow, "MainFrame")->GetState(vek::cCtrl::e_Disabled));

    // The game's global list of factory panels holds this screen's three panels, in order.
    ASSERT_EQ(GetFactoryPanels().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GetFactoryPanels()[size_t(i)], &wf->GetPanel(i));
        EXPECT_TRUE(wf->GetPanel(i).IsValid());
    }
    // The shown x is the panels' x from the script. The hidden x is -1 - 122 = -123, which puts
    // the 122-wide button one unit past the left edge.
    EXPECT_FLOAT_EQ(cFactoryControl::s_fShownX, 4.0f);
    EXPECT_FLOAT_EQ(cFactoryControl::s_fHiddenX, -1.0f - 122.0f);

    // A screen that goes leaves no panel of its own behind in the game's
    // list.
    {
        // A second screen run through AfterCreate on the same window adds its own three panels,
        // for six in all. When it is destroyed at the end of the scope, only its panels leave, and
        // the first screen's panel 0 is again at the front.
        cGardenWF second;
        second.Call(m_pWindow, cGUI::e_wndAfterCreate, 0, 0);
        EXPECT_EQ(GetFactoryPanels().size(), 6u);
    }
    EXPECT_EQ(GetFactoryPanels().size(), 3u);
    EXPECT_EQ(GetFactoryPanels()[0], &wf->GetPanel(0));
}

TEST_F(ScreensTest, AGardenScriptWithoutAPanelControlOrWithAWrongToolbarLocksTheScreen)
{
    // Each case pairs a broken script with the warning it must log once. A missing button, a
    // missing progress bar, or a plants toolbar of the wrong class.
    struct {
        std::string script;
        const char* warning;
    } const cases[] = {
        {GardenScript("but_1"), "[garden] wndAfterCreate: factory control invalid"},
        {GardenScript("progress_2"), "[garden] wndAfterCreate: factory control invalid"},
        {GardenScript("", "cLabelCtrl"), "[garden] wndAfterCreate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        // Taken before each case, because the log keeps the lines of earlier cases and earlier
        // tests.
        const int before = Logged(c.warning);
        cGardenWF* wf = MakeGarden(c.script);
        ASSERT_NE(m_pWindow, nullptr);
        EXPECT_TRUE(wf->IsLocked());
        EXPECT_EQ(Logged(c.warning), before + 1);
        // Locked: the toolbar click and the progress message do nothing.
        Send(m_pWindow, cGardenWF::kMsgProgress, 1, 0);
        Send(m_pWindow, cGUI::e_wndItemSelect, 0, 1);
        EXPECT_TRUE(m_Sown.empty());
    }
}

TEST_F(ScreensTest, TheProgressMessageSnapsPanelsAwayAndKeepsTheNewestSortInView)
{
    cGardenWF* wf = MakeGarden();
    cPlayer* player = MakePlayer();
    ASSERT_NE(player, nullptr);

    // kSnapPanels hides every panel at once, with no slide. Button and arrow both end at x -123.
    Send(m_pWindow, cGardenWF::kMsgProgress, 2, cGardenWF::kSnapPanels);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wf->GetPanel(i).GetSlideState(), cFactoryControl::e_slideHidden);
        EXPECT_FLOAT_EQ(wf->GetPanel(i).pButton->GetRect().x, -123.0f);
        EXPECT_FLOAT_EQ(wf->GetPanel(i).pArrow->GetRect().x, -123.0f) << "the panel moves as a whole";
    }

    struct {
        int sorts, first;
    } const rows[] = {{0, 0}, {9, 0}, {10, 1}, {12, 3}};
    for (const auto& r : rows) {
        player->m_iSorts = r.sorts;
        Send(m_pWindow, cGardenWF::kMsgProgress, 1, 0);
        EXPECT_EQ(wf->GetPlants()->GetFirstVisible(), unsigned(r.first)) << "sorts " << r.sorts;
    }

    // The food and animal toolbars, with their pieces, wait for the first
    // animal.
    player->m_iAnimals = -1;
    Send(m_pWindow, cGardenWF::kMsgProgress, 0, 0);
    EXPECT_FALSE(wf->GetGrass()->GetState(vek::cCtrl::e_Visibility));
    EXPECT_FALSE(wf->GetAnimals()->GetState(vek::cCtrl::e_Visibility));
    EXPECT_FALSE(Get<vek::cCtrl>(m_pWindow, "left_animals")->GetState(vek::cCtrl::e_Visibility));
    player->m_iAnimals = 0;
    Send(m_pWindow, cGardenWF::kMsgProgress, 1, 0);
    EXPECT_TRUE(wf->GetGrass()->GetState(vek::cCtrl::e_Visibility));
    EXPECT_TRUE(Get<vek::cCtrl>(m_pWindow, "center_grass")->GetState(vek::cCtrl::e_Visibility));
}

TEST_F(ScreensTest, PanelsSlideInAtTheirSpeedAndTheArrowsBlink)
{
    cGardenWF* wf = MakeGarden();
    // The panels start hidden at -123. Panel 1 then slides toward its shown x of 4, a distance of
    // 127.
    Send(m_pWindow, cGardenWF::kMsgProgress, 2, cGardenWF::kSnapPanels);
    cFactoryControl& panel = wf->GetPanel(1);
    panel.Show();
    EXPECT_EQ(panel.GetSlideState(), cFactoryControl::e_slideShowing);
    Tick(m_pWindow, 0.2f);
    // 0.2 s is 6 ticks. At 250 per second that is 50 units, so the button is near -73.
    EXPECT_NEAR(panel.pButton->GetRect().x, -123.0f + 50.0f, 1.0f) << "250 per second";
    Tick(m_pWindow, 0.4f);
    EXPECT_EQ(panel.GetSlideState(), cFactoryControl::e_slideShown) << "127 units take 0.508 s";
    EXPECT_FLOAT_EQ(panel.pButton->GetRect().x, 4.0f);
    EXPECT_FLOAT_EQ(panel.pCount->GetRect().x, 4.0f);
    EXPECT_EQ(wf->GetPanel(0).GetSlideState(), cFactoryControl::e_slideHidden) << "the others stay out";
    // Panel 0 stayed hidden, so it is the first hidden panel in the list.
    EXPECT_EQ(FindHiddenFactoryPanel(), &wf->GetPanel(0));

    panel.Hide();
    Tick(m_pWindow, 0.6f);
    EXPECT_EQ(panel.GetSlideState(), cFactoryControl::e_slideHidden);

    // The blink swings from 1 down to 0 and back, at 2 per second.
    vek::mover<float>& blink = GetFactoryBlink();
    // The blink is reset to 1 and falls within two ticks. After 20 ticks, about 0.667 s at 2 per
    // second, it has reached 0 (at 0.5 s) and turned toward 1.
    blink.Reset(1.0f);
    Tick(m_pWindow, 2.0f / 30.0f);
    EXPECT_LT(blink.m_Value, 1.0f);
    Tick(m_pWindow, 0.6f);
    EXPECT_EQ(blink.m_To, 1.0f) << "down at 0, on its way up again";

    // A panel with no factory: its button's command only refreshes.
    Send(m_pWindow, cGUI::e_wndCommand, 0, static_cast<unsigned>(panel.pButton->GetID()));
    EXPECT_EQ(panel.GetFactory(), nullptr);
}

TEST_F(ScreensTest, APanelFollowsItsFactoryAndItsButtonPulsesWhileItWorks)
{
    cGardenWF* wf = MakeGarden();
    cFactoryControl& panel = wf->GetPanel(0);
    // A built factory with no units: the button is disabled, the count reads "0", and the arrow
    // shows instead of the bar.
    cFactory factory("factory00", "Mill");
    factory.iState = cHouse::e_stateBuilt;
    factory.iUnits = 0;
    panel.SetFactory(&factory);
    EXPECT_TRUE(panel.pButton->GetState(vek::cCtrl::e_Disabled)) << "nothing waits";
    EXPECT_EQ(panel.pCount->GetText(), "0");
    EXPECT_TRUE(panel.pArrow->GetState(vek::cCtrl::e_Visibility));
    EXPECT_FALSE(panel.pProgress->GetState(vek::cCtrl::e_Visibility));

    // Panels pick up a change in the factory only when refreshed.
    factory.iUnits = 3;
    panel.Refresh();
    EXPECT_FALSE(panel.pButton->GetState(vek::cCtrl::e_Disabled));
    EXPECT_EQ(panel.pCount->GetText(), "3");

    // At work: the bar instead of the arrow, and the button's height swings
    // between 1.0 and 1.13 of its own about its middle.
    factory.iState = cHouse::e_stateWorking;
    // A timer at 1 of 4 seconds is expected to show as 0.25 on the bar.
    factory.processTimer.m_fDuration = 4.0f;
    factory.processTimer.m_fTime = 1.0f;
    panel.Refresh();
    EXPECT_TRUE(panel.pButton->GetState(vek::cCtrl::e_Disabled));
    EXPECT_FALSE(panel.pArrow->GetState(vek::cCtrl::e_Visibility));
    EXPECT_TRUE(panel.pProgress->GetState(vek::cCtrl::e_Visibility));
    const vek::rectf rest = panel.buttonRect;
    float tallest = 0.0f;
    // 60 updates of 1/30 s cover 2 s of the pulse. The centre y and the width must stay fixed
    // while the height peaks near 1.13 of its rest height.
    for (int i = 0; i < 60; ++i) {
        panel.Update(1.0f / 30.0f);
        const vek::rectf r = panel.pButton->GetRect();
        tallest = std::max(tallest, r.h);
        EXPECT_NEAR(r.y + r.h * 0.5f, rest.y + rest.h * 0.5f, 1e-3f);
        EXPECT_FLOAT_EQ(r.w, rest.w);
    }
    EXPECT_NEAR(tallest, rest.h * 1.13f, 0.01f * rest.h);
    EXPECT_FLOAT_EQ(panel.pProgress->GetValue(), 0.25f);

    // Back to rest when the work ends.
    factory.iState = cHouse::e_stateBuilt;
    // One update after the work stops restores the rest height and y.
    panel.Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(panel.pButton->GetRect().h, rest.h);
    EXPECT_FLOAT_EQ(panel.pButton->GetRect().y, rest.y);
    panel.SetFactory(nullptr);
    EXPECT_EQ(panel.GetFactory(), &factory) << "null binds nothing";

    // A level that ends while a factory of the island works puts its panel
    // at rest under the finish screen.
    cIsland island;
    // The island is a local, so the garden's pointer to it is cleared again right after
    // FinishLevel.
    m_pGarden->m_pIsland = &island;
    auto* mill = new cFactory("factory00", "Mill", &island);
    mill->iState = cHouse::e_stateWorking;
    mill->iUnits = 1;
    panel.SetFactory(mill);
    ASSERT_TRUE(panel.pProgress->GetState(vek::cCtrl::e_Visibility));
    // Finishing while the mill works is expected to set it back to built. That hides the bar and
    // enables the button, because one unit waits.
    m_pGarden->FinishLevel(false);
    m_pGarden->m_pIsland = nullptr;
    EXPECT_EQ(mill->iState, cHouse::e_stateBuilt);
    EXPECT_FALSE(panel.pProgress->GetState(vek::cCtrl::e_Visibility));
    EXPECT_FALSE(panel.pButton->GetState(vek::cCtrl::e_Disabled));
}

TEST_F(ScreensTest, AWareBetweenFactoriesFliesFromPanelToPanel)
{
    cGardenWF* wf = MakeGarden();
    cFactory juice("factory01", "Juice");
    cFactory lemonade("factory01_1", "Lemonade");
    wf->GetPanel(0).SetFactory(&lemonade);
    wf->GetPanel(1).SetFactory(&juice);
    cLevel level;
    // A flight of product01 from juice (panel 1) to lemonade (panel 0). One move step creates the
    // flying item.
    level.AddWareFlight(g_pWareManager->FindWare("product01"), 2, &juice, 2, &lemonade);
    level.MoveWareFlights(1.0f / 30.0f);
    ASSERT_EQ(m_pGarden->m_pFlyingItems->Count(), 1u);
    const std::vector<vek::vec2>& keys = m_pGarden->m_pFlyingItems->GetItems().front()->path.m_Points;
    ASSERT_GE(keys.size(), 2u);
    const vek::rectf from = wf->GetPanel(1).pButton->GetRect();
    const vek::rectf to = wf->GetPanel(0).pButton->GetRect();
    // The path must start at the centre of the source panel's button and end at the centre of the
    // target panel's button.
    EXPECT_FLOAT_EQ(keys.front().x, from.x + from.w * 0.5f);
    EXPECT_FLOAT_EQ(keys.front().y, from.y + from.h * 0.5f);
    EXPECT_FLOAT_EQ(keys.back().x, to.x + to.w * 0.5f);
    EXPECT_FLOAT_EQ(keys.back().y, to.y + to.h * 0.5f);
    // Emptied before the local factories and the level go out of scope.
    m_pGarden->m_pFlyingItems->Clear();
}

TEST_F(ScreensTest, ToolbarClicksSowAndBuyOnlyWithinTheItems)
{
    cGardenWF* wf = MakeGarden();
    const unsigned plantsId = static_cast<unsigned>(wf->GetPlants()->GetID());
    // With no level set, a plants selection must not reach the sow hook.
    Send(m_pWindow, cGUI::e_wndItemSelect, 3, plantsId);
    EXPECT_TRUE(m_Sown.empty()) << "no level field in play";
    auto level = std::make_unique<cLevel>();
    m_pGarden->m_pLevel = level.get();
    const unsigned plants = static_cast<unsigned>(wf->GetPlants()->GetID());
    const unsigned grass = static_cast<unsigned>(wf->GetGrass()->GetID());
    const unsigned animals = static_cast<unsigned>(wf->GetAnimals()->GetID());
    Send(m_pWindow, cGUI::e_wndItemSelect, 3, plants);
    Send(m_pWindow, cGUI::e_wndItemSelect, 1, grass);
    Send(m_pWindow, cGUI::e_wndItemSelect, 2, animals);
    // Index 4 is past the four animals, 9999 names no control, and a panel button is not a
    // toolbar. None of the three may call a hook.
    Send(m_pWindow, cGUI::e_wndItemSelect, 4, animals);           // past the items
    Send(m_pWindow, cGUI::e_wndItemSelect, 0, 9999);              // no such control
    Send(m_pWindow, cGUI::e_wndItemSelect, 0, static_cast<unsigned>(wf->GetPanel(0).pButton->GetID()));
    EXPECT_EQ(m_Sown, (std::vector<int>{3, g_pWareManager->FindWare("flowers")}));
    EXPECT_EQ(m_Bought, (std::vector<int>{2}));
    // Cleared before the unique_ptr frees the level, so the garden keeps no dangling pointer.
    m_pGarden->m_pLevel = nullptr;
}

TEST_F(ScreensTest, ToolbarItemsFollowMoneyUnlocksAnimalsAndPlayMode)
{
    cGardenWF* wf = MakeGarden();
    cToolbarCtrl& plants = *wf->GetPlants();
    cToolbarCtrl& grass = *wf->GetGrass();
    cToolbarCtrl& animals = *wf->GetAnimals();
    const auto enabled = [](cToolbarCtrl& t, unsigned i) { return !t.GetItem(i)->GetState(vek::cCtrl::e_Disabled); };
    const int price1 = g_pWareManager->GetWare(1)->iPrice;

    // ApplyToolbarRules works from these facts alone, without the player. iSorts 1 unlocks plants
    // up to 1, and iAnimals 1 unlocks kinds 0 and 1.
    cToolbarFacts facts;
    facts.iSorts = 1;
    facts.iAnimals = 1;
    facts.iMoney = price1;
    facts.animalPrices[0] = 100;
    facts.animalPrices[1] = 50;
    facts.animalPrices[2] = 10;
    facts.animalPrices[3] = 10;
    ApplyToolbarRules(plants, grass, animals, facts);
    // Money exactly equal to plant 1's price is enough to enable it.
    EXPECT_TRUE(enabled(plants, 1));
    EXPECT_FALSE(enabled(plants, 2)) << "not unlocked";
    // With no goats or hives, neither grass item is offered.
    EXPECT_FALSE(enabled(grass, 0)) << "no animal eats it yet";
    EXPECT_FALSE(enabled(grass, 1));
    EXPECT_EQ(enabled(animals, 0), price1 >= 100);
    EXPECT_EQ(enabled(animals, 1), price1 >= 50);
    EXPECT_FALSE(enabled(animals, 2)) << "a locked animal cannot be bought through its empty slot";
    EXPECT_FALSE(enabled(animals, 3));

    // Three unlocks open all four kinds. One goat and two hives enable both grass items, but two
    // hives already rule out a third.
    facts.iMoney = 100000;
    facts.iAnimals = 3;
    facts.animals.goats = 1;
    facts.animals.hives = 2;
    ApplyToolbarRules(plants, grass, animals, facts);
    EXPECT_TRUE(enabled(grass, 0));
    EXPECT_TRUE(enabled(grass, 1));
    EXPECT_FALSE(enabled(animals, 2)) << "no third hive";
    EXPECT_TRUE(enabled(animals, 3));

    facts.iMoney = 0;
    ApplyToolbarRules(plants, grass, animals, facts);
    EXPECT_FALSE(enabled(animals, 0));
    // Play mode 2 enables every plant and animal item even with no money.
    facts.iPlayMode = 2;
    ApplyToolbarRules(plants, grass, animals, facts);
    for (unsigned i = 0; i < plants.GetItemCount(); ++i) EXPECT_TRUE(enabled(plants, i));
    for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(enabled(animals, i));
}

TEST_F(ScreensTest, EveryChangeOfMoneyReachesTheToolbarsAtOnce)
{
    cGardenWF* wf = MakeGarden();
    cToolbarCtrl& plants = *wf->GetPlants();
    cToolbarCtrl& animals = *wf->GetAnimals();
    cToolbarCtrl& grass = *wf->GetGrass();
    cPlayer* player = MakePlayer();
    player->m_iSorts = 7;
    player->m_iAnimals = 3;
    // Snap the panels away and lay out the toolbars for 7 sorts and all animals, as happens when a
    // level starts.
    Send(m_pWindow, cGardenWF::kMsgProgress, 2, cGardenWF::kSnapPanels);
    Send(m_pWindow, cGardenWF::kMsgProgress, 1, 0);
    auto level = std::make_unique<cLevel>();
    m_pGarden->m_pLevel = level.get();
    GetScreenHooks().buyAnimal = [this](int kind) {
        m_Bought.push_back(kind);
        return true;
    };
    // The ostrich price and the plant prices set the money for the steps below. The test needs
    // plant 5 to cost less than plant 6.
    const int ostrich = m_pGarden->GetAnimalPrice(0);
    const auto price = [](unsigned sort) { return g_pWareManager->GetWare(sort)->iPrice; };
    ASSERT_LT(price(5), price(6));

    // A new level's money: everything it covers is offered.
    m_pGarden->SetMoney(ostrich + price(5));
    EXPECT_TRUE(Enabled(animals, 0));
    EXPECT_TRUE(Enabled(plants, 6));
    EXPECT_FALSE(Enabled(animals, 3)) << "the peacock costs more";

    // The ostrich bought through its slot: what is left no longer pays for
    // a second one, and the food of the new animal is on offer.
    Click(m_pWindow, 24 + 30, 228 + 30);
    ASSERT_EQ(m_Bought, std::vector<int>{0});
    EXPECT_EQ(level->m_iOstriches, 1);
    // Only plant 5's price is left, so a second ostrich and plant 6 are now out of reach.
    EXPECT_EQ(player->m_iMoney, price(5));
    EXPECT_FALSE(Enabled(animals, 0));
    EXPECT_TRUE(Enabled(plants, 5));
    EXPECT_FALSE(Enabled(plants, 6));
    EXPECT_EQ(Enabled(grass, 0), price(5) >= g_pWareManager->GetWare(uint32_t(grass.GetItemData(0)))->iPrice);

    // A seed paid for (as the gardener pays when he sows).
    m_pGarden->SpendMoney(price(0));
    EXPECT_FALSE(Enabled(plants, 5)) << "the money fell below its price";
    EXPECT_TRUE(Enabled(plants, 0));

    // The car's sale brings the money back.
    garden::EarnMoney(ostrich);
    EXPECT_TRUE(Enabled(animals, 0));
    EXPECT_TRUE(Enabled(plants, 5));

    // A level start refreshes the toolbars even when its money is what the
    // player already had.
    for (unsigned i = 0; i < plants.GetItemCount(); ++i) plants.GetItem(i)->EnableState(vek::cCtrl::e_Disabled);
    // Every plant item is disabled by hand, so only a refresh done by StartLevel can enable plant
    // 0 again.
    m_pGarden->StartLevel(0);
    EXPECT_EQ(player->m_iMoney, 50);
    EXPECT_TRUE(Enabled(plants, 0));
    m_pGarden->m_pLevel = nullptr;
}

TEST_F(ScreensTest, TheEmptySlotOfALockedAnimalBuysNothingInAnyPlayMode)
{
    cGardenWF* wf = MakeGarden();
    cPlayer* player = MakePlayer();
    // Only kind 0 is unlocked. Kinds 1 to 3 are locked, though their slots still show.
    player->m_iAnimals = 0;  // the ostrich only
    // As a level starts: the panels out of the way, the toolbars laid out.
    Send(m_pWindow, cGardenWF::kMsgProgress, 2, cGardenWF::kSnapPanels);
    Send(m_pWindow, cGardenWF::kMsgProgress, 1, 0);
    ASSERT_TRUE(wf->GetAnimals()->GetState(vek::cCtrl::e_Visibility));
    auto level = std::make_unique<cLevel>();
    m_pGarden->m_pLevel = level.get();
    GetScreenHooks().buyAnimal = [this](int kind) {
        m_Bought.push_back(kind);
        return true;
    };
    m_pGarden->SetMoney(100000);
    // The level's object count, so the test can check that no animal was added.
    const size_t objects = level->GetObjects().Size();

    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        m_pGarden->SetFlowState(mode);
        level->UpdateToolbars();
        // In play mode 2 every item is enabled: the toolbar's own filter
        // keeps the locked ones inert.
        EXPECT_EQ(Enabled(*wf->GetAnimals(), 1), mode == 2);
        // Slot k is clicked at 24 + 67 * k + 30, the middle of that slot. Kinds 1 to 3 are the
        // locked ones.
        for (int kind = 1; kind < 4; ++kind) Click(m_pWindow, 24 + 67 * kind + 30, 228 + 30);
        EXPECT_TRUE(m_Bought.empty());
        EXPECT_EQ(player->m_iMoney, 100000);
        EXPECT_EQ(level->GetObjects().Size(), objects);
        EXPECT_EQ(level->m_iGoats + level->m_iHives + level->m_iPeacocks, 0);
    }
    // The unlocked one next to them is bought.
    m_pGarden->SetFlowState(0);
    // Back in mode 0, slot 0 must reach the buy hook exactly once.
    Click(m_pWindow, 24 + 30, 228 + 30);
    EXPECT_EQ(m_Bought, std::vector<int>{0});
    m_pGarden->m_pLevel = nullptr;
}

// ---- the score panel ----

TEST_F(ScreensTest, TheScorePanelLocksWithoutItsControlsAndParksItsTaskLines)
{
    // Each missing control must lock the panel and log one more "[score] wndAfterCreate" line.
    for (const char* missing : {"clock", "decMoney1", "money"}) {
        SCOPED_TRACE(missing);
        const int before = Logged("[score] wndAfterCreate");
        cScoreWF* wf = MakeScore(ScoreScript(missing));
        ASSERT_NE(m_pScore, nullptr);
        EXPECT_TRUE(wf->IsLocked());
        EXPECT_EQ(Logged("[score] wndAfterCreate"), before + 1);
    }

    cScoreWF* wf = MakeScore();
    EXPECT_FALSE(wf->IsLocked());
    // The four lines start parked hidden at x 1029, but each keeps the shown position its script
    // gave it.
    ASSERT_EQ(wf->GetTaskLines().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const cTaskCtrl* line = wf->GetTaskLines()[size_t(i)];
        EXPECT_EQ(line->GetSlideState(), cTaskCtrl::e_slideHidden);
        EXPECT_FLOAT_EQ(line->GetRect().x, 1029.0f);
        EXPECT_EQ(line->GetShownPos(), vek::vec2(874.0f, 560.0f - 64.0f * float(i)));
    }
    EXPECT_FALSE(Get<vek::cCtrl>(m_pScore, "dump_fps")->GetState(vek::cCtrl::e_Visibility));
}

TEST_F(ScreensTest, TheScorePanelShowsFundsAndTheMedalAndAsksTheHintOncePerChange)
{
    // Gold, silver and bronze sit at u 0, 0.125 and 0.25 of icons01.
    MakeSprites("icons01", {"gold", "silver", "bronze"});
    MakeScore();
    cPlayer* player = MakePlayer();
    ASSERT_NE(player, nullptr);
    player->m_iMoney = 120;
    player->m_iIslandMoney = 4500;
    player->m_TaskSet.fTimeLimit = 100.0f;
    player->m_fClock = 50.0f;

    Tick(m_pScore, 1.0f / 30.0f);
    // The label shows the player's island money, 4500, not the 120 in m_iMoney.
    EXPECT_EQ(Get<vek::cLabelCtrl>(m_pScore, "money")->GetText(), "4500") << "away from the garden: the funds";
    EXPECT_EQ(cScoreWF::GetLastMedal(), 0);
    EXPECT_FLOAT_EQ(Get<vek::cImageCtrl>(m_pScore, "clock_medal")->GetUV().x, 0.0f);
    // A clock of 50 against a limit of 100 is expected to read as 0.5 elapsed.
    EXPECT_FLOAT_EQ(Get<cClockCtrl>(m_pScore, "clock")->GetElapsed(), 0.5f);
    player->m_fClock = 100.0f;
    Tick(m_pScore, 1.0f / 30.0f);
    EXPECT_EQ(cScoreWF::GetLastMedal(), 0) << "at exactly the limit still gold";
    EXPECT_TRUE(m_Hints.empty());

    // Half a second past the limit turns the medal silver. Across three ticks the hint hook must
    // be asked only once.
    player->m_fClock = 100.5f;
    Tick(m_pScore, 3.0f / 30.0f);
    EXPECT_EQ(cScoreWF::GetLastMedal(), 1);
    EXPECT_FLOAT_EQ(Get<vek::cImageCtrl>(m_pScore, "clock_medal")->GetUV().x, 0.125f);
    EXPECT_EQ(m_Hints, (std::vector<std::pair<int, int>>{{0, 7}})) << "silver asks once";

    // At 200 the medal is 2 and a second hint is asked, with kind 8.
    player->m_fClock = 200.0f;
    Tick(m_pScore, 1.0f / 30.0f);
    EXPECT_EQ(cScoreWF::GetLastMedal(), 2);
    ASSERT_EQ(m_Hints.size(), 2u);
    EXPECT_EQ(m_Hints[1].second, 8);
}

TEST_F(ScreensTest, TheMenuAndTheTaskLinesOpenTheirScreens)
{
    Make("escape", "function FillWindow(w) w:SetName('escape') end\n", new cBaseGDWF());
    Make("mission_goal", "function FillWindow(w) w:SetName('mission_goal') end\n", new cBaseGDWF());
    cScoreWF* wf = MakeScore();
    // The menu button opens escape only. A task line's command opens mission_goal.
    Send(m_pScore, cGUI::e_wndCommand, 0, static_cast<unsigned>(Get<vek::cCtrl>(m_pScore, "menu")->GetID()));
    EXPECT_TRUE(m_pGame->pGUI->IsWindowShown("escape"));
    EXPECT_FALSE(m_pGame->pGUI->IsWindowShown("mission_goal"));
    Send(m_pScore, cGUI::e_wndCommand, 0, static_cast<unsigned>(wf->GetTaskLines()[2]->GetID()));
    EXPECT_TRUE(m_pGame->pGUI->IsWindowShown("mission_goal"));
}

// ---- the task panel ----

TEST_F(ScreensTest, TaskLinesFollowTheActiveTasksAndLeaveWhenDone)
{
    MakeSprites("icons00", {"egg", "milk", "success", "ostrich", "goat"});
    cScoreWF* wf = MakeScore();
    MakePlayer();
    std::vector<cLevelTask> tasks;
    // Five tasks each want 3. Task 1 wants 0, so its line should start checked.
    for (const char* name : {"egg", "milk", "goat", "ostrich", "egg"}) tasks.push_back(MakeLevelTask(name, 3, 0.0f));
    tasks[1].iAmount = 0;

    UpdateTaskPanel(tasks, false);
    // Lines are handed out in task order until all four are taken.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tasks[i].pLine, wf->GetTaskLines()[i]) << i;
    EXPECT_EQ(tasks[4].pLine, nullptr) << "the fifth waits for a free line";
    EXPECT_EQ(tasks[0].pLine->GetText(), "3");
    EXPECT_EQ(tasks[0].pLine->GetIconArea(), "egg");
    EXPECT_TRUE(tasks[1].pLine->IsChecked()) << "nothing more wanted";
    EXPECT_FALSE(tasks[0].pLine->IsChecked());
    EXPECT_EQ(tasks[0].pLine->GetSlideState(), cTaskCtrl::e_slideShowing);
    EXPECT_TRUE(m_Hints.empty());
    EXPECT_FALSE(AllTaskLinesHidden());

    // The first task is done: its line bursts and leaves once fully shown.
    cTaskCtrl* first = tasks[0].pLine;
    // NO_WARE marks task 0 done. While its line is still sliding in, the task stays in the list.
    tasks[0].iWare = NO_WARE;
    UpdateTaskPanel(tasks, false);
    EXPECT_EQ(tasks.size(), 5u) << "still sliding in";
    for (cTaskCtrl* line : wf->GetTaskLines()) line->Update(2.0f);
    // Once every line is fully shown, the done task is dropped and its line starts to leave,
    // unchecked.
    UpdateTaskPanel(tasks, true);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(first->GetSlideState(), cTaskCtrl::e_slideHiding);
    EXPECT_FALSE(first->IsChecked());
    EXPECT_EQ(tasks[3].pLine, nullptr) << "the line is not free until it is hidden";

    first->Update(2.0f);
    // The hidden line goes to the waiting fifth task, now at index 3. The hint hook is asked with
    // (3, 4).
    UpdateTaskPanel(tasks, true);
    EXPECT_EQ(tasks[3].pLine, first);
    EXPECT_EQ(m_Hints, (std::vector<std::pair<int, int>>{{3, 4}}));

    // Every task is marked done. The list empties at once, but the lines still need an update to
    // finish hiding.
    for (cLevelTask& task : tasks) task.iWare = NO_WARE, task.iKind = -1;
    for (cTaskCtrl* line : wf->GetTaskLines()) line->Update(2.0f);
    UpdateTaskPanel(tasks, false);
    EXPECT_TRUE(tasks.empty());
    EXPECT_FALSE(AllTaskLinesHidden()) << "the lines are on their way out";
    for (cTaskCtrl* line : wf->GetTaskLines()) line->Update(2.0f);
    EXPECT_TRUE(AllTaskLinesHidden());
}

TEST_F(ScreensTest, ARestartOrAContinuedGameTakesTheOldLinesOffThePanel)
{
    MakeSprites("icons00", {"plant00", "plant01", "success"});
    cScoreWF* wf = MakeScore();
    cPlayer* player = MakePlayer();
    const std::vector<cTaskCtrl*>& lines = wf->GetTaskLines();
    ASSERT_EQ(lines.size(), 4u);
    const auto playWithLines = [&] {
        Play(2.0f);
        ASSERT_EQ(player->m_Tasks.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(player->m_Tasks[i].pLine, lines[i]);
            EXPECT_EQ(lines[i]->GetSlideState(), cTaskCtrl::e_slideShown);
        }
    };
    // The lines must be parked, hidden and unchecked, and no task may still point at one.
    const auto linesGone = [&] {
        for (const cTaskCtrl* line : lines) {
            EXPECT_EQ(line->GetSlideState(), cTaskCtrl::e_slideHidden);
            EXPECT_FLOAT_EQ(line->GetRect().x, cScoreWF::kHiddenTaskX);
            EXPECT_FALSE(line->IsChecked());
        }
        for (const cLevelTask& task : player->m_Tasks) EXPECT_EQ(task.pLine, nullptr);
    };

    ASSERT_TRUE(m_pGarden->StartLevel(1));
    playWithLines();
    const int32_t plant00 = g_pWareManager->FindWare("plant00");
    // Counting plant00 six times is expected to complete the first task.
    for (int i = 0; i < 6; ++i) m_pGarden->CountTaskWare(plant00);
    EXPECT_TRUE(lines[0]->IsChecked());

    {
        SCOPED_TRACE("restart");
        // A restart must clear the panel and the tasks. The new run's first line shows 6 again,
        // unchecked.
        Answer("restart_level");
        linesGone();
        EXPECT_TRUE(player->m_Tasks.empty());
        playWithLines();
        EXPECT_FALSE(lines[0]->IsChecked()) << "the new run's task is not done";
        EXPECT_EQ(lines[0]->GetText(), "6");
    }
    {
        SCOPED_TRACE("leave, then continue");
        // Leaving does not touch the lines. Continuing with m_iContinueLevel 1 clears them and
        // brings back the two saved tasks.
        Answer("exit_level");
        EXPECT_EQ(lines[1]->GetSlideState(), cTaskCtrl::e_slideShown) << "leaving keeps the panel as it is";
        player->m_iContinueLevel = 1;
        Answer("continue_last");
        linesGone();
        ASSERT_EQ(player->m_Tasks.size(), 2u) << "the saved tasks";
        playWithLines();
    }
    {
        SCOPED_TRACE("the same level started again");
        // Starting the level again directly must also take the old lines off.
        ASSERT_TRUE(m_pGarden->StartLevel(1));
        linesGone();
        playWithLines();
    }
}

TEST_F(ScreensTest, TheMedalTurnsSilverOnTheFirstTickPastTheGoldTime)
{
    MakeSprites("icons01", {"gold", "silver", "bronze"});
    MakeScore();
    cPlayer* player = MakePlayer();
    ASSERT_TRUE(m_pGarden->StartLevel(1));
    ASSERT_FLOAT_EQ(player->m_TaskSet.fTimeLimit, 100.0f);
    Play(1.0f / 30.0f);
    ASSERT_EQ(cScoreWF::GetLastMedal(), 0);

    // Exactly at the limit the level still earns gold.
    player->m_fClock = 100.0f;
    Send(m_pScore, cGUI::e_wndTimer, 33, 0);
    EXPECT_EQ(cScoreWF::GetLastMedal(), 0);

    // The rules' own clock from just before the limit, one step and one
    // panel tick at a time: the picture follows on the very tick.
    player->m_fClock = 99.0f;
    int silverAt = -1;
    for (int step = 0; step < 90; ++step) {
        Play(1.0f / 30.0f);
        const bool past = player->m_fClock > 100.0f;
        ASSERT_EQ(cScoreWF::GetLastMedal(), past ? 1 : 0) << "clock " << player->m_fClock;
        if (past && silverAt < 0) silverAt = step;
    }
    // Float steps may cross the limit a step early or late, so steps 29 to 31 are all accepted.
    EXPECT_GE(silverAt, 29);
    EXPECT_LE(silverAt, 31);
    EXPECT_FLOAT_EQ(Get<vek::cImageCtrl>(m_pScore, "clock_medal")->GetUV().x, 0.125f);
    // The whole run asks for the medal hint once, with index 0.
    EXPECT_EQ(m_Hints, (std::vector<std::pair<int, int>>{{0, 7}})) << "asked once, for the medal hint's index 0";
}

} // namespace
