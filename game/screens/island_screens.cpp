/*
 * Runs the window functions for the island map panel, the building edit screen and the garden and
 * island statistics screens. On e_wndAfterCreate each screen looks up its controls by name and
 * keeps them in a file-level struct; a missing control clears that struct and reports an error.
 * Show messages then refill labels, images and visibility from the garden, the player and the
 * island. The two statistics screens each raise the game pause once while they are shown and lower
 * it on e_wndHideImmediately. Sprites are looked up lazily and cached until
 * ForgetIslandScreenSprites clears them.
 */
#include "game/screens/island_screens.h"

#include <algorithm>
#include <vector>

#include "engine/app/game.h"
#include "engine/core/format.h"
#include "engine/graphics/draw2d.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/gui.h"
#include "engine/gui/sysctrl.h"
#include "engine/gui/window.h"
#include "game/screens/controls.h"
#include "game/screens/window_functions.h"
#include "game/shell/garden.h"
#include "game/shell/locale_gd.h"
#include "game/shell/player.h"
#include "game/shell/texture_info.h"
#include "game/shell/window_message.h"
#include "game/world/building.h"
#include "game/world/game_sound.h"
#include "game/world/island.h"
#include "game/world/training.h"
#include "game/world/walk_map.h"
#include "game/world/ware.h"

namespace {

// The number of rating star images; the panel names them star0 to star4.
constexpr int kStars = 5;
// The number of island rating images; the panel names them island_star0 to island_star9.
constexpr int kHouses = 10;
// Each name serves as a control name, as the control name after "num_" and as a sprite area. Index
// k also selects player->m_AnimalCounts[k].
const char* const kAnimalNames[kAnimalKinds] = {"ostrich", "goat", "hive", "peacock"};

void SetLabel(vek::cCtrl* control, const vek::string& text)
{
    // Does nothing unless the control is a cLabelCtrl.
    if (auto* label = dynamic_cast<vek::cLabelCtrl*>(control)) label->SetText(text);
}

void SetLabelColor(vek::cCtrl* control, const vek::vec3& c)
{
    // Colours only cLabelSysCtrl controls, which is a different class from the one SetLabel writes
    // to.
    if (auto* label = dynamic_cast<vek::cLabelSysCtrl*>(control)) label->SetColor(c.x, c.y, c.z);
}

void SetVisible(vek::cCtrl* control, bool visible)
{
    if (!control) return;
    if (visible) control->EnableState(vek::cCtrl::e_Visibility);
    else control->DisableState(vek::cCtrl::e_Visibility);
}

// Shows the sprite's first frame on the image; `resize` also gives the
// image the sprite's pixel size.
void ShowSprite(vek::cCtrl* control, const cSprite& sprite, bool resize)
{
    vek::cImageCtrl* image = ToImageCtrl(control);
    // An empty or frameless sprite leaves the image as it was.
    if (!image || sprite.iTexture == 0 || !sprite.pFrames || sprite.iFrameCount <= 0) return;
    image->SetTextureID(sprite.iTexture);
    if (resize) image->SetSize(sprite.fWidth, sprite.fHeight, 0);
    const vek::rectf& uv = sprite.pFrames[0];
    image->SetUVPos(uv.x, uv.y, 0);
    image->SetUVSize(uv.w, uv.h, 0);
}

bool LookUp(const char* texture, const char* area, cSprite* sprite)
{
    // The garden's sprite table is used when one exists; otherwise the global lookup is used,
    // which takes the area before the sprite.
    return g_pGarden ? g_pGarden->GetSprite(texture, sprite, area) : LookUpSprite(texture, area, sprite);
}

// A shown hint gives way to a statistics screen; its window goes only for
// the hint that points at this screen's button.
void DropHint(int kind)
{
    // Any shown hint is forgotten (set to -1), but the "hint" window is hidden only when the
    // hint's kind matches.
    if (!g_pGarden || g_pGarden->m_iShownHint == -1) return;
    vek::cGUI* gui = vek::GetEngineGUI();
    if (g_pGarden->m_iShownHint == kind && gui && gui->IsWindowShown("hint")) gui->HideWindow("hint");
    g_pGarden->m_iShownHint = -1;
}

void RaisePause(bool& raised)
{
    // The flag makes this count once per window. A negative pause goes to 0 after the increment:
    // -3 becomes -2 and is then set to 0.
    if (raised || !vek::g_pGame) return;
    if (++vek::g_pGame->iPause < 0) vek::g_pGame->iPause = 0;
    raised = true;
}

void LowerPause(bool& raised)
{
    if (!raised) return;
    // Undoes only this window's own raise and never takes the pause below 0.
    if (vek::g_pGame && vek::g_pGame->iPause > 0) --vek::g_pGame->iPause;
    raised = false;
}

// ---- "island" ----

struct cIslandControls {
    vek::cCtrl* profile = nullptr;
    vek::cCtrl* rate = nullptr;
    vek::cCtrl* islandRate = nullptr;
    vek::cCtrl* butRate = nullptr;
    vek::cCtrl* butIslandRate = nullptr;
    vek::cCtrl* face = nullptr;
    vek::cCtrl* islandFace = nullptr;
    vek::cCtrl* frame = nullptr;
    vek::cCtrl* decor = nullptr;
    vek::cCtrl* islandFrame = nullptr;
    vek::cCtrl* islandDecor = nullptr;
    vek::cCtrl* stars[kStars] = {};
    vek::cCtrl* houses[kHouses] = {};
    vek::cWindow* window = nullptr;
    // Every control that FindIslandControls requires and that RefreshIsland shows or hides; the
    // window is not part of it.
    std::vector<vek::cCtrl*> All() const
    {
        std::vector<vek::cCtrl*> all = {profile, rate,  islandRate,  butRate,    butIslandRate, face,
                                        islandFace, frame, decor, islandFrame, islandDecor};
        all.insert(all.end(), stars, stars + kStars);
        all.insert(all.end(), houses, houses + kHouses);
        return all;
    }
} g_Island;

struct cIslandSprites {
    bool looked = false;
    cSprite star, starEmpty, house, houseEmpty;
} g_IslandSprites;

// The controls are collected locally and stored only when all are found. Otherwise g_Island is
// reset, and its null profile makes RefreshIsland return early.
bool FindIslandControls(vek::cWindow* w)
{
    cIslandControls c;
    c.profile = GetWindowControl(w, "profile");
    c.rate = GetWindowControl(w, "rate");
    c.islandRate = GetWindowControl(w, "island_rate");
    c.butRate = GetWindowControl(w, "but_rate");
    c.butIslandRate = GetWindowControl(w, "but_island_rate");
    c.face = GetWindowControl(w, "face");
    c.islandFace = GetWindowControl(w, "island_face");
    c.frame = GetWindowControl(w, "frame");
    c.decor = GetWindowControl(w, "decor");
    c.islandFrame = GetWindowControl(w, "island_frame");
    c.islandDecor = GetWindowControl(w, "island_decor");
    // With no window every star slot is null, so the check below fails.
    for (int i = 0; i < kStars; ++i) c.stars[i] = w ? GetWindowControl(w, vek::Formatted("star%i", i)) : nullptr;
    for (int i = 0; i < kHouses; ++i)
        c.houses[i] = w ? GetWindowControl(w, vek::Formatted("island_star%i", i)) : nullptr;
    for (vek::cCtrl* control : c.All())
        if (!control) {
            g_Island = cIslandControls();
            return false;
        }
    // The star and house images are set to the icons00 texture; ShowSprite later sets their UVs to
    // the chosen frame.
    for (vek::cCtrl* control : c.stars)
        if (vek::cImageCtrl* image = ToImageCtrl(control)) image->SetTexture("icons00");
    for (vek::cCtrl* control : c.houses)
        if (vek::cImageCtrl* image = ToImageCtrl(control)) image->SetTexture("icons00");
    c.window = w;
    g_Island = c;
    return true;
}

void RefreshIsland()
{
    if (!g_Island.profile) return;
    // Looked up once. A sprite that is not found stays empty, and ShowSprite then leaves its image
    // alone until ForgetIslandScreenSprites resets the flag.
    if (!g_IslandSprites.looked) {
        g_IslandSprites.looked = true;
        LookUp("icons00", "star", &g_IslandSprites.star);
        LookUp("icons00", "star_empty", &g_IslandSprites.starEmpty);
        LookUp("icons00", "house", &g_IslandSprites.house);
        LookUp("icons00", "house_empty", &g_IslandSprites.houseEmpty);
    }
    const cPlayer* player = g_pGarden ? g_pGarden->GetPlayer() : nullptr;
    // Colour codes in the player's name are escaped so that the label shows them as text.
    SetLabel(g_Island.profile, player ? vek::EscapeColorCodes(player->m_strName) : vek::string());

    vek::string text;
    int stars = 0;
    if (g_pGarden) g_pGarden->GetRate(&text, &stars);
    SetLabel(g_Island.rate, text);
    // With stars 3, star0 to star2 get the full sprite and star3 and star4 the empty one.
    for (int i = 0; i < kStars; ++i)
        ShowSprite(g_Island.stars[i], i < stars ? g_IslandSprites.star : g_IslandSprites.starEmpty, false);

    const cIsland* island = GetIsland();
    int houses = 0;
    text.clear();
    if (g_pGarden) g_pGarden->GetIslandRate(&text, &houses);
    SetLabel(g_Island.islandRate, text);
    for (int i = 0; i < kHouses; ++i)
        ShowSprite(g_Island.houses[i], i < houses ? g_IslandSprites.house : g_IslandSprites.houseEmpty, false);

    // The panel shows once the player has made progress or while the island is in level mode.
    const bool shown = (player && player->m_iProgress > 0) || (island && island->iMode == cIsland::e_modeLevel);
    for (vek::cCtrl* control : g_Island.All()) SetVisible(control, shown);
    // The panels' captions and any other decoration the script adds go with
    // them: a new player's map shows no lone piece of an empty panel.
    if (g_Island.window)
        for (unsigned i = 0; i < g_Island.window->GetControlCount(); ++i)
            SetVisible(g_Island.window->GetControl(i), shown);
}

// ---- "edit" ----

int g_iEditCategory = e_editMarket;
// Checking the tab at position i sets g_iEditCategory to i, and that value is compared with
// EditCategoryOf. This order must therefore match the e_edit values.
const char* const kTabNames[4] = {"market", "house", "factory", "special"};

// ---- "stat_garden" ----

struct cStatGarden {
    // Parallel to g_pWareManager->vecWares by index; a ware without both controls keeps nullptr
    // and is skipped on show.
    std::vector<vek::cCtrl*> wareImages, wareLabels;
    vek::cCtrl* animalImages[kAnimalKinds] = {};
    vek::cCtrl* animalLabels[kAnimalKinds] = {};
    // Set after the first lookup of the lock sprite, whether it was found or not.
    bool lockLooked = false;
    cSprite lock;
} g_StatGarden;

// One entry: the sprite and "x%i" in the on colour when counted, else the
// lock and "x0" in the off colour.
void ShowCount(vek::cCtrl* image, vek::cCtrl* label, const char* sprite, int count)
{
    cSprite icon;
    if (count != 0) {
        // The image is resized to the sprite; if the lookup fails, the image keeps its previous
        // picture while the label still changes.
        if (LookUp("icons00", sprite, &icon)) ShowSprite(image, icon, true);
        SetLabel(label, vek::Formatted("x%i", count));
        SetLabelColor(label, StatOnColor());
    } else {
        ShowSprite(image, g_StatGarden.lock, true);
        SetLabel(label, "x0");
        SetLabelColor(label, StatOffColor());
    }
}

// ---- "stat_island" ----

const char* const kStatKinds[5] = {"market", "factory", "institute", "animals", "statue"};
// Each array is indexed like kStatKinds: 0 markets, 1 factories, 2 institute, 3 animals, 4 statue.
struct cStatIsland {
    vek::cCtrl* people = nullptr;
    vek::cCtrl* house = nullptr;
    vek::cCtrl* image[5] = {};
    vek::cCtrl* lock[5] = {};
    vek::cCtrl* caption[5] = {};
    vek::cCtrl* number[5] = {};
} g_StatIsland;

void ShowKind(int k, int count, bool have)
{
    // The count is written even when the kind is missing, so "x0" shows beside the lock.
    SetLabel(g_StatIsland.number[k], vek::Formatted("x%i", count));
    SetVisible(g_StatIsland.image[k], have);
    SetVisible(g_StatIsland.caption[k], have);
    SetVisible(g_StatIsland.lock[k], !have);
    SetLabelColor(g_StatIsland.number[k], have ? StatOnColor() : StatOffColor());
}

} // namespace

// Any category other than house, market or factory is filed under special.
int EditCategoryOf(int32_t buildingCategory)
{
    switch (buildingCategory) {
    case cBuild::e_catHouse: return e_editHouse;
    case cBuild::e_catMarket: return e_editMarket;
    case cBuild::e_catFactory: return e_editFactory;
    default: return e_editSpecial;
    }
}

int GetEditCategory() { return g_iEditCategory; }

// Clears both caches so that the next show looks the sprites up again.
void ForgetIslandScreenSprites()
{
    g_IslandSprites = cIslandSprites();
    g_StatGarden.lockLooked = false;
    g_StatGarden.lock = cSprite();
}

vek::vec3 StatOnColor() { return vek::vec3(165.0f / 255.0f, 0.0f, 33.0f / 255.0f); }
vek::vec3 StatOffColor() { return vek::vec3(195.0f / 255.0f, 135.0f / 255.0f, 76.0f / 255.0f); }

int cIslandWF::Call(vek::cWindow* window, int message, unsigned a, unsigned b)
{
    // Messages are handled only when CanHandle allows it and a window is given; every message is
    // still passed on to cBaseWF.
    if (CanHandle() && window) {
        switch (message) {
        case vek::cGUI::e_wndAfterCreate:
            if (!FindIslandControls(window)) return OnError(window, "wndAfterCreate");
            break;
        case vek::cGUI::e_wndShow:
        // The game's own window message refreshes the panel just as showing it does.
        case kGameWindowMessage:
            RefreshIsland();
            break;
        case vek::cGUI::e_wndCommand:
            // b holds the commanding control's ID; 0 is never matched. The training step is
            // reported before the statistics screen opens.
            if (g_pGarden && b != 0 && g_Island.butRate && static_cast<int>(b) == g_Island.butRate->GetID()) {
                if (cIsland* island = GetIsland())
                    if (island->hooks.trainingStep) island->hooks.trainingStep(e_lessonRate, e_stepRateButton);
                g_pGarden->ShowGameWindow("stat_garden", 1);
            } else if (g_pGarden && b != 0 && g_Island.butIslandRate &&
                       static_cast<int>(b) == g_Island.butIslandRate->GetID()) {
                if (cIsland* island = GetIsland())
                    if (island->hooks.trainingStep) island->hooks.trainingStep(e_lessonIslandRate, e_stepRateButton);
                g_pGarden->ShowGameWindow("stat_island", 1);
            }
            break;
        default:
            break;
        }
    }
    return cBaseWF::Call(window, message, a, b);
}

int cEditWF::Call(vek::cWindow* window, int message, unsigned a, unsigned b)
{
    if (CanHandle() && window) {
        switch (message) {
        case vek::cGUI::e_wndAfterCreate: {
            if (!GetWindowControlAs<cToolbarCtrl>(window, "toolbar")) return OnError(window, "wndAfterCreate");
            // One entry per kTabNames entry, with 0 for a tab the window lacks; e_wndCheck
            // compares these IDs with the checked control.
            g_vecTabGroup.clear();
            for (const char* name : kTabNames) g_vecTabGroup.push_back(GetWindowControl(window, name) ? window->FindControl(name) : 0);
            // The screen opens on the markets: the tab is pushed as if clicked.
            if (vek::cCtrl* market = GetWindowControl(window, "market"))
                market->OnMessage(vek::cGUI::e_wndLButtonDown, 0, 0);
            break;
        }
        case vek::cGUI::e_wndCheck: {
            // The category changes only when b matches a tab ID. The toolbar is then rebuilt with
            // only the buildings of that category: on the house tab, a registry of market 0 and
            // house 1 lists item 1.
            ReleaseGroupTabs(window, static_cast<int>(b));
            for (int i = 0; i < 4 && i < static_cast<int>(g_vecTabGroup.size()); ++i)
                if (g_vecTabGroup[static_cast<size_t>(i)] != 0 && g_vecTabGroup[static_cast<size_t>(i)] == static_cast<int>(b))
                    g_iEditCategory = i;
            auto* toolbar = GetWindowControlAs<cToolbarCtrl>(window, "toolbar");
            if (!toolbar) break;
            toolbar->DeleteAllItems();
            if (!g_pGarden) break;
            const cBuildingRegistry& registry = g_pGarden->GetBuildings();
            for (size_t i = 0; i < registry.Count(); ++i) {
                const cHouse* definition = registry.Get(static_cast<uint32_t>(i));
                if (definition && EditCategoryOf(definition->GetValue()) == g_iEditCategory)
                    toolbar->AddBuildingItem(static_cast<int>(i));
            }
            break;
        }
        case vek::cGUI::e_wndItemSelect: {
            auto* toolbar = GetWindowControlAs<cToolbarCtrl>(window, "toolbar");
            cIsland* island = GetIsland();
            // Only selections from this toolbar count. Any placement in progress is cancelled
            // before a new one starts, and a negative item value starts none.
            if (!toolbar || !island || !g_pGarden || static_cast<int>(b) != toolbar->GetID()) break;
            island->CancelPlacement();
            const int index = toolbar->GetItemData(a);
            if (index >= 0) island->StartPlacement(g_pGarden->CreateBuilding(static_cast<unsigned>(index), island));
            break;
        }
        case vek::cGUI::e_wndMouseEnter:
            // Moving the pointer onto the edit panel sends the island a mouse-leave.
            if (cIsland* island = GetIsland()) island->OnInput(vek::cGUI::e_wndMouseLeave, 0);
            break;
        default:
            break;
        }
    }
    return cBaseWF::Call(window, message, a, b);
}

int cStatGardenWF::Call(vek::cWindow* window, int message, unsigned a, unsigned b)
{
    // Checked before CanHandle, so the pause this window raised is lowered however the window is
    // hidden.
    if (message == vek::cGUI::e_wndHideImmediately) LowerPause(m_bPauseRaised);
    if (CanHandle() && window) {
        switch (message) {
        case vek::cGUI::e_wndAfterCreate: {
            // Sized to the ware table on each create, so indices stay aligned with the table even
            // for wares without controls.
            const size_t wares = g_pWareManager ? g_pWareManager->vecWares.size() : 0;
            g_StatGarden.wareImages.assign(wares, nullptr);
            g_StatGarden.wareLabels.assign(wares, nullptr);
            for (size_t i = 0; i < wares; ++i) {
                const cWare* ware = g_pWareManager->vecWares[i];
                if (!ware || ware->strName.empty()) continue;
                vek::cCtrl* image = GetWindowControl(window, ware->strName);
                vek::cCtrl* label = GetWindowControl(window, "num_" + ware->strName);
                if (image && label) {
                    g_StatGarden.wareImages[i] = image;
                    g_StatGarden.wareLabels[i] = label;
                }
            }
            for (int k = 0; k < kAnimalKinds; ++k) {
                g_StatGarden.animalImages[k] = GetWindowControl(window, kAnimalNames[k]);
                g_StatGarden.animalLabels[k] = GetWindowControl(window, vek::string("num_") + kAnimalNames[k]);
                // All animal controls are required; one missing clears every animal slot so that
                // show skips them all.
                if (!g_StatGarden.animalImages[k] || !g_StatGarden.animalLabels[k]) {
                    for (int j = 0; j < kAnimalKinds; ++j) g_StatGarden.animalImages[j] = g_StatGarden.animalLabels[j] = nullptr;
                    return OnError(window, "wndAfterCreate");
                }
            }
            break;
        }
        case vek::cGUI::e_wndShow: {
            if (!g_StatGarden.lockLooked) {
                g_StatGarden.lockLooked = true;
                LookUp("icons01", "lock", &g_StatGarden.lock);
            }
            // Dropping the hint and raising the pause happen only after the lock sprite has been
            // found with frames.
            if (g_StatGarden.lock.iFrameCount > 0) {
                DropHint(5);
                RaisePause(m_bPauseRaised);
            }
            const cPlayer* player = g_pGarden ? g_pGarden->GetPlayer() : nullptr;
            for (size_t i = 0; i < g_StatGarden.wareImages.size(); ++i) {
                if (!g_StatGarden.wareImages[i]) continue;
                // The count is the player's value at the ware's index, or 0 beyond the player's
                // list or without a player.
                const int count = player && i < player->m_Values.size() ? player->m_Values[i] : 0;
                ShowCount(g_StatGarden.wareImages[i], g_StatGarden.wareLabels[i],
                          g_pWareManager->vecWares[i]->strName.c_str(), count);
            }
            for (int k = 0; k < kAnimalKinds; ++k) {
                if (!g_StatGarden.animalImages[k]) continue;
                const size_t at = static_cast<size_t>(k);
                const int count = player && at < player->m_AnimalCounts.size() ? player->m_AnimalCounts[at] : 0;
                ShowCount(g_StatGarden.animalImages[k], g_StatGarden.animalLabels[k], kAnimalNames[k], count);
            }
            break;
        }
        case vek::cGUI::e_wndCommand:
            HideOnCommandFrom(window, b, "ok");
            break;
        default:
            break;
        }
    }
    return cBaseWF::Call(window, message, a, b);
}

int cStatIslandWF::Call(vek::cWindow* window, int message, unsigned a, unsigned b)
{
    // As on the garden screen, the pause is lowered before any CanHandle check.
    if (message == vek::cGUI::e_wndHideImmediately) LowerPause(m_bPauseRaised);
    if (CanHandle() && window) {
        switch (message) {
        case vek::cGUI::e_wndAfterCreate: {
            cStatIsland c;
            c.people = GetWindowControl(window, "num_people");
            c.house = GetWindowControl(window, "num_house");
            bool all = c.people && c.house;
            // All four controls of each of the five kinds, both counters and "ok" are required
            // before anything is stored.
            for (int k = 0; k < 5; ++k) {
                const vek::string kind = kStatKinds[k];
                c.image[k] = GetWindowControl(window, "img_" + kind);
                c.lock[k] = GetWindowControl(window, "img_" + kind + "_lock");
                c.caption[k] = GetWindowControl(window, "lb_" + kind);
                c.number[k] = GetWindowControl(window, "num_" + kind);
                all = all && c.image[k] && c.lock[k] && c.caption[k] && c.number[k];
            }
            if (!all || !GetWindowControl(window, "ok")) {
                g_StatIsland = cStatIsland();
                return OnError(window, "wndAfterCreate");
            }
            g_StatIsland = c;
            break;
        }
        case vek::cGUI::e_wndShow: {
            // Unlike the garden screen, the hint is dropped and the pause raised on every show.
            DropHint(6);
            RaisePause(m_bPauseRaised);
            if (!g_StatIsland.people) break;
            cIsland* island = GetIsland();
            // The people of a house count from the moment it stands: a new
            // house's settlers come by ship and walk about only once they
            // land, and the rating shown right after the house's "+1"
            // would still leave them out.
            const size_t walkers = island ? island->GetWalkMap().GetFollowerCount() : 0;
            // Walkers are clamped to the int range, and the larger of the two counts is shown: 3
            // walkers with CountPeople 5 shows x5.
            const int people = island ? std::max(static_cast<int>(std::min<size_t>(walkers, 0x7fffffff)),
                                                 island->CountPeople())
                                      : 0;
            SetLabel(g_StatIsland.people, vek::Formatted("x%i", people));
            int houses = 0, markets = 0, factories = 0;
            if (island)
                for (const cHouse* building : island->GetBuildings()) {
                    // Buildings in e_stateNone are left out of every count.
                    if (building->iState == cHouse::e_stateNone) continue;
                    switch (building->GetValue()) {
                    case cBuild::e_catHouse: ++houses; break;
                    case cBuild::e_catMarket: ++markets; break;
                    case cBuild::e_catFactory: ++factories; break;
                    default: break;
                    }
                }
            SetLabel(g_StatIsland.house, vek::Formatted("x%i", houses));
            // Markets and factories go to slots 0 and 1, and each is locked when its count is 0.
            ShowKind(0, markets, markets > 0);
            ShowKind(1, factories, factories > 0);
            const char* const special[3] = {"institute00", "animals00", "statue00"};
            for (int k = 0; k < 3; ++k) {
                const bool built = island && island->IsHouseBuilt(special[k]);
                // Each special building shows 1 and is unlocked when a house of that name is
                // built, or 0 and locked otherwise.
                ShowKind(2 + k, built ? 1 : 0, built);
            }
            break;
        }
        case vek::cGUI::e_wndCommand:
            HideOnCommandFrom(window, b, "ok");
            break;
        default:
            break;
        }
    }
    return cBaseWF::Call(window, message, a, b);
}
