#include "game/shell/player.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include <lua.h>

#include "engine/app/game.h"
#include "engine/core/bitstream.h"
#include "engine/core/datamanager.h"
#include "engine/core/file.h"
#include "engine/core/format.h"
#include "engine/core/locale.h"
#include "engine/core/log.h"
#include "engine/core/script.h"
#include "game/objects/gardener.h"
#include "game/objects/object.h"
#include "game/objects/tools.h"
#include "game/shell/garden.h"
#include "game/shell/player_fields.h"
#include "game/shell/profile_host.h"
#include "game/world/balance.h"
#include "game/world/building.h"
#include "game/world/island.h"
#include "game/world/level.h"
#include "game/world/level_defs.h"
#include "game/world/rules.h"
#include "game/world/ware.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace {

using player_fields::cReader;
using player_fields::DamageText;
using player_fields::IsKnownVersion;
using player_fields::ReadGameFields;
using player_fields::ReadPlayerFields;

constexpr const char* kSender = "cPlayer";
constexpr float kVersion = save_set::kTodaysLayout;

// Price of the next level by upgrade index and current level; 0 at the top.
constexpr int kPrices[cUpgrades::kCount][3] = {
    {200, 600, 1000}, {300, 500, 800}, {100, 700, 0},
    {250, 400, 600},  {150, 400, 600}, {350, 500, 900},
};

// The longest name the name field takes, as the window scripts set it
// (gui.name_length); 0 when they give none. The field counts bytes: a name
// holds one byte a character (the login name comes converted to the 8-bit
// code page). Read without metamethods, so nothing the scripts did can
// raise an error here.
int NameFieldLength()
{
    lua_State* L = vek::g_pScript ? vek::g_pScript->GetState() : nullptr;
    if (!L) return 0;
    const int top = lua_gettop(L);
    int length = 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushliteral(L, "gui");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "name_length");
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const lua_Number most = lua_tonumber(L, -1);
            if (most >= 1 && most <= std::numeric_limits<int>::max()) length = static_cast<int>(most);
        }
    }
    lua_settop(L, top);
    return length;
}

// The sorts, the bed layout and the animals the levels below `count` grant.
void TakeEarnedAwards(cPlayer& player, int count)
{
    const cEarnedAwards earned = EarnedAwards(count);
    player.m_iSorts = earned.iSorts;
    player.m_iPlayerValue = earned.iBeds;
    player.m_iAnimals = earned.iAnimals;
}

// A stamp for a new save: differs from the last one and, very likely, from
// any earlier save's.
uint32_t NewStamp(uint32_t last)
{
    static uint32_t counter = 0;
    uint32_t stamp = static_cast<uint32_t>(std::time(nullptr)) * 2654435761u ^ (++counter * 40503u);
    if (stamp == 0 || stamp == last) stamp = last + 1 == 0 ? 1 : last + 1;
    return stamp;
}

constexpr const char* kSetFiles[] = {"level.dat", "island.dat"};
using save_set::kNext;

void WriteList(vek::cBitStream& stream, const std::vector<int32_t>& list)
{
    stream.WriteInt(static_cast<int32_t>(list.size()));
    for (int32_t value : list) stream.WriteInt(value);
}

void WriteList(vek::cBitStream& stream, const std::vector<float>& list)
{
    stream.WriteInt(static_cast<int32_t>(list.size()));
    for (float value : list) stream.WriteFloat(value);
}

// A fresh profile's folder number: the counter, stepped past every number
// whose folder already exists so that a lost counter never reuses a
// player's folder.
vek::string FreshFolder()
{
    cProfileHost& host = GetProfileHost();
    vek::cFileSystem fs;
    int32_t n = std::max<int32_t>(host.iPlayerCounter, 0);
    vek::string folder;
    for (;;) {
        folder = vek::Formatted("plr%03i", n);
        if (!fs.Exist(vek::filename("{AppPath}/profile/" + folder))) break;
        ++n;
    }
    host.iPlayerCounter = n + 1;
    return folder;
}

} // namespace

// ---- cUpgrades ----

bool cUpgrades::CanUpgrade(int index) const
{
    if (index < 0) return false;
    if (index >= kCount) return true;
    return m_Levels[static_cast<size_t>(index)] < cUpgrades::MaxLevel(index);
}

int cUpgrades::GetPrice(int index) const
{
    if (index < 0 || index >= kCount || !CanUpgrade(index)) return 0;
    return kPrices[index][m_Levels[static_cast<size_t>(index)]];
}

void cUpgrades::Upgrade(int index)
{
    if (index < 0 || index >= kCount) return;
    int32_t& level = m_Levels[static_cast<size_t>(index)];
    if (level >= cUpgrades::MaxLevel(index)) return;
    ++level;
    const cProfileHost& host = GetProfileHost();
    cLevel* field = host.pLevel;
    if (!field) return;
    if (index == e_upSpeed) {
        const float speed = GetUpgradeValue(host.balance.vecWalkSpeed, level);
        for (cObject* object : field->GetObjects())
            if (object->GetType() == OBJ_GARDENER) static_cast<cGardener*>(object)->SetSpeed(speed);
    } else if (index == e_upCanVolume) {
        const int32_t capacity = GetUpgradeValue(host.balance.vecWaterCapacity, level);
        for (cObject* object : field->GetObjects())
            if (object->GetType() == OBJ_TOOL_WATER) static_cast<cToolWater*>(object)->SetCapacity(capacity);
    }
}

bool cUpgrades::Read(vek::cBitStream& stream)
{
    bool whole = true;
    for (int i = 0; i < kCount; ++i) {
        if (stream.BytesLeft() < 4) whole = false;
        SetLevel(i, stream.ReadInt());
    }
    return whole;
}

bool cUpgrades::Write(vek::cBitStream& stream) const
{
    for (int32_t level : m_Levels) stream.WriteInt(level);
    return true;
}

int cUpgrades::GetLevel(int index) const
{
    if (index < 0 || index >= kCount) return 0;
    return m_Levels[static_cast<size_t>(index)];
}

void cUpgrades::SetLevel(int index, int level)
{
    if (index < 0 || index >= kCount) return;
    m_Levels[static_cast<size_t>(index)] = std::clamp(level, 0, cUpgrades::MaxLevel(index));
}

// ---- cPlayer ----

cPlayer::cPlayer(const vek::string& folder)
{
    // A new profile is named after the login, no longer than a name typed
    // into the field may be: the screens that show names hold that many.
    if (vek::g_pGame) m_strName = vek::g_pGame->strUserName;
    const int most = NameFieldLength();
    if (most > 0 && m_strName.size() > static_cast<size_t>(most)) m_strName.resize(static_cast<size_t>(most));
    if (m_strName.empty()) m_strName = vek::GetLocale().Player;
    m_strFolder = folder.empty() ? FreshFolder() : folder;
    m_Events.assign(15, 0);
    m_Hints.assign(10, 0);
    Reset();
    m_Saved = TakeProgress();
}

vek::filename cPlayer::GetProfilePath(int slot) const
{
    if (m_strFolder.empty()) return vek::filename();
    vek::string path = "{AppPath}/profile/" + m_strFolder + "/";
    if (slot >= 0) path += vek::Formatted("%i/", slot);
    vek::filename folder(path);
    vek::cFileSystem fs;
    if (!fs.IsFolder(folder)) fs.CreateFolder(folder);
    return folder;
}

void cPlayer::Reset()
{
    ResetLevelTasks(m_TaskSet);
    m_Tasks.clear();
    m_Upgrades.Clear();
    m_iLevelValue = 0;
    m_fClock = 0.0f;
    m_iLevel = 0;
    m_iPlayerValue = 0;
    m_iMoney = 0;
    m_iIslandMoney = 0;
    m_CarLoad.clear();
    m_iSorts = 0;
    m_iAnimals = -1;
    m_iWinStep = e_winNone;
}

bool cPlayer::WriteFile(const vek::cBitStream& stream, const vek::filename& folder, const char* name)
{
    const vek::filename file = vek::AppendPath(folder, name);
    if (vek::cDataManager::WriteBinary(&stream, file) != vek::cDataManager::Ok) {
        vek::LogWarning(kSender, "Cannot write %s\n", file.path);
        return false;
    }
    return true;
}

const cPlayer::cSlotFound& cPlayer::Found(int slot) const
{
    static const cSlotFound nothing;
    const auto found = m_Found.find(slot);
    return found == m_Found.end() ? nothing : found->second;
}

cPlayer::cProgress cPlayer::TakeProgress() const
{
    cProgress p;
    p.progress = m_iProgress;
    p.continueLevel = m_iContinueLevel;
    p.results = m_Results;
    p.times = m_Times;
    p.values = m_Values;
    p.animalCounts = m_AnimalCounts;
    return p;
}

void cPlayer::KeepOnlyWhatIsSaved()
{
    m_iProgress = m_Saved.progress;
    m_iContinueLevel = m_Saved.continueLevel;
    m_Results = m_Saved.results;
    m_Times = m_Saved.times;
    m_Values = m_Saved.values;
    m_AnimalCounts = m_Saved.animalCounts;
}

vek::cBitStream cPlayer::PlayerBytes(float version) const
{
    vek::cBitStream out;
    out.WriteFloat(version);
    out.WriteString(m_strName);
    out.WriteInt(m_iProgress);
    out.WriteInt(m_iContinueLevel);
    WriteList(out, m_Events);
    WriteList(out, m_Hints);
    WriteList(out, m_Results);
    WriteList(out, m_Times);
    // An older layout is kept while saves written in it remain unmarked
    // (they are read in the layout "player.dat" names).
    if (version >= 0.7f - 1e-4f) {
        WriteList(out, m_Values);
        WriteList(out, m_AnimalCounts);
    }
    if (version >= 0.9f - 1e-4f) out.WriteInt(GetProfileHost().iTraining);
    return out;
}

bool cPlayer::IsSetDamaged(int slot) const { return Found(slot).damagedSet; }

bool cPlayer::MendLevelSave(int slot)
{
    if (slot < 0 || !Found(slot).damagedSet || Found(slot).putBackDue) return false;
    return SaveGame(slot);
}

bool cPlayer::IsGameRefused(int slot) const { return m_eProgressFile == e_progressRefused || Found(slot).refused; }

bool cPlayer::HasGameToContinue() const
{
    return m_iContinueLevel >= 0 && !m_bGameInPlayLost && !IsGameRefused(-1) && !Found(-1).refusedSet &&
           !Found(-1).damagedSet;
}

bool cPlayer::WasPartDamageLogged(int slot, const char* name, uint32_t bytes) const
{
    const cLoggedPart part{slot, name, bytes};
    return std::any_of(m_LoggedParts.begin(), m_LoggedParts.end(), [&](const cLoggedPart& logged) {
        return logged.slot == part.slot && logged.name == part.name && logged.bytes == part.bytes;
    });
}

void cPlayer::NotePartDamageLogged(int slot, const char* name, uint32_t bytes) const
{
    if (!WasPartDamageLogged(slot, name, bytes)) m_LoggedParts.push_back(cLoggedPart{slot, name, bytes});
}

bool cPlayer::HasWinToResume() const
{
    if (!HasGameToContinue()) return false;
    if (m_iWinStep != e_winNone) return true;
    // The newest level's medal is recorded while its building waits.
    return m_iContinueLevel == m_iProgress && m_iProgress >= 0 &&
           m_Results.size() > static_cast<size_t>(m_iProgress);
}

void cPlayer::NoteSetPartDamaged(int slot, const vek::filename& file) const
{
    Mark(slot).damagedSet = true;
    if (file.GetFile() == "island.dat") Mark(slot).islandLost = true;
    // A damage (or loss) whose record holds the bytes of one told before
    // was told then.
    const vek::filename record = save_set::LossRecord(file, slot == -1);
    const uint32_t key = record.empty() ? 0 : save_set::FileKey(record);
    const bool known = key != 0 && !m_strFolder.empty() && save_set::WasTold(GetProfilePath(-1), slot, key, kSender);
    if (!known && key != 0) Mark(slot).toldKeys.push_back(key);
    // A missing part leaves nothing to keep (a game in play dropped whole
    // is kept, and names no file).
    const bool missing = !file.empty() && !save_set::IsThere(file);
    // On disk before anything writes over the loss (a level's start writes
    // its save again before the box shows): a program ended in between
    // still tells it at the next start.
    if (!known) NoteUntold(missing ? e_noticeMissing : e_noticeDamaged, slot);
    if (!record.empty()) save_set::KeepAsBad(record);
    if (!known) Mark(slot).freshDamage = true;
    // What the player is told says a copy is kept only when one was.
    if (!known && !missing) Mark(slot).freshKept = true;
}

save_set::cSetFacts cPlayer::SetFacts(int slot) const
{
    const bool during = m_bDecided;
    if (!during && !m_strFolder.empty()) m_Decided = save_set::DecideFolder(LookAtFolder(true));
    const auto found = slot == -1 ? m_Decided.saves.end() : m_Decided.saves.find(slot);
    save_set::cSetFacts facts = slot == -1                     ? m_Decided.gameInPlay.facts
                                : found != m_Decided.saves.end() ? found->second.facts
                                                                 : save_set::cSetFacts();
    if (!during) m_Decided = save_set::cFolderDecision();
    // Every file of a checked profile carries today's mark, whatever save it is of.
    facts.markedWhole = facts.markedWhole || m_bCheckedProfile;
    facts.checked = facts.checked || m_bCheckedProfile;
    // A game in play given up while it loads (its "save.dat" read damaged)
    // is no level's any more: its field is not expected.
    facts.expectsField = facts.expectsField && m_iContinueLevel >= 0;
    return facts;
}

void cPlayer::NoteSetPartRefused(int slot) const
{
    Mark(slot).refusedSet = true;
}

cPlayer::eLoadNotice cPlayer::TakeLoadNotice(int slot)
{
    save_set::cNoticeFacts facts;
    if (slot >= 0) {
        if (Found(slot).told) return e_noticeNone;
        // A level's save that cannot be read starts afresh while the game
        // in play is still saved: told as a damage.
        const bool fresh = Found(slot).damagedSet && Found(slot).freshDamage;
        facts.damagedKept = Found(slot).refused || Found(slot).refusedSet || (fresh && Found(slot).freshKept);
        facts.lost = fresh;
        facts.restored = Found(slot).restored && !Found(slot).damagedSet;
        facts.untold = m_Untold.Of(slot);
        const auto notice = static_cast<eLoadNotice>(save_set::DecideNotice(facts));
        if (notice != e_noticeNone) Mark(slot).told = notice;
        return notice;
    }
    if (m_eGiven != e_noticeNone) return e_noticeNone;
    facts.refused = IsGameRefused(-1) || Found(-1).refusedSet;
    facts.damagedKept = m_eProgressFile == e_progressDamaged || (Found(-1).damagedSet && Found(-1).freshKept);
    facts.lost = Found(-1).damagedSet && Found(-1).freshDamage;
    // One raised before the files were changed for it (mended on disk
    // since, or left by a program ended before it showed).
    facts.untold = m_Untold.game;
    m_eGiven = static_cast<eLoadNotice>(save_set::DecideNotice(facts));
    return m_eGiven;
}

void cPlayer::NoteNoticeSeen(int slot)
{
    // Seen: a later start has nothing more to tell of it. Until then the
    // record on disk still holds it, and what it was about is not yet
    // recorded as told.
    const int told = slot >= 0 ? Found(slot).told : m_eGiven;
    if (m_strFolder.empty() || told == e_noticeNone || (slot >= 0 ? Found(slot).seen : m_bNoticeSeen)) return;
    (slot >= 0 ? Mark(slot).seen : m_bNoticeSeen) = true;
    NoteToldKeys(slot);
    if (m_Untold.Drop(slot, told)) save_set::WriteUntold(GetProfilePath(-1), m_Untold, kSender);
}

void cPlayer::NoteToldKeys(int slot) const
{
    if (m_strFolder.empty() || Found(slot).toldKeys.empty()) return;
    save_set::NoteTold(GetProfilePath(-1), slot, Found(slot).toldKeys, kSender);
    Mark(slot).toldKeys.clear();
}

void cPlayer::NoteUntold(eLoadNotice notice, int slot) const
{
    if (m_strFolder.empty() || (slot >= 0 ? Found(slot).seen : m_bNoticeSeen)) return;
    if (m_Untold.Raise(slot, notice)) save_set::WriteUntold(GetProfilePath(-1), m_Untold, kSender);
}

vek::filename cPlayer::GetSetFileForWriting(int slot, const char* name) const
{
    const vek::filename file = vek::AppendPath(GetProfilePath(slot), name);
    if (slot != m_iWritingSlot) return file;
    return vek::filename(file.path + kNext);
}

cPlayer::ePlayerRead cPlayer::ReadPlayerFile(const vek::filename& file, vek::string* why, float* version,
                                             uint32_t* stamp)
{
    why->clear();
    *version = 0.0f;
    *stamp = 0;
    vek::cBitStream stream;
    const int result = vek::cDataManager::ReadBinary(&stream, file);
    if (result == vek::cDataManager::FileNotFound) {
        *why = "it is missing";
        return e_readMissing;
    }
    if (result == vek::cDataManager::Unreadable) return e_readUnreadable;
    // An empty file (or one too large to be the game's) reads as no bytes.
    if (result != vek::cDataManager::Ok && result != vek::cDataManager::InternalError) return e_readFailed;
    float markVersion = 0.0f;
    const save_set::eMark mark =
        result == vek::cDataManager::Ok ? save_set::TakeMark(stream, stamp, &markVersion) : save_set::eMark::e_none;
    if (mark == save_set::eMark::e_damaged) {
        // Nothing of it is read, not even its mark (the game in play it
        // names cannot be told).
        *why = "its checksum does not match";
        return e_readDamaged;
    }
    if (result == vek::cDataManager::Ok && save_set::LacksTodaysMark(mark, m_bCheckedProfile)) {
        // Every file of a checked profile carries today's mark: one that
        // claims an older layout had it cut off or damaged.
        *stamp = 0;
        *why = "it lacks the checksum every file of its profile carries";
        return e_readDamaged;
    }
    cReader in(stream);
    float read = 0.0f;
    in.Float(read);
    if (in.IsStopped()) {
        *stamp = 0;
        *why = "it is empty or cut short";
        return e_readDamaged;
    }
    *version = read;
    if (!IsKnownVersion(read)) return e_readUnknownVersion;
    // Nothing of a damaged or misaligned record is used: what it would
    // replace comes back.
    const cPlayer before = *this;
    m_fVersion = read;
    m_fUnmarkedVersion = read;
    int32_t training = GetProfileHost().iTraining;
    ReadPlayerFields(*this, in, training);
    // A name is never empty, and values out of range after reading mean the
    // fields were read from the wrong bytes.
    const bool emptyName = m_strName.empty();
    const int fixes = in.IsShort() ? 0 : CheckProfileValues(*this);
    if (!in.IsShort() && !emptyName && fixes == 0) {
        GetProfileHost().iTraining = training;
        return e_readOk;
    }
    *why = emptyName || fixes > 0
               ? vek::string(emptyName ? "it is misaligned (an empty name); its values are not used"
                                       : "it is misaligned (values out of range); its values are not used")
               : DamageText(in);
    *this = before;
    return e_readDamaged;
}

save_set::cFolderLook cPlayer::LookAtFolder(bool loaded) const
{
    if (m_strFolder.empty()) return save_set::cFolderLook();
    // The folder is not made for the sake of looking.
    const vek::filename folder("{AppPath}/profile/" + m_strFolder + "/");
    save_set::cValueReaders readers;
    readers.progress = [this](const vek::filename& file, bool checked, save_set::cProgressLook* into) {
        cProfileHost& host = GetProfileHost();
        const int32_t training = host.iTraining;
        cPlayer read(*this);
        read.m_bCheckedProfile = checked;
        vek::string why;
        float version = 0.0f;
        uint32_t stamp = 0;
        const ePlayerRead result = read.ReadPlayerFile(file, &why, &version, &stamp);
        into->file.whole = result == e_readOk;
        // Gone since it was looked at, of a layout this game cannot read, or
        // no file that can be read: as the profile's load takes it.
        if (result == e_readMissing) into->file.entry = save_set::eEntry::e_missing;
        into->otherLayout = result == e_readUnknownVersion;
        if (result == e_readUnreadable || result == e_readFailed) into->file.entry = save_set::eEntry::e_notAFile;
        host.iTraining = training;
        into->progress = read.m_iProgress;
        into->continueLevel = read.m_iContinueLevel;
        into->medals = read.m_Results.size();
        into->times = read.m_Times.size();
    };
    // Only the values are this reader's: whether the file lacks the mark
    // its profile's files carry is the decision's.
    readers.save = [this](const vek::filename& file, int slot, bool, const save_set::cProgressLook& progress,
                          save_set::cSaveLook* into) {
        into->save.whole = false;
        vek::cBitStream stream;
        if (vek::cDataManager::ReadBinary(&stream, file) != vek::cDataManager::Ok) return;
        uint32_t stamp = 0;
        float marked = 0.0f;
        const save_set::eMark mark = save_set::TakeMark(stream, &stamp, &marked);
        if (mark == save_set::eMark::e_damaged) return;
        const float version = save_set::IsMarked(mark) ? (IsKnownVersion(marked) ? marked : kVersion) : m_fUnmarkedVersion;
        cPlayer read(*this);
        read.Reset();
        read.m_iProgress = progress.progress;
        read.m_Results.resize(progress.medals);
        cReader in(stream);
        int32_t ruleCounter = GetProfileHost().iRuleCounter;
        ReadGameFields(read, in, slot, version, ruleCounter);
        into->save.whole = !in.IsShort();
        into->funds = read.m_iIslandMoney;
        into->winStep = read.m_iWinStep;
    };
    save_set::cProgressInHand inHand;
    inHand.playStamp = m_uPlayStamp;
    inHand.progress = m_iProgress;
    inHand.continueLevel = m_iContinueLevel;
    inHand.medals = m_Results.size();
    return save_set::ScanFolder(folder, kLevelCount, readers, loaded ? &inHand : nullptr);
}

// One of the two progress files read into a profile of its own.
struct cPlayer::cProgressRead {
    ePlayerRead read = e_readMissing;
    vek::string why;
    float version = 0.0f;
    uint32_t stamp = 0;
    int32_t training = 0;
    vek::filename file;
    std::unique_ptr<cPlayer> profile;
};

cPlayer::cProgressRead cPlayer::ReadProgress(const vek::filename& file) const
{
    cProgressRead r;
    r.file = file;
    r.profile = std::make_unique<cPlayer>(*this);
    cProfileHost& host = GetProfileHost();
    const int32_t training = host.iTraining;
    // An older profile has no copy: nothing to look for, nor to log.
    namespace fs = vek::platform;
    const std::string native = fs::ToNativePath(file.path);
    if (file.GetFile() == save_set::kPlayerCopy && !fs::PathExists(native) && !fs::IsSymlink(native)) return r;
    r.read = r.profile->ReadPlayerFile(file, &r.why, &r.version, &r.stamp);
    r.training = host.iTraining;
    host.iTraining = training;
    return r;
}

bool cPlayer::LoadPlayer()
{
    const vek::filename folder = GetProfilePath(-1);
    if (folder.empty()) return false;
    const vek::filename file = vek::AppendPath(folder, "player.dat");
    const vek::filename copy = vek::AppendPath(folder, save_set::kPlayerCopy);
    // A profile whose name cannot be read is listed under its folder's
    // name: the login name may be another profile's, and two profiles of
    // one name can be neither told apart nor chosen.
    m_strName = m_strFolder;
    // "player.dat" and its copy are written with the game in play: those
    // the rename of "save.dat" committed before the program ended are put
    // in place.
    for (const vek::filename& target : {file, copy})
        if (vek::platform::PathExists(vek::platform::ToNativePath(target.path + kNext)) &&
            !save_set::SettlePending(target, save_set::CommittedStamp(folder, false), kSender))
            NoteSetPartRefused(-1);
    // What every file of the folder is, decided once.
    const save_set::cFolderDecision decided = save_set::DecideFolder(LookAtFolder(false));
    if (decided.endsJournal) save_set::EndConversion(folder);
    m_bCheckedProfile = decided.checkedProfile;
    // A notice an earlier start did not get to tell.
    m_Untold = save_set::ReadUntold(folder, kSender);

    // Both files are read, each into a profile of its own: the one the
    // decision picks (the one that pairs with the committed save) is the
    // profile's moment, whichever of the two it is.
    cProgressRead read = ReadProgress(file);
    if (read.read == e_readUnknownVersion) {
        // Another layout would be misread field by field; the profile's
        // files stay as they are, with copies beside them.
        vek::LogWarning(kSender, "%s has version %s, which this game cannot read; the profile's files are kept as they are\n",
                        file.path, vek::Formatted("%g", static_cast<double>(read.version)));
        save_set::ApplyFiles(folder, decided.files, kSender);
        m_eProgressFile = e_progressRefused;
        return false;
    }
    if (read.read == e_readFailed) return false;
    cProgressRead copyRead = ReadProgress(copy);
    if (decided.progress.read != save_set::eProgressPick::e_none) return TakeProgressRead(decided, read, copyRead);
    return TakeNoProgressRead(decided, read);
}

bool cPlayer::TakeProgressRead(const save_set::cFolderDecision& decided, cProgressRead& file, cProgressRead& copy)
{
    const vek::filename folder = GetProfilePath(-1);
    const save_set::cProgressDecision& decision = decided.progress;
    const bool fromTheFile = decision.read == save_set::eProgressPick::e_file;
    cProgressRead& won = fromTheFile ? file : copy;
    const cProgressRead& lost = fromTheFile ? copy : file;
    const std::vector<save_set::cFileAction>& actions = decided.files;
    *this = *won.profile;
    GetProfileHost().iTraining = won.training;
    m_uPlayStamp = won.stamp;
    m_Saved = TakeProgress();
    // Told once: a loser is written again (or moved aside) right after
    // it is kept, before the player is told, so one still in its place
    // was never told, whatever copies of it an earlier start (or an
    // earlier build, which left no record of its notice) kept. What the
    // player is to hear is on disk before any file changes for it.
    if (decision.tell == save_set::eProgressTell::e_dropped) NoteUntold(e_noticeDamaged);
    if (decision.tell == save_set::eProgressTell::e_restored) NoteUntold(e_noticeRestored);
    // Said to be kept only where a copy of it was: a link to a device
    // or in a loop has no bytes to keep, and goes aside as the link.
    const bool there = save_set::IsThere(lost.file);
    const size_t done = save_set::ApplyFiles(folder, actions, kSender);
    const bool kept = there && (decision.loser == save_set::eLoserFate::e_keep
                                    ? save_set::WasKeptAsBad(lost.file)
                                    : decision.loser == save_set::eLoserFate::e_moveAside && done > 0);
    if (decision.tell != save_set::eProgressTell::e_none) {
        vek::string what = lost.read == e_readOk        ? vek::string("of another moment than ") + won.file.GetFile()
                           : lost.read == e_readDamaged ? "damaged: " + lost.why.substr(0, lost.why.find("; "))
                           : lost.read == e_readMissing ? vek::string("missing")
                                                        : vek::string("not a file that can be read");
        what += fromTheFile ? "; the profile is read from player.dat" : "; the profile is read from its copy player.bak";
        if (kept) what += ", and the file is kept as .bad";
        vek::LogWarning(kSender, "%s is %s\n", lost.file.path, what);
    }
    return true;
}

bool cPlayer::TakeNoProgressRead(const save_set::cFolderDecision& decided, const cProgressRead& file)
{
    const vek::filename folder = GetProfilePath(-1);
    if (file.read == e_readUnreadable) {
        // Something is there: it is never written over with a fresh profile.
        vek::LogWarning(kSender, "%s exists but cannot be read; the profile is not loaded and the file is kept\n",
                        file.file.path);
        m_eProgressFile = e_progressRefused;
        return false;
    }
    // A copy that is no file goes aside whatever becomes of the profile, so
    // that the next save writes it again (what it held is told with
    // "player.dat"); a damaged "player.dat" is kept. Done once what the
    // player is to hear of them is on disk.
    const auto applyPair = [&] {
        const std::vector<save_set::cFileAction>& actions = decided.files;
        const size_t done = save_set::ApplyFiles(folder, actions, kSender);
        for (size_t i = 0; i < done; ++i)
            if (actions[i].fate == save_set::eFileFate::e_moveAside)
                vek::LogWarning(kSender, "%s is not a file that can be read, and is kept as .bad\n",
                                vek::AppendPath(folder, actions[i].name).path);
    };
    if (file.read == e_readMissing) {
        // A game in play without the progress it was saved with: the
        // profile starts as a new one, and nothing of that game may be
        // handed out to it.
        if (decided.gameInPlay.state == save_set::eSetState::e_foreign)
            DropGameInPlay(folder, "player.dat is missing", decided.gameInPlay.files);
        else
            vek::LogWarning(kSender, "%s is missing; the profile keeps its defaults\n", file.file.path);
        // The player hears that the profile was not read.
        m_eProgressFile = e_progressDamaged;
        applyPair();
        return false;
    }
    vek::string why = file.why;
    // (The reader's own texts say what becomes of the values.)
    if (why.find("; ") == vek::string::npos) why += "; the profile keeps its defaults";
    if (why.compare(0, 14, "it is misalign") == 0)
        vek::LogWarning(kSender, "%s is %s\n", file.file.path, why.substr(6));
    else
        vek::LogWarning(kSender, "%s is damaged: %s\n", file.file.path, why);
    // The whole record keeps its defaults, the name a new profile takes
    // among them, never the part read before the fault. Its version, known
    // to this game, still tells how the profile's older saves are laid out.
    if (file.version != 0.0f) {
        m_fVersion = file.version;
        m_fUnmarkedVersion = file.version;
    }
    m_uPlayStamp = file.stamp;
    m_eProgressFile = e_progressDamaged;
    // The file is kept as it is beside the next one written, and so is the
    // game in play its lost level to continue names.
    NoteSetPartDamaged(-1, file.file);
    applyPair();
    m_Saved = TakeProgress();
    return true;
}

bool cPlayer::DropGameInPlay(const vek::filename& folder, const char* why,
                             const std::vector<save_set::cFileAction>& actions)
{
    vek::LogWarning(kSender, "%s: the game in play is not read (%s); it starts afresh and its files are kept as .bad\n",
                    vek::AppendPath(folder, "save.dat").path, why);
    // Told once, and the next save writes a whole new set.
    NoteSetPartDamaged(-1);
    return save_set::ApplyFiles(folder, actions, kSender) == actions.size();
}

namespace {

// One file of a save as its conversion to today's mark reads it.
struct cOlderPart {
    vek::filename file;
    bool there = false;  // read whole from disk
    vek::cBitStream body;
    save_set::eMark mark = save_set::eMark::e_none;
    uint32_t stamp = 0;
    float version = 0.0f;
};

cOlderPart ReadOlderPart(const vek::filename& file)
{
    cOlderPart part;
    part.file = file;
    if (!vek::platform::PathExists(vek::platform::ToNativePath(file.path))) return part;
    part.there = vek::cDataManager::ReadBinary(&part.body, file) == vek::cDataManager::Ok;
    if (part.there) part.mark = save_set::TakeMark(part.body, &part.stamp, &part.version);
    return part;
}

// Gives the part today's mark of the stamp, its bytes and layout as they
// are. A damaged part is never given a mark that would vouch for it, and
// neither is one of another save (`restamp` false: its save's "save.dat"
// carries a stamp the part does not). True when nothing is left to mark.
bool MarkOlderPart(const cOlderPart& part, uint32_t stamp, float version, bool restamp)
{
    if (!part.there || part.mark == save_set::eMark::e_damaged) return true;
    if (save_set::IsMarked(part.mark) && part.stamp != stamp && !restamp) return true;
    if (part.mark == save_set::eMark::e_checked && part.stamp == stamp) return true;
    const vek::cBitStream marked =
        save_set::Remarked(part.body, stamp, save_set::IsMarked(part.mark) ? part.version : version);
    if (vek::cDataManager::WriteBinary(&marked, part.file) == vek::cDataManager::Ok) return true;
    vek::LogWarning(kSender, "Cannot mark %s with its layout; it may be misread later\n", part.file.path);
    return false;
}

} // namespace

bool cPlayer::MarkOlderSaves(const vek::filename& folder)
{
    if (m_bCheckedProfile) return true;
    bool all = true;
    for (const vek::filename& entry : save_set::NumberedFolders(folder)) {
        const cOlderPart level = ReadOlderPart(vek::AppendPath(entry, "level.dat"));
        const cOlderPart island = ReadOlderPart(vek::AppendPath(entry, "island.dat"));
        const cOlderPart save = ReadOlderPart(vek::AppendPath(entry, "save.dat"));
        // The save's own stamp, or the one a conversion cut short gave its
        // other files; "save.dat" goes last, so that a program ended in
        // between leaves a save whose files still pair.
        const bool saveMarked = save_set::IsMarked(save.mark);
        const uint32_t stamp = saveMarked                           ? save.stamp
                               : save_set::IsMarked(level.mark)  ? level.stamp
                               : save_set::IsMarked(island.mark) ? island.stamp
                                                                 : NewStamp(0);
        if (!MarkOlderPart(level, stamp, 0.0f, !saveMarked) || !MarkOlderPart(island, stamp, 0.0f, !saveMarked)) {
            all = false;
            continue;
        }
        if (!MarkOlderPart(save, stamp, m_fUnmarkedVersion, false)) all = false;
    }
    return all;
}

bool cPlayer::ConvertGameInPlay(const vek::filename& folder, int part)
{
    if (m_bCheckedProfile) return true;
    // A game in play found damaged or refused, or beside a "player.dat"
    // that could not be read, is not vouched for: it stays as it is.
    if (m_eProgressFile == e_progressDamaged || IsGameRefused(-1) || Found(-1).damagedSet || Found(-1).refusedSet) return true;
    const cOlderPart save = ReadOlderPart(vek::AppendPath(folder, "save.dat"));
    if (save.mark == save_set::eMark::e_damaged) return true;
    const bool saveMarked = save_set::IsMarked(save.mark);
    uint32_t stamp = 0;
    if (saveMarked) {
        // A save of another moment than "player.dat" is not read: it stays so.
        if (save_set::DecideFolder(LookAtFolder(true)).gameInPlay.state == save_set::eSetState::e_foreign) return true;
        stamp = save.stamp;
    } else {
        stamp = m_uPlayStamp != 0 ? m_uPlayStamp : NewStamp(0);
    }
    if (save.there) m_uPlayStamp = stamp;
    if (part == 0) {
        const cOlderPart level = ReadOlderPart(vek::AppendPath(folder, "level.dat"));
        const cOlderPart island = ReadOlderPart(vek::AppendPath(folder, "island.dat"));
        return MarkOlderPart(level, stamp, 0.0f, !saveMarked) && MarkOlderPart(island, stamp, 0.0f, !saveMarked);
    }
    return MarkOlderPart(save, stamp, m_fUnmarkedVersion, false);
}

bool cPlayer::SavePlayer()
{
    const vek::filename folder = GetProfilePath(-1);
    if (folder.empty()) return false;
    if (m_eProgressFile == e_progressRefused) {
        vek::LogWarning(kSender, "%s is not written: the file there was refused and is kept\n",
                        vek::AppendPath(folder, "player.dat").path);
        return false;
    }
    // Whatever it writes carries today's mark: an older profile's files are
    // written under the journal of their conversion.
    if (!m_bCheckedProfile && !save_set::BeginConversion(folder)) return false;
    // An older profile is brought to today's marks whole before
    // "player.dat" is written in today's layout, and its copy, which makes
    // it a checked profile, comes last.
    bool whole = MarkOlderSaves(folder) && ConvertGameInPlay(folder, 0);
    // A game in play of an older layout takes its mark before "player.dat"
    // names today's layout; one of today's layout after "player.dat" names
    // its stamp.
    const bool saveFirst = m_fUnmarkedVersion < kVersion - 1e-4f;
    if (whole && saveFirst) whole = ConvertGameInPlay(folder, 1);
    if (whole) m_fUnmarkedVersion = kVersion;
    // Marked as the game in play's save it goes with; the progress it holds
    // is that save's (the game's teardown puts back what was not saved).
    vek::cBitStream out = PlayerBytes(m_fUnmarkedVersion);
    save_set::AppendMark(out, m_uPlayStamp, m_fUnmarkedVersion);
    // (A damaged "player.dat" was kept as the profile loaded.)
    if (m_eProgressFile == e_progressDamaged) NoteUntold(e_noticeDamaged);
    const bool ok = WriteFile(out, folder, "player.dat");
    if (ok) {
        if (m_eProgressFile == e_progressDamaged) m_eProgressFile = e_progressKept;
        m_Saved = TakeProgress();
        if (whole && !saveFirst) whole = ConvertGameInPlay(folder, 1);
        if (whole) {
            // Every file carries the mark: the journal goes before the copy
            // is there, so that a journal never outlives the conversion
            // beside a copy that may be lost later.
            save_set::EndConversion(folder);
            if (WriteFile(out, folder, save_set::kPlayerCopy)) {
                m_bCheckedProfile = true;
            } else {
                vek::LogWarning(kSender, "The copy of %s could not be written; the profile is saved without it\n",
                                vek::AppendPath(folder, "player.dat").path);
            }
        }
    }
    return ok;
}

void cPlayer::TakeGameDefaults(int slot, const vek::filename& file)
{
    // Nothing of the record is used, never the part read before the fault:
    // it keeps its defaults until the profile is restored to what its
    // progress earned (RestoreEarned).
    Reset();
    // Its file, and the others of its save, are kept at the next save.
    NoteSetPartDamaged(slot, file);
    if (slot == -1) GiveUpGameInPlay();
}

void cPlayer::GiveUpGameInPlay()
{
    // The game in play is not offered to continue (its tasks, clock and
    // money are lost): its level starts again from its own save, and a win
    // whose result sequence it held is given up with it. So is what
    // "player.dat" says of it: written next (at the exit, say), it names no
    // game in play, and the next start has nothing more to tell.
    if (m_iContinueLevel >= 0)
        vek::LogWarning(kSender, "The game in play (level %i) is not continued; the level starts again from its start\n",
                        m_iContinueLevel);
    m_iContinueLevel = -1;
    // The win's medal and its time go together: the level map shows neither.
    const size_t won = static_cast<size_t>(std::max(m_iProgress, 0));
    if (m_Results.size() > won) m_Results.resize(won);
    if (m_Times.size() > won) m_Times.resize(won);
    m_Saved.continueLevel = -1;
    if (m_Saved.results.size() > won) m_Saved.results.resize(won);
    if (m_Saved.times.size() > won) m_Saved.times.resize(won);
    m_uPlayStamp = 0;
    m_bGameInPlayLost = true;
}

namespace {
// What the folder's decision says of the save of `slot` (-1: the game in
// play); a save it does not name is none.
const save_set::cSetDecision& SetOf(const save_set::cFolderDecision& decided, int slot)
{
    static const save_set::cSetDecision none;
    if (slot == -1) return decided.gameInPlay;
    const auto found = decided.saves.find(slot);
    return found == decided.saves.end() ? none : found->second;
}
} // namespace

int cPlayer::RestoreEarned(int slot, const save_set::cFolderDecision& decided)
{
    // The levels below the slot's (for the game in play, below the
    // progress) are won: their awards are the profile's, whatever file was
    // lost. The island funds, the upgrades and the island come together
    // from one save that reads whole, never more than it held: the first of
    // save_set::RestoreOrder, as the folder's decision found it. (A level
    // beyond the progress cannot be started: it has earned no more than the
    // progress.)
    const int won = std::clamp(slot >= 0 ? std::min(slot, m_iProgress) : m_iProgress, 0, kLevelCount);
    // The slot's save.dat as it reads for this (the game in play paired with
    // "player.dat"); false when it does not read whole.
    const auto readSave = [this, &decided](int k, cPlayer* read) {
        if (m_strFolder.empty() || Found(k).refused) return false;
        if (SetOf(decided, k).state == save_set::eSetState::e_putBack) PutBackNewestSave(k);
        // The folder is not made for the sake of looking.
        const vek::filename file("{AppPath}/profile/" + m_strFolder +
                                 (k >= 0 ? vek::Formatted("/%i/save.dat", k) : vek::string("/save.dat")));
        vek::cBitStream stream;
        if (vek::cDataManager::ReadBinary(&stream, file) != vek::cDataManager::Ok) return false;
        uint32_t stamp = 0;
        float marked = 0.0f;
        // (The decision named it as one that reads whole, and pairs.)
        const save_set::eMark mark = save_set::TakeMark(stream, &stamp, &marked);
        if (mark == save_set::eMark::e_damaged) return false;
        const float version = save_set::IsMarked(mark) ? (IsKnownVersion(marked) ? marked : kVersion) : m_fUnmarkedVersion;
        *read = *this;
        read->Reset();
        cReader in(stream);
        int32_t ruleCounter = GetProfileHost().iRuleCounter;
        ReadGameFields(*read, in, k, version, ruleCounter);
        return !in.IsShort();
    };
    int from = -2;
    const auto take = [&](int k) {
        cPlayer read(*this);
        if (!readSave(k, &read)) return false;
        m_iIslandMoney = read.m_iIslandMoney;
        m_Upgrades = read.m_Upgrades;
        from = k;
        return true;
    };
    // The save the folder's decision names (none: a fresh island).
    const int named = SetOf(decided, slot).restoreFrom;
    if (named >= -1) take(named);
    TakeEarnedAwards(*this, won);
    if (from >= 0)
        vek::LogText(kSender, "The profile %s holds what it earned: the island as the save of level %i has it\n",
                     m_strFolder, from);
    else if (from == -1)
        vek::LogText(kSender, "The profile %s holds what it earned: the island as the game in play has it\n",
                     m_strFolder);
    return from;
}

bool cPlayer::LoadGame(int slot)
{
    Reset();
    m_uSetStamp = 0;
    SettleSetParts(slot);
    // What the folder holds, decided once before this load changes any of it.
    m_Decided = m_strFolder.empty() ? save_set::cFolderDecision() : save_set::DecideFolder(LookAtFolder(true));
    m_bDecided = true;
    struct cDone {
        const cPlayer& player;
        ~cDone()
        {
            player.m_bDecided = false;
            player.m_Decided = save_set::cFolderDecision();
        }
    } done{*this};
    const save_set::cSetDecision set = SetOf(m_Decided, slot);
    // What the decision changes comes first; then the values are read. A
    // save refused is neither changed nor read.
    bool recordLost = false;
    if (!m_strFolder.empty() && !IsGameRefused(slot)) {
        recordLost = !ApplySetDecision(slot, set);
        // (Decided again when a put-back it decided could not be done.)
        const save_set::cSetDecision applied = SetOf(m_Decided, slot);
        if (!recordLost) recordLost = !ReadSaveRecord(slot, applied);
    }
    LoadSetParts(slot, recordLost);
    return true;
}

void cPlayer::SettleSetParts(int slot)
{
    // The level field's and the island's files of a save that was
    // interrupted: those the rename of "save.dat" committed are put in
    // place, the others were never part of a save. A "save.dat" that cannot
    // be read commits nothing, and nothing beside it is touched.
    const vek::filename folder = GetProfilePath(slot);
    if (folder.empty() || IsGameRefused(slot)) return;
    std::error_code error;
    const std::string native = vek::platform::ToNativePath(vek::AppendPath(folder, "save.dat").path);
    if (vek::platform::PathExists(native) && !std::filesystem::is_regular_file(native, error)) return;
    const uint32_t stamp = save_set::CommittedStamp(folder, m_bCheckedProfile);
    for (const char* name : kSetFiles)
        if (!save_set::SettlePending(vek::AppendPath(folder, name), stamp, kSender)) NoteSetPartRefused(slot);
}

bool cPlayer::ApplySetDecision(int slot, save_set::cSetDecision set)
{
    // A put-back that could not be done leaves the set as it is without its copy.
    if (set.state == save_set::eSetState::e_putBack && !PutBackNewestSave(slot)) set = SetOf(m_Decided, slot);
    // A damaged set's files are kept before anything writes over them.
    if (set.state == save_set::eSetState::e_damaged) save_set::ApplyFiles(GetProfilePath(-1), set.files, kSender);
    // "player.dat" and the game in play are written as one set: marks
    // that differ, or none on "player.dat" beside a set written whole,
    // say they are of different moments (a win without its awards, a
    // building without its price), and the game in play is not read.
    if (slot != -1 || set.state != save_set::eSetState::e_foreign) return true;
    const char* why = m_eProgressFile == e_progressDamaged ? "the progress it was saved with was not read"
                      : m_uPlayStamp == 0                  ? "player.dat carries no mark of it"
                                                           : "it belongs to another save than player.dat";
    if (!DropGameInPlay(GetProfilePath(-1), why, set.files)) {
        // Files that cannot be moved aside are not read either, and
        // nothing is written over them.
        Mark(slot).refused = true;
        return false;
    }
    TakeGameDefaults(slot);
    return false;
}

bool cPlayer::ReadSaveRecord(int slot, const save_set::cSetDecision& set)
{
    const vek::filename folder = GetProfilePath(slot);
    const vek::filename file = vek::AppendPath(folder, "save.dat");
    vek::cBitStream stream;
    const int result = vek::cDataManager::ReadBinary(&stream, file);
    const uint32_t key = save_set::BytesKey(stream);
    if (result == vek::cDataManager::Unreadable) {
        vek::LogWarning(kSender, "%s exists but cannot be read; the game is not loaded and its files are kept\n",
                        file.path);
        Mark(slot).refused = true;
        return false;
    }
    uint32_t stamp = 0;
    float version = m_fUnmarkedVersion;
    save_set::eMark mark = save_set::eMark::e_none;
    if (result == vek::cDataManager::Ok) {
        float marked = 0.0f;
        mark = save_set::TakeMark(stream, &stamp, &marked);
        if (save_set::IsMarked(mark)) {
            m_uSetStamp = stamp;
            version = IsKnownVersion(marked) ? marked : kVersion;
        }
    }
    // What the record is, the folder's decision says (the look judged
    // these very bytes); only what the look cannot see is found here. Every
    // file of a checked profile carries today's mark: one without it (none,
    // the one before the checksum, or one cut off) is damaged, whatever
    // layout it claims, and pairs with nothing.
    const save_set::eRecordFault fault = set.record;
    const bool lacksMark = result == vek::cDataManager::Ok && fault == save_set::eRecordFault::e_noTodaysMark;
    if (lacksMark) {
        m_uSetStamp = 0;
        version = kVersion;
    }
    if (slot == -1 && result == vek::cDataManager::Ok) m_uPlayStamp = m_uSetStamp;

    if (result == vek::cDataManager::FileNotFound) {
        const bool lost = set.state == save_set::eSetState::e_missing;
        if (lost && !WasPartDamageLogged(slot, "save.dat", 0)) {
            NotePartDamageLogged(slot, "save.dat", 0);
            if (slot == -1)
                vek::LogWarning(kSender, "%s is missing beside the player.dat saved with it; the game in play is not read\n",
                                file.path);
            else
                vek::LogWarning(kSender, "%s is missing; the level starts with the island of another save\n",
                                file.path);
        }
        // Told once; a game in play is not offered, nor written
        // again as a level without its money.
        if (lost) NoteSetPartDamaged(slot, file);
        if (lost && slot == -1) GiveUpGameInPlay();
        // A level to continue without its save is not offered.
        if (slot == -1) m_bGameInPlayLost = m_bGameInPlayLost || m_iContinueLevel >= 0;
        // No save of its own: the folder's decision restores what the
        // progress (or the level) earned.
        return true;
    }
    // An empty file (or one too large to be the game's) is damaged too.
    if (result != vek::cDataManager::Ok && result != vek::cDataManager::InternalError) return true;
    cReader in(stream);
    int32_t ruleCounter = GetProfileHost().iRuleCounter;
    vek::string damage;
    if (result != vek::cDataManager::Ok) {
        in.Stop();
        damage = "it is empty; its record keeps its defaults";
    } else if (fault == save_set::eRecordFault::e_checksum) {
        // Damaged as a whole: nothing of it is read.
        in.Stop();
        damage = "its checksum does not match; its record keeps its defaults";
    } else if (lacksMark) {
        in.Stop();
        damage = "it lacks the checksum every file of its profile carries; its record keeps its defaults";
    } else {
        ReadGameFields(*this, in, slot, version, ruleCounter);
        if (in.IsShort())
            damage = DamageText(in);
        else if (fault == save_set::eRecordFault::e_values)
            damage = "its values are not whole; its record keeps its defaults";
    }
    // A medal waits for its result sequence only once its
    // level's tasks are all done: the level was won.
    if (damage.empty() && slot == -1 && m_iContinueLevel >= 0 && m_iProgress >= 0 &&
        m_iContinueLevel == m_iProgress && m_Results.size() > static_cast<size_t>(m_iProgress) &&
        !(m_Tasks.empty() && m_iLevelValue >= static_cast<int32_t>(GetLevelDef(m_iProgress).vecTasks.size())))
        damage = "a medal waits while its level's tasks are open; the record keeps its defaults";
    bool whole = true;
    if (damage.empty()) {
        GetProfileHost().iRuleCounter = ruleCounter;
        if (slot == -1) m_bGameInPlayLost = false;
    } else {
        // The same file read again in this run (the profile made
        // current again, the level continued) is logged once.
        if (!WasPartDamageLogged(slot, "save.dat", key)) {
            NotePartDamageLogged(slot, "save.dat", key);
            vek::LogWarning(kSender, "%s is damaged: %s\n", file.path, damage);
        }
        TakeGameDefaults(slot, file);
        whole = false;
    }
    CheckProfileValues(*this);
    return whole;
}

void cPlayer::LoadSetParts(int slot, bool recordLost)
{
    const vek::filename folder = GetProfilePath(slot);
    // What reading its record found (a save that cannot be read starts
    // its level with what the levels before it grant) joins the decision.
    save_set::cSetFindings found;
    found.recordLost = recordLost || Found(slot).refused;
    save_set::TakeFindings(&m_Decided, slot, found);
    const bool restore = found.recordLost || (!IsGameRefused(slot) && SetOf(m_Decided, slot).restores);
    // (A won level whose result sequence waits is the decision's: its field
    // and island still have to be read.)
    const int from = restore ? RestoreEarned(slot, m_Decided) : slot;
    if (cLevel* field = GetProfileHost().pLevel) field->Load(slot);
    if (from >= -1) Mark(from).islandLost = false;
    cIsland* island = GetIsland();
    if (island) LoadIslandOfSave(island, from);
    // The island's file of a save that read whole, gone: a loss to tell, as
    // a damaged one is.
    const vek::filename islandFile = vek::AppendPath(folder, "island.dat");
    if (island && from == slot && !IsGameRefused(slot) && SetOf(m_Decided, slot).islandLost &&
        !save_set::IsThere(islandFile)) {
        if (!WasPartDamageLogged(slot, "island.dat", 0)) {
            NotePartDamageLogged(slot, "island.dat", 0);
            vek::LogWarning(kSender, "%s is missing beside the save.dat saved with it\n", islandFile.path);
        }
        NoteSetPartDamaged(slot, islandFile);
    }
    // What reading its parts found joins the decision too.
    found.partDamaged = Found(slot).damagedSet;
    found.partRefused = Found(slot).refusedSet;
    found.islandLost = from == slot && Found(slot).islandLost;
    save_set::ApplyFiles(GetProfilePath(-1), save_set::TakeFindings(&m_Decided, slot, found), kSender);
    // Without its island, the save's funds and upgrades would stand beside
    // an island of none of the saves: those of one other save that reads
    // whole come back with its island.
    if (island && from == slot && SetOf(m_Decided, slot).islandLost)
        LoadIslandOfSave(island, RestoreEarned(slot, m_Decided));
    // A waiting win that lost a part is given up whole: the level starts
    // again from its own save, with what that save and the progress hold.
    if (slot == -1 && !restore && m_Decided.winGivenUp) {
        vek::LogWarning(kSender, "The won level %i lost a part of its save before its result sequence; the win is given up\n",
                        m_iContinueLevel);
        Reset();
        GiveUpGameInPlay();
        const int again = RestoreEarned(-1, m_Decided);
        if (island) LoadIslandOfSave(island, again);
    }
}

bool cPlayer::PutBackNewestSave(int slot)
{
    if (Found(slot).restored) return true;
    if (slot < 0 || m_strFolder.empty() || IsGameRefused(slot)) return false;
    // The folder is not made for the sake of looking.
    const vek::filename profile("{AppPath}/profile/" + m_strFolder + "/");
    const bool copy =
        vek::platform::IsFolder(vek::platform::ToNativePath(vek::AppendPath(profile, save_set::kNewestCopy).path));
    // The files it replaces are kept first, as the folder's decision has it.
    save_set::ApplyFiles(profile, SetOf(m_Decided, slot).files, kSender);
    // Told as that level starts, whenever that is: on disk before the set changes.
    const save_set::cUntold before = m_Untold;
    if (copy) NoteUntold(e_noticeRestored, slot);
    if (copy && save_set::PutBackNewestCopy(profile, slot, kSender)) {
        Mark(slot).restored = true;
        Mark(slot).putBackDue = false;
        return true;
    }
    // Nothing was put back, so there is nothing to tell of it: what the
    // level's load finds is told instead.
    if (m_Untold.Of(slot) != before.Of(slot)) {
        m_Untold = before;
        save_set::WriteUntold(GetProfilePath(-1), m_Untold, kSender);
    }
    // The level starts as from a loss without a copy (the save that
    // restores it, and its notice), never silently with nothing; the copy,
    // which holds more, is left for a later start to put back.
    if (copy) {
        vek::LogWarning(kSender, "The save of level %i could not be put back from its second copy; the level starts as without it\n",
                        slot);
        Mark(slot).putBackDue = true;
    }
    if (m_bDecided) {
        save_set::cFolderLook look = LookAtFolder(true);
        look.copies.erase(slot);
        m_Decided = save_set::DecideFolder(look);
    }
    return false;
}

void cPlayer::LoadIslandOfSave(cIsland* island, int from)
{
    // That island is read as its own save's.
    if (from == -2)
        island->LoadPlayerFile(vek::filename());
    else
        island->Load(from);
}

bool cPlayer::SaveGame(int slot)
{
    cProfileHost& host = GetProfileHost();
    const vek::filename folder = GetProfilePath(slot);
    if (folder.empty()) return false;
    if (IsGameRefused(slot)) {
        vek::LogWarning(kSender, "The game in %s is not saved: its files were refused and are kept\n", folder.path);
        return false;
    }
    // Its files carry today's mark: an older profile's are written under the
    // journal of their conversion.
    if (!m_bCheckedProfile && !save_set::BeginConversion(GetProfilePath(-1))) return false;
    // One file of this save was damaged when read (its files were kept as
    // it loaded). The progress of the game in play is written again with
    // it (its level to continue, say): the one read is kept too.
    const bool keepSet = Found(slot).damagedSet;
    if (keepSet && slot == -1 && m_eProgressFile != e_progressKept) save_set::KeepAsBad(vek::AppendPath(folder, "player.dat"));
    vek::cBitStream out;
    if (slot == -1) {
        cIsland* island = GetIsland();
        // A game in play found damaged is not continued (its level starts
        // again from its own save): saved whole now, away from its level,
        // it must not come back as a level to continue with part of it
        // started afresh.
        if (keepSet && !(island && island->iMode == cIsland::e_modeLevel) && m_iContinueLevel >= 0) GiveUpGameInPlay();
        if (island && island->iMode == cIsland::e_modeLevel) {
            if (!m_TaskSet.bDone) {
                m_iContinueLevel = m_iLevel;
            } else {
                // Past the finish its awards are in the game: continuing
                // must not play the finish again. The newest level goes on
                // with its result sequence (its medal recorded, the level
                // waiting for its building); a replayed one has nothing left.
                island->RecordLevelMedal();
                // Its building bought, the newest level takes its step to
                // the next level now: the purchase is kept by that step.
                const cHouse* house = island->GetLevelHouse(m_iLevel);
                if (g_pGarden && m_iLevel >= m_iProgress && house && house->iState != cHouse::e_stateNone)
                    g_pGarden->AdvanceProgress();
                // A replayed one has its upgrade offer left, when one waits.
                m_iContinueLevel = m_iLevel >= m_iProgress || m_iWinStep == e_winUpgrades ? m_iLevel : -1;
            }
        }
        out.WriteFloat(m_fClock);
        WriteWareList(m_CarLoad, &out);
        out.WriteInt(m_iLevelValue);
        WriteLevelTasks(out, m_Tasks);
    }
    out.WriteInt(host.iRuleCounter);
    out.WriteInt(m_iPlayerValue);
    out.WriteInt(m_iMoney);
    out.WriteInt(m_iIslandMoney);
    m_Upgrades.Write(out);
    out.WriteInt(m_iSorts);
    out.WriteInt(m_iAnimals);
    if (slot == -1) out.WriteInt(m_iWinStep);

    // The three files of a save belong together: the level field and the
    // island write theirs as "<name>.next", "save.dat" replacing the old
    // one commits the set, and the two are then put in place. A save cut
    // short anywhere leaves the old set or the new one, never a mix.
    m_uSetStamp = NewStamp(m_uSetStamp);
    save_set::AppendMark(out, m_uSetStamp, kVersion);
    m_iWritingSlot = slot;
    m_bSetPartFailed = false;
    // The game in play carries the profile's progress with it: "player.dat"
    // is one more file of its set, so that a program ended at any moment
    // (even without its teardown) leaves the progress and the game of one
    // moment, never a win without its awards or a purchase without its price.
    const bool withPlayer = slot == -1;
    const vek::filename playerFile = vek::AppendPath(folder, "player.dat");
    const vek::filename playerCopy = vek::AppendPath(folder, save_set::kPlayerCopy);
    std::vector<vek::filename> parts;
    for (const char* name : kSetFiles) parts.push_back(vek::AppendPath(folder, name));
    if (withPlayer) {
        parts.push_back(playerFile);
        parts.push_back(playerCopy);
    }
    for (const vek::filename& part : parts)
        if (!save_set::SettlePending(part, 0, kSender)) m_bSetPartFailed = true;
    if (host.pLevel) host.pLevel->Save(slot);
    if (cIsland* island = GetIsland()) island->Save(slot);
    m_iWritingSlot = -2;
    // The copy of "player.dat" joins the set once every other save of an
    // older profile carries today's mark: it makes the profile a checked one.
    bool withCopy = false;
    if (withPlayer && !m_bSetPartFailed) {
        withCopy = MarkOlderSaves(folder);
        if (withCopy) m_fUnmarkedVersion = kVersion;
        vek::cBitStream player = PlayerBytes(m_fUnmarkedVersion);
        save_set::AppendMark(player, m_uSetStamp, m_fUnmarkedVersion);
        for (const vek::filename& target : {playerFile, playerCopy}) {
            if (target.path == playerCopy.path && !withCopy) break;
            const vek::filename next(target.path + kNext);
            if (vek::cDataManager::WriteBinary(&player, next) != vek::cDataManager::Ok) {
                vek::LogWarning(kSender, "Cannot write %s\n", next.path);
                m_bSetPartFailed = true;
                break;
            }
        }
    }
    // A part that could not be written leaves the old set in place.
    bool ok = !m_bSetPartFailed;
    // A part this save did not write (no field to save, the island shown
    // for another profile) stays as it was: its file joins the new set.
    for (const char* name : kSetFiles)
        if (ok) ok = save_set::CarryOver(vek::AppendPath(folder, name), m_uSetStamp);
    // Mended on disk before the player heard of it (saved as another
    // profile became current): the notice waits on disk before the write.
    if (ok && slot == -1 && ((keepSet && Found(-1).freshKept) || m_eProgressFile == e_progressDamaged))
        NoteUntold(e_noticeDamaged);
    if (ok && slot == -1 && keepSet && Found(-1).freshDamage && !Found(-1).freshKept) NoteUntold(e_noticeMissing);
    if (ok) ok = WriteFile(out, folder, "save.dat");
    if (ok && keepSet) Mark(slot).damagedSet = false;
    if (ok) {
        // A damage of the save written over is no longer there to tell of.
        save_set::ForgetTold(GetProfilePath(-1), slot, kSender);
        Mark(slot).toldKeys.clear();
        m_LoggedParts.erase(std::remove_if(m_LoggedParts.begin(), m_LoggedParts.end(),
                                           [slot](const cLoggedPart& part) { return part.slot == slot; }),
                            m_LoggedParts.end());
    }
    // Committed, every file of an older profile carries the mark: its
    // journal goes before the copy is put in place.
    if (ok && withCopy) save_set::EndConversion(folder);
    save_set::PutInPlace(parts, ok);
    // The newest level's save outlives a replay of an earlier one, which
    // writes only the game in play.
    if (ok && slot >= 0 && slot >= m_iProgress) save_set::KeepNewestCopy(GetProfilePath(-1), slot, kSender);
    if (ok) {
        // The new "save.dat" carries the current layout.
        m_fVersion = kVersion;
        if (withCopy) m_bCheckedProfile = true;
        if (withPlayer) {
            m_uPlayStamp = m_uSetStamp;
            m_bGameInPlayLost = false;
            m_eProgressFile = e_progressWhole;
            m_Saved = TakeProgress();
        }
    } else {
        vek::LogWarning(kSender, "The game in %s could not be saved; the last save is kept\n", folder.path);
    }
    return ok;
}

bool cPlayer::SaveGameDuringResults()
{
    const int32_t progress = m_iProgress;
    const int32_t continueLevel = m_iContinueLevel;
    const std::vector<int32_t> results = m_Results;
    const int32_t medal = g_pGarden ? g_pGarden->m_iLastMedal : -1;
    const bool ok = SaveGame(-1);
    m_iProgress = progress;
    m_iContinueLevel = continueLevel;
    m_Results = results;
    if (g_pGarden) g_pGarden->m_iLastMedal = medal;
    return ok;
}

bool cPlayer::Activate()
{
    // The newest level's save gets its second copy when a profile saved
    // before that copy was kept (or one whose copy was lost) has none: a
    // replay in play would otherwise leave what it holds in one place only.
    if (!m_strFolder.empty() && m_eProgressFile != e_progressRefused && m_iProgress > 0)
        save_set::RenewNewestCopy(GetProfilePath(-1), m_iProgress, kSender);
    return LoadGame(-1);
}

bool cPlayer::Deactivate()
{
    const bool islandFocused = vek::g_pGame && vek::g_pGame->GetFocusWidgetName() == "island";
    if (islandFocused || GetProfileHost().iFlowState != cGarden::e_playLevel || !SaveGame(-1)) KeepOnlyWhatIsSaved();
    return true;
}

bool cPlayer::DeactivateOnExit()
{
    // Over the island's menus the game in play holds what was bought on the
    // island and the funds left: leaving the game keeps them too. Between
    // the level's screens nothing is saved: "player.dat", written next,
    // then holds the progress of the game in play on disk.
    const bool saved = GetProfileHost().iFlowState == cGarden::e_playLevel && SaveGame(-1);
    if (!saved) KeepOnlyWhatIsSaved();
    return saved || GetProfileHost().iFlowState != cGarden::e_playLevel;
}

bool cPlayer::DeleteFiles()
{
    if (m_strFolder.empty()) return true;
    namespace fs = vek::platform;
    // The folder itself, never created for the sake of deleting it. It goes
    // aside in one step before anything in it is removed: a program ended
    // part-way leaves the whole profile, or a folder the profile scan never
    // lists and the next start removes, never a profile missing some files.
    const vek::string name = "{AppPath}/profile/" + m_strFolder;
    const std::string folder = fs::ToNativePath(vek::filename(name).path);
    if (!fs::PathExists(folder)) return true;
    const std::string aside = folder + kDeletingSuffix;
    fs::RemoveTree(aside);
    if (std::rename(folder.c_str(), aside.c_str()) != 0) {
        vek::LogWarning(kSender, "%s cannot be moved aside to be deleted; the profile's files are kept\n", name);
        return false;
    }
    if (!fs::RemoveTree(aside))
        vek::LogWarning(kSender, "%s%s could not be removed whole; the next start tries again\n", name,
                        kDeletingSuffix);
    return true;
}

// ---- a progress file that is another profile's ----

cPlayerBase::eFileClaim cPlayer::ClaimOnFile() const
{
    namespace fs = vek::platform;
    const vek::filename folder = GetProfilePath(-1);
    const vek::string name = "{AppPath}/profile/" + m_strFolder;
    const std::string file = fs::ToNativePath(vek::AppendPath(folder, "player.dat").path);
    if (fs::IsSymlink(file) || fs::IsSymlink(fs::ToNativePath(vek::filename(name).path))) return e_claimLink;
    uint32_t stamp = 0;
    float version = 0.0f;
    vek::cBitStream bytes;
    if (fs::PathExists(file) &&
        vek::cDataManager::ReadBinary(&bytes, vek::AppendPath(folder, "player.dat")) == vek::cDataManager::Ok)
        save_set::TakeMark(bytes, &stamp, &version);
    // The stamp 0 goes with no game in play.
    if (!fs::PathExists(fs::ToNativePath(vek::AppendPath(folder, "save.dat").path)))
        return stamp == 0 ? e_claimOwn : e_claimLoose;
    return stamp != 0 && stamp == save_set::CommittedStamp(folder, false) ? e_claimOwn : e_claimLoose;
}

void cPlayer::DropCopiedFile()
{
    namespace fs = vek::platform;
    const vek::filename folder = GetProfilePath(-1);
    const vek::filename file = vek::AppendPath(folder, "player.dat");
    const vek::string name = "{AppPath}/profile/" + m_strFolder;
    // A folder that is a link holds the other profile's files themselves:
    // nothing in it is moved or written.
    const bool linkedFolder = fs::IsSymlink(fs::ToNativePath(vek::filename(name).path));
    vek::LogWarning(kSender, "%s is another profile's (a copy of its player.dat, or a link to it)%s\n", file.path,
                    linkedFolder ? vek::string("; the profile's files are kept as they are and not written")
                                 : vek::string("; it is kept as player.dat.bad and the profile is read without it"));
    const vek::string folderName = m_strFolder;
    // A link is kept as a copy of the bytes it leads to: the other
    // profile's next save replaces those, and what this profile held stays.
    bool aside = false;
    if (!linkedFolder && fs::IsSymlink(fs::ToNativePath(file.path))) {
        save_set::KeepAsBad(file);
        aside = fs::RemoveFile(fs::ToNativePath(file.path));
        if (!aside) vek::LogWarning(kSender, "%s cannot be removed; it is kept as it is\n", file.path);
    } else if (!linkedFolder) {
        aside = save_set::MoveAsideAsBad(file, kSender);
    }
    if (aside) {
        *this = cPlayer(folderName);
        LoadPlayer();
        return;
    }
    *this = cPlayer(folderName);
    m_strName = folderName;
    m_eProgressFile = e_progressRefused;
}
