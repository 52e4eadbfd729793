// The screen hints: ten kinds of pointer hints shown in the window "hint",
// some once per profile (the profile's hint-state list), and the island
// services they lean on (the building and the level spot of a level, what a
// building would cost).
#include <algorithm>
#include <cmath>

#include "engine/app/game.h"
#include "engine/core/format.h"
#include "engine/graphics/curve.h"
#include "engine/gui/ctrl.h"
#include "engine/gui/gui.h"
#include "engine/gui/window.h"
#include "game/objects/object.h"
#include "game/objects/plant.h"
#include "game/screens/controls.h"
#include "game/screens/window_functions.h"
#include "game/shell/garden.h"
#include "game/shell/locale_gd.h"
#include "game/shell/player.h"
#include "game/world/building.h"
#include "game/world/hints.h"
#include "game/world/island.h"
#include "game/world/level.h"
#include "game/world/level_defs.h"
#include "game/world/level_task.h"
#include "game/world/rules.h"
#include "game/world/training.h"
#include "game/world/ware.h"

namespace {

constexpr float kHalfWidth = 512.0f;
constexpr float kHalfHeight = 384.0f;

// The level's first object matching the mask, or null when there is no level, nothing matches, or
// the match is the level's null object, so callers need to test only one pointer.
cObject* FirstObject(const cLevel* level, uint32_t mask)
{
    if (!level) return nullptr;
    cObject* found = level->FindObject(cell(), mask);
    return found && found != level->GetNullObject() ? found : nullptr;
}

// A hint's text, where it points and how it sits there.
struct cPlacement {
    vek::string text;
    vek::vec2 point;
    int flags = 0;
};

} // namespace

// An index past the end of the event list reads as unseen, as does a missing player.
bool cGarden::IsEventSeen(unsigned i) const
{
    const cPlayer* player = GetPlayer();
    return player && i < player->m_Events.size() && player->m_Events[i] != 0;
}

void cGarden::SetEventSeen11()
{
    cPlayer* player = GetPlayer();
    if (!player) return;
    // The list is first padded with zeros to cTraining::kLessons entries so the write lands inside
    // it; entries already there keep their values.
    const auto lessons = static_cast<size_t>(cTraining::kLessons);
    if (player->m_Events.size() < lessons) player->m_Events.resize(lessons, 0);
    player->m_Events[e_lessonPlantInstead] = 1;
}

int cGarden::FindLevelSpot(const cBuild* building) const
{
    return building && m_pIsland ? m_pIsland->FindLevelSpot(*building) : -1;
}

cHouse* cGarden::GetLevelHouse(int level) const { return m_pIsland ? m_pIsland->GetLevelHouse(level) : nullptr; }

// The cost shown in the hint: the price when the island money covers it, otherwise the money less
// 5, or all of it below 5. With price 100: funds 150 give 100, funds 40 give 35, funds 3 give 3.
int cGarden::GetHintCost(const cHouse* building) const
{
    if (!building) return 0;
    const cPlayer* player = GetPlayer();
    const int funds = player ? player->m_iIslandMoney : 0;
    const int price = building->iPrice;
    if (funds >= price) return price;
    return funds < 5 ? funds : funds - 5;
}

// Each case fills the placement, the modal flag and shown; only a shown hint is recorded in
// m_iShownHint, handed to m_pHint and opened in window "hint". A hint whose kind is e_hintDone, or
// any hint asked for outside level play or during training, does nothing.
void cGarden::ShowHint(int index, unsigned kind)
{
    cPlayer* player = GetPlayer();
    if (!player || kind >= kHintKinds) return;
    if (GetFlowState() != e_playLevel || m_Training.IsActive()) return;
    // Padding keeps the reference below in range; it is written back at the end or by the new-task
    // case.
    if (player->m_Hints.size() < static_cast<size_t>(kHintKinds)) player->m_Hints.resize(kHintKinds, 0);
    int32_t& state = player->m_Hints[kind];
    if (state == e_hintDone) return;

    const cLocaleGD& texts = GetLocaleGD();
    const cIsland* island = m_pIsland;
    // Island coordinates minus this scroll give screen points; without an island the scroll counts
    // as zero.
    const vek::vec2 scroll = island ? vek::vec2(island->fScrollX, island->fScrollY) : vek::vec2(0.0f, 0.0f);
    cPlacement at;
    int modal = 0;
    bool shown = false;
    switch (kind) {
    case e_hintBasketUp:
        if (const cObject* bin = FirstObject(m_pLevel, OBJ_TOOL_BIN)) {
            const vek::rectf r = bin->GetRect();
            at = {texts.HintBinUp, vek::vec2(r.x + r.w, r.y + r.h), 12};
            modal = 1;
            shown = true;
        }
        break;
    case e_hintConstruct:
        if (cHouse* house = player ? GetLevelHouse(player->m_iLevel) : nullptr) {
            const int cost = GetHintCost(house);
            const vek::string own = GetLevelBuildingText(player->m_iLevel);
            // The level's own building text wins unless it is empty or the house is already built;
            // a category other than house, market or factory leaves the text empty.
            if (own.empty() || house->GetState() == cHouse::e_stateBuilt) {
                switch (house->iCategory) {
                case cBuild::e_catHouse: at.text = vek::Formatted(texts.HintConstructHouse.c_str(), cost); break;
                case cBuild::e_catMarket: at.text = vek::Formatted(texts.HintConstructMarket.c_str(), cost); break;
                case cBuild::e_catFactory: {
                    vek::string ware;
                    // The ware title stays empty without a ware manager, for a building that is
                    // not a factory, or for a factory with no output ware.
                    if (house->GetType() == cBuild::e_typeFactory && g_pWareManager) {
                        const int32_t output = static_cast<const cFactory*>(house)->iOutputWare;
                        if (output != NO_WARE) ware = g_pWareManager->GetWare(static_cast<uint32_t>(output))->strTitle;
                    }
                    at.text = vek::Formatted(texts.HintConstructFactory.c_str(), cost, ware.c_str());
                    break;
                }
                default: break;
                }
            } else {
                at.text = vek::Formatted(own.c_str(), cost);
            }
            // The house's rectangle on screen. With rect.x 700 and scroll.x 100, r.x is 600, past
            // 512, so the hint takes side 1 and points at the house's left edge; at r.x 300 it
            // takes side 4 and points at the right edge.
            const vek::rectf r(house->rect.x - scroll.x, house->rect.y - scroll.y, house->rect.w, house->rect.h);
            const bool right = r.x > kHalfWidth;
            const int side = right ? 1 : 4;
            at.point = vek::vec2(right ? r.x : r.x + r.w, r.y);
            // Only a non-scrolling island with the house in the upper half points inside the
            // house, at 20% or 80% across and 80% down; otherwise it points at the top edge.
            if (CanScrollIsland()) {
                at.flags = side + 32;
            } else if (r.y < kHalfHeight) {
                at.point = vek::vec2(r.x + r.w * (right ? 0.2f : 0.8f), r.y + r.h * 0.8f);
                at.flags = side + 8;
            } else {
                at.flags = side + 32;
            }
            shown = true;
        }
        break;
    case e_hintNewPeople:
        if (cShip* ship = GetTrainingWorld().GetFirstShip(); ship && island) {
            // While a level is played the ship sails past the garden, and
            // the island's route lies far off that screen: the modal hint
            // would be out of reach of the mouse.
            const bool garden = vek::g_pGame && vek::g_pGame->GetFocusWidgetName() == "garden";
            // In the garden the ship's position plus the scroll gives island coordinates, matching
            // the route value used otherwise; both then have the scroll taken off again.
            const vek::vec2 p = garden ? ShipPosition(*ship) + scroll : island->route.GetValue(ship->fProgress);
            at = {texts.HintNewPeople, vek::vec2(p.x + 20.0f - scroll.x, p.y - 5.0f - scroll.y), 36};
            // A new ship starts out at sea beyond the view: the hint points
            // from the edge of the screen, where its "OK" can be reached.
            const vek::vec2 wanted = at.point;
            at.point.x = std::min(std::max(at.point.x, 0.0f), kHalfWidth * 2.0f);
            at.point.y = std::min(std::max(at.point.y, 0.0f), kHalfHeight * 2.0f);
            // A clamped point also picks new flags. A point at (-40, 300) becomes (0, 300): x is
            // not past 512, giving 4, and y is above 384, giving 8, so the flags are 12.
            if (at.point.x != wanted.x || at.point.y != wanted.y)
                at.flags = (at.point.x > kHalfWidth ? 1 : 4) + (at.point.y < kHalfHeight ? 8 : 32);
            modal = 1;
            // The ship's speed doubles each time this hint is shown.
            ship->fSpeed *= 2.0f;
            shown = true;
        }
        break;
    case e_hintStartLevel: {
        const int progress = player->m_iProgress;
        // The progress indexes the island's level points; a negative or too large progress, or no
        // island, leaves the hint state as it is.
        if (!island || progress < 0 || static_cast<size_t>(progress) >= island->vecLevelPoints.size()) {
            // Nothing to point at, but the request is remembered.
            m_iShownHint = static_cast<int32_t>(kind);
            return;
        }
        const vek::vec2 p = island->vecLevelPoints[static_cast<size_t>(progress)] - scroll;
        const bool left = p.x <= kHalfWidth;
        const bool low = p.y <= kHalfHeight;
        at = {texts.HintStartLevel, vek::vec2(p.x + (left ? 15.0f : -15.0f), p.y + (low ? 10.0f : -10.0f)),
              (low ? 8 : 32) + (left ? 4 : 1)};
        shown = true;
        break;
    }
    case e_hintNewTask:
        // The index selects the player's task line; an index out of range, or a task without a
        // line, shows nothing.
        if (index >= 0 && static_cast<size_t>(index) < player->m_Tasks.size()) {
            const cTaskCtrl* line = player->m_Tasks[static_cast<size_t>(index)].pLine;
            if (line) {
                const vek::rectf r = line->GetRect();
                // Only the first showing uses HintNewTask0 and a 6 second timer; the state then
                // moves on, and since this kind is never marked done, later showings use
                // HintNewTask and 4 seconds.
                const bool first = state == e_hintUnseen;
                at = {first ? texts.HintNewTask0 : texts.HintNewTask, vek::vec2(r.x, r.y), 33};
                if (first) state = e_hintFirstTaskSeen;
                GetTrainingWorld().StartHintTimer(first ? 6.0f : 4.0f);
                shown = true;
            }
        }
        break;
    case e_hintStatGarden:
    case e_hintStatIsland: {
        // Both rating buttons are looked up in window "island"; the garden hint points at its
        // button's top-left corner, the island hint at the bottom-right.
        const char* name = kind == e_hintStatGarden ? "but_rate" : "but_island_rate";
        if (const vek::cCtrl* button = FindWindowControl("island", name)) {
            const vek::rectf r = button->GetRect();
            if (kind == e_hintStatGarden) at = {texts.HintStatGarden, vek::vec2(r.x, r.y), 33};
            else at = {texts.HintStatIsland, vek::vec2(r.x + r.w, r.y + r.h), 12};
            shown = true;
        }
        break;
    }
    case e_hintSilver:
    case e_hintBronze:
        if (const vek::cCtrl* medal = FindWindowControl("score", "clock_medal")) {
            const vek::rectf r = medal->GetRect();
            at = {kind == e_hintSilver ? texts.HintSilver : texts.HintBronze, vek::vec2(r.x, r.y), 33};
            modal = 1;
            shown = true;
        }
        break;
    case e_hintFlowersWater: {
        // Without a ware manager, a flowers ware or a level, no plant is searched and nothing is
        // shown.
        const int32_t flowers = g_pWareManager ? g_pWareManager->FindWare(kFlowersWare) : NO_WARE;
        const cTrainingWorld& world = GetTrainingWorld();
        if (!m_pLevel || flowers == NO_WARE) break;
        for (const cObject* object : m_pLevel->GetObjects()) {
            if (object->GetType() == OBJ_NONE || !object->IsType(OBJ_PLANT)) continue;
            // The first plant of the flowers ware that needs water is taken; its id is kept for
            // EndHintWithoutTarget.
            if (world.GetPlantWare(*object) != flowers || world.GetPlantNeed(*object) != cPlant::e_NeedWater) continue;
            const vek::rectf r = object->GetRect();
            // A plant at x 1024 or beyond is pointed at from its left edge with flags 9; one
            // further left from its right edge with flags 12.
            const bool edge = r.x >= 1024.0f;
            at = {texts.HintFlowersWater, vek::vec2(edge ? r.x : r.x + r.w, r.y + r.h), edge ? 9 : 12};
            m_uHintPlant = object->GetId();
            shown = true;
            break;
        }
        break;
    }
    default:
        break;
    }
    // With no target found the state is untouched, so a later call can try this hint again.
    if (!shown) return;

    m_iShownHint = static_cast<int32_t>(kind);
    if (m_pHint) m_pHint->SetHint(at.text, vek::rectf(0.0f, 0.0f, 0.0f, 0.0f), at.point, at.flags, modal);
    ShowGameWindow("hint", 2);
    // The construct, start-level and new-task hints can show again; every other kind shows once
    // per profile.
    if (kind != e_hintConstruct && kind != e_hintStartLevel && kind != e_hintNewTask) state = e_hintDone;
}

bool cGarden::LevelWaitsForPlayer() const
{
    if (m_Training.IsActive()) return true;
    const vek::cGUI* gui = vek::GetEngineGUI();
    // A non-modal hint, or a hint window already closed, does not hold the level.
    return m_pHint && m_pHint->WaitsForClose() && gui && gui->IsWindowShown("hint");
}

void cGarden::EndHintWithoutTarget()
{
    // Hides the flower hint once its plant is gone, its id is 0, there is no level, or the plant
    // no longer needs water.
    if (m_iShownHint != e_hintFlowersWater) return;
    const bool thirsty = m_pLevel && m_uHintPlant != 0 && m_pLevel->HasObject(m_uHintPlant) &&
                         GetTrainingWorld().GetPlantNeed(*m_pLevel->GetObject(m_uHintPlant)) == cPlant::e_NeedWater;
    if (!thirsty) HideHint(e_hintFlowersWater);
}

void cGarden::HideHint(int kind)
{
    // -1 means no hint is recorded.
    if (m_iShownHint == -1) return;
    // A kind of -1 hides whatever hint is shown; in every case past the first test the record is
    // cleared, even when a different kind leaves the window open.
    if (kind == -1 || kind == m_iShownHint) {
        vek::cGUI* gui = vek::GetEngineGUI();
        if (gui && gui->IsWindowShown("hint")) gui->HideWindow("hint");
    }
    m_iShownHint = -1;
}
