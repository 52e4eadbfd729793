// The menu and profile screens on the real data pack, in the whole game
// started as the entry routine starts it: their scripts make every control
// the handlers need, and a new player is named, chosen and greeted, and
// starts the comic strip, without a warning from any of the screens. The
// name is shown as it was typed wherever the game shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "../pack_player.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/sysctrl.h"
#include "engine/gui/window.h"
#include "game/screens/window_functions.h"
#include "game/shell/comics.h"
#include "game/shell/player.h"
#include "game/world/island.h"

using namespace gametest;

namespace {

class MenusOnThePack : public PackGame {
protected:
    template <class T>
    T* Control(const char* window, const char* name)
    {
        vek::cWindow* w = Window(window);
        return w ? dynamic_cast<T*>(w->GetControl(static_cast<unsigned>(w->FindControl(name)))) : nullptr;
    }
    std::string Drawn(vek::cLabelCtrl* label) { return label ? DrawnText(*label, label->GetFont()) : "<none>"; }
    static std::string WithoutSpaces(std::string text)
    {
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        return text;
    }
    // A click in the middle of the control, then frames for the fades.
    bool Click(const char* window, const char* control)
    {
        const bool clicked = ClickControl(window, control);
        Run(20);
        return clicked;
    }
};

TEST_F(MenusOnThePack, ANewPlayerIsNamedChosenGreetedAndStartsTheStrip)
{
    StartOnPack();
    ASSERT_TRUE(RunToMainMenu(3000)) << ConsoleLog();
    Frames(20);
    ASSERT_TRUE(Shown("main"));
    EXPECT_EQ(m_pGame->GetFocusWidgetName(), "island");
    auto* label = Control<vek::cLabelCtrl>("main", "lbProfile");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find(g_pGarden->GetPlayerName()), std::string::npos) << label->GetText();
    EXPECT_EQ(label->GetText().find("%s"), std::string::npos);

    ASSERT_TRUE(Click("main", "btProfile"));
    ASSERT_TRUE(Shown("profile_select"));
    EXPECT_EQ(Control<vek::cListSysCtrl>("profile_select", "lstProfile")->GetItemCount(), 1u);
    Click("profile_select", "btAdd");
    ASSERT_TRUE(Shown("profile_add"));
    auto* name = Control<vek::cEditSysCtrl>("profile_add", "name");
    ASSERT_NE(name, nullptr);
    // A name typed with the caret the text drawer takes for its colour
    // codes: the field, the list, the greeting, the question before a
    // delete and the level map's player panel all show it as typed.
    const std::string typed = "Rock^n^Roll Band";
    for (int i = 0; i < 16; ++i) Key(SDL_SCANCODE_BACKSPACE);
    Type(typed);
    EXPECT_EQ(Drawn(const_cast<vek::cLabelSysCtrl*>(&name->GetLabel())), typed);
    Click("profile_add", "ok");
    EXPECT_FALSE(Shown("profile_add"));
    EXPECT_EQ(g_pGarden->GetPlayerName(), typed);
    auto* list = Control<vek::cListSysCtrl>("profile_select", "lstProfile");
    ASSERT_EQ(list->GetItemCount(), 2u);
    const unsigned chosen = list->GetSelectedItem(0);
    ASSERT_LT(chosen, 2u);
    EXPECT_EQ(Drawn(dynamic_cast<vek::cLabelCtrl*>(list->GetItemCtrl(chosen))), typed);
    Click("profile_select", "btOk");
    EXPECT_FALSE(Shown("profile_select"));
    EXPECT_EQ(Drawn(label), "Hello, " + typed + "!");
    Click("main", "btProfile");
    Click("profile_select", "btDelete");
    ASSERT_TRUE(Shown("messagebox"));
    const std::string question = WithoutSpaces(Drawn(Control<vek::cLabelCtrl>("messagebox", "text")));
    EXPECT_NE(question.find(WithoutSpaces("'" + typed + "'")), std::string::npos) << question;
    Click("messagebox", "cancel");
    EXPECT_EQ(g_pGarden->GetPlayerCount(), 2);
    Click("profile_select", "btOk");
    ASSERT_TRUE(Shown("main"));

    // The options open from the menu and go back to it.
    Click("main", "btOptions");
    ASSERT_TRUE(Shown("options"));
    EXPECT_EQ(Control<vek::cListCtrl>("options", "lstResolution")->GetItemCount(), 5u);
    Click("options", "btBack");
    EXPECT_FALSE(Shown("options"));
    EXPECT_TRUE(Shown("main"));

    // A new game: the comic strip, turned to its end, then the level map.
    Click("main", "btStart");
    EXPECT_EQ(m_pGame->GetFocusWidgetName(), "comics");
    ASSERT_TRUE(Shown("comics"));
    for (int page = 0; page < 4 && m_pGame->GetFocusWidgetName() == "comics"; ++page) Click("comics", "next");
    EXPECT_EQ(m_pGame->GetFocusWidgetName(), "island");
    EXPECT_EQ(g_pGarden->m_pIsland->iMode, cIsland::e_modeIsland);
    // The player panel shows once a level is won.
    g_pGarden->GetPlayer()->m_iProgress = 1;
    g_pGarden->SendWindowMessage("island", 0, 0);
    Run(2);
    auto* panel = Control<vek::cLabelCtrl>("island", "profile");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetState(vek::cCtrl::e_Visibility));
    EXPECT_EQ(Drawn(panel), typed);

    // The pause menu over the map leaves to the main menu without a question.
    Key(SDL_SCANCODE_ESCAPE);
    Run(20);
    if (Shown("escape")) {
        Click("escape", "btEnd");
        EXPECT_FALSE(Shown("messagebox"));
        EXPECT_TRUE(Shown("main"));
    }

    const std::string log = ConsoleLog();
    for (const char* screen : {"[main]", "[escape]", "[options]", "[profile_select]", "[profile_add]", "[comics]"})
        EXPECT_EQ(log.find(screen), std::string::npos) << log;
}

} // namespace
