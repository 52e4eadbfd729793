/*
 * A field worker driven by a queue of jobs: clicks add cells, wares and objects to m_Jobs, and
 * Update, while idle, takes the front job, checks it with CanDoJob, then either runs it at once or
 * walks there (Walk, then Move) and runs it on arrival. DoNextJob turns a job into the first state
 * of a work sequence (start, work, end), and CanChangeState holds what each change of state does
 * on leaving the old one and entering the new one: sprites, sounds, timers, and releasing the ids
 * of the plant, product, hive or goat being worked. The carried tool and those objects are kept
 * only as ids and looked up in the level on each use, so a removed object simply reads as absent.
 * Work states end either after counted animation passes (SetAnimation, CountRepeat) or on
 * m_WorkTimer for honey, milk and the pump.
 */
#include "game/objects/gardener.h"

#include <cmath>

#include "engine/app/game.h"
#include "engine/core/log.h"
#include "engine/graphics/draw2d.h"
#include "engine/sound/sound.h"
#include "game/objects/animal.h"
#include "game/objects/garden_hooks.h"
#include "game/objects/hive.h"
#include "game/objects/hole.h"
#include "game/objects/plant.h"
#include "game/objects/product.h"
#include "game/objects/stations.h"
#include "game/objects/tools.h"
#include "game/shell/garden.h"
#include "game/shell/player.h"
#include "game/world/balance.h"
#include "game/world/effects.h"
#include "game/world/game_sound.h"
#include "game/world/ware.h"

namespace {

// Seconds the tool hint is timed for; ShowToolHint sets it as the hint timer's target.
constexpr float kHintTime = 3.0f;
// Money charged for each unit of water added at the pump; CanDoJob asks for at least this much,
// and the fill loop's "> 4" is the same test for whole money.
constexpr int32_t kPumpPrice = 5;

// Indexes both kAreas and the columns of kToolSprites, so the three orders must stay the same.
enum eDirection { e_Right = 0, e_Left = 1, e_Up = 2, e_Down = 3 };
const char* const kAreas[4] = {"r", "l", "u", "d"};
// Walking textures by carried tool (none, can, weeding tool, basket) and
// direction (right, left, up, down).
const char* const kToolSprites[4][4] = {
    {"gard00", "gard01", "gard01", "gard00"},
    {"gard06", "gard07", "gard07", "gard06"},
    {"gard04", "gard05", "gard05", "gard04"},
    {"gard02", "gard03", "gard03", "gard02"},
};
// Indexed by the hint kind passed to ShowToolHint, which refuses kinds outside 0 to 4.
const char* const kHintAreas[5] = {"tool_bin", "tool_weed", "tool_water", "stock", "water_pump"};

// NO_WARE when there is no ware manager, so callers comparing against it never match a real ware
// by accident.
int32_t FieldWare(const char* name)
{
    return g_pWareManager ? g_pWareManager->FindWare(name) : NO_WARE;
}

// The id indexes the garden's sound table; null when the garden or sound manager is missing, the
// id is out of range or the entry is not positive. The caller owns the sound (the destructor
// deletes both).
vek::cSound* MakeGameSound(int id)
{
    if (!g_pGarden || !GetSoundManager()) return nullptr;
    const std::vector<int32_t>& table = g_pGarden->GetSoundTable();
    if (id < 0 || static_cast<size_t>(id) >= table.size() || table[static_cast<size_t>(id)] <= 0) return nullptr;
    return new vek::cSound(static_cast<uint32_t>(table[static_cast<size_t>(id)]));
}

vek::cQuadBatch* Batch() { return vek::g_pGame ? vek::g_pGame->pBatch : nullptr; }

// A ware taken into the basket. The player's garden statistics count every
// ware he has collected: the animals' products as well as the harvest.
void Gather(cToolBin& basket, int32_t ware)
{
    // Counted only when the basket took the ware, so a full basket neither stores nor counts it.
    if (ware == NO_WARE || !basket.AddWare(ware)) return;
    if (g_pGarden) g_pGarden->CountWare(ware);
}

} // namespace

// Grass and flowers are sown straight onto a cell rather than into a bed; the NO_WARE test keeps a
// missing ware manager from making every absent ware look like a field ware.
bool cGardener::IsFieldWare(int32_t ware)
{
    return ware != NO_WARE && (ware == FieldWare(kGrassWare) || ware == FieldWare(kFlowersWare));
}

// Both timers run at speed 1 toward targets set later; either sound may be null when its table
// entry is missing, and every use checks for that. The walking speed comes from the speed table at
// the current speed upgrade level.
cGardener::cGardener(cLevel* level) : cObject(level)
{
    SetSprite("gard00", "d", 0);
    m_WorkTimer.m_fSpeed = 1.0f;
    m_HintTimer.m_fSpeed = 1.0f;
    m_pWaterSound = MakeGameSound(e_sndWater);
    m_pWeedSound = MakeGameSound(e_sndWeed);
    SetSpeed(GetUpgradeValue(garden::Balance().vecWalkSpeed, GetUpgradeLevel(cUpgrades::e_upSpeed)));
}

// The gardener owns the two looping sounds made in the constructor.
cGardener::~cGardener()
{
    delete m_pWaterSound;
    delete m_pWeedSound;
}

// The tool is held only by id, so a tool that left the level, or an id now naming something else,
// reads as no tool.
cTool* cGardener::GetTool() const
{
    if (!m_pLevel || !m_pLevel->HasObject(m_uTool)) return nullptr;
    cObject* object = m_pLevel->GetObject(m_uTool);
    return object->IsType(OBJ_TOOL) ? static_cast<cTool*>(object) : nullptr;
}

cToolWater* cGardener::GetCan() const
{
    cTool* tool = GetTool();
    return tool && tool->IsType(OBJ_TOOL_WATER) ? static_cast<cToolWater*>(tool) : nullptr;
}

cToolBin* cGardener::GetBasket() const
{
    cTool* tool = GetTool();
    return tool && tool->IsType(OBJ_TOOL_BIN) ? static_cast<cToolBin*>(tool) : nullptr;
}

// Centred on x and starting 15 past m_vPos.y, the same offset the carried tool is placed at; trunc
// snaps the corner to whole units.
vek::rectf cGardener::GetRect() const
{
    return vek::rectf(std::trunc(m_vPos.x - m_vSize.x / 2.0f), std::trunc(m_vPos.y + 15.0f), m_vSize.x, m_vSize.y);
}

// The body rect grown to cover what DrawInto draws around it, the hint bubble and the carried
// ware's icon, placed exactly as DrawInto places them.
vek::rectf cGardener::GetDrawnRect() const
{
    vek::rectf r = GetRect();
    // Replaces r with the bounding box of r and o.
    const auto add = [&r](const vek::rectf& o) {
        const float x0 = std::min(r.x, o.x), y0 = std::min(r.y, o.y);
        const float x1 = std::max(r.x + r.w, o.x + o.w), y1 = std::max(r.y + r.h, o.y + o.h);
        r = vek::rectf(x0, y0, x1 - x0, y1 - y0);
    };
    const vek::rectf body = r;
    if (IsHintShown() && m_Cloud.iTexture != 0)
        add(vek::rectf(m_vPos.x - m_Cloud.fWidth, body.y + body.h, m_Cloud.fWidth, m_Cloud.fHeight));
    const bool sowing = m_iState >= e_gsSowStart && m_iState <= e_gsSowEnd;
    // For a 30 by 30 icon: w = h = 42, x = pos.x - 21, y = pos.y + 120 + (30 - 42) / 2 = pos.y +
    // 114, a 42-wide box centred on the icon's middle at pos.y + 135, which the radius-21 circle
    // fills.
    if (!sowing && m_iWare != NO_WARE && m_WareIcon.iTexture != 0) {
        // The icon sits on a circle of radius 21 around its middle.
        const float w = std::max(m_WareIcon.fWidth, 42.0f), h = std::max(m_WareIcon.fHeight, 42.0f);
        add(vek::rectf(m_vPos.x - w / 2.0f, m_vPos.y + 120.0f + (m_WareIcon.fHeight - h) / 2.0f, w, h));
    }
    return r;
}

// Keeps the carried tool with him at the same 15 offset used by TakeTool.
void cGardener::SetPos(float x, float y)
{
    cObject::SetPos(x, y);
    if (cTool* tool = GetTool()) tool->SetPos(x, y + 15.0f);
}

// GetToolKind gives -1 without a tool, so the row is 0 (the bare-handed textures) in that case.
void cGardener::SetToolSprite(int direction, int32_t mode)
{
    const int set = GetToolKind() + 1;
    SetSprite(kToolSprites[set][direction], kAreas[direction], mode);
}

// Restarts the animation and works out one frame's time so that all cycles fill the duration: 8
// frames, 2 cycles and 4 seconds give 0.25 seconds a frame.
bool cGardener::SetAnimation(const vek::string& texture, const vek::string& area, int32_t cycles, float duration,
                             int32_t mode)
{
    const bool found = SetSprite(texture, area, 0);
    m_iRepeat = cycles;
    // The starting direction CountRepeat compares against in mode 5: 0 for mode 0, -1 for modes 2
    // and 4, otherwise 1.
    m_iLastDirection = mode == 0 ? 0 : (mode == 2 || mode == 4) ? -1 : 1;
    m_Anim.iFrame = 0;
    m_Anim.fElapsed = 0.0f;
    m_Anim.iDirection = 1;
    m_iLastFrame = 0;
    const float frameTime =
        m_Anim.iFrameCount >= 2 && cycles > 0 ? duration / static_cast<float>(m_Anim.iFrameCount * cycles) : 0.0f;
    // An animation that cannot count its passes (a missing or one-picture
    // sprite, no cycles, no time) would hold the work state for ever: the
    // work ends when its duration has passed instead.
    m_bTimedWork = !(frameTime > 0.0f) || !std::isfinite(frameTime);
    // The seconds left, counted down only when the work is timed.
    m_fWorkLeft = duration;
    // A timed work shows one frame for its whole duration instead of cycling.
    m_Anim.fFrameTime = m_bTimedWork ? duration : frameTime;
    m_Anim.iMode = mode;
    if (mode >= 0 && mode <= 5) m_Anim.ApplyMode(mode, true);
    return found;
}

// A sprite of fewer than two frames counts as stopped at once, so start and end states on such
// sprites pass after a single update.
bool cGardener::AnimStopped() const { return m_Anim.iMode == 0 || m_Anim.iFrameCount < 2; }

// Counts down m_iRepeat, the passes left in a work animation: by elapsed time for timed work, by
// each update once mode 0 has stopped, by each reversal in mode 5 (with 2 cycles, the turn at the
// far end and the turn back end the work), and otherwise by each wrap of the frame back to a lower
// one.
void cGardener::CountRepeat()
{
    if (m_iRepeat > 0) {
        if (m_bTimedWork) {
            m_fWorkLeft -= vek::kFixedStep;
            // The small tolerance absorbs the rounding left after subtracting fixed steps, and the
            // negated test also ends the work on NaN.
            if (!(m_fWorkLeft > 1e-4f)) m_iRepeat = 0;
        } else if (m_Anim.iMode == 0) {
            --m_iRepeat;
        } else if (m_Anim.iMode == 5) {
            if (m_Anim.iDirection != m_iLastDirection) {
                --m_iRepeat;
                m_iLastDirection = m_Anim.iDirection;
            }
        } else if (m_Anim.iFrame < m_iLastFrame) {
            --m_iRepeat;
        }
    }
    // Stored every update so the next call can see a wrap.
    m_iLastFrame = m_Anim.iFrame;
}

// Watering and weeding have their own tables; every other upgrade reads vecWorkTime, at that
// upgrade's own level.
float cGardener::WorkTime(int upgrade) const
{
    const cGameBalance& balance = garden::Balance();
    const std::vector<float>& table =
        upgrade == cUpgrades::e_upWaterTime  ? balance.vecWaterTime
        : upgrade == cUpgrades::e_upWeedTime ? balance.vecWeedTime
                                             : balance.vecWorkTime;
    return GetUpgradeValue(table, GetUpgradeLevel(upgrade));
}

void cGardener::QueueCell(const cell& at) { m_Jobs.push_back(cJob{0, at, cJob::e_Cell}); }

void cGardener::QueueWare(int32_t ware) { m_Jobs.push_back(cJob{ware, cell(), cJob::e_Ware}); }

// Marks the object as targeted (AddTarget) for each job it enters the queue with; PopJob and
// ClearJobs undo that mark.
void cGardener::QueueObject(uint32_t id)
{
    if (!m_pLevel || !m_pLevel->HasObject(id)) return;
    cObject* object = m_pLevel->GetObject(id);
    // A click on a bed with a plant on it means the plant.
    if (object->IsType(OBJ_HOLE)) {
        const uint32_t plant = static_cast<cHole*>(object)->GetPlant();
        // The plant stands on the bed's cell, so the job keeps the same cell.
        if (plant != 0) object = m_pLevel->GetObject(plant);
    }
    const cJob job{static_cast<int32_t>(object->GetId()), object->GetCell(), cJob::e_Object};
    // Only an idle gardener with an empty queue refuses at once (and shows the hint CanDoJob
    // chose); later jobs are checked when Update reaches them.
    if (m_iState == e_gsIdle && m_Jobs.empty() && !CanDoJob(job)) return;
    // A second click on the object already last in the queue adds nothing.
    if (!m_Jobs.empty() && m_Jobs.back().iKind == cJob::e_Object && m_Jobs.back().iId == job.iId) return;
    object->AddTarget();
    m_Jobs.push_back(job);
}

void cGardener::QueueType(uint32_t mask)
{
    if (!m_pLevel) return;
    cObject* object = m_pLevel->FindObject(cell(), mask);
    // The level's null object stands for no match and is filtered like null.
    if (object && object != m_pLevel->GetNullObject()) QueueObject(object->GetId());
}

// Releases one target mark, only if the object still exists and the job's cell is on the field.
void cGardener::PopJob()
{
    if (m_Jobs.empty()) return;
    const cJob job = m_Jobs.front();
    m_Jobs.erase(m_Jobs.begin());
    if (job.iKind == cJob::e_Object && m_pLevel && m_pLevel->HasObject(static_cast<uint32_t>(job.iId)) &&
        m_pLevel->IsValidCell(job.at))
        m_pLevel->GetObject(static_cast<uint32_t>(job.iId))->RemoveTarget();
}

void cGardener::ClearJobs()
{
    // ClearTargets drops every mark on the object, not only those of this queue.
    for (const cJob& job : m_Jobs)
        if (job.iKind == cJob::e_Object && m_pLevel && m_pLevel->HasObject(static_cast<uint32_t>(job.iId)))
            m_pLevel->GetObject(static_cast<uint32_t>(job.iId))->ClearTargets();
    m_Jobs.clear();
    SetState(e_gsIdle);
}

// False leaves everything unchanged: an id that is not a tool, or the water can before the water
// event has been set.
bool cGardener::TakeTool(uint32_t id)
{
    if (!m_pLevel || !m_pLevel->HasObject(id)) return false;
    cObject* object = m_pLevel->GetObject(id);
    if (!object->IsType(OBJ_TOOL)) return false;
    if (object->IsType(OBJ_TOOL_WATER) && !garden::WaterEventSet()) return false;
    if (object->IsType(OBJ_TOOL_WATER)) {
        garden::TrainingStep(e_lessonWater, e_stepWaterCan);
    } else if (object->IsType(OBJ_TOOL_WEED)) {
        garden::TrainingStep(e_lessonPlants, e_stepPlantsWeedTool);
    } else if (object->IsType(OBJ_TOOL_BIN)) {
        garden::TrainingStep(e_lessonPlants, e_stepPlantsBasket);
        garden::TrainingStep(e_lessonHoney, e_stepTakeBasket);
        garden::TrainingStep(e_lessonEgg, e_stepTakeBasket);
        garden::TrainingStep(e_lessonMilk, e_stepTakeBasket);
    }
    // DropTool reads the old tool through m_uTool, so it must run before m_uTool is replaced; any
    // carried ware is dropped along with it.
    DropTool();
    ClearWare();
    m_uTool = id;
    auto* tool = static_cast<cTool*>(object);
    tool->SetInUse(true);
    tool->SetPos(m_vPos.x, m_vPos.y + 15.0f);
    garden::PlaySound(e_sndToolTake);
    return true;
}

int32_t cGardener::GetToolKind() const
{
    const cTool* tool = GetTool();
    return tool ? tool->GetToolKind() : -1;
}

void cGardener::SetWare(int32_t ware)
{
    ClearWare();
    m_iWare = ware;
    cSprite icon;
    if (g_pWareManager && ware != NO_WARE && IsTableWare(ware))
        garden::Sprite("icons00", g_pWareManager->GetWare(static_cast<uint32_t>(ware))->strName, &icon);
    m_WareIcon = icon;
}

void cGardener::ClearWare()
{
    m_iWare = NO_WARE;
    m_WareIcon = cSprite();
}

// m_uTool is cleared first so the gardener stops carrying the tool whatever happens below.
void cGardener::DropTool()
{
    cTool* tool = GetTool();
    m_uTool = 0;
    if (!tool) return;
    // Off the field (at the pump) the search starts from the field's cell
    // nearest to where he stands, not from the corner that (-1, -1) is next to.
    const cell own = GetCell();
    const cell from = m_pLevel->IsValidCell(own) ? own : m_pLevel->NearestCell(m_vPos);
    // He counts as alone only on a field cell holding nothing but him and the tool.
    bool alone = m_pLevel->IsValidCell(own);
    for (cObject* object : m_pLevel->GetObjectsAt(own))
        if (object != this && object != tool) alone = false;
    cell to = from;
    // The tool stays on his cell only when he is alone there and the cell's value is not 0;
    // otherwise the nearest free cell is searched, falling back to the start cell when none is
    // found.
    if (!alone || m_pLevel->GetCellValue(own) == 0.0f) {
        to = m_pLevel->FindFreeCellNear(from);
        if (!m_pLevel->IsValidCell(to)) to = from;
    }
    tool->SetCell(to);
    tool->SetInUse(false);
}

// A speed that is not positive, NaN included, is replaced by the first table entry, or 280 when
// that is missing or not positive; the warning is logged once per process.
void cGardener::SetSpeed(float speed)
{
    if (!(speed > 0.0f)) {
        static bool warned = false;
        const std::vector<float>& table = garden::Balance().vecWalkSpeed;
        const float fallback = !table.empty() && table[0] > 0.0f ? table[0] : 280.0f;
        if (!warned) {
            warned = true;
            vek::LogWarning("cGardener", "SetSpeed: speed %f cannot walk; %f is taken\n", vek::format_arg(speed),
                            vek::format_arg(fallback));
        }
        speed = fallback;
    }
    m_fSpeed = speed;
    m_Walk.SetSpeed(speed);
}

// The can needs water, the basket room; the weeding tool is always usable and no tool never is.
bool cGardener::CanUseTool() const
{
    switch (GetToolKind()) {
    case cTool::e_Can: return GetCan()->GetWater() > 0;
    case cTool::e_Weed: return true;
    case cTool::e_Basket: return !GetBasket()->IsFull();
    default: return false;
    }
}

void cGardener::ShowToolHint(int32_t kind)
{
    // No hint while two or more jobs are queued, nor for a kind outside kHintAreas.
    if (m_Jobs.size() >= 2 || kind < 0 || kind > 4) return;
    garden::Sprite("icons00", kHintAreas[kind], &m_HintIcon);
    m_HintTimer.Reset(0.0f);
    m_HintTimer.SetTarget(kHintTime);
}

void cGardener::HideToolHint()
{
    m_HintIcon = cSprite();
    m_HintTimer.Reset(0.0f);
}

// Decides whether a job can be done now, choosing a tool hint as a side effect: the hint is hidden
// when the job is accepted, except for a seed clicked on a crop, and shown for what is missing
// when it is refused.
bool cGardener::CanDoJob(const cJob& job)
{
    if (job.iKind == cJob::e_Cell) {
        // Grass or flowers cannot be sown on a cell that already has a plant.
        if (IsFieldWare(m_iWare)) {
            cObject* plant = m_pLevel->FindObject(job.at, OBJ_PLANT);
            if (plant && plant != m_pLevel->GetNullObject()) return false;
        }
        HideToolHint();
        return true;
    }
    // A ware job, or an object that has left the level, is let through here; DoNextJob then finds
    // no object.
    if (job.iKind != cJob::e_Object || !m_pLevel->HasObject(static_cast<uint32_t>(job.iId))) {
        HideToolHint();
        return true;
    }
    cObject* object = m_pLevel->GetObject(static_cast<uint32_t>(job.iId));
    bool accepted = true;
    bool keepHint = false;
    if (object->IsType(OBJ_TOOL)) {
        ClearWare();
    } else if (object->IsType(OBJ_HOLE)) {
        // A bed takes a carried seed only; grass and flowers are sown on plain cells.
        accepted = m_iWare != NO_WARE && !IsFieldWare(m_iWare);
    } else if (object->IsType(OBJ_PLANT)) {
        auto* plant = static_cast<cPlant*>(object);
        if (m_iWare != NO_WARE) {
            accepted = !IsFieldWare(m_iWare);
            keepHint = accepted;
        } else {
            const int32_t need = plant->GetNeed();
            const int32_t kind = GetToolKind();
            const bool usable = CanUseTool();
            // The right tool that is empty or full points to the pump or the stock; a wrong tool,
            // when the plant needs one, points to the tool it needs.
            if (need == kind && !usable) {
                if (kind == cTool::e_Can) ShowToolHint(e_hintPump);
                else if (kind == cTool::e_Basket) ShowToolHint(e_hintStock);
            } else if (need != kind && need >= 0) {
                static const int32_t kNeedHints[3] = {e_hintWater, e_hintWeed, e_hintBin};
                ShowToolHint(kNeedHints[need]);
            }
            accepted = (need == kind && usable) || (need == cPlant::e_NeedNone && kind == cTool::e_Basket);
            if (accepted && need == cPlant::e_NeedNone) ClearWare();
        }
    } else if (object->IsType(OBJ_CAR)) {
        const cToolBin* basket = GetBasket();
        // Unloading at the car needs a basket holding at least one ware.
        accepted = basket && basket->GetCount() >= 1;
    } else if (object->IsType(OBJ_PUMP)) {
        const cToolWater* can = GetCan();
        // The pump needs the can, room in it and money for at least one unit.
        accepted = can && !can->IsFull() && garden::Money() >= kPumpPrice;
    } else if (object->IsType(OBJ_PRODUCT) || object->IsType(OBJ_GOAT) || object->IsType(OBJ_HIVE)) {
        // Eggs, nibs, milk and honey all go into the basket.
        const cToolBin* basket = GetBasket();
        if (!basket) ShowToolHint(e_hintBin);
        else if (basket->IsFull()) ShowToolHint(e_hintStock);
        accepted = basket && !basket->IsFull();
        // A goat is taken only while in the milk state.
        if (accepted && object->IsType(OBJ_GOAT)) accepted = object->GetState() == cAnimal::e_stMilk;
    }
    if (accepted && !keepHint) HideToolHint();
    return accepted;
}

// The price is checked here and again when sowing ends; when he cannot pay, he drops the ware and
// *next is left as it was.
void cGardener::StartPlanting(int32_t* next)
{
    const int32_t price = g_pWareManager ? g_pWareManager->GetWare(static_cast<uint32_t>(m_iWare))->iPrice : 0;
    if (garden::Money() < price) ClearWare();
    else *next = e_gsSowStart;
}

// Pops the front job and picks the state that starts its work; when nothing fits the state stays
// as it was, and RunNextJob then makes him idle.
void cGardener::DoNextJob()
{
    if (m_Jobs.empty()) return;
    const cJob job = m_Jobs.front();
    PopJob();
    int32_t next = m_iState;
    cObject* object = nullptr;
    if (job.iKind == cJob::e_Object && m_pLevel->HasObject(static_cast<uint32_t>(job.iId)))
        object = m_pLevel->GetObject(static_cast<uint32_t>(job.iId));
    if (!object) {
        // A cell job: only grass or flowers are sown on a plain cell.
        if (IsFieldWare(m_iWare)) StartPlanting(&next);
    } else if (object->IsType(OBJ_TOOL)) {
        TakeTool(object->GetId());
    } else if (object->IsType(OBJ_HOLE)) {
        if (m_iWare != NO_WARE) {
            // He puts the tool down before sowing into the bed.
            DropTool();
            StartPlanting(&next);
        }
    } else if (object->IsType(OBJ_PLANT)) {
        auto* plant = static_cast<cPlant*>(object);
        const bool fieldPlant = plant->IsFlowers() || plant->IsGrass();
        if (fieldPlant || m_iWare == NO_WARE) {
            const int32_t need = plant->GetNeed();
            // Need and tool kind share one numbering; need 0 to 2 picks the start state from
            // kStarts.
            if (need >= 0 && need <= 2 && GetToolKind() == need && CanUseTool()) {
                m_uPlant = plant->GetId();
                // Marks the plant as being worked; CanChangeState clears this when the work is
                // left early.
                plant->SetWorked(true);
                static const int32_t kStarts[3] = {e_gsWaterStart, e_gsWeedStart, e_gsHarvestStart};
                next = kStarts[need];
            }
        } else {
            // A seed clicked on a crop goes into the bed under it; sowing
            // there replaces the plant.
            cObject* hole = m_pLevel->FindObject(plant->GetCell(), OBJ_HOLE);
            // A worked trace: a seed clicked on a crop queues the crop's bed first, the state does
            // not change, RunNextJob goes idle, and the next Update finds the bed on his own cell
            // and sows at once.
            if (hole && hole != m_pLevel->GetNullObject()) {
                hole->AddTarget();
                m_Jobs.insert(m_Jobs.begin(), cJob{static_cast<int32_t>(hole->GetId()), hole->GetCell(), cJob::e_Object});
            }
        }
    } else if (object->IsType(OBJ_CAR)) {
        if (GetBasket()) next = e_gsUnload;
    } else if (object->IsType(OBJ_PUMP)) {
        if (GetCan()) next = e_gsFillStart;
    } else if (object->IsType(OBJ_PRODUCT)) {
        if (GetBasket() && CanUseTool()) {
            m_uProduct = object->GetId();
            next = e_gsPickStart;
        }
    } else if (object->IsType(OBJ_GOAT)) {
        if (GetBasket() && CanUseTool() && object->GetState() == cAnimal::e_stMilk) {
            object->SetState(cAnimal::e_stLay);
            // She stands still for him only once she has taken the state.
            if (object->GetState() == cAnimal::e_stLay) {
                m_uGoat = object->GetId();
                next = e_gsMilkStart;
            }
        }
    } else if (object->IsType(OBJ_HIVE)) {
        if (GetBasket() && CanUseTool() && static_cast<cHive*>(object)->IsFull()) {
            m_uHive = object->GetId();
            next = e_gsHoneyStart;
        }
    }
    if (next != m_iState) SetState(next);
}

// Idle when the job started nothing, so the next Update looks at the following job.
void cGardener::RunNextJob()
{
    const int32_t before = m_iState;
    DoNextJob();
    if (m_iState == before) SetState(e_gsIdle);
}

void cGardener::Walk(const cJob& job)
{
    // The walk aims at the job's cell, with two exceptions below: 17 left of the pump's rect, and
    // 30 along x from a goat's cell.
    vek::vec2 target = m_pLevel->GetCellPos(job.at);
    if (job.iKind == cJob::e_Object && m_pLevel->HasObject(static_cast<uint32_t>(job.iId))) {
        cObject* object = m_pLevel->GetObject(static_cast<uint32_t>(job.iId));
        if (object->IsType(OBJ_PUMP)) {
            const vek::rectf r = object->GetRect();
            target = vek::vec2(r.x - 17.0f, r.y);
        } else if (object->IsType(OBJ_GOAT)) {
            target.x += 30.0f;
        }
    }
    // The speed is copied again on each walk so a SetSpeed since the last walk takes effect.
    m_Walk.m_fSpeed = m_fSpeed;
    m_Walk.Reset(m_vPos);
    m_Walk.SetTarget(target);
    // Entered after the target is set, because entering e_gsWalk chooses the walking direction
    // from m_Walk's from and to points.
    SetState(e_gsWalk);
}

// Null for id 0, an id not in the level, or an object already marked for removal.
cObject* cGardener::Alive(uint32_t id) const
{
    if (id == 0 || !m_pLevel || !m_pLevel->HasObject(id)) return nullptr;
    cObject* object = m_pLevel->GetObject(id);
    return object->GetState() == e_stRemove ? nullptr : object;
}

// Applies the given animation mode to the hive's body animation; open uses 1 and close uses 2.
void cGardener::SetHiveLid(int32_t mode)
{
    cObject* object = Alive(m_uHive);
    if (!object || !object->IsType(OBJ_HIVE)) return;
    vek::cAnimCounter& lid = static_cast<cHive*>(object)->GetBodyAnim();
    lid.iMode = mode;
    lid.ApplyMode(mode, false);
}

// The goat is sent roaming only while she is still in the laying state, so a goat that has already
// moved on is left alone; the id is cleared either way.
void cGardener::ReleaseGoat()
{
    cObject* goat = Alive(m_uGoat);
    if (goat && goat->IsType(OBJ_GOAT) && goat->GetState() == cAnimal::e_stLay) goat->SetState(cAnimal::e_stRoam);
    m_uGoat = 0;
}

void cGardener::EndWorkOn(uint32_t id)
{
    if (m_pLevel && m_pLevel->HasObject(id)) {
        cObject* object = m_pLevel->GetObject(id);
        if (object->IsType(OBJ_PLANT)) static_cast<cPlant*>(object)->SetWorked(false);
    }
}

// Always returns true; it is called for its side effects on each change from oldState to newState.
bool cGardener::CanChangeState(int32_t oldState, int32_t newState)
{
    // Leaving a work sequence on a plant anywhere but into its next state
    // (a right click, a cleared queue) leaves the plant as it was: its need
    // runs out again.
    const bool plantWork = (oldState >= e_gsWaterStart && oldState <= e_gsWatering) ||
                           (oldState >= e_gsWeedStart && oldState <= e_gsWeeding) ||
                           (oldState >= e_gsHarvestStart && oldState <= e_gsHarvest);
    if (plantWork && newState != oldState + 1) {
        EndWorkOn(m_uPlant);
        // The plant id is kept only when the new state lies in the range from e_gsWaterStart to
        // e_gsHarvestEnd.
        if (newState < e_gsWaterStart || newState > e_gsHarvestEnd) m_uPlant = 0;
    }
    switch (oldState) {
    case e_gsWatering:
        // Leaving the loop sounds' work states fades them over 0.3 seconds.
        if (m_pWaterSound) m_pWaterSound->FadeOut(0.3f);
        m_uPlant = 0;
        break;
    case e_gsWeeding:
        if (m_pWeedSound) m_pWeedSound->FadeOut(0.3f);
        m_uPlant = 0;
        break;
    case e_gsHarvest: m_uPlant = 0; break;
    case e_gsPickStart:
        // The product id survives only the step from the start into the picking itself.
        if (newState != e_gsPick) m_uProduct = 0;
        break;
    case e_gsPick: m_uProduct = 0; break;
    case e_gsHoneyStart:
    case e_gsHoney:
        // Called away before the honey: the lid closes again.
        if (newState != oldState + 1) {
            SetHiveLid(2);
            m_uHive = 0;
        }
        break;
    case e_gsHoneyEnd: m_uHive = 0; break;
    case e_gsMilkStart:
        // A milking called off lets the goat go; she would otherwise stand
        // in it for good, neither hungry nor giving milk.
        if (newState != e_gsMilk) ReleaseGoat();
        break;
    case e_gsMilk:
        ReleaseGoat();
        garden::TrainingStep(e_lessonMilk, e_stepMilkGoat);
        break;
    case e_gsFill:
        // Leaving the filling sets the pump back to idle, whether the can got full, the money ran
        // out or he was called away.
        if (m_pLevel && m_pLevel->HasObject(m_pLevel->m_uPumpId))
            m_pLevel->GetObject(m_pLevel->m_uPumpId)->SetState(cWaterPump::e_wpIdle);
        garden::TrainingStep(e_lessonWater, e_stepWaterPump);
        break;
    default: break;
    }
    // The looping work sounds play at the sound volume, or at 1 when there is no sound manager.
    const float volume = GetSoundManager() ? GetSoundManager()->GetVolume(vek::cSoundManager::e_Sound) : 1.0f;
    switch (newState) {
    case e_gsWalk: {
        // After normalising, the larger component picks the direction, right winning ties: (1, 1)
        // walks right, (0, 1) walks up, (0, -1) and a zero-length walk fall through to down.
        vek::vec2 d = m_Walk.m_To - m_Walk.m_From;
        const float length = d.Length();
        if (length > 0.0f) d = d * (1.0f / length);
        int direction = e_Down;
        if (d.x > 0.0f && std::fabs(d.y) <= d.x) direction = e_Right;
        else if (d.x < 0.0f && std::fabs(d.y) <= std::fabs(d.x)) direction = e_Left;
        else if (d.y > 0.0f && std::fabs(d.x) <= d.y) direction = e_Up;
        SetToolSprite(direction, 3);
        break;
    }
    case e_gsIdle: SetToolSprite(e_Down, 0); break;
    case e_gsSowStart:
        // The tool is put down before sowing, in case a cell job started the sowing.
        DropTool();
        SetToolSprite(e_Down, 0);
        SetSprite("gard09", "seed_start", 1);
        break;
    case e_gsSow:
        garden::PlaySound(e_sndSeed);
        // Sowing and, below, harvesting and picking run on vecWorkTime at the bin-time upgrade's
        // level.
        SetAnimation("gard09", "seed_work", 2, WorkTime(cUpgrades::e_upBinTime), 5);
        break;
    case e_gsSowEnd: SetSprite("gard09", "seed_start", 2); break;
    case e_gsWaterStart: SetSprite("gard10", "water_start", 1); break;
    case e_gsWatering:
        if (m_pWaterSound) {
            m_pWaterSound->SetVolume(volume);
            m_pWaterSound->Play(true);
        }
        SetAnimation("gard10", "water_work", 2, WorkTime(cUpgrades::e_upWaterTime), 5);
        break;
    case e_gsWaterEnd: SetSprite("gard10", "water_start", 2); break;
    case e_gsWeedStart: SetSprite("gard10", "weed_start", 1); break;
    case e_gsWeeding:
        if (m_pWeedSound) {
            m_pWeedSound->SetVolume(volume);
            m_pWeedSound->Play(true);
        }
        SetAnimation("gard10", "weed_work", 2, WorkTime(cUpgrades::e_upWeedTime), 5);
        break;
    case e_gsWeedEnd: SetSprite("gard10", "weed_start", 2); break;
    case e_gsHarvestStart: SetSprite("gard11", "harvest_start", 1); break;
    case e_gsHarvest:
        garden::PlaySound(e_sndHarvest);
        SetAnimation("gard11", "harvest_work", 2, WorkTime(cUpgrades::e_upBinTime), 5);
        break;
    case e_gsHarvestEnd: SetSprite("gard11", "harvest_start", 2); break;
    case e_gsPickStart: SetSprite("gard11", "harvest_start", 1); break;
    case e_gsPick:
        garden::PlaySound(e_sndHarvest);
        SetAnimation("gard11", "harvest_work", 2, WorkTime(cUpgrades::e_upBinTime), 5);
        break;
    case e_gsPickEnd: SetSprite("gard11", "harvest_start", 2); break;
    case e_gsHoneyStart:
        garden::PlaySound(e_sndHiveOpen);
        SetHiveLid(1);
        SetSprite("gard11", "honey_start", 1);
        break;
    case e_gsHoney:
        // Honey, milk and the pump end on m_WorkTimer rather than on counted animation passes.
        m_WorkTimer.Reset(0.0f);
        m_WorkTimer.SetTarget(WorkTime(cUpgrades::e_upBinTime));
        SetSprite("gard11", "honey_work", 3);
        break;
    case e_gsHoneyEnd:
        garden::PlaySound(e_sndHiveOpen);
        SetHiveLid(2);
        SetSprite("gard11", "honey_start", 2);
        break;
    case e_gsMilkStart: SetSprite("gard08", "milking_start", 1); break;
    case e_gsMilk: {
        garden::PlaySound(e_sndGoatMilk);
        const cObject* goat = Alive(m_uGoat);
        // The goat's laying parameter sets the milking time; without a live animal the target is
        // 0.
        const float time =
            goat && goat->IsType(OBJ_ANIMAL) ? static_cast<const cAnimal*>(goat)->GetSpeciesParam(cAnimal::e_parLaying) : 0.0f;
        m_WorkTimer.Reset(0.0f);
        m_WorkTimer.SetTarget(time);
        SetSprite("gard08", "milking_work", 3);
        break;
    }
    case e_gsMilkEnd: SetSprite("gard08", "milking_start", 2); break;
    case e_gsFillStart: SetSprite("gard08", "water_put", 1); break;
    case e_gsFill:
        garden::PlaySound(e_sndWaterRepair);
        m_WorkTimer.Reset(0.0f);
        m_WorkTimer.SetTarget(garden::Balance().fPumpWait);
        SetSprite("gard08", "water_wait", 5);
        if (m_pLevel && m_pLevel->HasObject(m_pLevel->m_uPumpId))
            m_pLevel->GetObject(m_pLevel->m_uPumpId)->SetState(cWaterPump::e_wpPumping);
        break;
    case e_gsFillEnd: SetSprite("gard08", "water_put", 2); break;
    case e_gsUnload:
        // Lets the putting sound play again for this unload.
        m_bPutPlayed = false;
        SetSprite("gard09", "been_stock", 1);
        break;
    case e_gsUnloadEnd: SetSprite("gard09", "been_stock", 2); break;
    case e_stRemove: RemoveFromMap(); break;
    default: break;
    }
    return true;
}

void cGardener::Update()
{
    // While the car is present and not parked he waits: returning before the animation update
    // freezes the unloading where it is.
    if (m_iState == e_gsUnload && m_pLevel) {
        cObject* car = m_pLevel->GetObject(m_pLevel->m_uCarId);
        if (m_pLevel->HasObject(m_pLevel->m_uCarId) && car->GetState() != cCar::e_csParked) return;
    }
    // The animation is advanced before CountRepeat, which compares its new frame with the one
    // stored on the last update.
    m_Anim.Update(vek::kFixedStep);
    if (m_iState == e_stNew) SetState(e_stFresh);
    else if (m_iState == e_stRemove) RemoveFromMap();
    m_HintTimer.Update(vek::kFixedStep);
    CountRepeat();

    int32_t next = m_iState;
    cPlant* plant = nullptr;
    // The plant is looked up again each update, and one marked for removal counts as gone.
    if (m_pLevel && m_pLevel->HasObject(m_uPlant) && m_pLevel->GetObject(m_uPlant)->IsType(OBJ_PLANT))
        plant = static_cast<cPlant*>(m_pLevel->GetObject(m_uPlant));
    if (plant && plant->GetState() == e_stRemove) plant = nullptr;
    switch (m_iState) {
    case e_stFresh: next = e_gsIdle; break;
    case e_gsIdle: {
        if (m_Jobs.empty()) {
            SetToolSprite(e_Down, 0);
            break;
        }
        const cJob job = m_Jobs.front();
        // A ware job only sets the carried ware; grass or flowers make him put the tool down. The
        // next update takes the following job.
        if (job.iKind == cJob::e_Ware) {
            SetWare(job.iId);
            PopJob();
            if (IsFieldWare(job.iId)) DropTool();
            break;
        }
        if (!CanDoJob(job)) {
            PopJob();
            break;
        }
        // Both RunNextJob and Walk set the state themselves, so the return skips the final
        // comparison.
        if (job.at == GetCell()) RunNextJob();
        else Walk(job);
        return;
    }
    case e_gsSowStart:
    case e_gsWaterStart:
    case e_gsWeedStart:
    case e_gsHarvestStart:
    case e_gsPickStart:
    case e_gsHoneyStart:
    case e_gsMilkStart:
    case e_gsFillStart:
        // Each work sequence's states are consecutive, so a start state moves to the work state by
        // adding 1.
        if (AnimStopped()) next = m_iState + 1;
        break;
    case e_gsSowEnd:
    case e_gsWaterEnd:
    case e_gsWeedEnd:
    case e_gsHarvestEnd:
    case e_gsPickEnd:
    case e_gsHoneyEnd:
    case e_gsMilkEnd:
    case e_gsFillEnd:
    case e_gsUnloadEnd:
        if (AnimStopped()) next = e_gsIdle;
        break;
    case e_gsSow:
        if (m_iRepeat <= 0) {
            if (m_iWare != NO_WARE && g_pWareManager) {
                // The price is checked again at the end of sowing; without the money the sowing
                // ends with nothing planted and nothing spent.
                const int32_t price = g_pWareManager->GetWare(static_cast<uint32_t>(m_iWare))->iPrice;
                if (garden::Money() >= price) {
                    const cell own = GetCell();
                    // A plant on the cell is marked for removal and the new one added in its
                    // place.
                    cObject* standing = m_pLevel->FindObject(own, OBJ_PLANT);
                    if (standing && standing != m_pLevel->GetNullObject()) {
                        standing->SetState(e_stRemove);
                        if (g_pGarden && !g_pGarden->IsEventSeen(e_lessonPlantInstead)) g_pGarden->SetEventSeen11();
                    }
                    m_pLevel->AddPlant(own, m_iWare);
                    garden::SpendMoney(price);
                    // The spent amount pops up half a cell past his position.
                    garden::Popup(vek::string("-$") + std::to_string(price),
                                  vek::vec2(m_vPos.x, m_vPos.y + m_pLevel->GetCellSize().y * 0.5f));
                }
            }
            next = e_gsSowEnd;
        }
        break;
    case e_gsWatering:
        // A plant that is gone ends the work with no end animation.
        if (!plant) {
            next = e_gsIdle;
        } else if (m_iRepeat <= 0) {
            // Each finished watering uses one unit from the can.
            if (cToolWater* can = GetCan()) can->UseWater(1);
            plant->ClearNeed();
            next = e_gsWaterEnd;
        }
        break;
    case e_gsWeeding:
        if (!plant) {
            next = e_gsIdle;
        } else if (m_iRepeat <= 0) {
            plant->ClearNeed();
            next = e_gsWeedEnd;
        }
        break;
    case e_gsHarvest: {
        cToolBin* basket = GetBasket();
        if (!basket || basket->IsFull() || !plant) {
            next = e_gsIdle;
        } else if (m_iRepeat <= 0) {
            Gather(*basket, plant->Harvest());
            next = e_gsHarvestEnd;
        }
        break;
    }
    case e_gsPick: {
        cToolBin* basket = GetBasket();
        cObject* product = Alive(m_uProduct);
        if (!basket || basket->IsFull() || !product || !product->IsType(OBJ_PRODUCT)) {
            next = e_gsIdle;
        } else if (m_iRepeat <= 0) {
            Gather(*basket, static_cast<cAnimalProduct*>(product)->GetWare());
            garden::TrainingStep(e_lessonEgg, e_stepEggPick);
            product->SetState(e_stRemove);
            next = e_gsPickEnd;
        }
        break;
    }
    case e_gsHoney: {
        cToolBin* basket = GetBasket();
        cObject* hive = Alive(m_uHive);
        if (!basket || basket->IsFull() || !hive || !hive->IsType(OBJ_HIVE)) {
            next = e_gsIdle;
        } else if (m_WorkTimer.Update(vek::kFixedStep) != vek::mover<float>::e_Moving) {
            // TakeHoney decides whether honey was there; the end state follows either way.
            if (static_cast<cHive*>(hive)->TakeHoney()) {
                Gather(*basket, FieldWare("honey"));
                garden::TrainingStep(e_lessonHoney, e_stepHoneyTake);
            }
            next = e_gsHoneyEnd;
        }
        break;
    }
    case e_gsMilk: {
        cToolBin* basket = GetBasket();
        if (!basket || basket->IsFull()) {
            next = e_gsIdle;
        } else if (m_WorkTimer.Update(vek::kFixedStep) != vek::mover<float>::e_Moving) {
            cObject* goat = Alive(m_uGoat);
            if (goat && goat->IsType(OBJ_GOAT)) {
                Gather(*basket, FieldWare("milk"));
                // The goat goes back to roaming here; leaving e_gsMilk also calls ReleaseGoat,
                // which touches only a goat still laying.
                goat->SetState(cAnimal::e_stRoam);
            }
            next = e_gsMilkEnd;
        }
        break;
    }
    case e_gsFill:
        // One unit of water and one charge per pump wait, repeated while the can has room and the
        // money lasts: with 12 money and room for 3, two units leave 2 money and the filling ends
        // one unit short.
        if (m_WorkTimer.Update(vek::kFixedStep) != vek::mover<float>::e_Moving) {
            cToolWater* can = GetCan();
            if (can && garden::Money() > 4) {
                can->AddWater(1);
                garden::SpendMoney(kPumpPrice);
                garden::Popup(vek::string("-$") + std::to_string(kPumpPrice), vek::vec2(m_vPos.x + 40.0f, m_vPos.y + 130.0f));
                if (!can->IsFull() && garden::Money() > 4) {
                    m_WorkTimer.Reset(0.0f);
                    m_WorkTimer.SetTarget(garden::Balance().fPumpWait);
                } else {
                    next = e_gsFillEnd;
                }
            } else {
                next = e_gsFillEnd;
            }
        }
        break;
    case e_gsUnload: {
        cToolBin* basket = GetBasket();
        if (!basket) {
            next = e_gsIdle;
            break;
        }
        // The putting sound plays once, on frame count / 2 - 1 of the play-once animation: frame 3
        // of 8.
        if (m_Anim.iMode == 1 && !m_bPutPlayed && m_Anim.iFrame == m_Anim.iFrameCount / 2 - 1) {
            m_bPutPlayed = true;
            garden::PlaySound(e_sndPutCar);
        }
        if (AnimStopped()) {
            // The state is changed here so next equals it and the final comparison does nothing;
            // then the whole basket is emptied, ware by ware, into the player's car load.
            SetState(e_gsUnloadEnd);
            next = m_iState;
            cPlayer* player = garden::Player();
            while (basket->GetCount() > 0) {
                const int32_t ware = basket->TakeFirstWare();
                if (player && g_pGarden) g_pGarden->CollectWare(player->m_CarLoad, ware);
            }
        }
        break;
    }
    default: break;
    }
    if (next != m_iState) SetState(next);
}

void cGardener::Move(float elapsed)
{
    // Only a walk moves him; elapsed is the time of this step.
    if (m_iState != e_gsWalk) return;
    // A walk of no length (he already stands on the job's point, as at the
    // pump, whose point lies off the field) has arrived: going idle instead
    // would take the same job up again and walk nowhere for ever.
    if (m_Walk.Update(elapsed) == vek::mover<vek::vec2>::e_Moving) {
        SetPos(m_Walk.m_Value);
        return;
    }
    // Arrival snaps him to the walk's last value before running the job that brought him there.
    SetPos(m_Walk.m_Value);
    RunNextJob();
}

void cGardener::Draw()
{
    if (vek::cQuadBatch* batch = Batch()) DrawInto(*batch);
}

void cGardener::DrawInto(vek::cQuadBatch& batch)
{
    // The cloud and circle sprites are looked up once, on the first draw.
    cObject::DrawInto(batch);
    if (!m_bLooked) {
        m_bLooked = true;
        garden::Sprite("icons00", "cloud", &m_Cloud);
        garden::Sprite("icons00", "circle_need", &m_Circle);
    }
    const vek::rectf r = GetRect();
    if (IsHintShown() && m_Cloud.iTexture != 0) {
        // The bubble ends at his x and starts just past his rect; the hint icon is centred in it,
        // 4 further along y.
        const vek::rectf bubble(m_vPos.x - m_Cloud.fWidth, r.y + r.h, m_Cloud.fWidth, m_Cloud.fHeight);
        batch.AddQuad(static_cast<uint32_t>(m_Cloud.iTexture), bubble, vek::kOpaqueWhite, m_Cloud.pFrames[0]);
        const vek::rectf icon(bubble.x + (bubble.w - m_HintIcon.fWidth) / 2.0f,
                              bubble.y + (bubble.h - m_HintIcon.fHeight) / 2.0f + 4.0f, m_HintIcon.fWidth,
                              m_HintIcon.fHeight);
        batch.AddQuad(static_cast<uint32_t>(m_HintIcon.iTexture), icon, vek::kOpaqueWhite, m_HintIcon.pFrames[0]);
    }
    const bool sowing = m_iState >= e_gsSowStart && m_iState <= e_gsSowEnd;
    // The carried ware's icon is hidden while sowing, and when there is no ware or no icon
    // texture.
    if (sowing || m_iWare == NO_WARE || m_WareIcon.iTexture == 0) return;
    const vek::rectf icon(m_vPos.x - m_WareIcon.fWidth / 2.0f, m_vPos.y + 120.0f, m_WareIcon.fWidth,
                          m_WareIcon.fHeight);
    const vek::vec2 centre(icon.x + icon.w / 2.0f, icon.y + icon.h / 2.0f);
    // The circle is a full sector of 32 segments with radius 21 around the icon's middle;
    // GetDrawnRect covers its 42-unit width.
    if (m_Circle.iTexture != 0)
        batch.AddSector(static_cast<uint32_t>(m_Circle.iTexture), m_Circle.pFrames[0], centre, 21.0f, 32, 0.0f,
                        6.2831853f, vek::kOpaqueWhite);
    batch.AddQuad(static_cast<uint32_t>(m_WareIcon.iTexture), icon, vek::kOpaqueWhite, m_WareIcon.pFrames[0]);
}
