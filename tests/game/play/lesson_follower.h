#pragma once
// A player who follows the tutorial as it comes, on top of the scripted
// player of level_bot.h: while a lesson runs, it reads what the step's text
// names (a toolbar item, a control, an object of the field, or the place
// its highlight marks) and clicks its middle once it is there and can be
// used, noting as a fault a click the hint swallows, a target that does
// not come and clicks that leave the step where it is; it closes the
// screens a step opens (the level's goals, the ratings), presses the hint's
// button where the step has no highlight and scrolls the island when the
// lesson asks for it. Between lessons the level bot plays. Like the bot, it
// looks at the game to know where to click and acts only through injected
// input.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/ctrl.h"
#include "engine/gui/window.h"
#include "game/objects/plant.h"
#include "game/objects/stations.h"
#include "game/objects/tools.h"
#include "game/play/level_bot.h"
#include "game/play/sight.h"
#include "game/screens/garden_screen.h"
#include "game/screens/controls.h"
#include "game/shell/garden.h"
#include "game/world/effects.h"
#include "game/world/island.h"
#include "game/world/level_task.h"
#include "game/world/training.h"
#include "game/world/ware.h"
#include "game/pack_player.h"

namespace gametest {

class LessonFollowingGame : public PackGame {
protected:
    static const cTraining& Lesson() { return g_pGarden->m_Training; }

    // The hint window's highlight, when it shows one (GUI pixels, y up).
    bool Highlight(vek::rectf& r) const
    {
        const vek::cCtrl* h = Control("hint", "highlight");
        if (!h || !Shown("hint") || !h->GetState(vek::cCtrl::e_Visibility)) return false;
        r = h->GetRect();
        return r.w > 0.0f && r.h > 0.0f;
    }
    // The control a step points at: the control itself, or for a toolbar
    // its item (64 x 64, 67 apart). False for a step at the field.
    bool StepTarget(const cTrainingStep* row, vek::rectf& c) const
    {
        if (!row || row->target != cTrainingStep::e_tControl) return false;
        const vek::cCtrl* control = Control(row->window, row->name);
        if (!control) return false;
        c = control->GetRect();
        if (row->item > 0 || IsToolbarPage(row->name))
            c = vek::rectf(c.x + 67.0f * static_cast<float>(row->item), c.y, 64.0f, 64.0f);
        return true;
    }
    // Whether a control of the hint window other than its highlight (the
    // bubble, its text, the arrow) covers the GUI point.
    bool HintCovers(float gx, float gy) const
    {
        vek::cWindow* hint = Window("hint");
        if (!hint || !Shown("hint")) return false;
        for (unsigned i = 1; i < hint->GetControlCount(); ++i) {
            vek::cCtrl* c = hint->GetControl(i);
            if (!c || !c->GetState(vek::cCtrl::e_Visibility) || c == Control("hint", "highlight")) continue;
            if (c->HitTest(gx, gy)) return true;
        }
        return false;
    }
    // How much of the rectangle the hint's bubble and arrow hide: the part
    // under the bubble, and half the part under the arrow's box (the arrow
    // is a slanted stroke across it). Whether its middle is under the
    // bubble is told apart.
    float HintCover(const vek::rectf& t, bool& middle) const
    {
        middle = false;
        if (t.w <= 0.0f || t.h <= 0.0f) return 0.0f;
        const auto overlap = [&](vek::rectf r) {
            if (r.w < 0.0f) r = vek::rectf(r.x + r.w, r.y, -r.w, r.h);
            if (r.h < 0.0f) r = vek::rectf(r.x, r.y + r.h, r.w, -r.h);
            const float w = std::min(t.x + t.w, r.x + r.w) - std::max(t.x, r.x);
            const float h = std::min(t.y + t.h, r.y + r.h) - std::max(t.y, r.y);
            return w > 0.0f && h > 0.0f ? w * h : 0.0f;
        };
        float hidden = 0.0f;
        if (const vek::cCtrl* frame = Control("hint", "frame")) {
            hidden += overlap(frame->GetRect());
            middle = frame->HitTest(t.x + t.w / 2.0f, t.y + t.h / 2.0f);
        }
        if (const vek::cCtrl* arrow = Control("hint", "arrow"); arrow && arrow->GetState(vek::cCtrl::e_Visibility))
            hidden += 0.5f * overlap(arrow->GetRect());
        return hidden / (t.w * t.h);
    }
    // How much of the arrow's stroke lies over the rectangle: the arrow
    // runs along its box's diagonal from the tip at the box's corner on the
    // point (a negative size mirrors it), from a tenth to three quarters of
    // the way.
    float ArrowOver(const vek::rectf& t) const
    {
        const vek::cCtrl* arrow = Control("hint", "arrow");
        if (!arrow || !arrow->GetState(vek::cCtrl::e_Visibility) || t.w <= 0.0f || t.h <= 0.0f) return 0.0f;
        const vek::rectf a = arrow->GetRect();
        constexpr int kSamples = 32;
        int over = 0;
        for (int i = 0; i < kSamples; ++i) {
            const float u = 0.1f + 0.65f * static_cast<float>(i) / static_cast<float>(kSamples - 1);
            const float x = a.x + a.w * u, y = a.y + a.h * u;
            if (t.x < x && x < t.x + t.w && t.y < y && y < t.y + t.h) ++over;
        }
        return static_cast<float>(over) / static_cast<float>(kSamples);
    }
    // A note when the hint hides the rectangle: a quarter of it under the
    // bubble (half the arrow's box counted), its middle under the bubble,
    // or a quarter of the arrow's stroke over it.
    std::string Hiding(const vek::rectf& t) const
    {
        bool middle = false;
        const float hidden = HintCover(t, middle);
        const float arrow = ArrowOver(t);
        if (!middle && hidden <= 0.25f && arrow <= 0.25f) return std::string();
        return std::to_string(static_cast<int>(hidden * 100.0f)) + "% hidden" +
               (middle ? ", its middle under the bubble" : "") +
               (arrow > 0.25f ? ", the arrow " + std::to_string(static_cast<int>(arrow * 100.0f)) + "% over it" : "");
    }
    // The score panel's task lines the hint's bubble hides (a quarter of a
    // line, or its middle): what is still to deliver stays readable while a
    // hint points elsewhere. Lines still sliding in from the screen's edge
    // are left out.
    std::string HiddenTaskLines(const vek::cCtrl* pointed = nullptr) const
    {
        std::string out;
        for (int i = 0; i < 4; ++i) {
            const vek::cCtrl* line = Control("score", ("task" + std::to_string(i)).c_str());
            if (!line || line == pointed || !Shown("score") || !line->GetState(vek::cCtrl::e_Visibility)) continue;
            const vek::rectf r = line->GetRect();
            if (r.x + r.w > 1024.0f) continue;
            bool middle = false;
            const float hidden = HintCover(r, middle);
            if (middle || hidden > 0.25f)
                out += ", task line " + std::to_string(i) + " " + std::to_string(static_cast<int>(hidden * 100.0f)) +
                       "% hidden";
        }
        return out;
    }
    // What the step points at: its control (or toolbar item), the
    // highlight around its object or cell, or the object itself where the
    // step draws no highlight.
    bool PointedAt(const cTrainingStep* row, vek::rectf& t) const
    {
        if (StepTarget(row, t) || Highlight(t)) return true;
        if (!row || row->target != cTrainingStep::e_tObject) return false;
        const cObject* object = NthObject(row->mask, row->nth);
        if (!object) return false;
        t = object->GetRect();
        return t.w > 0.0f && t.h > 0.0f;
    }

    // Where a player clicks the step's target: for a control, the middle
    // of what of it the hint leaves visible (the middle itself when it
    // shows) whether or not the highlight covers it, so a click area the
    // player cannot find keeps the lesson from moving on; at the field,
    // the middle of the highlight.
    bool HighlightPoint(int& x, int& y) const
    {
        vek::rectf r;
        if (!Highlight(r)) return false;
        const cTrainingStep* row = FindTrainingStep(Lesson().iKind, Lesson().iStep);
        vek::rectf c;
        if (StepTarget(row, c)) {
            for (float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
                for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
                    const float gx = c.x + c.w * fx, gy = c.y + c.h * fy;
                    if (HintCovers(gx, gy)) continue;
                    GuiToClient(gx, gy, x, y);
                    return true;
                }
            GuiToClient(c.x + c.w / 2.0f, c.y + c.h / 2.0f, x, y);
            return true;
        }
        GuiToClient(r.x + r.w / 2.0f, r.y + r.h / 2.0f, x, y);
        return true;
    }

    // The object of the field a step points at: the nth of its type, or
    // the first plant with the need asked.
    static const cObject* StepObject(const cTrainingStep* row)
    {
        if (!row) return nullptr;
        if (row->target == cTrainingStep::e_tObject) return NthObject(row->mask, row->nth);
        if (row->target != cTrainingStep::e_tPlantNeed) return nullptr;
        for (const cPlant* plant : cLevelBot::Plants())
            if (plant->GetState() == cPlant::e_psNeeding && plant->GetNeed() == row->nth) return plant;
        return nullptr;
    }
    // A note when the gardener, drawn after the object, covers a quarter
    // of its rectangle or its middle.
    static std::string GardenerHides(const cLevel& field, const cObject& gardener, const cObject* target)
    {
        if (!target || target == &gardener) return std::string();
        const vek::rectf t = target->GetRect(), g = gardener.GetRect();
        if (t.w <= 0.0f || t.h <= 0.0f) return std::string();
        int targetAt = -1, gardenerAt = -1, i = 0;
        for (const cObject* o : field.GetDrawList()) {
            if (o == target) targetAt = i;
            if (o == &gardener) gardenerAt = i;
            ++i;
        }
        if (targetAt < 0 || gardenerAt < targetAt) return std::string();
        const float w = std::min(t.x + t.w, g.x + g.w) - std::max(t.x, g.x);
        const float h = std::min(t.y + t.h, g.y + g.h) - std::max(t.y, g.y);
        const float hidden = w > 0.0f && h > 0.0f ? w * h / (t.w * t.h) : 0.0f;
        const float mx = t.x + t.w / 2.0f, my = t.y + t.h / 2.0f;
        const bool middle = g.x <= mx && mx < g.x + g.w && g.y <= my && my < g.y + g.h;
        if (!middle && hidden <= 0.25f) return std::string();
        return "the gardener in front hides " + std::to_string(static_cast<int>(hidden * 100.0f)) + "% of its target" +
               (middle ? ", its middle" : "");
    }

    static cObject* NthObject(uint32_t mask, int nth)
    {
        cLevel* field = cLevelBot::Field();
        if (!field) return nullptr;
        for (cObject* object : field->GetObjects())
            if (object->GetType() != OBJ_NONE && object->IsType(mask) && nth-- == 0) return object;
        return nullptr;
    }
    // A client point where a click reaches the object: inside its
    // rectangle, on no control of the hint window but its highlight, and
    // with no other object in front.
    bool ObjectPoint(const cObject* object, int& x, int& y) const
    {
        cLevel* field = cLevelBot::Field();
        if (!field || !object) return false;
        const vek::rectf r = object->GetRect();
        vek::cWindow* hint = Window("hint");
        for (float fy : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                const vek::vec2 p(r.x + r.w * fx, r.y + r.h * fy);
                bool covered = false;
                if (hint && Shown("hint"))
                    for (unsigned i = 1; i < hint->GetControlCount() && !covered; ++i) {
                        vek::cCtrl* c = hint->GetControl(i);
                        if (!c || !c->GetState(vek::cCtrl::e_Visibility) || c == Control("hint", "highlight")) continue;
                        covered = c->HitTest(p.x, p.y);
                    }
                if (covered || field->PickObject(p) != object) continue;
                GuiToClient(p.x, p.y, x, y);
                return true;
            }
        return false;
    }

    // What a step's text names, read as a player reads it: a toolbar item,
    // a control, an object of the field, or the place the highlight marks
    // where the text says "here". It is taken from the text's meaning, not
    // from where the game's step points, so that a step pointing elsewhere
    // than its text shows.
    struct cNamedTarget {
        std::string what;
        vek::rectf rect;
        const cObject* object = nullptr;
        // There, shown and enabled (a crop ripe, the car parked).
        bool ready = false;
        // The hint's own button, on a step that points without a highlight.
        bool hintButton = false;
    };
    // The garden toolbar's item holding the ware index or animal kind.
    bool ItemNamed(const char* bar, int data, const std::string& what, cNamedTarget& t) const
    {
        auto* toolbar = dynamic_cast<cToolbarCtrl*>(Control("garden", bar));
        if (!toolbar) return false;
        for (unsigned i = 0; i < toolbar->GetItemCount(); ++i) {
            const cToolbarItemCtrl* item = toolbar->GetItem(i);
            if (!item || toolbar->GetItemData(i) != data) continue;
            t.what = what;
            t.rect = item->GetRect();
            t.ready = Shown("garden") && toolbar->GetState(vek::cCtrl::e_Visibility) && item->IsAvailable() &&
                      item->GetState(vek::cCtrl::e_Visibility) && !item->GetState(vek::cCtrl::e_Disabled);
            return true;
        }
        return false;
    }
    bool ControlNamed(const char* window, const char* name, const std::string& what, cNamedTarget& t) const
    {
        const vek::cCtrl* control = Control(window, name);
        if (!control) return false;
        t.what = what;
        t.rect = control->GetRect();
        t.ready = Shown(window) && control->GetState(vek::cCtrl::e_Visibility) &&
                  !control->GetState(vek::cCtrl::e_Disabled) && t.rect.w > 0.0f && t.rect.h > 0.0f;
        return true;
    }
    static bool ObjectNamed(const cObject* object, const std::string& what, cNamedTarget& t, bool ready = true)
    {
        t.what = what;
        t.object = object;
        t.ready = object && ready;
        if (object) t.rect = object->GetRect();
        return true;
    }
    static int32_t WareNamed(const char* name) { return g_pWareManager ? g_pWareManager->FindWare(name) : NO_WARE; }
    static const cPlant* PlantNeeding(int32_t need)
    {
        for (const cPlant* plant : cLevelBot::Plants())
            if (plant->GetState() == cPlant::e_psNeeding && plant->GetNeed() == need) return plant;
        return nullptr;
    }
    bool NamedTarget(int kind, int step, cNamedTarget& t) const
    {
        const auto here = [&](const std::string& what) {
            t.what = what;
            t.ready = Highlight(t.rect);
            return true;
        };
        const auto basket = [&] { return ObjectNamed(NthObject(OBJ_TOOL_BIN, 0), "the basket", t); };
        switch (kind * 100 + step) {
        case e_lessonPlants * 100 + e_stepPlantsSeedItem: {
            // "Pick a seed from this panel": the seed the level asks for.
            const cPlayer* player = cLevelBot::Player();
            if (player)
                for (const cLevelTask& task : player->m_Tasks)
                    if (task.iWare != NO_WARE && ItemNamed("plants", task.iWare, "the asked seed's item", t))
                        return true;
            return false;
        }
        case e_lessonPlants * 100 + e_stepPlantsSowFirst:
        case e_lessonPlants * 100 + e_stepPlantsSowSecond:
        case e_lessonPlants * 100 + e_stepPlantsSowThird:
            return ObjectNamed(NthObject(OBJ_HOLE, step - e_stepPlantsSowFirst), "bed " + std::to_string(step), t);
        case e_lessonPlants * 100 + e_stepPlantsWeedTool:
            return ObjectNamed(NthObject(OBJ_TOOL_WEED, 0), "the weeding tool", t);
        case e_lessonPlants * 100 + e_stepPlantsWeed:
            return ObjectNamed(PlantNeeding(cPlant::e_NeedWeed), "the weedy plant", t);
        case e_lessonPlants * 100 + e_stepPlantsBasket:
            return basket();
        case e_lessonPlants * 100 + e_stepPlantsHarvestFirst:
        case e_lessonPlants * 100 + e_stepPlantsHarvestSecond:
        case e_lessonPlants * 100 + e_stepPlantsHarvestThird: {
            const auto* plant = static_cast<const cPlant*>(NthObject(OBJ_PLANT, step - e_stepPlantsHarvestFirst));
            return ObjectNamed(plant, "plant " + std::to_string(step - e_stepPlantsHarvestFirst + 1), t,
                               plant && plant->GetState() == cPlant::e_psNeeding &&
                                   plant->GetNeed() == cPlant::e_NeedRipe);
        }
        case e_lessonPlants * 100 + e_stepPlantsCar: {
            const cObject* car = NthObject(OBJ_CAR, 0);
            return ObjectNamed(car, "the car", t, car && car->GetState() == cCar::e_csParked);
        }
        case e_lessonPlants * 100 + e_stepPlantsTask:
            return ControlNamed("score", "task0", "the first task line", t);
        case e_lessonPlants * 100 + e_stepPlantsClock:
            t.hintButton = true;
            return ControlNamed("hint", "close", "the hint's button", t);
        case e_lessonWater * 100 + e_stepWaterCan:
            return ObjectNamed(NthObject(OBJ_TOOL_WATER, 0), "the watering can", t);
        case e_lessonWater * 100 + e_stepWaterPump:
            return ObjectNamed(NthObject(OBJ_PUMP, 0), "the pump", t);
        case e_lessonWater * 100 + e_stepWaterPlant:
            return ObjectNamed(PlantNeeding(cPlant::e_NeedWater), "the dry plant", t);
        case e_lessonFactory * 100 + e_stepFactoryStart:
            return ControlNamed("garden", "but_0", "the factory's panel", t);
        case e_lessonOstrich * 100 + e_stepBuyAnimal:
            return ItemNamed("animals", 0, "the ostrich's item", t);
        case e_lessonGoat * 100 + e_stepBuyAnimal:
            return ItemNamed("animals", 1, "the goat's item", t);
        case e_lessonHive * 100 + e_stepBuyAnimal:
            return ItemNamed("animals", 2, "the hive's item", t);
        case e_lessonPeacock * 100 + e_stepBuyAnimal:
            return ItemNamed("animals", 3, "the peacock's item", t);
        case e_lessonAnimalFood * 100 + e_stepFoodGrassItem:
            return ItemNamed("grass", WareNamed(kGrassWare), "the grass item", t);
        case e_lessonHive * 100 + e_stepHiveFlowersItem:
            return ItemNamed("grass", WareNamed(kFlowersWare), "the flowers item", t);
        case e_lessonAnimalFood * 100 + e_stepFoodSowFirst:
        case e_lessonAnimalFood * 100 + e_stepFoodSowSecond:
            return here("the cell marked for grass");
        case e_lessonHive * 100 + e_stepHiveSowFlowers:
            return here("the cell marked near the hive");
        case e_lessonEgg * 100 + e_stepTakeBasket:
        case e_lessonMilk * 100 + e_stepTakeBasket:
        case e_lessonHoney * 100 + e_stepTakeBasket:
            return basket();
        case e_lessonEgg * 100 + e_stepEggPick:
            return ObjectNamed(NthObject(OBJ_EGG, 0), "the egg", t);
        case e_lessonMilk * 100 + e_stepMilkGoat:
            return ObjectNamed(NthObject(OBJ_GOAT, 0), "the goat", t);
        case e_lessonHoney * 100 + e_stepHoneyTake:
            return ObjectNamed(NthObject(OBJ_HIVE, 0), "the hive", t);
        case e_lessonPlantInstead * 100 + e_stepInsteadSeedItem:
            return ItemNamed("plants", WareNamed("plant02"), "the cheaper seed's item", t);
        case e_lessonPlantInstead * 100 + e_stepInsteadSow: {
            // "Sow it here": the bed of the seed the tasks do not ask for.
            const int32_t tomato = WareNamed("plant00");
            cLevel* field = cLevelBot::Field();
            for (const cPlant* plant : cLevelBot::Plants())
                if (field && plant->GetWareId() == tomato) {
                    const cObject* hole = field->FindObject(plant->GetCell(), OBJ_HOLE);
                    if (hole == field->GetNullObject()) hole = nullptr;
                    return ObjectNamed(hole, "the bed of the unasked seed", t);
                }
            return ObjectNamed(nullptr, "the bed of the unasked seed", t);
        }
        case e_lessonIslandRate * 100 + e_stepRateButton:
            return ControlNamed("island", "but_island_rate", "the island's rating button", t);
        case e_lessonRate * 100 + e_stepRateButton:
            return ControlNamed("island", "but_rate", "the garden's rating button", t);
        default:
            // The island's scrolling and the factory's first step name
            // nothing to click.
            return false;
        }
    }
    // Whether the hint lets a click at the GUI point through to what lies
    // under it: not on its bubble, arrow or button; inside its highlight
    // when it shows one; anywhere when it holds nothing; nowhere when it
    // waits for its button.
    bool HintLetsThrough(float gx, float gy) const
    {
        if (!Shown("hint")) return true;
        if (HintCovers(gx, gy)) return false;
        vek::rectf r;
        if (Highlight(r)) return r.x <= gx && gx < r.x + r.w && r.y <= gy && gy < r.y + r.h;
        const vek::cCtrl* close = Control("hint", "close");
        return !(close && close->GetState(vek::cCtrl::e_Visibility));
    }
    void LessonFault(cLevelBot& bot, const std::string& fault)
    {
        bot.Note("LESSON FAULT " + fault);
        m_vecLessonFaults.push_back(fault);
        m_bStepFault = true;
        m_iStepFrames = 0;
    }
    // The step shown last is over: followed when the player's clicks on
    // what its text names (or nothing, for a step that names nothing to
    // click) moved it on.
    void StepLeft()
    {
        if (m_iLessonKind < 0 || m_bStepFault) return;
        cNamedTarget t;
        if (m_iClicks > 0 || !NamedTarget(m_iLessonKind, m_iLessonStep, t))
            m_setStepsFollowed.insert({m_iLessonKind, m_iLessonStep});
    }

    // One move of the lesson's follower. True when the lesson has the
    // player's attention (it acted or waited a frame); false when no
    // lesson runs, or the step lets the player play on (a step that
    // points at something without holding the field).
    bool FollowLesson(cLevelBot& bot)
    {
        // Screens a step opens are read and closed.
        for (const char* window : {"mission_goal", "stat_garden", "stat_island"})
            if (Shown(window) && (Lesson().IsActive() || std::string(window) != "mission_goal")) {
                bot.Note(std::string("lesson closes ") + window);
                if (!ClickControl(window, "ok")) Frame();
                Run(20);
                return true;
            }
        if (!Lesson().IsActive()) {
            StepLeft();
            m_iLessonKind = m_iLessonStep = -1;
            return false;
        }
        if (Lesson().IsWaiting() || !Shown("hint")) {
            Frame();
            return true;
        }
        const cTrainingStep* row = FindTrainingStep(Lesson().iKind, Lesson().iStep);
        const bool fresh = Lesson().iKind != m_iLessonKind || Lesson().iStep != m_iLessonStep;
        if (fresh) {
            StepLeft();
            m_iLessonKind = Lesson().iKind;
            m_iLessonStep = Lesson().iStep;
            m_iStepFrames = 0;
            m_iWaitFrames = 0;
            m_iClicks = 0;
            m_bStepFault = false;
            m_setStepsShown.insert({m_iLessonKind, m_iLessonStep});
            bot.Note("lesson " + std::to_string(m_iLessonKind) + " step " + std::to_string(m_iLessonStep));
            // The hint leaves what it points at to be seen, and on the
            // field the gardener, who does what the step asks.
            const std::string step = "lesson " + std::to_string(m_iLessonKind) + " step " + std::to_string(m_iLessonStep);
            vek::rectf pointed;
            if (row && PointedAt(row, pointed))
                if (const std::string note = Hiding(pointed); !note.empty())
                    m_vecCoveringSteps.push_back(step + ": " + note);
            // A toolbar item's price, under it, stays readable too.
            vek::rectf item;
            if (row && IsToolbarPage(row->name) && StepTarget(row, item)) {
                const vek::rectf price(item.x, item.y - 26.0f, item.w, 26.0f);
                if (const float over = ArrowOver(price); over > 0.0f)
                    m_vecCoveringSteps.push_back(step + ": the arrow " + std::to_string(static_cast<int>(over * 100.0f)) +
                                                 "% over the price");
            }
            if (const std::string lines = HiddenTaskLines(row && row->window && row->name ? Control(row->window, row->name) : nullptr); !lines.empty())
                m_vecCoveringSteps.push_back(step + lines);
            cLevel* field = cLevelBot::Field();
            const bool island = m_iLessonKind == e_lessonScrolling || m_iLessonKind == e_lessonIslandRate ||
                                m_iLessonKind == e_lessonRate;
            if (row && field && !island && field->HasObject(field->m_uGardenerId)) {
                const cObject* gardener = field->GetObject(field->m_uGardenerId);
                if (const std::string note = Hiding(gardener->GetRect()); !note.empty())
                    m_vecCoveringSteps.push_back(step + ": the gardener " + note);
                if (const std::string note = GardenerHides(*field, *gardener, StepObject(row)); !note.empty())
                    m_vecCoveringSteps.push_back(step + ": " + note);
            }
            // A step that waits for a click on a control says so.
            vek::rectf c;
            if (row && StepTarget(row, c) && row->grow > 0.0f && Lesson().iStep >= 0) {
                const vek::cCtrl* control = Control(row->window, row->name);
                const std::string text = Text("hint", "text");
                if (!IsToolbarPage(row->name) && control && text.find("lick") == std::string::npos)
                    m_vecSilentSteps.push_back("lesson " + std::to_string(m_iLessonKind) + " step " +
                                               std::to_string(m_iLessonStep) + ": \"" + text + "\"");
            }
        }
        // The island's scrolling lesson: the cursor at the lower edge.
        if (row && row->target == cTrainingStep::e_tPoint) {
            MoveTo(512, 766);
            Run(10);
            MoveTo(512, 384);
            return true;
        }
        // The player reads the step and clicks the middle of what its text
        // names, once it is there and can be used (a crop ripe, the car
        // back); the click is tried again now and then while the gardener
        // walks. A click the hint swallows, a target that never comes, or
        // clicks that leave the step where it is are the lesson's faults;
        // the click then goes where the hint lets it through, so the run
        // goes on and shows every faulty step.
        const std::string step = "lesson " + std::to_string(m_iLessonKind) + " step " + std::to_string(m_iLessonStep);
        cNamedTarget named;
        if (!m_bStepFault && NamedTarget(m_iLessonKind, m_iLessonStep, named)) {
            if (!named.ready) {
                const int limit = named.object ? 30 * 90 : 30;
                if (m_iWaitFrames++ < limit) {
                    Frame();
                    return true;
                }
                LessonFault(bot, step + ": " + named.what + " is not there or cannot be used");
            } else if (m_iStepFrames % 90 == 0) {
                vek::vec2 p(named.rect.x + named.rect.w / 2.0f, named.rect.y + named.rect.h / 2.0f);
                // On the field, another object in front of the middle takes
                // the click: the player clicks where the target shows.
                int x = 0, y = 0;
                cLevel* field = cLevelBot::Field();
                if (named.object && field && field->PickObject(p) != named.object && ObjectPoint(named.object, x, y))
                    p = vek::vec2(static_cast<float>(x), 768.0f - static_cast<float>(y));
                GuiToClient(p.x, p.y, x, y);
                if (!named.hintButton && !HintLetsThrough(p.x, p.y)) {
                    const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
                    vek::rectf r;
                    std::string where = "no highlight";
                    if (Highlight(r)) where = "highlight " + n(r.x) + "," + n(r.y) + " " + n(r.w) + "x" + n(r.h);
                    LessonFault(bot, step + ": the hint swallows a click on " + named.what + " at " + n(p.x) + "," +
                                         n(p.y) + " (" + where + ")");
                } else if (m_iClicks >= kClicksPerStep) {
                    LessonFault(bot, step + ": " + std::to_string(m_iClicks) + " clicks on " + named.what +
                                         " and the lesson does not move on");
                } else {
                    bot.Note("lesson clicks " + named.what + " at " + std::to_string(x) + "," + std::to_string(y));
                    ClickAt(x, y);
                    ++m_iClicks;
                    Run(5);
                    m_iStepFrames += 8;
                    return true;
                }
            } else {
                Frame();
                ++m_iStepFrames;
                return true;
            }
        }
        int x = 0, y = 0;
        if (m_bStepFault && HighlightPoint(x, y)) {
            if (m_iStepFrames > 30 * 60) m_bStuck = true;
            if (m_iStepFrames % 90 == 0) {
                bot.Note("lesson click at " + std::to_string(x) + "," + std::to_string(y));
                ClickAt(x, y);
                Run(5);
                m_iStepFrames += 8;
            } else {
                Frame();
                ++m_iStepFrames;
            }
            return true;
        }
        if (const vek::cCtrl* close = Control("hint", "close");
            close && close->GetState(vek::cCtrl::e_Visibility) && !close->GetState(vek::cCtrl::e_Disabled)) {
            bot.Note("lesson closes its hint");
            ClickControl("hint", "close");
            Run(20);
            return true;
        }
        // A step that lets the field be played (it ends by what the player
        // does there anyway).
        if (row && row->modal == 0) return false;
        Frame();
        ++m_iStepFrames;
        return true;
    }

    // The garden until the finish screen shows, following the lessons and
    // closing the hints as they come; false after `limit` frames.
    bool PlayLevelFollowing(cLevelBot& bot, int limit = 30 * 600)
    {
        const int start = m_iFrames;
        while (m_iFrames - start < limit && !m_bStuck) {
            if (Shown("mission_finish")) return true;
            if (FollowLesson(bot)) continue;
            if (bot.HintWaits()) {
                if (!bot.CloseHint()) Frame();
                continue;
            }
            if (Focus() != "garden" || !cLevelBot::Field()) {
                Frame();
                continue;
            }
            // A new player reads the level's goals before his first click:
            // a lesson the level's start brings (an animal to buy) finds
            // the level's money whole.
            const cPlayer* player = cLevelBot::Player();
            if (player && player->m_fClock < 2.5f && !Lesson().IsActive()) {
                Frame();
                continue;
            }
            if (bot.Act()) Run(1 + bot.iIdleFrames);
            else Frame();
        }
        return Shown("mission_finish");
    }

    // From the finish screen to the level map: the finish screen skipped,
    // the cheapest affordable upgrade bought when offered, the island's
    // result sequence with its lessons followed and the level's building
    // bought when it is offered; done when the island is free to play.
    bool FinishToMapFollowing(cLevelBot& bot, int limit = 30 * 90)
    {
        bot.iBoughtUpgrade = -1;
        bool finishLeft = false, bought = false;
        const int start = m_iFrames;
        while (m_iFrames - start < limit && !m_bStuck) {
            if (Shown("mission_finish")) {
                bot.Click("mission_finish", "ok");
                continue;
            }
            finishLeft = true;
            if (Shown("up")) {
                bot.BuyUpgrade();
                Run(bot.iSettleFrames);
                continue;
            }
            if (FollowLesson(bot)) continue;
            if (Shown("messagebox")) {
                Frame();
                continue;
            }
            cIsland* island = cLevelBot::Island();
            if (Focus() == "island" && island && island->iMode == cIsland::e_modeLevel) {
                if (!bought && bot.BuyOfferedHouse()) bought = true;
                else if (cLevelBot::OfferedHouse() && bot.HintWaits()) bot.CloseHint();
                Frame();
                continue;
            }
            if (bot.HintWaits()) {
                bot.CloseHint();
                continue;
            }
            if (Focus() == "island" && island && island->iMode == cIsland::e_modeIsland && finishLeft) {
                Run(bot.iSettleFrames);
                if (Lesson().IsActive() || Shown("stat_garden") || Shown("stat_island")) continue;
                if (bot.HintWaits()) continue;
                return true;
            }
            Frame();
        }
        return false;
    }

    // A screen hint (the bin, a task, the ratings, the clock's medal, the
    // level's building or point on the island, the flowers to water) that
    // hides what it points at is noted once per kind; meant to run after
    // every frame.
    void WatchScreenHint()
    {
        const int kind = g_pGarden ? g_pGarden->m_iShownHint : -1;
        if (kind < 0 || Lesson().IsActive() || !Shown("hint") || m_setHintKindsSeen.count(kind)) return;
        const vek::cCtrl* arrow = Control("hint", "arrow");
        if (!arrow) return;
        const vek::rectf a = arrow->GetRect();
        const vek::cCtrl* target = nullptr;
        vek::rectf t;
        if (kind == 0) {
            if (const cObject* bin = NthObject(OBJ_TOOL_BIN, 0)) t = bin->GetRect();
        } else if (kind == 4) {
            // The task line whose corner is nearest the arrow's point (a
            // line may have slid on since the hint took its place).
            float best = 1.0e9f;
            for (int i = 0; i < 4; ++i) {
                const vek::cCtrl* line = Control("score", ("task" + std::to_string(i)).c_str());
                if (!line || !line->GetState(vek::cCtrl::e_Visibility)) continue;
                const vek::rectf r = line->GetRect();
                const float d = std::fabs(r.x - a.x) + std::fabs(r.y - a.y);
                if (d < best) {
                    best = d;
                    target = line;
                }
            }
        } else if (kind == 5 || kind == 6) {
            target = Control("island", kind == 5 ? "but_rate" : "but_island_rate");
        } else if (kind == 7 || kind == 8) {
            target = Control("score", "clock_medal");
        } else if (kind == 1 || kind == 3) {
            // The level's building, or the level point (where a click
            // opens it), on the island as it is scrolled.
            const cIsland* island = cLevelBot::Island();
            const cPlayer* player = cLevelBot::Player();
            if (!island || !player) return;
            const vek::vec2 scroll(island->fScrollX, island->fScrollY);
            if (kind == 1) {
                if (const cHouse* house = island->GetLevelHouse(player->m_iLevel))
                    t = vek::rectf(house->rect.x - scroll.x, house->rect.y - scroll.y, house->rect.w, house->rect.h);
            } else if (player->m_iProgress >= 0 &&
                       static_cast<size_t>(player->m_iProgress) < island->vecLevelPoints.size()) {
                const vek::vec2 p = island->vecLevelPoints[static_cast<size_t>(player->m_iProgress)] - scroll;
                t = vek::rectf(p.x - 18.0f, p.y - 30.0f, 36.0f, 60.0f);
            }
        } else if (kind == 9) {
            // The plant whose corner the arrow stands on.
            if (cLevel* field = cLevelBot::Field())
                for (const cObject* object : field->GetObjects()) {
                    if (object->GetType() == OBJ_NONE || !object->IsType(OBJ_PLANT)) continue;
                    const vek::rectf r = object->GetRect();
                    if (r.y + r.h == a.y && (r.x + r.w == a.x || r.x == a.x)) t = r;
                }
        }
        if (target) t = target->GetRect();
        if (t.w <= 0.0f || t.h <= 0.0f) return;
        m_setHintKindsSeen.insert(kind);
        if (const std::string note = Hiding(t); !note.empty())
            m_vecCoveringSteps.push_back("screen hint " + std::to_string(kind) + ": " + note);
        if (const std::string lines = HiddenTaskLines(target); !lines.empty())
            m_vecCoveringSteps.push_back("screen hint " + std::to_string(kind) + lines);
    }

    // ---- what a player must see ----

    // An allowance of the sight watch: a thing (part of its name) that
    // something (part of its name) may hide, and why.
    struct cSightAllowance {
        std::string what, by, why;
    };
    std::vector<cSightAllowance> m_vecSightAllowed;
    // Known and mended apart: the gardener standing on a tool hides it,
    // the animal toolbar lies over the top row of the field, and the
    // fourth task line over the pump's top.
    static std::vector<cSightAllowance> KnownSightAllowances()
    {
        return {
            {"a goat", "the gardener", "an animal walks behind the gardener at rest"},
            {"an ostrich", "the gardener", "an animal walks behind the gardener at rest"},
            {"a peacock", "the gardener", "an animal walks behind the gardener at rest"},
            // Spent money rises from where it was spent (the food put down
            // beside the animals, the pump) and is gone within two seconds.
            {"an egg", "a money popup", "the money spent rises from where it was spent"},
            {"a nib", "a money popup", "the money spent rises from where it was spent"},
            {"a goat", "a money popup", "the money spent rises from where it was spent"},
            {"an ostrich", "a money popup", "the money spent rises from where it was spent"},
            {"a peacock", "a money popup", "the money spent rises from where it was spent"},
            // An animal walking over a thing takes a click there until it
            // has walked on.
            {"", "a goat", "an animal walks over it"},
            {"", "an ostrich", "an animal walks over it"},
            {"", "a peacock", "an animal walks over it"},
        };
    }

    // The name a player would give the object.
    static std::string ObjectSeen(const cObject* o)
    {
        if (o->IsType(OBJ_GARDENER)) return "the gardener";
        if (o->IsType(OBJ_CAR)) return "the car";
        if (o->IsType(OBJ_PUMP)) return "the pump";
        if (o->IsType(OBJ_HIVE)) return "the hive";
        if (o->IsType(OBJ_TOOL_WATER)) return "the watering can";
        if (o->IsType(OBJ_TOOL_WEED)) return "the weeding tool";
        if (o->IsType(OBJ_TOOL_BIN)) return "the basket";
        if (o->IsType(OBJ_OSTRICH)) return "an ostrich";
        if (o->IsType(OBJ_PEACOCK)) return "a peacock";
        if (o->IsType(OBJ_GOAT)) return "a goat";
        if (o->IsType(OBJ_EGG)) return "an egg";
        if (o->IsType(OBJ_NIB)) return "a nib";
        if (o->IsType(OBJ_PLANT)) return "a plant";
        if (o->IsType(OBJ_HOLE)) return "a bed";
        if (o->IsType(OBJ_BEE)) return "a bee";
        if (o->IsType(OBJ_WORKSTATION)) return "the car's back";
        return "an object";
    }
    // What a player must see and click on the field.
    static bool MustSee(const cObject* o)
    {
        if (o->IsType(OBJ_TOOL)) return !static_cast<const cTool*>(o)->IsInUse();
        return o->IsType(OBJ_CAR) || o->IsType(OBJ_PUMP) || o->IsType(OBJ_HIVE) || o->IsType(OBJ_ANIMAL) ||
               o->IsType(OBJ_PRODUCT);
    }

    // While a level is played, at its start and every few seconds: the car,
    // every tool lying on the field, the pump, every animal and product and
    // every factory panel slid in shows at least three quarters of its
    // picture under what is drawn after it (its own icons, the GUI, the
    // gardener, popups; the hint is the lesson's own watch), and a click at
    // its middle reaches it. Read from what the game draws: every object of
    // the field, the field's popups and every control of the shown windows
    // is drawn into the sprite batch in the order of a frame. A fault is
    // noted once per level, thing and what hides it.
    void WatchSight()
    {
        cLevel* field = cLevelBot::Field();
        const cPlayer* player = cLevelBot::Player();
        if (!field || !player || !g_pGarden || g_pGarden->GetFlowState() != cGarden::e_playLevel ||
            Focus() != "garden" || !Shown("garden"))
            return;
        for (const char* screen : {"mission_start", "mission_goal", "mission_finish", "escape", "options",
                                   "messagebox", "stat_garden", "stat_island", "up"})
            if (Shown(screen)) return;
        const bool fresh = field != m_pSightField || player->m_iLevel != m_iSightLevel;
        if (!fresh && m_iFrames - m_iSightFrame < kSightEvery) return;
        // The field puts its draw list in depth order every third step: what
        // moved since then is drawn in its old order for a blink. Looked at
        // just after a sort, the field shows what stays on screen.
        if (field->GetSortCounter() != 1) return;
        m_pSightField = field;
        m_iSightLevel = player->m_iLevel;
        m_iSightFrame = m_iFrames;
        ++m_iSightChecks;
        vek::cQuadBatch* batch = m_pGame->pBatch;
        if (!batch) return;

        // The frame, owner by owner, in the order it is drawn.
        std::vector<cDrawnTriangle> drawn;
        std::vector<const void*> order;
        std::map<const void*, std::string> names;
        const auto take = [&](const void* owner, const std::string& name, const std::function<void()>& draw) {
            batch->uRunCount = 0;
            draw();
            TakeTriangles(*batch, owner, drawn);
            order.push_back(owner);
            names[owner] = name;
        };
        for (cObject* o : field->GetDrawList()) take(o, ObjectSeen(o), [o] { o->Draw(); });
        // Popups are drawn text by text here: their own drawing sends the
        // batch to the device at once.
        const auto popupsDraw = [&](const cTextPopups* popups) {
            return [popups, batch] {
                for (const cTextPopups::cEntry& e : popups->GetEntries())
                    batch->AddText(popups->GetFontId(), e.uColor, e.strText, vek::vec2(e.x, e.y));
            };
        };
        if (const cTextPopups* popups = field->GetPopups()) take(popups, "a popup", popupsDraw(popups));
        std::vector<vek::cWindow*> windows;
        for (unsigned index : Gui()->GetShownWindows()) {
            vek::cWindow* w = Gui()->GetWindow(index);
            const std::string name = w ? w->GetName().c_str() : "";
            if (!w || name == "hint" || name == "hint_mp") continue;
            windows.push_back(w);
            for (unsigned i = 1; i < w->GetControlCount(); ++i)
                if (vek::cCtrl* c = w->GetControl(i); c && c->GetState(vek::cCtrl::e_Visibility))
                    take(c, name + "." + c->GetName().c_str(), [c] { c->Draw(); });
            if (name == "score" && g_pGarden->m_pTextPopups)
                take(g_pGarden->m_pTextPopups, "a money popup", popupsDraw(g_pGarden->m_pTextPopups));
        }
        batch->uRunCount = 0;
        std::map<const void*, size_t> rank;
        for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
        const cSprite& mark = field->GetTargetSprite();
        const uint32_t icons = static_cast<uint32_t>(mark.iTexture);
        // The marks of clicks the gardener has still to get to: the
        // player's own, gone once he is there.
        const auto isMark = [&](const cDrawnTriangle& t) {
            if (t.texture != icons || !mark.pFrames) return false;
            for (int f = 0; f < mark.iFrameCount; ++f) {
                const vek::rectf& uv = mark.pFrames[f];
                bool inside = true;
                for (const vek::cVertex2D& v : t.v)
                    inside = inside && v.u >= std::min(uv.x, uv.x + uv.w) - 1e-4f &&
                             v.u <= std::max(uv.x, uv.x + uv.w) + 1e-4f && v.v >= std::min(uv.y, uv.y + uv.h) - 1e-4f &&
                             v.v <= std::max(uv.y, uv.y + uv.h) + 1e-4f;
                if (inside) return true;
            }
            return false;
        };
        // What may hide a thing of the field: the GUI, popups and the
        // gardener while he stands idle (at work he stands where his work
        // is). Things of the field hide each other by their depth as they
        // move about; that is not counted.
        const cObject* gardener = field->HasObject(field->m_uGardenerId) ? field->GetObject(field->m_uGardenerId) : nullptr;
        const bool idle = gardener && static_cast<const cGardener*>(gardener)->GetState() == cGardener::e_gsIdle &&
                          static_cast<const cGardener*>(gardener)->GetJobs().empty();
        std::set<const void*> fieldOwners;
        for (const cObject* o : field->GetDrawList())
            if (o != gardener || !idle) fieldOwners.insert(o);

        // The shown control on top at a GUI point (the hint's aside).
        const auto controlAt = [&](float x, float y) -> const vek::cCtrl* {
            for (auto w = windows.rbegin(); w != windows.rend(); ++w)
                for (unsigned i = (*w)->GetControlCount(); i-- > 1;) {
                    const vek::cCtrl* c = (*w)->GetControl(i);
                    if (c && c->GetState(vek::cCtrl::e_Visibility) && !c->GetState(vek::cCtrl::e_Ignorable) &&
                        c->HitTest(x, y))
                        return c;
                }
            return nullptr;
        };
        const auto note = [&](const std::string& what, const std::string& by, const std::string& text) {
            for (const cSightAllowance& a : m_vecSightAllowed)
                if (what.find(a.what) != std::string::npos && by.find(a.by) != std::string::npos) {
                    m_setSightAllowancesUsed.insert(a.what + " / " + a.by);
                    return;
                }
            const std::string key = std::to_string(m_iSightLevel) + " " + what + " " + by;
            if (m_setSightKeys.insert(key).second)
                m_vecSightFaults.push_back("level " + std::to_string(m_iSightLevel) + ": " + what + " " + text);
        };
        // The part of the thing hidden, and by whom.
        const auto judge = [&](const std::string& what, const vek::rectf& area,
                               const std::vector<const cDrawnTriangle*>& picture,
                               const std::vector<const cDrawnTriangle*>& over) {
            if (picture.empty() || area.w <= 0.0f || area.h <= 0.0f) return;
            const float hidden = HiddenPart(area, picture, over);
            if (hidden <= 0.25f) return;
            // Each owner over it on its own, the largest named.
            std::map<const void*, std::vector<const cDrawnTriangle*>> by;
            for (const cDrawnTriangle* t : over) by[t->owner].push_back(t);
            std::string who;
            float most = 0.0f;
            for (const auto& [owner, triangles] : by) {
                const float part = HiddenPart(area, picture, triangles, 8);
                if (part > most) {
                    most = part;
                    who = names[owner];
                }
            }
            note(what, who, std::to_string(static_cast<int>(hidden * 100.0f)) + "% hidden, most by " + who);
        };
        const auto clip = [](vek::rectf r) {
            if (r.w < 0.0f) r = vek::rectf(r.x + r.w, r.y, -r.w, r.h);
            if (r.h < 0.0f) r = vek::rectf(r.x, r.y + r.h, r.w, -r.h);
            const float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
            const float x1 = std::min(r.x + r.w, 1024.0f), y1 = std::min(r.y + r.h, 768.0f);
            return x1 > x0 && y1 > y0 ? vek::rectf(x0, y0, x1 - x0, y1 - y0) : vek::rectf(0.0f, 0.0f, 0.0f, 0.0f);
        };

        for (cObject* o : field->GetDrawList()) {
            if (!MustSee(o)) continue;
            const vek::rectf area = clip(o->GetRect());
            if (area.w <= 0.0f) continue;
            const std::string what = ObjectSeen(o);
            // Its picture, and its own icons drawn after it.
            std::vector<const cDrawnTriangle*> picture, over;
            bool pictured = false;
            std::vector<const cDrawnTriangle*> others;
            for (const cDrawnTriangle& t : drawn) {
                if (t.owner == o) {
                    if (isMark(t)) continue;
                    const bool icon = pictured && t.texture == icons;
                    pictured = pictured || t.texture != icons;
                    (icon ? over : picture).push_back(&t);
                } else if (rank[t.owner] > rank[o] && !fieldOwners.count(t.owner)) {
                    others.push_back(&t);
                }
            }
            // With a picture wholly of icons, all of them are the picture.
            if (!pictured) {
                picture.insert(picture.end(), over.begin(), over.end());
                over.clear();
            }
            over.insert(over.end(), others.begin(), others.end());
            judge(what, area, picture, over);
            // Animals take no clicks themselves (a click goes to the cell
            // under them): for them only the GUI must leave the middle free.
            const float mx = area.x + area.w / 2.0f, my = area.y + area.h / 2.0f;
            if (const vek::cCtrl* c = controlAt(mx, my))
                note(what, names[c], "has its middle under " + names[c]);
            else if (const cObject* picked = field->PickObject(vek::vec2(mx, my));
                     picked != o && !o->IsType(OBJ_ANIMAL))
                note(what, picked ? ObjectSeen(picked) : "nothing",
                     "is not picked at its middle: " + (picked ? ObjectSeen(picked) : std::string("nothing")) +
                         " is");
        }
        for (cFactoryControl* panel : GetFactoryPanels()) {
            if (!panel || !panel->pButton || panel->GetSlideState() != cFactoryControl::e_slideShown) continue;
            const std::set<const void*> own = {panel->pButton, panel->pArrow,  panel->pInput,        panel->pCount,
                                               panel->pOutput, panel->pProgress, panel->pProgressBack};
            const vek::rectf area = clip(panel->pButton->GetRect());
            const std::string what = "the factory panel " + std::string(panel->pButton->GetName().c_str());
            std::vector<const cDrawnTriangle*> picture, over;
            for (const cDrawnTriangle& t : drawn) {
                if (t.owner == panel->pButton) picture.push_back(&t);
                else if (!own.count(t.owner) && rank[t.owner] > rank[panel->pButton]) over.push_back(&t);
            }
            judge(what, area, picture, over);
            const vek::cCtrl* c = controlAt(area.x + area.w / 2.0f, area.y + area.h / 2.0f);
            if (!own.count(c)) note(what, c ? names[c] : "nothing", "has its middle under " + (c ? names[c] : "nothing"));
        }
    }
    // What the sight watch found, one a line, and how often it looked.
    std::string SightFaults() const
    {
        std::string out;
        for (const std::string& fault : m_vecSightFaults) out += fault + "\n";
        return out;
    }
    static constexpr int kSightEvery = 90;
    const cLevel* m_pSightField = nullptr;
    int m_iSightLevel = -1;
    int m_iSightFrame = 0;
    int m_iSightChecks = 0;
    std::vector<std::string> m_vecSightFaults;
    std::set<std::string> m_setSightKeys;
    std::set<std::string> m_setSightAllowancesUsed;

    // What the player faces, for failure messages.
    std::string Situation() const
    {
        std::string text = "focus " + Focus() + ", lesson " + std::to_string(Lesson().iKind) + " step " +
                           std::to_string(Lesson().iStep) + (Lesson().IsWaiting() ? " (pause)" : "") + ", shown:";
        for (const std::string& name : GameWindows())
            if (Shown(name.c_str())) text += " " + name;
        if (const cPlayer* player = cLevelBot::Player())
            text += ", clock " + std::to_string(player->m_fClock) + ", money " + std::to_string(player->m_iMoney);
        if (cLevel* field = cLevelBot::Field()) {
            if (field->HasObject(field->m_uGardenerId)) {
                const auto* g = static_cast<const cGardener*>(field->GetObject(field->m_uGardenerId));
                text += ", gardener state " + std::to_string(g->GetState()) + " jobs " +
                        std::to_string(g->GetJobs().size()) + " tool " + std::to_string(g->GetToolKind());
            } else {
                text += ", no gardener";
            }
        }
        if (const cPlayer* player = cLevelBot::Player())
            for (const cLevelTask& task : player->m_Tasks)
                if (!task.IsEmpty()) text += ", task " + std::to_string(task.iWare) + " x" + std::to_string(task.iAmount);
        for (const std::string& fault : m_vecLessonFaults) text += "\nlesson fault: " + fault;
        return text;
    }

    int m_iLessonKind = -1;
    int m_iLessonStep = -1;
    int m_iStepFrames = 0;
    // The frames waited for the step's target and the clicks on it.
    int m_iWaitFrames = 0;
    int m_iClicks = 0;
    static constexpr int kClicksPerStep = 8;
    // The step showed a fault; the run cannot go on past it.
    bool m_bStepFault = false;
    bool m_bStuck = false;
    // The lessons' faults, one a line, and the steps shown and those that
    // moved on after the player's click on what their text names.
    std::vector<std::string> m_vecLessonFaults;
    std::set<std::pair<int, int>> m_setStepsShown;
    std::set<std::pair<int, int>> m_setStepsFollowed;
    // Steps that wait for a click on a control without saying so, and
    // steps whose hint hides what it points at.
    std::vector<std::string> m_vecSilentSteps;
    std::vector<std::string> m_vecCoveringSteps;
    std::set<int> m_setHintKindsSeen;
};

} // namespace gametest
