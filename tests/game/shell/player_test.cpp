#include "game/shell/player.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bitstream.h"
#include "engine/core/filename.h"
#include "engine/core/log.h"
#include "game/objects/gardener.h"
#include "game/objects/object.h"
#include "game/objects/tools.h"
#include "game/shell/profile_host.h"
#include "game/world/island.h"
#include "game/world/level.h"
#include "game/world/rules.h"
#include "game/world/ware.h"
#include "platform/fs.h"
#include "shell_fixture.h"
#include "support/save_marks.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::string;

// Little-endian helpers for typing a file's expected bytes.
struct Out {
    Bytes b;
    Out& I(int32_t v)
    {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
        return *this;
    }
    Out& F(float f)
    {
        int32_t v;
        std::memcpy(&v, &f, 4);
        return I(v);
    }
    Out& S(const std::string& s)
    {
        b += static_cast<char>(s.size() & 0xff);
        b += static_cast<char>(s.size() >> 8);
        b += s;
        return *this;
    }
    Out& Zeros(int n)
    {
        for (int i = 0; i < n; ++i) I(0);
        return *this;
    }
};

// A fresh profile's "player.dat" with the default tutorial switch.
Bytes FreshPlayerDat(const std::string& name)
{
    Out o;
    o.F(0.9f).S(name).I(0).I(-1);
    o.I(15).Zeros(15).I(10).Zeros(10);
    o.I(0).I(0).I(0).I(0);
    o.I(1);
    return o.b;
}

// The notice of the slot as the player meets it: given, and its box shown.
cPlayer::eLoadNotice Tell(cPlayer& player, int slot = -1)
{
    const cPlayer::eLoadNotice notice = player.TakeLoadNotice(slot);
    player.NoteNoticeSeen(slot);
    return notice;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strDir = vektest::MakeTempDir("profile");
        ASSERT_FALSE(m_strDir.empty());
        vek::SetPathMacro(vek::e_macroAppPath, m_strDir);
        GetProfileHost() = cProfileHost();
        ASSERT_TRUE(CreateWareManager());
        CreateWares();
        m_pLog = std::make_unique<vek::cLog>(1024.0f, 768.0f);
    }
    void TearDown() override
    {
        m_pLog.reset();
        DestroyWareManager();
        GetProfileHost() = cProfileHost();
    }

    std::string Path(const std::string& rel) const { return m_strDir + "/profile/" + rel; }
    // The older profile of the conversion tests (player.dat "Old", a game in
    // play with one task and money 6060, level 1's save with funds 40) read
    // as it was saved, with nothing to tell.
    void ExpectOlderProfileReadAsSaved(const std::string& folder)
    {
        cPlayer p(folder);
        ASSERT_TRUE(p.LoadPlayer());
        EXPECT_EQ(p.m_strName, "Old");
        ASSERT_TRUE(p.Activate());
        EXPECT_EQ(Tell(p), cPlayer::e_noticeNone);
        EXPECT_EQ(p.m_iMoney, 6060);
        ASSERT_EQ(p.m_Tasks.size(), 1u);
        ASSERT_TRUE(p.LoadGame(1));
        EXPECT_EQ(Tell(p, 1), cPlayer::e_noticeNone);
        EXPECT_EQ(p.m_iMoney, 6060);
        EXPECT_EQ(p.m_iIslandMoney, 40);
    }
    Bytes Read(const std::string& rel) const { return vektest::ReadFile(Path(rel)); }
    bool Exists(const std::string& rel) const { return access(Path(rel).c_str(), F_OK) == 0; }
    int Logged(const std::string& text) const
    {
        const std::string log = vektest::ReadFile(m_strDir + "/_log.html");
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    std::string m_strDir;
    std::unique_ptr<vek::cLog> m_pLog;
};

// A "player.dat" of the given layout version (0.6 without the value
// lists, before 0.9 without the tutorial switch).
Bytes PlayerDatOf(float version, const std::string& name, int32_t progress)
{
    Out o;
    o.F(version).S(name).I(progress).I(-1).I(0).I(0).I(0).I(0);
    if (version >= 0.7f) o.I(0).I(0);
    if (version >= 0.9f) o.I(1);
    return o.b;
}

// A "save.dat" of the game in play as a game of that version writes it:
// clock 12.5, the car load {2}, next task 1, one egg task (3 to go, from
// 4 s; the time only above 0.7), the extra value before 0.9, the rule
// counter 1, money 6060, island funds 40, sorts 2, animals 1 (which the
// levels up to 12 grant: a profile of progress 13).
Bytes SaveDatOf(float version)
{
    Out o;
    o.F(12.5f).I(1).I(2).I(1).I(1).S("egg").I(-1).I(3);
    if (version > 0.7f) o.F(4.0f);
    if (version < 0.9f) o.I(77);
    o.I(1).I(0).I(6060).I(40).Zeros(6).I(2).I(1);
    return o.b;
}

// A profile that has won levels 0 and 1 (their awards), with level 2's own
// save (island funds 100, the first upgrade at level 1) and level 2 in play
// (money 50, funds 130, one egg task).
bool SaveLevelTwoInPlay(const std::string& folder)
{
    const cEarnedAwards earned = EarnedAwards(2);
    cPlayer a(folder);
    a.m_iProgress = 2;
    a.m_Results = {0, 1};
    a.m_iSorts = earned.iSorts;
    a.m_iPlayerValue = earned.iBeds;
    a.m_iAnimals = earned.iAnimals;
    a.m_iIslandMoney = 100;
    a.m_Upgrades.SetLevel(0, 1);
    if (!a.SaveGame(2)) return false;
    a.m_iContinueLevel = 2;
    a.m_iMoney = 50;
    a.m_iIslandMoney = 130;
    a.m_Tasks.push_back(MakeLevelTask("egg", 3, 0.0f));
    return a.SaveGame(-1);
}

// ---- the two files, byte for byte ----

// Of "player.dat" and its copy, the one that pairs with the committed save
// wins; when the save cannot tell, the one that holds more of what was
// earned (an honest profile never loses any of it); "player.dat" on a tie.
TEST(ProgressFilePick, ThePairingFileWinsElseTheOneHoldingMore)
{
    using save_set::eProgressPick;
    const auto f = [](bool whole, uint32_t stamp, int32_t progress, size_t medals = 0, size_t times = 0) {
        save_set::cProgressFile file;
        file.state = whole ? save_set::eFileState::e_whole : save_set::eFileState::e_damaged;
        file.stamp = stamp;
        file.progress = progress;
        file.medals = medals;
        file.times = times;
        return file;
    };
    struct cRow {
        const char* what;
        save_set::cProgressFile file, copy;
        uint32_t saved;
        eProgressPick pick;
    };
    const cRow rows[] = {
        {"neither whole", f(false, 1, 5), f(false, 1, 5), 1, eProgressPick::e_none},
        {"only the copy whole", f(false, 0, 0), f(true, 7, 1), 7, eProgressPick::e_copy},
        {"only player.dat whole", f(true, 7, 1), f(false, 0, 0), 7, eProgressPick::e_file},
        {"an earlier player.dat over a later set", f(true, 3, 1), f(true, 7, 5), 7, eProgressPick::e_copy},
        {"a later player.dat over an earlier set", f(true, 7, 5), f(true, 3, 1), 3, eProgressPick::e_copy},
        {"a later copy beside an earlier pair", f(true, 3, 1), f(true, 7, 5), 3, eProgressPick::e_file},
        {"no save: the one with more progress", f(true, 3, 1), f(true, 7, 5), 0, eProgressPick::e_copy},
        {"no save: then more medals", f(true, 3, 2, 3), f(true, 7, 2, 2), 0, eProgressPick::e_file},
        {"no save: then more times", f(true, 3, 2, 2, 1), f(true, 7, 2, 2, 2), 0, eProgressPick::e_copy},
        {"a save of neither: the one with more", f(true, 3, 1), f(true, 4, 2), 9, eProgressPick::e_copy},
        {"one moment: the one holding more", f(true, 7, 1), f(true, 7, 2), 7, eProgressPick::e_copy},
        {"one moment, as much: player.dat", f(true, 7, 2), f(true, 7, 2), 7, eProgressPick::e_file},
    };
    for (const cRow& row : rows)
        EXPECT_EQ(save_set::PickProgressFile(row.file, row.copy, row.saved), row.pick) << row.what;
}

// What becomes of the file not read, and what is said of it: written again
// from the one read in every case but a copy of the same moment; the player
// hears "restored" when nothing was lost, of the damage when the loser held
// more; a copy's own damage is only logged.
TEST(ProgressFilePick, TheOtherFileIsKeptAndWrittenAgainAndToldAsWhatItLost)
{
    using save_set::eFileState;
    using save_set::eLoserFate;
    using save_set::eProgressTell;
    const auto f = [](eFileState state, uint32_t stamp = 0, int32_t progress = 0) {
        save_set::cProgressFile file;
        file.state = state;
        file.stamp = stamp;
        file.progress = progress;
        return file;
    };
    const save_set::cProgressFile whole = f(eFileState::e_whole, 7, 2);
    struct cRow {
        const char* what;
        save_set::cProgressFile file, copy;
        eLoserFate loser;
        bool rewrite;
        eProgressTell tell;
    };
    const cRow rows[] = {
        {"one moment in both", whole, whole, eLoserFate::e_leave, false, eProgressTell::e_none},
        {"no copy (an older profile)", whole, f(eFileState::e_missing), eLoserFate::e_leave, false, eProgressTell::e_none},
        {"a copy that is no file", whole, f(eFileState::e_notAFile), eLoserFate::e_moveAside, true, eProgressTell::e_log},
        {"a damaged copy", whole, f(eFileState::e_damaged), eLoserFate::e_keep, true, eProgressTell::e_log},
        {"an older copy", whole, f(eFileState::e_whole, 3, 1), eLoserFate::e_keep, true, eProgressTell::e_log},
        {"a copy holding more", f(eFileState::e_whole, 7, 2), f(eFileState::e_whole, 3, 4), eLoserFate::e_keep, true,
         eProgressTell::e_dropped},
        {"player.dat missing", f(eFileState::e_missing), whole, eLoserFate::e_leave, true, eProgressTell::e_restored},
        {"player.dat damaged", f(eFileState::e_damaged), whole, eLoserFate::e_keep, true, eProgressTell::e_restored},
        {"player.dat no file", f(eFileState::e_notAFile), whole, eLoserFate::e_moveAside, true,
         eProgressTell::e_restored},
        {"player.dat holding more", f(eFileState::e_whole, 3, 4), whole, eLoserFate::e_keep, true,
         eProgressTell::e_dropped},
        {"neither whole", f(eFileState::e_damaged), f(eFileState::e_notAFile), eLoserFate::e_leave, false,
         eProgressTell::e_none},
        {"player.dat of a later game's layout", f(eFileState::e_otherLayout), whole, eLoserFate::e_leave, false,
         eProgressTell::e_none},
        {"a copy of a later game's layout", whole, f(eFileState::e_otherLayout), eLoserFate::e_moveAside, true,
         eProgressTell::e_log},
    };
    for (const cRow& row : rows) {
        // The save's stamp is 7: it pairs with the whole file of stamp 7.
        const save_set::cProgressDecision d = save_set::DecideProgressFiles(row.file, row.copy, 7);
        EXPECT_EQ(d.loser, row.loser) << row.what;
        EXPECT_EQ(d.rewrite, row.rewrite) << row.what;
        EXPECT_EQ(d.tell, row.tell) << row.what;
    }
    // A later game's player.dat: neither file is read, and the profile's
    // files stay, copies of player.dat and save.dat kept beside them.
    const save_set::cProgressDecision later = save_set::DecideProgressFiles(f(eFileState::e_otherLayout), whole, 7);
    EXPECT_EQ(later.read, save_set::eProgressPick::e_none);
    std::vector<std::string> kept;
    for (const save_set::cFileAction& a : save_set::ProgressFiles(later, eFileState::e_otherLayout, eFileState::e_whole))
        if (a.fate == save_set::eFileFate::e_keep) kept.push_back(a.name);
    EXPECT_EQ(kept, (std::vector<std::string>{"player.dat", "save.dat"}));
    // A waiting win is given up by any lost part, and nothing else is.
    for (int bits = 0; bits < 16; ++bits) {
        save_set::cSetParts parts;
        parts.winWaits = bits & 1;
        parts.damaged = bits & 2;
        parts.refused = bits & 4;
        parts.islandLost = bits & 8;
        EXPECT_EQ(save_set::GivesUpWin(parts), bits != 1 && (bits & 1)) << bits;
    }
}

// A lost save takes its island, funds and upgrades from the first save,
// read whole, that is at least as late: the later levels' saves, then the
// game in play unless it replays an earlier level; earlier saves only after
// those. The newest level's save comes back from its second copy when the
// copy is whole and the save is not, or lacks a part the copy of the same
// save has; never over a whole save of another stamp.
TEST(SaveSetRules, ALostSaveComesBackFromASaveAtLeastAsLate)
{
    struct cOrderRow {
        const char* what;
        int slot, progress, continueLevel;
        bool gameInPlayWhole;
        std::vector<int> order;
    };
    const cOrderRow orders[] = {
        {"the newest level's, a replay in play", 5, 5, 4, true, {4, 3, 2, 1, 0}},
        {"the newest level's, its own level in play", 5, 5, 5, true, {-1, 4, 3, 2, 1, 0}},
        {"an earlier level's, a replay of a later one", 3, 5, 4, true, {4, 5, -1, 2, 1, 0}},
        {"an earlier level's, the map", 3, 5, -1, true, {4, 5, -1, 2, 1, 0}},
        {"an earlier level's, the game in play damaged", 3, 5, -1, false, {4, 5, 2, 1, 0}},
        {"the first level's", 0, 0, -1, true, {-1}},
        {"the game in play", -1, 5, 4, true, {5, 4, 3, 2, 1, 0}},
        {"the game in play of a new profile", -1, 0, -1, true, {0}},
    };
    for (const cOrderRow& row : orders)
        EXPECT_EQ(save_set::RestoreOrder(row.slot, row.progress, row.continueLevel, row.gameInPlayWhole, 21), row.order)
            << row.what;

    // (save.dat checked, its stamp, the set whole, level.dat there, island.dat there.)
    using look = save_set::cSetLook;
    const look copy{true, 7, true, true, true};
    // (Put back from the copy; the copy written again from the save.)
    struct cPutRow {
        const char* what;
        save_set::cSetLook own, copy;
        bool putBack, renews;
    };
    const cPutRow puts[] = {
        {"the same save, whole", copy, copy, false, false},
        {"save.dat gone, or damaged", look{false, 0, false, true, true}, copy, true, false},
        {"the folder gone", look{false, 0, false, false, false}, copy, true, false},
        {"its island gone", look{true, 7, true, true, false}, copy, true, false},
        {"its field gone", look{true, 7, true, false, true}, copy, true, false},
        {"its island of another save", look{true, 7, false, true, true}, copy, true, false},
        {"a later save, whole", look{true, 8, true, true, true}, copy, false, true},
        {"a later save without its island", look{true, 8, true, true, false}, copy, false, true},
        {"a copy cut short", look{false, 0, false, false, false}, look{true, 7, false, true, true}, false, false},
        {"a copy cut short, the save whole", copy, look{true, 7, false, true, true}, false, true},
        {"a copy without the island the save has", copy, look{true, 7, true, true, false}, false, true},
        {"a copy damaged, the save whole", copy, look{false, 0, false, true, true}, false, true},
        {"no copy", look{false, 0, false, false, false}, save_set::cSetLook(), false, false},
        {"no copy, the save whole", copy, save_set::cSetLook(), false, true},
    };
    for (const cPutRow& row : puts) {
        EXPECT_EQ(save_set::PutsBackFromCopy(row.own, row.copy), row.putBack) << row.what;
        EXPECT_EQ(save_set::RenewsCopy(row.own, row.copy), row.renews) << row.what;
    }
}

// A missing save is a loss to tell only where a save was written: the game
// in play "player.dat" names (by its stamp or its level to continue), or
// that an older profile with a level won has; a level's own save of a
// checked profile up to the progress. A new profile, or level 0's save
// (the profile's start), is no loss.
TEST(SaveSetRules, AMissingSaveIsALossOnlyWhereOneWasWritten)
{
    struct cRow {
        const char* what;
        int slot;
        uint32_t playStamp;
        int continueLevel, progress;
        bool checked, lost;
    };
    const cRow rows[] = {
        {"a new profile's game in play", -1, 0, -1, 0, true, false},
        {"the game in play player.dat names", -1, 7, -1, 2, true, true},
        {"a level to continue, no mark", -1, 0, 1, 1, false, true},
        {"an older profile on the map, a level won", -1, 0, -1, 1, false, true},
        {"an older profile on the map, no level won", -1, 0, -1, 0, false, false},
        {"a checked profile on the map, its game given up", -1, 0, -1, 3, true, false},
        {"level 0's save", 0, 7, -1, 3, true, false},
        {"a level's save up to the progress", 3, 7, -1, 3, true, true},
        {"a level's save beyond the progress", 4, 7, -1, 3, true, false},
        {"an older profile's level save", 2, 0, -1, 3, false, false},
    };
    for (const cRow& row : rows)
        EXPECT_EQ(save_set::IsLostSave(row.slot, row.playStamp, row.continueLevel, row.progress, row.checked), row.lost)
            << row.what;
}

// A set's level and island files are judged by what its save.dat says of
// them: the two readers share this rule.
TEST(SaveSetRules, ASetsOtherFilesAreJudgedByWhatItsSaveSays)
{
    using namespace save_set;
    using m = eMark;
    using p = ePartFault;
    struct cRow {
        const char* what;
        cSetFacts set;  // stamp, marked whole, checked
        eMark mark;
        uint32_t stamp;
        ePartFault fault;
    };
    const cSetFacts older{0, false, false};
    const cSetFacts markedOnly{5, true, false};
    const cSetFacts whole{5, true, true};
    const cRow rows[] = {
        {"an older save's file without a mark", older, m::e_none, 0, p::e_ofTheSet},
        {"an older save's file marked later", older, m::e_unchecked, 9, p::e_ofTheSet},
        {"its own mark", whole, m::e_checked, 5, p::e_ofTheSet},
        {"another save's mark", whole, m::e_checked, 6, p::e_otherSave},
        {"another save's mark without a checksum", markedOnly, m::e_unchecked, 6, p::e_otherSave},
        {"the mark cut off", whole, m::e_none, 0, p::e_noMark},
        {"the mark cut off, a save before the checksum", markedOnly, m::e_none, 0, p::e_noMark},
        {"the checksum cut off", whole, m::e_unchecked, 5, p::e_noChecksum},
        {"no checksum beside a save before the checksum", markedOnly, m::e_unchecked, 5, p::e_ofTheSet},
        {"a save.dat that names no stamp", cSetFacts{0, true, true}, m::e_checked, 6, p::e_ofTheSet},
        {"a damaged mark is damaged of its own", whole, m::e_damaged, 0, p::e_ofTheSet},
    };
    for (const cRow& row : rows) EXPECT_EQ(JudgePart(row.set, row.mark, row.stamp), row.fault) << row.what;
}

// One notice for a game: the one that says most, and what a program ended
// before the notice showed left to tell counts as found.
TEST(SaveSetRules, OneNoticeSaysMostOfWhatAStartFoundOrAnEarlierOneLeftUntold)
{
    using namespace save_set;
    // (Refused, a damage kept, a loss, a part restored; left untold.)
    using f = cNoticeFacts;
    struct cRow {
        const char* what;
        cNoticeFacts facts;
        int notice;
    };
    const cRow rows[] = {
        {"nothing", f{false, false, false, false}, e_noticeNone},
        {"refused and damaged", f{true, true, true, true}, e_noticeRefused},
        {"a damage kept and a loss", f{false, true, true, false}, e_noticeDamaged},
        {"a loss and a part restored", f{false, false, true, true}, e_noticeMissing},
        {"a part restored", f{false, false, false, true}, e_noticeRestored},
        {"nothing, a damage left untold", f{false, false, false, false, e_noticeDamaged}, e_noticeDamaged},
        {"a loss, a damage left untold", f{false, false, true, false, e_noticeDamaged}, e_noticeDamaged},
        {"a damage, a loss left untold", f{false, true, false, false, e_noticeMissing}, e_noticeDamaged},
        {"a part restored, a loss left untold", f{false, false, false, true, e_noticeMissing}, e_noticeMissing},
        {"refused, a damage left untold", f{true, false, false, false, e_noticeDamaged}, e_noticeRefused},
    };
    for (const cRow& row : rows) EXPECT_EQ(DecideNotice(row.facts), row.notice) << row.what;
}

// The whole folder decided at once: folder states in, what is read, put
// back, kept, restored from where and told out.
TEST(SaveSetRules, TheFolderIsDecidedOnceFromWhatEveryFileIs)
{
    using namespace save_set;
    // A file of today's mark with its stamp, read whole.
    const auto checked = [](uint32_t stamp) {
        cFileLook f;
        f.entry = eEntry::e_file;
        f.mark = eMark::e_checked;
        f.stamp = stamp;
        f.version = kTodaysLayout;
        f.whole = true;
        return f;
    };
    cFileLook older;  // a file of a layout before the mark, read whole
    older.entry = eEntry::e_file;
    older.whole = true;
    cFileLook damaged = checked(0);
    damaged.mark = eMark::e_damaged;
    damaged.whole = false;
    cFileLook noFile;
    noFile.entry = eEntry::e_notAFile;
    const auto progress = [](const cFileLook& file, int32_t level, int32_t continueLevel) {
        cProgressLook p;
        p.file = file;
        p.progress = level;
        p.continueLevel = continueLevel;
        p.medals = static_cast<size_t>(level);
        p.times = static_cast<size_t>(level);
        return p;
    };
    const auto set = [](const cFileLook& save, const cFileLook& level, const cFileLook& island, int32_t funds = 0) {
        cSaveLook s;
        s.save = save;
        s.level = level;
        s.island = island;
        s.funds = funds;
        return s;
    };
    const auto whole = [&](uint32_t stamp) { return set(checked(stamp), checked(stamp), checked(stamp)); };
    // Levels 0-5 won, each level's own save whole (stamp 10 + level), the
    // newest's second copy beside them, the game in play of stamp 7.
    const auto played = [&](int32_t continueLevel) {
        cFolderLook look;
        look.levelCount = 45;
        look.player = progress(checked(7), 5, continueLevel);
        look.copy = look.player;
        look.gameInPlay = whole(7);
        for (int k = 0; k <= 5; ++k) look.saves[k] = whole(10u + static_cast<uint32_t>(k));
        look.copies[5] = whole(15);
        return look;
    };
    const cSaveLook gone;
    struct cRow {
        const char* what;
        cFolderLook look;
        // Out: which file is read, what becomes of the game in play and
        // where it is restored from, one numbered save's state and where
        // it is restored from, the win given up.
        eProgressPick read;
        bool checkedProfile;
        eSetState play;
        int playFrom;
        int slot;
        eSetState slotState;
        int slotFrom;
        bool winGivenUp;
    };
    std::vector<cRow> rows;
    rows.reserve(16);
    const auto row = [&](const char* what, const std::function<void(cFolderLook&)>& change) {
        cRow r{what, played(4), eProgressPick::e_file, true, eSetState::e_whole, -2, 5, eSetState::e_whole, -2, false};
        change(r.look);
        rows.push_back(r);
        return &rows.back();
    };
    row("a replay in play, every file whole", [](cFolderLook&) {});
    {
        cRow* r = row("an earlier player.dat beside a copy that pairs",
                      [&](cFolderLook& l) { l.player = progress(checked(3), 4, -1); });
        r->read = eProgressPick::e_copy;
    }
    {
        cRow* r = row("a copy that is no file", [&](cFolderLook& l) { l.copy.file = noFile; });
        r->read = eProgressPick::e_file;
    }
    {
        cRow* r = row("the newest save lost, its second copy whole", [&](cFolderLook& l) { l.saves.erase(5); });
        r->slotState = eSetState::e_putBack;
    }
    {
        cRow* r = row("the newest save lost without a second copy, a replay in play", [&](cFolderLook& l) {
            l.saves.erase(5);
            l.copies.clear();
        });
        r->slotState = eSetState::e_missing;
        r->slotFrom = 4;
    }
    {
        cRow* r = row("an earlier save damaged", [&](cFolderLook& l) { l.saves[3].save = damaged; });
        r->slot = 3;
        r->slotState = eSetState::e_damaged;
        r->slotFrom = 4;
    }
    {
        cRow* r = row("a waiting win whose island is lost", [&](cFolderLook& l) {
            l.player = progress(checked(7), 5, 5);
            l.player.medals = 6;
            l.copy = l.player;
            l.gameInPlay.island = cFileLook();
            l.gameInPlay.winStep = 2;
        });
        r->play = eSetState::e_damaged;
        r->playFrom = 5;
        r->winGivenUp = true;
    }
    {
        cRow* r = row("a game in play of another moment", [&](cFolderLook& l) { l.gameInPlay = whole(8); });
        r->play = eSetState::e_foreign;
        r->playFrom = 5;
    }
    {
        cRow* r = row("a game in play without player.dat or its copy", [&](cFolderLook& l) {
            l.player = cProgressLook();
            l.copy = cProgressLook();
        });
        r->read = eProgressPick::e_none;
        r->play = eSetState::e_foreign;
        r->playFrom = 0;
    }
    {
        cRow* r = row("a stale journal, the copy lost: an older claim is damaged", [&](cFolderLook& l) {
            l.copy = cProgressLook();
            l.journal = true;
            l.saves[2].save = older;
        });
        r->slot = 2;
        r->slotState = eSetState::e_damaged;
        r->slotFrom = 3;
    }
    {
        cRow* r = row("a conversion under way: older files are read", [&](cFolderLook& l) {
            l.copy = cProgressLook();
            l.journal = l.conversionUnderWay = true;
            l.saves[2].save = older;
        });
        r->checkedProfile = false;
        r->slot = 2;
    }
    {
        cRow* r = row("an older profile without save.dat on the map", [&](cFolderLook& l) {
            l.player = progress(older, 2, -1);
            l.copy = cProgressLook();
            l.gameInPlay = gone;
            l.saves.clear();
            for (int k = 0; k <= 2; ++k) l.saves[k] = set(older, older, older, 40 * k);
            l.copies.clear();
        });
        r->checkedProfile = false;
        r->play = eSetState::e_missing;
        r->playFrom = 2;
        r->slot = 2;
    }
    {
        cRow* r = row("a new profile", [&](cFolderLook& l) {
            l = cFolderLook();
            l.levelCount = 45;
        });
        r->read = eProgressPick::e_none;
        r->checkedProfile = false;
        r->play = eSetState::e_none;
        r->slot = 0;
        r->slotState = eSetState::e_none;
    }
    for (const cRow& r : rows) {
        SCOPED_TRACE(r.what);
        const cFolderDecision d = DecideFolder(r.look);
        EXPECT_EQ(d.progress.read, r.read);
        EXPECT_EQ(d.checkedProfile, r.checkedProfile);
        EXPECT_EQ(d.endsJournal, r.look.journal && r.checkedProfile);
        EXPECT_EQ(d.gameInPlay.state, r.play);
        // (Where a save's island, funds and upgrades come from, when they do.)
        const auto from = [](const cSetDecision& s, bool winGivenUp) {
            return s.restores || s.islandLost || winGivenUp ? s.restoreFrom : -2;
        };
        EXPECT_EQ(from(d.gameInPlay, d.winGivenUp), r.playFrom);
        EXPECT_EQ(d.winGivenUp, r.winGivenUp);
        ASSERT_EQ(d.saves.count(r.slot), 1u);
        EXPECT_EQ(d.saves.at(r.slot).state, r.slotState);
        EXPECT_EQ(from(d.saves.at(r.slot), false), r.slotFrom);
    }
    // What is kept and moved aside: the loser of the pair, a game in play
    // of another moment (player.dat kept, its set moved aside, save.dat last).
    const auto names = [](const cFolderDecision& d, eFileFate fate) {
        std::vector<std::string> out;
        std::vector<cFileAction> all = d.files;
        all.insert(all.end(), d.gameInPlay.files.begin(), d.gameInPlay.files.end());
        for (const auto& entry : d.saves) all.insert(all.end(), entry.second.files.begin(), entry.second.files.end());
        for (const cFileAction& a : all)
            if (a.fate == fate) out.push_back(a.name);
        return out;
    };
    cFolderLook l = played(4);
    l.copy.file = noFile;
    EXPECT_EQ(names(DecideFolder(l), eFileFate::e_moveAside), std::vector<std::string>{"player.bak"});
    EXPECT_EQ(names(DecideFolder(l), eFileFate::e_writeAgain), std::vector<std::string>{"player.bak"});
    l = played(4);
    l.gameInPlay = whole(8);
    EXPECT_EQ(names(DecideFolder(l), eFileFate::e_keep), std::vector<std::string>{"player.dat"});
    EXPECT_EQ(names(DecideFolder(l), eFileFate::e_moveAside),
              (std::vector<std::string>{"island.dat", "level.dat", "save.dat"}));
    l = played(4);
    EXPECT_TRUE(names(DecideFolder(l), eFileFate::e_keep).empty());
    EXPECT_TRUE(names(DecideFolder(l), eFileFate::e_moveAside).empty());
}

TEST_F(ProfileTest, FreshProfileWritesItsPlayerFileAsLaidOut)
{
    cPlayer player("");
    EXPECT_EQ(player.m_strFolder, "plr000");
    EXPECT_EQ(GetProfileHost().iPlayerCounter, 1);
    ASSERT_TRUE(player.SavePlayer());
    // A profile without a game in play: its mark names no save (stamp 0).
    EXPECT_EQ(Read("plr000/player.dat"), vektest::Marked(FreshPlayerDat("Player"), 0, 0.9f));
}

TEST_F(ProfileTest, SaveFileOfTheGameInPlayAndOfANumberedSlot)
{
    cPlayer player("p");
    player.m_fClock = 2.5f;
    player.m_CarLoad = {3, 5};
    player.m_iLevelValue = 7;
    player.m_Tasks.push_back(MakeLevelTask("egg", 4, 1.5f));
    player.m_iMoney = 90;
    player.m_iIslandMoney = 40;
    player.m_iPlayerValue = 11;
    player.m_Upgrades.Upgrade(2);
    player.m_iSorts = 3;
    player.m_iAnimals = 1;
    GetProfileHost().iRuleCounter = 6;
    ASSERT_TRUE(player.SaveGame(-1));
    ASSERT_TRUE(player.SaveGame(2));

    Out tail;
    tail.I(6).I(11).I(90).I(40).I(0).I(0).I(1).I(0).I(0).I(0).I(3).I(1);
    Out full;
    full.F(2.5f).I(2).I(3).I(5).I(7).I(1).S("egg").I(-1).I(4).F(1.5f);
    // The game in play ends with the won level's next step (none). Each
    // ends in the mark of its save: "ZLS2", the layout, a stamp and the
    // checksum of every byte before it.
    const Bytes inPlay = full.b + tail.b + Out().I(0).b;
    const Bytes mark = Out().F(0.9f).b;
    const Bytes save = Read("p/save.dat"), slot = Read("p/2/save.dat");
    EXPECT_EQ(save.substr(0, inPlay.size() + 8), inPlay + "ZLS2" + mark);
    ASSERT_EQ(save.size(), inPlay.size() + 16);
    EXPECT_EQ(slot.substr(0, tail.b.size() + 8), tail.b + "ZLS2" + mark);
    ASSERT_EQ(slot.size(), tail.b.size() + 16);
    EXPECT_EQ(vektest::Resealed(save), save);
    EXPECT_EQ(vektest::Resealed(slot), slot);
}

TEST_F(ProfileTest, WriteReadWriteGivesTheSameBytes)
{
    cPlayer a("p");
    a.m_strName = "Anna";
    a.m_iProgress = 12;
    a.m_iContinueLevel = 4;
    a.m_Events[3] = 1;
    a.m_Hints[9] = 2;
    a.m_Results = {0, 1, 0};
    a.m_Times = {10.5f, 20.25f};
    a.m_Values = {5, 6};
    a.m_AnimalCounts = {1, 2, 3, 4};
    a.m_fClock = 8.0f;
    a.m_CarLoad = {1};
    a.m_Tasks.push_back(MakeLevelTask("goat", 2, 0.0f));
    a.m_iMoney = 300;
    a.m_Upgrades.Upgrade(0);
    a.m_Upgrades.Upgrade(0);
    GetProfileHost().iTraining = 0;
    ASSERT_TRUE(a.SavePlayer());
    ASSERT_TRUE(a.SaveGame(-1));
    const Bytes player = Read("p/player.dat");
    const Bytes save = Read("p/save.dat");

    GetProfileHost().iTraining = 1;
    cPlayer b("p");
    ASSERT_TRUE(b.LoadPlayer());
    ASSERT_TRUE(b.Activate());
    EXPECT_EQ(b.m_strName, "Anna");
    EXPECT_EQ(GetProfileHost().iTraining, 0);
    EXPECT_EQ(b.m_Upgrades.GetLevel(0), 2);
    ASSERT_EQ(b.m_Tasks.size(), 1u);
    EXPECT_EQ(b.m_Tasks[0].iKind, 1);
    ASSERT_TRUE(b.SavePlayer());
    ASSERT_TRUE(b.SaveGame(-1));
    // All but the stamp, which is new with every save, and the checksum.
    EXPECT_EQ(Read("p/player.dat").substr(0, player.size() - 8), player.substr(0, player.size() - 8));
    EXPECT_EQ(Read("p/save.dat").substr(0, save.size() - 8), save.substr(0, save.size() - 8));
    EXPECT_FALSE(Exists("p/player.dat.bad"));
}

TEST_F(ProfileTest, OlderVersionsReadOnlyWhatTheyCarry)
{
    // Version 0.6: no value lists, no tutorial switch; its save has one
    // extra value before the rule counter.
    Out old;
    old.F(0.6f).S("Old").I(3).I(-1).I(0).I(0).I(0).I(0);
    old.I(9).I(9);  // would be the lists' counts in a newer file
    ASSERT_TRUE(vektest::WriteFile(Path("old/player.dat"), old.b));
    Out save;
    save.F(0.0f).I(0).I(0).I(0);
    save.I(77);  // the extra value
    save.I(1).I(0).I(123).I(0).Zeros(6).I(0).I(-1);
    ASSERT_TRUE(vektest::WriteFile(Path("old/save.dat"), save.b));

    GetProfileHost().iTraining = 0;
    cPlayer p("old");
    p.m_Values = {42};
    ASSERT_TRUE(p.LoadPlayer());
    EXPECT_EQ(p.m_iProgress, 3);
    EXPECT_EQ(p.m_Values, std::vector<int32_t>{42});
    EXPECT_TRUE(p.m_AnimalCounts.empty());
    EXPECT_EQ(GetProfileHost().iTraining, 0);
    ASSERT_TRUE(p.Activate());
    EXPECT_EQ(GetProfileHost().iRuleCounter, 1);
    EXPECT_EQ(p.m_iMoney, 123);

    // The version as written by a 0.9 game is current: the switch is read.
    Bytes current = FreshPlayerDat("New");
    current[current.size() - 4] = 0;
    ASSERT_TRUE(vektest::WriteFile(Path("new/player.dat"), current));
    GetProfileHost().iTraining = 1;
    cPlayer q("new");
    ASSERT_TRUE(q.LoadPlayer());
    EXPECT_EQ(GetProfileHost().iTraining, 0);
}

TEST_F(ProfileTest, EachKnownVersionReadsItsSaveWithTasksAgainAfterSaving)
{
    const float versions[] = {0.6f, 0.7f, 0.8f, 0.9f};
    for (float version : versions) {
        const std::string folder = "k" + std::to_string(static_cast<int>(version * 10));
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/player.dat"), PlayerDatOf(version, "Ann", 13)));
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/save.dat"), SaveDatOf(version)));
        cPlayer p(folder);
        ASSERT_TRUE(p.LoadPlayer()) << version;
        // Loaded, saved in today's layout and loaded again in the same run:
        // the same game each time.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(p.m_iMoney, 6060) << version << " " << round;
            EXPECT_EQ(p.m_iIslandMoney, 40) << version;
            EXPECT_EQ(p.m_iLevelValue, 1) << version;
            EXPECT_EQ(p.m_CarLoad, std::vector<int32_t>{2}) << version;
            EXPECT_EQ(p.m_iSorts, 2) << version;
            EXPECT_EQ(p.m_iAnimals, 1) << version;
            EXPECT_EQ(GetProfileHost().iRuleCounter, 1) << version;
            ASSERT_EQ(p.m_Tasks.size(), 1u) << version << " " << round;
            EXPECT_EQ(p.m_Tasks[0].iWare, MakeLevelTask("egg", 1, 0.0f).iWare);
            EXPECT_EQ(p.m_Tasks[0].iAmount, 3);
            EXPECT_EQ(p.m_Tasks[0].fTime, version > 0.7f ? 4.0f : 0.0f) << version;
            ASSERT_TRUE(p.SaveGame(-1));
        }
        EXPECT_FALSE(Exists(folder + "/save.dat.bad")) << version;
        EXPECT_EQ(p.m_fVersion, 0.9f);
    }
}

TEST_F(ProfileTest, OtherVersionsAreRefusedAndTheFilesKeptAsTheyAre)
{
    const float versions[] = {0.0f, std::nanf(""), 2.0f, 0.5f, 1.0f, -0.9f, INFINITY};
    int round = 0;
    for (float version : versions) {
        const std::string folder = "r" + std::to_string(round++);
        const Bytes player = PlayerDatOf(0.9f, "Vera", 7).replace(0, 4, Out().F(version).b);
        const Bytes save = SaveDatOf(0.9f);
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/player.dat"), player));
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/save.dat"), save));
        const int warned = Logged("which this game cannot read");
        cPlayer p(folder);
        EXPECT_FALSE(p.LoadPlayer()) << version;
        EXPECT_EQ(Logged("which this game cannot read"), warned + 1) << version;
        EXPECT_EQ(Logged(folder + "\\player.dat has version"), 1) << version;
        EXPECT_EQ(Read(folder + "/player.dat.bad"), player) << version;
        EXPECT_EQ(Read(folder + "/save.dat.bad"), save) << version;
        EXPECT_NE(p.m_strName, "Vera");
        EXPECT_EQ(p.m_iProgress, 0);
        // The game is not read from the refused profile, and nothing of it
        // is written back over its files.
        ASSERT_TRUE(p.Activate());
        EXPECT_EQ(p.m_iMoney, 0) << version;
        EXPECT_TRUE(p.m_Tasks.empty());
        p.m_iMoney = 1;
        EXPECT_FALSE(p.SavePlayer());
        EXPECT_FALSE(p.SaveGame(-1));
        EXPECT_TRUE(p.Deactivate());
        EXPECT_EQ(Read(folder + "/player.dat"), player) << version;
        EXPECT_EQ(Read(folder + "/save.dat"), save) << version;
    }
    // The version logged is the one in the file.
    EXPECT_EQ(Logged("has version 2.000000,"), 1);
    EXPECT_EQ(Logged("has version NaN,"), 1);
}

TEST_F(ProfileTest, AMisalignedPlayerFileIsKeptAndItsValuesUnused)
{
    // A name length of 0 before the name's bytes: they would read as the
    // progress and everything after them one field off.
    Out o;
    o.F(0.9f).I(0);  // the length 0 and the first two bytes of the name
    o.b.resize(o.b.size() - 2);
    o.b += "Anna";
    o.I(3).I(-1).I(15).Zeros(15).I(10).Zeros(10).I(0).I(0).I(0).I(0).I(1);
    ASSERT_TRUE(vektest::WriteFile(Path("m/player.dat"), o.b));
    cPlayer p("m");
    EXPECT_TRUE(p.LoadPlayer());
    EXPECT_EQ(Logged("is misaligned"), 1);
    EXPECT_FALSE(p.m_strName.empty());
    EXPECT_EQ(p.m_iProgress, 0);
    EXPECT_EQ(p.m_iContinueLevel, -1);
    ASSERT_TRUE(p.SavePlayer());
    EXPECT_EQ(vektest::NewestBad(Path("m/player.dat")), o.b);
    cPlayer again("m");
    ASSERT_TRUE(again.LoadPlayer());
    EXPECT_EQ(again.m_strName, p.m_strName);
    EXPECT_EQ(Logged("is misaligned"), 1);

    // Every name for a kept copy taken: the new damage is kept all the
    // same, in place of the oldest copy, and the drop is logged.
    for (int n = 0; n < 100; ++n)
        ASSERT_TRUE(vektest::WriteFile(vektest::BadCopyName(Path("m/player.dat"), n), "old " + std::to_string(n)));
    ASSERT_TRUE(vektest::WriteFile(Path("m/player.dat"), o.b));
    cPlayer full("m");
    EXPECT_TRUE(full.LoadPlayer());
    ASSERT_TRUE(full.SavePlayer());
    EXPECT_EQ(vektest::ReadFile(vektest::BadCopyName(Path("m/player.dat"), 99)), o.b);
    EXPECT_EQ(vektest::ReadFile(vektest::BadCopyName(Path("m/player.dat"), 0)), "old 1");
    EXPECT_EQ(Logged("the oldest copy was dropped"), 1);

    // Medals beyond the progress and the newest level to continue would
    // take continuing to a result sequence the player never won.
    Out medals;
    medals.F(0.9f).S("Bo").I(0).I(0).I(15).Zeros(15).I(10).Zeros(10).I(3).I(2).I(2).I(2).I(0).I(0).I(0).I(1);
    ASSERT_TRUE(vektest::WriteFile(Path("r/player.dat"), medals.b));
    cPlayer r("r");
    EXPECT_TRUE(r.LoadPlayer());
    EXPECT_EQ(Logged("is misaligned"), 2);
    EXPECT_TRUE(r.m_Results.empty());
}

TEST_F(ProfileTest, AFileThatIsThereButCannotBeReadIsNeverWrittenOver)
{
    cPlayer a("u");
    a.m_strName = "Una";
    a.m_iMoney = 90;
    a.m_Tasks.push_back(MakeLevelTask("egg", 2, 0.0f));
    ASSERT_TRUE(a.SavePlayer());
    ASSERT_TRUE(a.SaveGame(-1));
    const Bytes player = Read("u/player.dat");
    const Bytes save = Read("u/save.dat");

    // Mode 000. Root reads any file: its file-system identity is lowered
    // while the files are read, so that the refusal is the one a player
    // meets.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chmod(m_strDir.c_str(), 0755), 0);
    }
    for (const char* name : {"player.dat", "save.dat"})
        ASSERT_EQ(chmod(Path(std::string("u/") + name).c_str(), 0), 0);
    cPlayer p("u");
    if (root) setfsuid(65534);
    const bool loaded = p.LoadPlayer();
    p.Activate();
    if (root) setfsuid(0);
    EXPECT_FALSE(loaded);
    // Its copy is tried too, and cannot be read either.
    EXPECT_EQ(Logged("player.dat exists but cannot be opened"), 1);
    EXPECT_EQ(Logged("save.dat exists but cannot be opened"), 0);
    EXPECT_EQ(Logged("player.dat exists but cannot be read"), 1);
    // The profile is refused whole: its game is not even looked at.
    EXPECT_EQ(Logged("save.dat exists but cannot be read"), 0);
    EXPECT_EQ(p.m_iMoney, 0);
    EXPECT_FALSE(p.SavePlayer());
    EXPECT_FALSE(p.SaveGame(-1));
    EXPECT_TRUE(p.Deactivate());
    for (const char* name : {"player.dat", "save.dat"})
        ASSERT_EQ(chmod(Path(std::string("u/") + name).c_str(), 0600), 0);
    EXPECT_EQ(Read("u/player.dat"), player);
    EXPECT_EQ(Read("u/save.dat"), save);
    EXPECT_EQ(Logged("not found on disk"), 0);

    // A readable "player.dat" and "save.dat" refused alone: the profile is
    // read, its game is not, and "save.dat" is never written over.
    ASSERT_EQ(chmod(Path("u/save.dat").c_str(), 0), 0);
    cPlayer r("u");
    ASSERT_TRUE(r.LoadPlayer());
    EXPECT_EQ(r.m_strName, "Una");
    if (root) setfsuid(65534);
    r.Activate();
    if (root) setfsuid(0);
    EXPECT_EQ(Logged("save.dat exists but cannot be read"), 1);
    EXPECT_TRUE(r.m_Tasks.empty());
    EXPECT_FALSE(r.SaveGame(-1));
    ASSERT_TRUE(r.SavePlayer());
    ASSERT_EQ(chmod(Path("u/save.dat").c_str(), 0600), 0);
    EXPECT_EQ(Read("u/save.dat"), save);

    // A folder in place of "save.dat" is refused the same way.
    ASSERT_EQ(std::remove(Path("u/save.dat").c_str()), 0);
    ASSERT_EQ(mkdir(Path("u/save.dat").c_str(), 0700), 0);
    cPlayer q("u");
    ASSERT_TRUE(q.LoadPlayer());
    EXPECT_EQ(q.m_strName, "Una");
    q.Activate();
    EXPECT_EQ(Logged("save.dat exists but cannot be read"), 2);
    EXPECT_FALSE(q.SaveGame(-1));
}

TEST_F(ProfileTest, NamedPipesInPlaceOfTheFilesNeverBlockAndStay)
{
    // No writer ever comes: an open that waited would hang the test.
    ASSERT_FALSE(cPlayer("f").GetProfilePath(-1).empty());
    ASSERT_EQ(mkfifo(Path("f/player.dat").c_str(), 0600), 0);
    cPlayer p("f");
    EXPECT_FALSE(p.LoadPlayer());
    EXPECT_EQ(Logged("player.dat is not a regular file"), 1);
    EXPECT_FALSE(p.SavePlayer());

    cPlayer g("g");
    ASSERT_TRUE(g.SavePlayer());
    ASSERT_EQ(mkfifo(Path("g/save.dat").c_str(), 0600), 0);
    EXPECT_TRUE(g.LoadPlayer());
    EXPECT_TRUE(g.Activate());
    EXPECT_EQ(Logged("save.dat is not a regular file"), 1);
    EXPECT_FALSE(g.SaveGame(-1));
    for (const char* name : {"f/player.dat", "g/save.dat"}) {
        struct stat st{};
        ASSERT_EQ(lstat(Path(name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
    }
}

// An older profile (no mark anywhere) whose player.dat names a level to
// continue but whose save.dat is gone: told as lost, no game in play
// offered, and none written again as a level without its money.
// The same resting on the level map (no level to continue) has lost its
// funds with it: told too.
TEST_F(ProfileTest, AnOlderProfileWithoutItsSaveOffersNoGameToContinue)
{
    for (const int32_t continueLevel : {1, -1}) {
        SCOPED_TRACE(continueLevel);
        const std::string folder = "o" + std::to_string(continueLevel + 1);
        Out o;
        o.F(0.9f).S("Old").I(1).I(continueLevel);
        o.I(0).I(0).I(1).I(7).I(0).I(0).I(0).I(0);
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/player.dat"), o.b));
        {
            cPlayer p(folder);
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_EQ(p.m_iContinueLevel, continueLevel);
            ASSERT_TRUE(p.Activate());
            EXPECT_FALSE(p.HasGameToContinue());
            EXPECT_EQ(Tell(p), cPlayer::e_noticeMissing);
            ASSERT_TRUE(p.SaveGame(-1));
            ASSERT_TRUE(p.SavePlayer());
        }
        cPlayer again(folder);
        ASSERT_TRUE(again.LoadPlayer());
        ASSERT_TRUE(again.Activate());
        EXPECT_EQ(again.m_iContinueLevel, -1);
        EXPECT_FALSE(again.HasGameToContinue());
        EXPECT_EQ(Tell(again), cPlayer::e_noticeNone);
    }
}

TEST_F(ProfileTest, ExtraEventFlagsAreReadAndDropped)
{
    Out o;
    o.F(0.9f).S("E").I(1).I(-1);
    o.I(20);
    for (int i = 0; i < 20; ++i) o.I(i + 1);
    o.I(0).I(1).I(7).I(0).I(0).I(0).I(0).I(0);
    ASSERT_TRUE(vektest::WriteFile(Path("e/player.dat"), o.b));
    cPlayer p("e");
    ASSERT_TRUE(p.LoadPlayer());
    ASSERT_EQ(p.m_Events.size(), 15u);
    EXPECT_EQ(p.m_Events[14], 15);
    EXPECT_EQ(p.m_Results, std::vector<int32_t>{7});
    EXPECT_EQ(GetProfileHost().iTraining, 0);
}

TEST_F(ProfileTest, HostileCountsNeverReachPastTheFile)
{
    const Bytes valid = FreshPlayerDat("H");
    // Each of the six counts in turn claims 2^31 - 1 values.
    const size_t countAt[] = {4 + 3 + 8, 4 + 3 + 8 + 64, 4 + 3 + 8 + 108, 4 + 3 + 8 + 112,
                              4 + 3 + 8 + 116, 4 + 3 + 8 + 120};
    for (size_t at : countAt) {
        Bytes b = valid;
        b.replace(at, 4, Out().I(0x7fffffff).b);
        ASSERT_TRUE(vektest::WriteFile(Path("h/player.dat"), b));
        cPlayer p("h");
        EXPECT_TRUE(p.LoadPlayer()) << at;
        EXPECT_LE(p.m_Results.size() + p.m_Times.size() + p.m_Values.size() + p.m_AnimalCounts.size(), 40u);
    }
    // A count that cannot fit refuses the rest: nothing after it is read
    // (the lists after it stay empty, the tutorial switch as it was).
    const int warned = Logged("a count does not fit the file");
    {
        Bytes b = valid;
        b.replace(4 + 3 + 8 + 108, 4, Out().I(1000).b);  // the results
        ASSERT_TRUE(vektest::WriteFile(Path("h/player.dat"), b));
        GetProfileHost().iTraining = 7;
        cPlayer p("h");
        EXPECT_TRUE(p.LoadPlayer());
        EXPECT_TRUE(p.m_Results.empty());
        EXPECT_EQ(GetProfileHost().iTraining, 7);
        EXPECT_EQ(Logged("a count does not fit the file"), warned + 1);
    }

    // In "save.dat", a huge car load, then a huge task count, each before
    // a whole game whose values would otherwise be read from the wrong
    // place: none of them is, the warning says so, the file is kept.
    const Bytes tail = Out().I(5).I(0).I(6060).I(40).Zeros(6).I(2).I(1).b;
    Out car;
    car.F(3.0f).I(0x7fffffff).I(1).I(1).I(0).I(0).S("egg").I(-1).I(364183552).F(0.0f);
    Out tasks;
    tasks.F(3.0f).I(0).I(2).I(0x7fffffff).S("egg").I(-1).I(5).F(0.0f);
    int round = 0;
    for (const Bytes& bytes : {car.b + tail, tasks.b + tail}) {
        // Each an older profile's (the save of the round before marked "h").
        const std::string folder = round == 0 ? "h" : "h" + std::to_string(round);
        if (round > 0) {
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/player.dat"), valid));
        }
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/save.dat"), bytes));
        cPlayer p(folder);
        EXPECT_TRUE(p.Activate());
        EXPECT_EQ(p.m_fClock, 0.0f);
        EXPECT_TRUE(p.m_CarLoad.empty());
        EXPECT_TRUE(p.m_Tasks.empty()) << round;
        EXPECT_EQ(p.m_iMoney, 0) << round;
        EXPECT_EQ(p.m_iIslandMoney, 0);
        EXPECT_EQ(p.m_iAnimals, -1);
        EXPECT_EQ(p.m_iSorts, 0);
        EXPECT_EQ(p.m_iLevelValue, 0);
        EXPECT_EQ(Logged("a count does not fit the file"), warned + 2 + round);
        ASSERT_TRUE(p.SaveGame(-1));
        EXPECT_EQ(vektest::NewestBad(Path(folder + "/save.dat")), bytes);
        ++round;
    }
}

TEST_F(ProfileTest, EveryTruncationLoadsAndTheDamagedFileIsKept)
{
    cPlayer a("t");
    a.m_iProgress = 2;
    a.m_Results = {1, 2};
    a.m_Times = {3.0f};
    a.m_Values = {4};
    a.m_CarLoad = {2};
    a.m_Tasks.push_back(MakeLevelTask("egg", 1, 2.0f));
    a.m_iMoney = 50;
    ASSERT_TRUE(a.SavePlayer());
    ASSERT_TRUE(a.SaveGame(-1));
    const Bytes player = Read("t/player.dat");
    const Bytes save = Read("t/save.dat");

    // Every cut: one warning, and nothing of the record is kept.
    // player.dat: version, name "Player" (2 + 6), progress, level, 15
    // events, 10 hints, results {1, 2} at byte 128, times {3} at 140, the
    // values {4} at 148, the animal counts at 156, the switch at 160.
    // (A cut in the mark that follows leaves the values whole.)
    // Beside its copy the profile keeps what it holds; without the copy (one
    // cut in two) the reader's own checks are all there is.
    const Bytes copy = Read("t/player.bak");
    ASSERT_EQ(copy, player);
    for (size_t len = 1; len < player.size() - save_set::kMarkBytes; ++len) {
        const bool withCopy = len % 2 == 0;
        ASSERT_TRUE(vektest::WriteFile(Path("t/player.dat"), player.substr(0, len)));
        if (withCopy)
            ASSERT_TRUE(vektest::WriteFile(Path("t/player.bak"), copy));
        else
            std::remove(Path("t/player.bak").c_str());
        const int warned = Logged("player.dat is damaged");
        cPlayer p("t");
        EXPECT_TRUE(p.LoadPlayer()) << len;
        EXPECT_EQ(Logged("player.dat is damaged"), warned + 1) << len;
        EXPECT_EQ(p.m_iProgress, withCopy ? 2 : 0) << len;
        EXPECT_EQ(p.m_Results.empty() && p.m_Times.empty() && p.m_Values.empty(), !withCopy) << len;
    }
    ASSERT_TRUE(vektest::WriteFile(Path("t/player.bak"), copy));
    ASSERT_EQ(player.size(), 164u + save_set::kMarkBytes);
    // save.dat: clock, the car load {2} (8 bytes), the next task, one egg
    // task (17 bytes) from byte 16, the rule counter at 37, the player
    // value, money 50 at 45, funds, six upgrades, sorts, animals at 81,
    // the won level's next step at 85 (a file ending before it is whole: an
    // older game's).
    ASSERT_EQ(save.size(), 89u + save_set::kMarkBytes);
    for (size_t len = 1; len < 89; ++len) {
        if (len == 85) continue;
        ASSERT_TRUE(vektest::WriteFile(Path("t/save.dat"), save.substr(0, len)));
        const int warned = Logged("save.dat is damaged");
        cPlayer p("t");
        EXPECT_TRUE(p.Activate()) << len;
        EXPECT_EQ(Logged("save.dat is damaged"), warned + 1) << len;
        EXPECT_EQ(p.m_fClock, 0.0f);
        EXPECT_TRUE(p.m_CarLoad.empty()) << len;
        EXPECT_TRUE(p.m_Tasks.empty()) << len;
        EXPECT_EQ(p.m_iMoney, 0) << len;
        EXPECT_EQ(p.m_iAnimals, -1) << len;
        for (int i = 0; i < cUpgrades::kCount; ++i) EXPECT_EQ(p.m_Upgrades.GetLevel(i), 0);
    }

    // The next save keeps the damaged file beside the new one.
    vektest::RemoveBadCopies(Path("t/player.dat"));
    vektest::RemoveBadCopies(Path("t/save.dat"));
    const Bytes cut = player.substr(0, player.size() - save_set::kMarkBytes - 2);
    ASSERT_TRUE(vektest::WriteFile(Path("t/player.dat"), cut));
    cPlayer p("t");
    p.LoadPlayer();
    ASSERT_TRUE(p.SavePlayer());
    EXPECT_EQ(vektest::NewestBad(Path("t/player.dat")), cut);
    const Bytes cutSave = save.substr(0, 10);
    ASSERT_TRUE(vektest::WriteFile(Path("t/save.dat"), cutSave));
    p.Activate();
    ASSERT_TRUE(p.SaveGame(-1));
    EXPECT_EQ(vektest::NewestBad(Path("t/save.dat")), cutSave);
}

TEST_F(ProfileTest, AValueNoGameWritesKeepsTheWholeRecordAtItsDefaults)
{
    // player.dat of "Ann": progress 3, medals {0, 1, 2}, times {10, 20, 30}
    // (the last at 53), the tutorial switch 0 at its end (65).
    const Bytes ann = Out().F(0.9f).S("Ann").I(3).I(-1).I(0).I(0).I(3).I(0).I(1).I(2).I(3).F(10.0f).F(20.0f)
                          .F(30.0f).I(0).I(0).I(0).b;
    // The game in play of a profile at level 12, whose result sequence
    // runs: SaveDatOf's values are within what the levels up to 12 grant.
    // SaveDatOf: the clock at 0, the task count at 16, the name's length at
    // 20, its kind at 25, its amount at 29, the rule counter at 37, the bed
    // layout at 41, money at 45, funds at 49, the upgrades at 53, sorts at
    // 77, animals at 81. The save level 1 starts from: the rule counter, bed layout 1,
    // money 35, funds 40, no upgrades, sort 1 and no animal (level 0's
    // awards).
    const Bytes slot1 = Out().I(1).I(1).I(35).I(40).Zeros(6).I(1).I(-1).b;
    constexpr size_t kWhole = 1000, kEmpty = 1001;
    struct cCase {
        const char* file;  // player.dat, or the save.dat of the slot
        int slot;
        size_t at;
        Bytes with;
        const char* logged;  // null: nothing is damaged
    };
    const Bytes nan = Out().F(std::nanf("")).b;
    const Bytes big = Out().I(0x7fffffff).b;
    const cCase cases[] = {
        {"player.dat", -1, kWhole, "", nullptr},
        {"player.dat", -1, 9, Out().I(0x82).b, "the progress 130 is out of range"},
        {"player.dat", -1, 13, Out().I(0x80).b, "the level to continue 128 is out of range"},
        {"player.dat", -1, 53, nan, "a level time NaN is out of range"},
        {"player.dat", -1, 65, Out().I(12345).b, "the tutorial switch 12345 is out of range"},
        {"player.dat", -1, kEmpty, "", "player.dat is damaged: it is empty"},
        {"save.dat", -1, kWhole, "", nullptr},
        // One more delivered than wanted, while the car still holds it: a
        // game writes that.
        {"save.dat", -1, 29, Out().I(-1).b, nullptr},
        {"save.dat", -1, 0, nan, "the level clock NaN is out of range"},
        {"save.dat", -1, 16, Out().I(-1).b, "a count does not fit the file"},
        {"save.dat", -1, 16, Out().I(1000).b, "a count does not fit the file"},
        {"save.dat", -1, 16, big, "a count does not fit the file"},
        {"save.dat", -1, 20, Bytes("\xff\xff", 2), "save.dat is damaged: it is cut short"},
        {"save.dat", -1, 25, Out().I(4).b, "a task kind 4 is out of range"},
        {"save.dat", -1, 29, big, "a task amount 2147483647 is out of range"},
        {"save.dat", -1, 29, Out().I(-6).b, "a task amount -6 is out of range"},
        {"save.dat", -1, 37, big, "the rule counter 2147483647 is out of range"},
        {"save.dat", -1, 41, Out().I(4).b, "the bed layout 4 is out of range"},
        {"save.dat", -1, 41, big, "the bed layout 2147483647 is out of range"},
        {"save.dat", -1, 45, big, "the money 2147483647 is out of range"},
        {"save.dat", -1, 45, Out().I(-6060).b, "the money -6060 is out of range"},
        {"save.dat", -1, 49, big, "the island funds 2147483647 is out of range"},
        {"save.dat", -1, 53, Out().I(9).b, "an upgrade level 9 is out of range"},
        {"save.dat", -1, 61, Out().I(-4).b, "an upgrade level -4 is out of range"},
        {"save.dat", -1, 77, Out().I(4).b, "the sort index 4 is out of range"},
        {"save.dat", -1, 81, Out().I(2).b, "the animal level 2 is out of range"},
        {"save.dat", -1, kEmpty, "", "save.dat is damaged: it is empty"},
        {"1/save.dat", 1, kWhole, "", nullptr},
        {"1/save.dat", 1, 4, Out().I(0x10000001).b, "the bed layout 268435457 is out of range"},
        {"1/save.dat", 1, 44, Out().I(-2).b, "the animal level -2 is out of range"},
    };
    int round = 0;
    for (const cCase& c : cases) {
        const std::string folder = "v" + std::to_string(round++);
        const bool player = std::string(c.file) == "player.dat";
        Bytes bytes = player ? ann : c.slot == -1 ? SaveDatOf(0.9f) : slot1;
        if (c.at == kEmpty)
            bytes.clear();
        else if (c.at != kWhole)
            bytes.replace(c.at, c.with.size(), c.with);
        SCOPED_TRACE(std::string(c.file) + (c.logged ? std::string(": ") + c.logged : std::string(" whole")));
        ASSERT_TRUE(vektest::WriteFile(Path(folder + "/" + c.file), bytes));
        const int logged = c.logged ? Logged(c.logged) : 0;
        const bool damaged = c.logged != nullptr;
        GetProfileHost().iTraining = 1;
        GetProfileHost().iRuleCounter = 0;
        cPlayer p(folder);
        if (player) {
            // The game in play of a profile at progress 0, kept before it is
            // saved over when the level to continue may be lost.
            const Bytes fresh = Out().F(0.0f).Zeros(7).Zeros(6).I(0).I(-1).b;
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/save.dat"), fresh));
            ASSERT_TRUE(p.LoadPlayer());
            // Nothing of a damaged record, not even the name before the
            // fault: the folder's, which no other profile has.
            EXPECT_EQ(p.m_strName, damaged ? folder : "Ann");
            EXPECT_EQ(p.m_iProgress, damaged ? 0 : 3);
            EXPECT_EQ(p.m_Results.size(), damaged ? 0u : 3u);
            EXPECT_EQ(p.m_Times.size(), damaged ? 0u : 3u);
            EXPECT_EQ(GetProfileHost().iTraining, damaged ? 1 : 0);
            ASSERT_TRUE(p.Activate());
        } else {
            // (A level replayed while the newest one's medal waits: the
            // level's tasks need not be done.)
            p.m_iProgress = 12;
            p.m_iContinueLevel = 11;
            p.m_Results.assign(13, 0);
            ASSERT_TRUE(p.LoadGame(c.slot));
            // Nothing of a damaged record: the levels won grant the sorts,
            // the beds and the animals.
            const bool playing = c.slot == -1;
            EXPECT_EQ(p.m_Tasks.size(), damaged || !playing ? 0u : 1u);
            EXPECT_EQ(p.m_CarLoad.size(), damaged || !playing ? 0u : 1u);
            EXPECT_EQ(p.m_fClock, damaged || !playing ? 0.0f : 12.5f);
            EXPECT_EQ(p.m_iLevelValue, damaged || !playing ? 0 : 1);
            EXPECT_EQ(GetProfileHost().iRuleCounter, damaged ? 0 : 1);
            EXPECT_EQ(p.m_iMoney, damaged ? 0 : playing ? 6060 : 35);
            EXPECT_EQ(p.m_iIslandMoney, damaged ? 0 : 40);
            for (int i = 0; i < cUpgrades::kCount; ++i) EXPECT_EQ(p.m_Upgrades.GetLevel(i), 0);
            EXPECT_EQ(p.m_iSorts, !playing ? 1 : damaged ? 3 : 2);
            EXPECT_EQ(p.m_iPlayerValue, !playing ? 1 : damaged ? 3 : 0);
            EXPECT_EQ(p.m_iAnimals, !playing ? -1 : damaged ? 0 : 1);
            // A damaged game in play is not continued, and the win its
            // result sequence held is given up.
            EXPECT_EQ(p.m_iContinueLevel, damaged && playing ? -1 : 11);
            EXPECT_EQ(p.m_Results.size(), damaged && playing ? 12u : 13u);
        }
        if (damaged) {
            EXPECT_EQ(Logged(c.logged), logged + 1);
        }
        // Read again in the same run (the profile made current again, the
        // level continued): not logged again.
        if (!player && damaged) {
            ASSERT_TRUE(p.LoadGame(c.slot));
            EXPECT_EQ(Logged(c.logged), logged + 1);
        }
        EXPECT_EQ(Tell(p, c.slot), damaged ? cPlayer::e_noticeDamaged : cPlayer::e_noticeNone);
        EXPECT_EQ(Tell(p, c.slot), cPlayer::e_noticeNone) << "told once";
        // The damaged file is kept beside the one saved over it (and the
        // game in play beside its new save when player.dat was damaged).
        if (player) {
            ASSERT_TRUE(p.SavePlayer());
        }
        ASSERT_TRUE(p.SaveGame(c.slot));
        const std::string saved = player ? "save.dat" : c.file;
        EXPECT_EQ(Exists(folder + "/" + c.file + ".bad"), damaged);
        EXPECT_EQ(Exists(folder + "/" + saved + ".bad"), damaged);
        if (damaged) {
            EXPECT_EQ(vektest::NewestBad(Path(folder + "/" + c.file + "")), bytes);
        }
    }

    // A save.dat refused for its task count: the field and the island of
    // the same save are kept too before the set is written over.
    Bytes refused = SaveDatOf(0.9f);
    refused.replace(16, 4, Out().I(1000).b);
    ASSERT_TRUE(vektest::WriteFile(Path("f/save.dat"), refused));
    ASSERT_TRUE(vektest::WriteFile(Path("f/level.dat"), "field"));
    ASSERT_TRUE(vektest::WriteFile(Path("f/island.dat"), "isle"));
    cPlayer p("f");
    ASSERT_TRUE(p.Activate());
    ASSERT_TRUE(p.SaveGame(-1));
    EXPECT_EQ(vektest::NewestBad(Path("f/save.dat")), refused);
    EXPECT_EQ(vektest::NewestBad(Path("f/level.dat")), "field");
    EXPECT_EQ(vektest::NewestBad(Path("f/island.dat")), "isle");
    // Kept once: the next save finds a whole set.
    ASSERT_TRUE(vektest::WriteFile(Path("f/level.dat.bad"), "earlier"));
    ASSERT_TRUE(p.SaveGame(-1));
    EXPECT_EQ(vektest::NewestBad(Path("f/level.dat")), "earlier");
}

// Each file of the set carries the checksum of its own bytes: one flipped
// bit anywhere in "player.dat" or "save.dat" (a value still in its range
// included) is found and told, nothing of the file is read, and the profile
// holds what the progress it keeps has earned, the funds of the newest
// level's save, never more. A "save.dat" gone beside the "player.dat" saved
// with it is told too; either way the game in play is not offered, and the
// next start, after the exit wrote "player.dat", has nothing to tell.
TEST_F(ProfileTest, AFileWhoseChecksumDoesNotMatchIsDamagedAsAWhole)
{
    ASSERT_TRUE(SaveLevelTwoInPlay("c"));
    const Bytes player = Read("c/player.dat"), save = Read("c/save.dat");
    std::vector<std::pair<std::string, Bytes>> damaged;
    // (A bit of each byte, its place in the byte going round.)
    for (size_t at = 0; at < player.size(); ++at) {
        Bytes bytes = player;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        damaged.emplace_back("player.dat", bytes);
    }
    for (size_t at = 0; at < save.size(); ++at) {
        Bytes bytes = save;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        damaged.emplace_back("save.dat", bytes);
    }
    damaged.emplace_back("save.dat", "");  // (removed)
    for (const auto& [name, bytes] : damaged) {
        const Bytes& whole = name == "player.dat" ? player : save;
        size_t at = 0;
        while (at < whole.size() && at < bytes.size() && whole[at] == bytes[at]) ++at;
        SCOPED_TRACE(name + (bytes.empty() ? std::string(" removed") : " flipped at " + std::to_string(at)));
        ASSERT_TRUE(vektest::WriteFile(Path("c/player.dat"), player));
        ASSERT_TRUE(vektest::WriteFile(Path("c/player.bak"), player));
        ASSERT_TRUE(vektest::WriteFile(Path("c/save.dat"), save));
        for (const char* file : {"player.dat", "save.dat", "level.dat", "island.dat"})
            vektest::RemoveBadCopies(Path(std::string("c/") + file));
        if (bytes.empty())
            std::remove(Path("c/save.dat").c_str());
        else
            ASSERT_TRUE(vektest::WriteFile(Path("c/" + name), bytes));
        cPlayer p("c");
        p.LoadPlayer();
        ASSERT_TRUE(p.Activate());
        // Every flip is told, one in the mark's magic too: the profile has
        // the copy of "player.dat", so no file of it is of an older layout.
        ASSERT_NE(Tell(p), cPlayer::e_noticeNone);
        if (name == "player.dat") {
            // Its copy holds the same moment: nothing is lost.
            EXPECT_TRUE(p.HasGameToContinue());
            EXPECT_EQ(p.m_iProgress, 2);
            EXPECT_EQ(p.m_Results, (std::vector<int32_t>{0, 1}));
            EXPECT_EQ(p.m_iMoney, 50);
            EXPECT_EQ(p.m_iIslandMoney, 130);
            EXPECT_EQ(p.m_Tasks.size(), 1u);
            EXPECT_EQ(vektest::NewestBad(Path("c/player.dat")), bytes);
            continue;
        }
        EXPECT_FALSE(p.HasGameToContinue());
        EXPECT_EQ(p.m_iContinueLevel, -1);
        EXPECT_TRUE(p.m_Tasks.empty());
        EXPECT_EQ(p.m_iMoney, 0);
        // The progress as saved; what it earned, and the funds of level 2's
        // save.
        EXPECT_EQ(p.m_iProgress, 2);
        const cEarnedAwards kept = EarnedAwards(p.m_iProgress);
        EXPECT_EQ(p.m_iSorts, kept.iSorts);
        EXPECT_EQ(p.m_iPlayerValue, kept.iBeds);
        EXPECT_EQ(p.m_iAnimals, kept.iAnimals);
        EXPECT_EQ(p.m_iIslandMoney, p.m_iProgress == 0 ? 0 : 100);
        // The exit writes "player.dat": the next start tells nothing more
        // of a save.dat gone, nor of a damaged one still there (it was
        // kept, and told, at the first), and offers no game in play (seen
        // for some).
        if (!bytes.empty() && at % 16 != 0) continue;
        p.KeepOnlyWhatIsSaved();
        ASSERT_TRUE(p.SavePlayer());
        cPlayer next("c");
        ASSERT_TRUE(next.LoadPlayer());
        ASSERT_TRUE(next.Activate());
        EXPECT_EQ(Tell(next), cPlayer::e_noticeNone);
        EXPECT_EQ(next.m_iContinueLevel, -1);
        EXPECT_FALSE(next.HasGameToContinue());
    }
}

// Levels 0 to 9 won, upgrade 2 bought after the last win and level 9's
// building bought (level 10's save: funds 915, upgrade 2), then level 4
// replayed from the map and left. Level 10's save lost (removed, its folder
// removed, a bit flipped), also beside the second copy of an earlier level
// (a program ended inside the copy), and after two starts that found a file
// of its own copy to be a folder: level 10 starts with what that save held,
// never an earlier save's, and is told once; the newest level's copy alone
// stays, whole.
TEST_F(ProfileTest, TheNewestLevelsSaveLostWhileAReplayIsInPlayStartsItsLevelAsSaved)
{
    namespace fs = std::filesystem;
    {
        cPlayer a("r");
        for (int k = 0; k <= 10; ++k) {
            const cEarnedAwards earned = EarnedAwards(k);
            a.m_iProgress = k;
            a.m_Results.assign(static_cast<size_t>(k), 0);
            a.m_iSorts = earned.iSorts;
            a.m_iPlayerValue = earned.iBeds;
            a.m_iAnimals = earned.iAnimals;
            a.m_iIslandMoney = k == 10 ? 915 : 40 * k;
            if (k == 10) a.m_Upgrades.SetLevel(2, 1);
            ASSERT_TRUE(a.SaveGame(k));
        }
        ASSERT_TRUE(a.LoadGame(4));
        a.m_iContinueLevel = 4;
        a.m_iMoney = 30;
        ASSERT_TRUE(a.SaveGame(-1));
    }
    const std::string moment = m_strDir + "/moment";
    fs::copy(Path("r"), moment, fs::copy_options::recursive);
    // A start and an exit from the level map.
    const auto startAndExit = [&] {
        cPlayer p("r");
        ASSERT_TRUE(p.LoadPlayer());
        ASSERT_TRUE(p.Activate());
        ASSERT_TRUE(p.SaveGame(-1));
    };
    const auto noFileInTheCopy = [&](const char* name) {
        return [&, name] {
            const std::string part = Path(std::string("r/newest/10/") + name);
            fs::remove(part);
            fs::create_directories(part + "/kept");
            startAndExit();
            startAndExit();
            fs::remove(Path("r/10/save.dat"));
            EXPECT_TRUE(fs::is_directory(part + ".bad/kept"));
        };
    };
    const std::function<void()> ways[] = {
        [&] { fs::remove(Path("r/10/save.dat")); },
        [&] { fs::remove_all(Path("r/10")); },
        [&] {
            Bytes bytes = Read("r/10/save.dat");
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 4);
            ASSERT_TRUE(vektest::WriteFile(Path("r/10/save.dat"), bytes));
        },
        // A program ended inside the writing of the newest level's second
        // copy, before the earlier level's went: the two side by side.
        [&] {
            fs::copy(Path("r/9"), Path("r/newest/9"),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            fs::remove(Path("r/10/save.dat"));
        },
        noFileInTheCopy("save.dat"),
        noFileInTheCopy("level.dat"),
        noFileInTheCopy("island.dat"),
        // A program ended as a win advanced the progress, after the next
        // level's save and its copy were written and before player.dat
        // named that level: a copy above the progress beside the level's.
        [&] {
            fs::copy(Path("r/10"), Path("r/11"), fs::copy_options::recursive);
            fs::copy(Path("r/10"), Path("r/newest/11"), fs::copy_options::recursive);
            fs::remove(Path("r/10/save.dat"));
        },
        // The same ended once the copy was written: the next level's save
        // written as a win advances the progress, player.dat not yet.
        [&] {
            cPlayer a("r");
            ASSERT_TRUE(a.LoadPlayer());
            ASSERT_TRUE(a.LoadGame(10));
            a.m_iProgress = 11;
            ASSERT_TRUE(a.SaveGame(11));
            fs::remove(Path("r/10/save.dat"));
        },
        // A folder beside the copy whose name only reads as a level's.
        [&] {
            fs::copy(Path("r/newest/10"), Path("r/newest/011"), fs::copy_options::recursive);
            fs::remove(Path("r/10/save.dat"));
        },
    };
    // Left beside the level's own copy: a copy above the progress, and a
    // folder no level's name, stand for nothing and are left alone.
    const std::vector<std::string> leftBeside[std::size(ways)] = {{}, {}, {}, {}, {}, {}, {}, {"11"}, {"11"}, {"011"}};
    for (size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE("way " + std::to_string(way));
        fs::remove_all(Path("r"));
        fs::copy(moment, Path("r"), fs::copy_options::recursive);
        ways[way]();
        // The look at the folder as it is on disk decides what the load does.
        const save_set::cFolderDecision decided = save_set::DecideFolder(cPlayer("r").LookAtFolder(false));
        EXPECT_EQ(decided.saves.at(10).state, save_set::eSetState::e_putBack);
        EXPECT_NE(decided.gameInPlay.state, save_set::eSetState::e_foreign) << "the game in play pairs";
        // The first start is killed right after the put-back: the next
        // one tells it, and once seen no start does.
        for (int start = 0; start < 3; ++start) {
            cPlayer p("r");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(p.m_iContinueLevel, 4);
            ASSERT_TRUE(p.LoadGame(10));
            EXPECT_EQ(p.m_iIslandMoney, 915) << "start " << start;
            EXPECT_EQ(p.m_Upgrades.GetLevel(2), 1) << "start " << start;
            if (start > 0) {
                EXPECT_EQ(Tell(p, 10), start == 1 ? cPlayer::e_noticeRestored : cPlayer::e_noticeNone);
            }
        }
        // The newest level's copy alone is kept, whole.
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(Path("r/newest"))) copies.push_back(entry.path().filename());
        std::vector<std::string> kept = leftBeside[way];
        kept.push_back("10");
        std::sort(copies.begin(), copies.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(copies, kept);
        EXPECT_TRUE(save_set::LookAtSet(vek::filename(Path("r/newest/10/"))).whole);
    }
    // A copy whose name is not the level's number as the game writes it
    // stands for no level: the level's save lost beside it is told as lost,
    // with the funds of the save before it, and the folder is left alone.
    for (const char* name : {"010"}) {
        SCOPED_TRACE(name);
        fs::remove_all(Path("r"));
        fs::copy(moment, Path("r"), fs::copy_options::recursive);
        fs::rename(Path("r/newest/10"), Path(std::string("r/newest/") + name));
        fs::remove(Path("r/10/save.dat"));
        for (int start = 0; start < 2; ++start) {
            cPlayer p("r");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            ASSERT_TRUE(p.LoadGame(10));
            if (start == 0) {
                EXPECT_EQ(p.m_iIslandMoney, 360);
                EXPECT_EQ(p.m_Upgrades.GetLevel(2), 0);
                EXPECT_EQ(Tell(p, 10), cPlayer::e_noticeMissing);
                ASSERT_TRUE(p.SaveGame(10));
            }
        }
        EXPECT_TRUE(Exists(std::string("r/newest/") + name + "/save.dat"));
        for (const char* part : {"save.dat", "level.dat", "island.dat"})
            EXPECT_EQ(Logged(std::string("newest/10/") + part + " not found"), 0) << part;
    }
    const auto flip = [&](const std::string& rel) {
        Bytes bytes = Read(rel);
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 4);
        ASSERT_TRUE(vektest::WriteFile(Path(rel), bytes));
    };
    // A level's own save lost or damaged with no second copy to put back:
    // told (a lost one as lost, nothing of it kept), with the funds of the
    // save that restores it. The level's start writes the save again before
    // the box shows: a program ended in between still tells it at the next
    // start, and once seen no start does.
    struct cLoss {
        const char* what;
        int level;
        std::function<void()> make;
        save_set::eSetState state;
        int restoreFrom;
        int32_t funds;
        cPlayer::eLoadNotice told;
    };
    const cLoss losses[] = {
        {"a lost save", 3, [&] { fs::remove(Path("r/3/save.dat")); }, save_set::eSetState::e_missing, 4, 160,
         cPlayer::e_noticeMissing},
        {"a lost folder", 3, [&] { fs::remove_all(Path("r/3")); }, save_set::eSetState::e_missing, 4, 160,
         cPlayer::e_noticeMissing},
        {"a flipped bit", 3, [&] { flip("r/3/save.dat"); }, save_set::eSetState::e_damaged, 4, 160,
         cPlayer::e_noticeDamaged},
        {"a lost save whose second copy is damaged", 10,
         [&] {
             fs::remove(Path("r/10/save.dat"));
             flip("r/newest/10/save.dat");
         },
         save_set::eSetState::e_missing, 9, 360, cPlayer::e_noticeMissing},
    };
    for (const cLoss& loss : losses) {
        SCOPED_TRACE(loss.what);
        fs::remove_all(Path("r"));
        fs::copy(moment, Path("r"), fs::copy_options::recursive);
        loss.make();
        const save_set::cFolderDecision decided = save_set::DecideFolder(cPlayer("r").LookAtFolder(false));
        EXPECT_EQ(decided.saves.at(loss.level).state, loss.state);
        EXPECT_EQ(decided.saves.at(loss.level).restoreFrom, loss.restoreFrom);
        for (int start = 0; start < 3; ++start) {
            cPlayer p("r");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            ASSERT_TRUE(p.LoadGame(loss.level));
            EXPECT_EQ(p.m_iIslandMoney, loss.funds) << "start " << start;
            if (start == 0) {
                // Given, the save written again, and the program ended.
                EXPECT_EQ(p.TakeLoadNotice(loss.level), loss.told);
                EXPECT_TRUE(p.MendLevelSave(loss.level));
            } else {
                EXPECT_EQ(Tell(p, loss.level), start == 1 ? loss.told : cPlayer::e_noticeNone) << "start " << start;
            }
        }
    }
    // A put-back that cannot be done never starts the level with nothing,
    // silently. A file where the level's folder goes is set aside and the
    // save put back. A write refused once (as a full disk refuses it): the
    // level starts as without the copy (the next save's funds, told as
    // lost), and the copy stays for the next start to put back.
    {
        fs::remove_all(Path("r"));
        fs::copy(moment, Path("r"), fs::copy_options::recursive);
        fs::remove_all(Path("r/10"));
        ASSERT_TRUE(vektest::WriteFile(Path("r/10"), Bytes{'x'}));
        for (int start = 0; start < 2; ++start) {
            cPlayer p("r");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            ASSERT_TRUE(p.LoadGame(10));
            EXPECT_EQ(p.m_iIslandMoney, 915) << "start " << start;
            EXPECT_EQ(p.m_Upgrades.GetLevel(2), 1) << "start " << start;
            EXPECT_EQ(Tell(p, 10), start == 0 ? cPlayer::e_noticeRestored : cPlayer::e_noticeNone) << "start " << start;
            p.MendLevelSave(10);
        }
        EXPECT_EQ(Read("r/10.bad"), Bytes{'x'});
    }
    {
        fs::remove_all(Path("r"));
        fs::copy(moment, Path("r"), fs::copy_options::recursive);
        fs::remove(Path("r/10/save.dat"));
        const Bytes copy = Read("r/newest/10/save.dat");
        for (int start = 0; start < 3; ++start) {
            bool refused = false;
            if (start == 0)
                vek::platform::SetReplaceHook([&](const std::string& temporary) {
                    if (refused || temporary.find("/r/10/") == std::string::npos) return true;
                    refused = true;
                    errno = ENOSPC;
                    return false;
                });
            cPlayer p("r");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            ASSERT_TRUE(p.LoadGame(10));
            vek::platform::SetReplaceHook(nullptr);
            EXPECT_EQ(refused, start == 0);
            EXPECT_EQ(p.m_iIslandMoney, start == 0 ? 360 : 915) << "start " << start;
            EXPECT_EQ(p.m_Upgrades.GetLevel(2), start == 0 ? 0 : 1) << "start " << start;
            const cPlayer::eLoadNotice told = start == 0 ? cPlayer::e_noticeMissing
                                              : start == 1 ? cPlayer::e_noticeRestored
                                                           : cPlayer::e_noticeNone;
            EXPECT_EQ(Tell(p, 10), told) << "start " << start;
            p.MendLevelSave(10);
            EXPECT_EQ(Read("r/newest/10/save.dat"), copy) << "start " << start;
        }
    }
    fs::remove_all(Path("r"));
    fs::copy(moment, Path("r"), fs::copy_options::recursive);
    // A link in the second copy's place (to another profile's folder) is
    // never followed: it goes aside, and the other profile's saves stay.
    fs::remove_all(Path("r/newest"));
    ASSERT_TRUE(SaveLevelTwoInPlay("o"));
    fs::create_directory_symlink(Path("o"), Path("r/newest"));
    {
        cPlayer p("r");
        ASSERT_TRUE(p.LoadPlayer());
        ASSERT_TRUE(p.LoadGame(10));
        ASSERT_TRUE(p.SaveGame(10));
    }
    EXPECT_TRUE(Exists("o/2/save.dat"));
    EXPECT_FALSE(Exists("o/10"));
    EXPECT_TRUE(fs::is_symlink(Path("r/newest.bad")));
    EXPECT_TRUE(Exists("r/newest/10/save.dat"));
}

// A later player.dat beside a copy that pairs with the save: kept and
// written again as the profile loads, told when the first menu shows. A
// program ended before it showed (after the copy was kept, or after
// player.dat was written again) tells at the next start; once told, no
// start tells again. An earlier build left no record of the notice: a
// later player.dat still in its place was never told, however its bytes
// were kept.
TEST_F(ProfileTest, WhatAStartFoundIsToldAfterAProgramEndedBeforeItShowedAndOnlyOnce)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(SaveLevelTwoInPlay("t"));
    const std::string pair = m_strDir + "/pair";
    fs::copy(Path("t"), pair, fs::copy_options::recursive);
    {
        cPlayer later("t");
        ASSERT_TRUE(later.LoadPlayer());
        ASSERT_TRUE(later.Activate());
        later.m_iProgress = 3;
        later.m_Results = {0, 1, 2};
        ASSERT_TRUE(later.SaveGame(-1));
    }
    const Bytes laterPlayer = Read("t/player.dat");
    for (const std::string ended : {"after its copy was kept", "after player.dat was written again",
                                    "by an earlier build, after its copy was kept"}) {
        SCOPED_TRACE(ended);
        fs::remove_all(Path("t"));
        fs::copy(pair, Path("t"), fs::copy_options::recursive);
        ASSERT_TRUE(vektest::WriteFile(Path("t/player.dat"), laterPlayer));
        if (ended == "by an earlier build, after its copy was kept") {
            ASSERT_TRUE(vektest::WriteFile(Path("t/player.dat.bad"), laterPlayer));
        } else {
            cPlayer first("t");
            ASSERT_TRUE(first.LoadPlayer());
            ASSERT_TRUE(first.Activate());
            ASSERT_TRUE(Exists("t/player.dat.bad"));
        }
        if (ended == "after its copy was kept") {
            ASSERT_TRUE(vektest::WriteFile(Path("t/player.dat"), laterPlayer));
        }
        ASSERT_EQ(Exists(std::string("t/") + save_set::kUntoldNotice), ended.compare(0, 5, "after") == 0);
        for (int start = 0; start < 2; ++start) {
            cPlayer p("t");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(p.m_iProgress, 2);
            EXPECT_EQ(Tell(p), start == 0 ? cPlayer::e_noticeDamaged : cPlayer::e_noticeNone)
                << "start " << start;
        }
    }
    // A notice given while the program ends before its box shows (a kill,
    // or the window closed on another box) was not told: the next start
    // tells it, and once its box has shown no start does.
    for (const bool setAside : {true, false}) {
        SCOPED_TRACE(setAside ? "a later player.dat set aside" : "a damaged save.dat");
        fs::remove_all(Path("t"));
        fs::copy(pair, Path("t"), fs::copy_options::recursive);
        ASSERT_TRUE(setAside ? vektest::WriteFile(Path("t/player.dat"), laterPlayer)
                             : vektest::WriteFile(Path("t/save.dat"), ""));
        for (int start = 0; start < 3; ++start) {
            cPlayer p("t");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(p.m_iProgress, 2);
            const cPlayer::eLoadNotice notice = start == 0 ? p.TakeLoadNotice() : Tell(p);
            EXPECT_EQ(notice, start < 2 ? cPlayer::e_noticeDamaged : cPlayer::e_noticeNone) << "start " << start;
        }
    }
    // What was told is what the record of the told notices holds, never a
    // ".bad" copy: the game in play's save emptied, told once, written again
    // and emptied again (the same bytes as the copy kept the first time) is
    // a new damage, told again.
    fs::remove_all(Path("t"));
    fs::copy(pair, Path("t"), fs::copy_options::recursive);
    for (int damage = 0; damage < 2; ++damage) {
        SCOPED_TRACE("damage " + std::to_string(damage));
        ASSERT_TRUE(vektest::WriteFile(Path("t/save.dat"), ""));
        for (int start = 0; start < 2; ++start) {
            cPlayer p("t");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(Tell(p), start == 0 ? cPlayer::e_noticeDamaged : cPlayer::e_noticeNone)
                << "start " << start;
            if (start == 1) {
                ASSERT_TRUE(p.SaveGame(-1));
            }
        }
    }
}

// A player.dat that is a link to a device or in a loop is read from its
// copy and written again; it is said to be kept as .bad only where a .bad
// is there.
TEST_F(ProfileTest, APlayerFileThatIsALinkIsSaidKeptOnlyWhereACopyIs)
{
    ASSERT_TRUE(SaveLevelTwoInPlay("l"));
    const Bytes copy = Read("l/player.bak");
    for (const char* to : {"/dev/null", "player.dat"}) {
        SCOPED_TRACE(to);
        vektest::RemoveBadCopies(Path("l/player.dat"));
        std::remove(Path("l/player.dat").c_str());
        ASSERT_EQ(symlink(to, Path("l/player.dat").c_str()), 0);
        const int saidKept = Logged("kept as .bad");
        cPlayer p("l");
        ASSERT_TRUE(p.LoadPlayer());
        EXPECT_EQ(p.m_iProgress, 2);
        EXPECT_EQ(Read("l/player.dat"), copy);
        struct stat st{};
        const bool kept = lstat(Path("l/player.dat.bad").c_str(), &st) == 0;
        EXPECT_EQ(Logged("kept as .bad") - saidKept, kept ? 1 : 0);
    }
    // A link in a loop moved aside leads back to the file written again in
    // its place: a damage found there later is still told, and its bytes
    // kept in a file of their own.
    for (const std::string name : {"player.dat", "player.bak"}) {
        SCOPED_TRACE(name);
        const std::string at = Path("l/" + name);
        for (const char* file : {"l/player.dat", "l/player.bak"}) vektest::RemoveBadCopies(Path(file));
        std::remove(at.c_str());
        ASSERT_EQ(symlink(name.c_str(), at.c_str()), 0);
        {
            cPlayer p("l");
            ASSERT_TRUE(p.LoadPlayer());
        }
        Bytes damaged = Read("l/" + name);
        ASSERT_EQ(damaged, copy);
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 4);
        ASSERT_TRUE(vektest::WriteFile(at, damaged));
        const int told = Logged(name + " is damaged");
        cPlayer p("l");
        ASSERT_TRUE(p.LoadPlayer());
        ASSERT_TRUE(p.Activate());
        EXPECT_EQ(p.m_iProgress, 2);
        EXPECT_EQ(Logged(name + " is damaged"), told + 1);
        // "player.dat" damaged is read from its copy; the copy's own damage
        // costs nothing "player.dat" does not hold.
        EXPECT_EQ(Tell(p) != cPlayer::e_noticeNone, name == "player.dat");
        EXPECT_TRUE(vektest::KeptAsBad(at, damaged));
    }
}

// A checked profile (its folder holds the copy of "player.dat") was written
// whole by today's game: a file there that claims an older layout (its
// mark's magic flipped, its mark cut off, or the mark before the checksum in
// its place) is damaged, however its values read, and so is a file gone.
TEST_F(ProfileTest, InACheckedProfileNoFileIsTrustedForClaimingAnOlderLayoutOrForBeingGone)
{
    ASSERT_TRUE(SaveLevelTwoInPlay("k"));
    ASSERT_TRUE(Exists("k/player.bak"));
    const Bytes player = Read("k/player.dat"), save = Read("k/save.dat"), slot = Read("k/2/save.dat");
    // The three ways a file can claim an older layout, and one more value
    // damaged inside it that its range checks would let through.
    const auto olderClaims = [](const Bytes& file, size_t valueAt, char value) {
        const size_t body = file.size() - save_set::kMarkBytes;
        Bytes damaged = file;
        damaged[valueAt] = value;
        Bytes magic = damaged;
        magic[body + 3] = '3';
        Bytes unchecked = damaged.substr(0, body + save_set::kUncheckedMarkBytes);
        unchecked[body + 3] = '1';
        return std::vector<std::pair<std::string, Bytes>>{
            {"its magic flipped", magic}, {"its mark cut off", damaged.substr(0, body)}, {"the older mark", unchecked}};
    };
    for (const char* name : {"player.dat", "save.dat", "2/save.dat"}) {
        const Bytes& whole = name == std::string("player.dat") ? player : name == std::string("save.dat") ? save : slot;
        // The progress 2 raised to 5; the island funds (the fourth value
        // from the save's end before its upgrades, sorts and animals)
        // raised from 100 or 130 to 4221.
        const size_t valueAt = name == std::string("player.dat") ? 12 : whole.size() - save_set::kMarkBytes - 40;
        const char value = name == std::string("player.dat") ? 5 : static_cast<char>(0x7d);
        for (const auto& [how, bytes] : olderClaims(whole, valueAt, value)) {
            SCOPED_TRACE(std::string(name) + ", " + how);
            ASSERT_TRUE(vektest::WriteFile(Path("k/player.dat"), player));
            ASSERT_TRUE(vektest::WriteFile(Path("k/player.bak"), player));
            ASSERT_TRUE(vektest::WriteFile(Path("k/save.dat"), save));
            ASSERT_TRUE(vektest::WriteFile(Path("k/2/save.dat"), slot));
            ASSERT_TRUE(vektest::WriteFile(Path(std::string("k/") + name), bytes));
            cPlayer p("k");
            ASSERT_TRUE(p.LoadPlayer());
            EXPECT_EQ(p.m_iProgress, 2);
            EXPECT_EQ(p.m_Results, (std::vector<int32_t>{0, 1}));
            ASSERT_TRUE(p.LoadGame(name == std::string("2/save.dat") ? 2 : -1));
            EXPECT_NE(Tell(p, name == std::string("2/save.dat") ? 2 : -1), cPlayer::e_noticeNone);
            EXPECT_TRUE(vektest::KeptAsBad(Path(std::string("k/") + name), bytes));
            EXPECT_LE(p.m_iIslandMoney, 130);
            if (name == std::string("player.dat")) {
                // Its copy holds the same moment: the game goes on.
                EXPECT_TRUE(p.HasGameToContinue());
                EXPECT_EQ(p.m_iMoney, 50);
                EXPECT_EQ(p.m_iIslandMoney, 130);
            } else if (name == std::string("save.dat")) {
                // The level in play is lost; the funds and upgrades of one
                // save, level 2's.
                EXPECT_FALSE(p.HasGameToContinue());
                EXPECT_EQ(p.m_iMoney, 0);
                EXPECT_EQ(p.m_iIslandMoney, 100);
                EXPECT_EQ(p.m_Upgrades.GetLevel(0), 1);
            } else {
                // Level 2 starts as its own save held it: the newest
                // level's save is put back from its second copy.
                EXPECT_EQ(p.m_iIslandMoney, 100);
                EXPECT_EQ(p.m_Upgrades.GetLevel(0), 1);
            }
        }
    }

    // Gone: "player.dat" (its copy keeps the profile), the newest level's
    // own save (put back from its second copy, and told so).
    ASSERT_TRUE(vektest::WriteFile(Path("k/player.bak"), player));
    ASSERT_TRUE(vektest::WriteFile(Path("k/save.dat"), save));
    ASSERT_TRUE(vektest::WriteFile(Path("k/2/save.dat"), slot));
    std::remove(Path("k/player.dat").c_str());
    {
        cPlayer p("k");
        ASSERT_TRUE(p.LoadPlayer());
        EXPECT_EQ(p.m_iProgress, 2);
        ASSERT_TRUE(p.Activate());
        EXPECT_TRUE(p.HasGameToContinue());
        // Nothing was lost: the player hears it was restored.
        EXPECT_EQ(Tell(p), cPlayer::e_noticeRestored);
        ASSERT_TRUE(p.SavePlayer());
    }
    EXPECT_EQ(Read("k/player.dat"), player);
    std::remove(Path("k/2/save.dat").c_str());
    {
        cPlayer p("k");
        ASSERT_TRUE(p.LoadPlayer());
        ASSERT_TRUE(p.LoadGame(2));
        EXPECT_EQ(Tell(p, 2), cPlayer::e_noticeRestored);
        EXPECT_EQ(p.m_iIslandMoney, 100);
        EXPECT_EQ(p.m_Upgrades.GetLevel(0), 1);
    }
}

// Without the copy of "player.dat" (a profile of the release before the
// copy, or one whose copy was lost) a profile whose files carry today's mark
// is as checked: a file there that claims an older layout, its values raised
// within their ranges, is damaged, kept and told, and hands out nothing.
TEST_F(ProfileTest, WithoutItsCopyAProfileOfTodaysMarksTrustsNoFileThatClaimsAnOlderLayout)
{
    ASSERT_TRUE(SaveLevelTwoInPlay("n"));
    ASSERT_TRUE(Exists("n/player.bak"));
    const Bytes player = Read("n/player.dat"), save = Read("n/save.dat"), slot = Read("n/2/save.dat");
    for (const char* name : {"save.dat", "2/save.dat", "player.dat"}) {
        const std::string file = name;
        const Bytes& whole = file == "player.dat" ? player : file == "save.dat" ? save : slot;
        const size_t body = whole.size() - save_set::kMarkBytes;
        // The progress 2 raised to 5; the island funds (before the six
        // upgrades, the sorts, the animals and, in play, the won level's
        // next step) raised by 4096.
        Bytes raised = whole;
        raised[file == "player.dat" ? 12 : body - (file == "save.dat" ? 39 : 35)] = file == "player.dat" ? 5 : 0x10;
        Bytes magic = raised, unchecked = raised.substr(0, body + save_set::kUncheckedMarkBytes);
        magic[body + 3] = '3';
        unchecked[body + 3] = '1';
        for (const auto& [how, bytes] : std::vector<std::pair<std::string, Bytes>>{
                 {"its magic flipped", magic}, {"its mark cut off", raised.substr(0, body)}, {"the older mark", unchecked}}) {
            SCOPED_TRACE(file + ", " + how);
            vek::platform::RemoveTree(Path("n"));
            ASSERT_TRUE(vektest::WriteFile(Path("n/player.dat"), player));
            ASSERT_TRUE(vektest::WriteFile(Path("n/save.dat"), save));
            ASSERT_TRUE(vektest::WriteFile(Path("n/2/save.dat"), slot));
            ASSERT_TRUE(vektest::WriteFile(Path("n/" + file), bytes));
            cPlayer p("n");
            p.LoadPlayer();
            const int which = file == "2/save.dat" ? 2 : -1;
            ASSERT_TRUE(p.LoadGame(which));
            EXPECT_NE(Tell(p, which), cPlayer::e_noticeNone);
            EXPECT_TRUE(vektest::KeptAsBad(Path("n/" + file), bytes));
            EXPECT_LE(p.m_iProgress, 2);
            EXPECT_LE(p.m_iIslandMoney, 130);
            if (file == "save.dat") {
                EXPECT_FALSE(p.HasGameToContinue());
                EXPECT_EQ(p.m_iIslandMoney, 100);
            }
            if (file == "player.dat") {
                EXPECT_FALSE(p.HasGameToContinue());
            }
        }
    }

    // The journal of a conversion found beside the copy (the program ended
    // between writing the copy and removing the journal) is of one that
    // finished: it is removed, and never turns the checks off once the copy
    // is lost.
    vek::platform::RemoveTree(Path("n"));
    ASSERT_TRUE(vektest::WriteFile(Path("n/player.dat"), player));
    ASSERT_TRUE(vektest::WriteFile(Path("n/player.bak"), player));
    ASSERT_TRUE(vektest::WriteFile(Path("n/save.dat"), save));
    const std::string journal = std::string("n/") + save_set::kConversionJournal;
    ASSERT_TRUE(vektest::WriteFile(Path(journal), vektest::Marked("converting", 0, 0.0f)));
    ASSERT_TRUE(cPlayer("n").LoadPlayer());
    EXPECT_FALSE(Exists(journal));
    std::remove(Path("n/player.bak").c_str());
    Bytes older = save.substr(0, save.size() - save_set::kMarkBytes);
    older[older.size() - 39] = 0x10;
    ASSERT_TRUE(vektest::WriteFile(Path("n/save.dat"), older));
    cPlayer p("n");
    ASSERT_TRUE(p.LoadPlayer());
    ASSERT_TRUE(p.Activate());
    EXPECT_NE(Tell(p), cPlayer::e_noticeNone);
    EXPECT_FALSE(p.HasGameToContinue());
    EXPECT_LE(p.m_iIslandMoney, 130);
}

// Whether a profile's files without today's mark are read in an older
// layout: only while a conversion is under way, its journal there and a
// file it names still without the mark. A journal of an earlier game names
// none: its conversion is under way while a level's own save, or a
// "player.dat" that can still be a moment of it, lacks the mark. A journal
// left when every file carries the mark is removed.
TEST_F(ProfileTest, FilesWithoutTheMarkAreOlderOnlyWhileAConversionIsUnderWay)
{
    // 'm' today's mark; 'o' none (a "player.dat" of today's layout); '8'
    // none, a "player.dat" of 0.8.
    using cFiles = std::vector<std::pair<const char*, char>>;
    const auto write = [&](const cFiles& files) {
        for (const auto& [name, kind] : files) {
            const Bytes body = std::string(name) == "player.dat" ? PlayerDatOf(kind == '8' ? 0.8f : 0.9f, "P", 1) : "x";
            ASSERT_TRUE(vektest::WriteFile(Path(std::string("t/") + name), kind == 'm' ? vektest::Marked(body, 1, 0.9f) : body));
        }
    };
    enum eJournal { e_none, e_begun, e_earlier };
    struct cRow {
        const char* what;
        cFiles before;  // as the conversion begins
        eJournal journal;
        cFiles after;   // written over them since
        bool checked;
    };
    const cFiles older = {{"player.dat", 'o'}, {"save.dat", 'o'}, {"1/save.dat", 'o'}};
    const cFiles marked = {{"player.dat", 'm'}, {"save.dat", 'm'}, {"1/save.dat", 'm'}};
    const cRow rows[] = {
        {"a new profile", {}, e_none, {}, false},
        {"an older profile", older, e_none, {}, false},
        {"every file marked", marked, e_none, {}, true},
        {"a level's save marked in an older profile", older, e_begun, {{"1/save.dat", 'm'}}, false},
        {"all but player.dat marked", older, e_begun, {{"1/save.dat", 'm'}, {"save.dat", 'm'}}, false},
        {"all but the game in play marked", older, e_begun, {{"1/save.dat", 'm'}, {"player.dat", 'm'}}, false},
        {"every file it names marked", older, e_begun, marked, true},
        {"a file it does not name without the mark", {{"player.dat", 'o'}}, e_begun,
         {{"player.dat", 'm'}, {"save.dat", 'o'}}, true},
        {"earlier: a level's save without the mark", marked, e_earlier, {{"1/save.dat", 'o'}}, false},
        {"earlier: an older player.dat beside a marked game", marked, e_earlier, {{"player.dat", '8'}}, false},
        {"earlier: player.dat of today's layout beside a marked game", marked, e_earlier, {{"player.dat", 'o'}}, true},
        {"earlier: the game in play beside a marked player.dat", marked, e_earlier, {{"save.dat", 'o'}}, true},
        {"earlier: every file marked", marked, e_earlier, {}, true},
    };
    const vek::filename folder("{AppPath}/profile/t/");
    const std::string journal = std::string("t/") + save_set::kConversionJournal;
    for (const cRow& row : rows) {
        SCOPED_TRACE(row.what);
        vek::platform::RemoveTree(Path("t"));
        write(row.before);
        if (row.journal == e_begun) {
            ASSERT_TRUE(save_set::BeginConversion(folder));
        }
        if (row.journal == e_earlier) {
            ASSERT_TRUE(vektest::WriteFile(Path(journal), vektest::Marked("a conversion to today's marks is under way", 0, 0.0f)));
        }
        write(row.after);
        const save_set::cFolderDecision decided = save_set::DecideFolder(save_set::ScanFolder(folder, kLevelCount));
        EXPECT_EQ(decided.checkedProfile, row.checked);
        // The journal stays only while its conversion is under way.
        EXPECT_EQ(Exists(journal) && !decided.endsJournal, row.journal != e_none && !row.checked);
    }
    // A name in the journal beyond the profile's own files is never looked at.
    vek::platform::RemoveTree(Path("t"));
    write(marked);
    write({{"../u/player.dat", 'o'}});
    ASSERT_TRUE(vektest::WriteFile(
        Path(journal), vektest::Marked("files of an older layout as the conversion began:\n../u/player.dat\n", 0, 0.0f)));
    EXPECT_TRUE(save_set::DecideFolder(save_set::ScanFolder(folder, kLevelCount)).checkedProfile);
}

// The journal of a conversion that ended between writing the copy and
// removing the journal, the copy lost since: every file of the profile
// carries today's mark, so no conversion is under way and the profile is
// as checked. A file there that claims an older layout, its values raised,
// is refused, kept and told at the first start, and hands out nothing at
// the second.
TEST_F(ProfileTest, AJournalLeftByAFinishedConversionNeverTurnsTheChecksOff)
{
    ASSERT_TRUE(SaveLevelTwoInPlay("j"));
    const Bytes player = Read("j/player.dat"), save = Read("j/save.dat"), slot = Read("j/2/save.dat");
    // The journal as the game has always written it.
    const Bytes journal = vektest::Marked("a conversion to today's marks is under way", 0, 0.0f);
    for (const std::string file : {"save.dat", "player.dat"}) {
        SCOPED_TRACE(file);
        // Without its mark: the island funds raised by 4096, or the
        // progress 2 raised to 5.
        Bytes older = (file == "save.dat" ? save : player);
        older.resize(older.size() - save_set::kMarkBytes);
        if (file == "save.dat")
            older[older.size() - 39] = 0x10;
        else
            older[12] = 5;
        vek::platform::RemoveTree(Path("j"));
        ASSERT_TRUE(vektest::WriteFile(Path("j/player.dat"), player));
        ASSERT_TRUE(vektest::WriteFile(Path("j/save.dat"), save));
        ASSERT_TRUE(vektest::WriteFile(Path("j/2/save.dat"), slot));
        ASSERT_TRUE(vektest::WriteFile(Path("j/") + save_set::kConversionJournal, journal));
        ASSERT_TRUE(vektest::WriteFile(Path("j/" + file), older));
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            cPlayer p("j");
            p.LoadPlayer();
            ASSERT_TRUE(p.Activate());
            EXPECT_EQ(Tell(p) != cPlayer::e_noticeNone, start == 0);
            EXPECT_LE(p.m_iProgress, 2);
            EXPECT_LE(p.m_iIslandMoney, 130);
            EXPECT_TRUE(vektest::KeptAsBad(Path("j/" + file), older));
            if (file == "save.dat") {
                EXPECT_FALSE(p.HasGameToContinue());
            }
            p.SaveGame(-1);
            p.SavePlayer();
        }
        EXPECT_FALSE(Exists(std::string("j/") + save_set::kConversionJournal));
        EXPECT_EQ(Read("j/player.bak"), Read("j/player.dat"));
    }
}

// An older profile is brought to today's marks at its first save, its copy
// of "player.dat" last: a program ended at any moment of that leaves files
// the next start reads as they were saved, never refused.
TEST_F(ProfileTest, AnOlderProfileEndedAtAnyMomentOfItsConversionIsReadAsSaved)
{
    const Bytes slot = Out().I(77).I(1).I(0).I(6060).I(40).Zeros(6).I(1).I(-1).b;
    // The journal as an earlier game wrote it, naming no file, too. (Not
    // beside a 0.9 profile: that game marked its game in play after
    // "player.dat", and a game in play without the mark beside a marked
    // "player.dat" and such a journal cannot be told from a damaged one.)
    const Bytes earlierJournal = vektest::Marked("a conversion to today's marks is under way", 0, 0.0f);
    for (const auto& [version, earlier] : std::vector<std::pair<float, bool>>{{0.8f, false}, {0.9f, false}, {0.8f, true}})
        for (int writes = 0;; ++writes) {
            SCOPED_TRACE(std::to_string(version) + (earlier ? ", an earlier journal" : "") + ", ended after " +
                         std::to_string(writes) + " writes");
            const std::string folder = "v" + std::to_string(static_cast<int>(version * 10));
            vek::platform::RemoveTree(Path(folder));
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/player.dat"), PlayerDatOf(version, "Old", 13)));
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/save.dat"), SaveDatOf(version)));
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/level.dat"), "field"));
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/1/save.dat"), version < 0.9f ? slot : slot.substr(4)));
            ASSERT_TRUE(vektest::WriteFile(Path(folder + "/1/island.dat"), "isle"));
            int done = 0;
            vek::platform::SetReplaceHook([&](const std::string&) { return done++ < writes; });
            {
                cPlayer p(folder);
                ASSERT_TRUE(p.LoadPlayer());
                p.SavePlayer();
            }
            vek::platform::SetReplaceHook(nullptr);
            const bool whole = done <= writes;
            const std::string journal = folder + "/" + save_set::kConversionJournal;
            if (earlier && Exists(journal)) {
                ASSERT_TRUE(vektest::WriteFile(Path(journal), earlierJournal));
            }
            ExpectOlderProfileReadAsSaved(folder);
            if (whole) {
                // Done: every file carries today's mark beside the copy, and
                // the journal of the conversion is gone.
                EXPECT_TRUE(Exists(folder + "/player.bak"));
                EXPECT_FALSE(Exists(folder + "/" + save_set::kConversionJournal));
                for (const char* name : {"player.dat", "save.dat", "level.dat", "1/save.dat", "1/island.dat"})
                    EXPECT_EQ(Read(folder + "/" + name).substr(Read(folder + "/" + name).size() - 16, 4), "ZLS2") << name;
                break;
            }
            ASSERT_LT(writes, 20);
        }
}

// A level's own save and the game in play written with today's mark in an
// older profile (a level started, then played): ended at any moment, the
// files not yet marked are still read in their layout, never refused for
// standing beside marked ones.
TEST_F(ProfileTest, AnOlderProfileEndedAtAnyMomentOfItsFirstSavesOfTheGameIsReadAsSaved)
{
    const Bytes slot = Out().I(77).I(1).I(0).I(6060).I(40).Zeros(6).I(1).I(-1).b;
    for (int writes = 0;; ++writes) {
        SCOPED_TRACE("ended after " + std::to_string(writes) + " writes");
        vek::platform::RemoveTree(Path("g"));
        ASSERT_TRUE(vektest::WriteFile(Path("g/player.dat"), PlayerDatOf(0.8f, "Old", 13)));
        ASSERT_TRUE(vektest::WriteFile(Path("g/save.dat"), SaveDatOf(0.8f)));
        ASSERT_TRUE(vektest::WriteFile(Path("g/level.dat"), "field"));
        ASSERT_TRUE(vektest::WriteFile(Path("g/1/save.dat"), slot));
        ASSERT_TRUE(vektest::WriteFile(Path("g/1/island.dat"), "isle"));
        int done = 0;
        vek::platform::SetReplaceHook([&](const std::string&) { return done++ < writes; });
        {
            cPlayer p("g");
            ASSERT_TRUE(p.LoadPlayer());
            ASSERT_TRUE(p.LoadGame(1));
            p.SaveGame(1);
            ASSERT_TRUE(p.LoadGame(-1));
            p.SaveGame(-1);
        }
        vek::platform::SetReplaceHook(nullptr);
        ExpectOlderProfileReadAsSaved("g");
        if (done <= writes) {
            EXPECT_TRUE(Exists("g/player.bak"));
            EXPECT_FALSE(Exists(std::string("g/") + save_set::kConversionJournal));
            break;
        }
        ASSERT_LT(writes, 20);
    }
}

TEST_F(ProfileTest, OlderSavesOfAProfileNotPlayedAreReadInTheirLayoutNextRun)
{
    // A 0.8 profile with a game in play and the save of level 1; the run
    // plays another profile and writes every "player.dat" at exit.
    ASSERT_TRUE(vektest::WriteFile(Path("o/player.dat"), PlayerDatOf(0.8f, "Old", 13)));
    ASSERT_TRUE(vektest::WriteFile(Path("o/save.dat"), SaveDatOf(0.8f)));
    const Bytes slot = Out().I(77).I(1).I(0).I(6060).I(40).Zeros(6).I(1).I(-1).b;
    ASSERT_TRUE(vektest::WriteFile(Path("o/1/save.dat"), slot));
    vek::platform::SetReplaceHook([](const std::string& temp) { return temp.find("/o/1/save.dat") == std::string::npos; });
    for (int run = 0; run < 3; ++run) {
        cPlayer p("o");
        ASSERT_TRUE(p.LoadPlayer());
        for (int which : {-1, 1}) {
            GetProfileHost().iRuleCounter = 0;
            ASSERT_TRUE(p.LoadGame(which));
            EXPECT_EQ(p.m_iMoney, 6060) << run << " " << which;
            EXPECT_EQ(p.m_iIslandMoney, 40) << run << " " << which;
            EXPECT_EQ(GetProfileHost().iRuleCounter, 1) << run << " " << which;
            if (which == -1) {
                ASSERT_EQ(p.m_Tasks.size(), 1u) << run;
                EXPECT_EQ(p.m_Tasks[0].iAmount, 3) << run;
            }
        }
        EXPECT_EQ(Tell(p), cPlayer::e_noticeNone);
        ASSERT_TRUE(p.SavePlayer());
        // While the level's save cannot take its mark (a file that cannot
        // be replaced), "player.dat" keeps the layout that save is read in.
        EXPECT_EQ(Read("o/player.dat").substr(0, 4), Out().F(run < 2 ? 0.8f : 0.9f).b) << run;
        if (run == 1) vek::platform::SetReplaceHook(nullptr);
    }
}

// A save cut short leaves its parts as "<name>.next"; a folder with
// something in it there would make every later save fail. The next start
// moves each aside, and the game in play is saved again.
TEST_F(ProfileTest, ALeftoverFolderInPlaceOfAPartOfTheSaveIsMovedAside)
{
    cPlayer a("u");
    a.m_iMoney = 35;
    ASSERT_TRUE(a.SaveGame(-1));
    for (const char* name : {"player.dat.next", "level.dat.next", "island.dat.next"}) {
        ASSERT_EQ(mkdir(Path(std::string("u/") + name).c_str(), 0700), 0);
        ASSERT_TRUE(vektest::WriteFile(Path(std::string("u/") + name + "/kept"), "x"));
    }
    cPlayer p("u");
    ASSERT_TRUE(p.LoadPlayer());
    ASSERT_TRUE(p.Activate());
    EXPECT_EQ(p.m_iMoney, 35);
    p.m_iMoney = 50;
    ASSERT_TRUE(p.SaveGame(-1));
    for (const char* name : {"player.dat.next", "level.dat.next", "island.dat.next"}) {
        EXPECT_FALSE(Exists(std::string("u/") + name)) << name;
        EXPECT_TRUE(Exists(std::string("u/") + name + ".bad/kept")) << name;
    }
    EXPECT_EQ(Tell(p), cPlayer::e_noticeNone);
    cPlayer q("u");
    ASSERT_TRUE(q.LoadPlayer());
    ASSERT_TRUE(q.Activate());
    EXPECT_EQ(q.m_iMoney, 50);
}

// A copy of "player.dat" that is no file (a folder, a named pipe, a link to
// a device or in a loop) is moved aside as ".bad" and written again at
// once: the profile never runs on without a copy, no save leaves
// "player.bak.next" beside it, and the log tells it once. The player hears
// of it only when "player.dat" does not hold what the copy held.
TEST_F(ProfileTest, ACopyThatIsNoFileIsMovedAsideAndWrittenAgain)
{
    // A start and an exit from the level map: the game in play saved with
    // the progress, "player.dat" written at shutdown.
    const auto startAndExit = [&](int money) {
        cPlayer p("c");
        const bool loaded = p.LoadPlayer();
        p.Activate();
        const cPlayer::eLoadNotice notice = Tell(p);
        p.m_iMoney = money;
        p.SaveGame(-1);
        p.SavePlayer();
        return std::make_pair(loaded, notice);
    };
    for (const std::string kind :
         {"a folder", "a named pipe", "a link to a device", "a link in a loop", "a folder, player.dat missing"}) {
        SCOPED_TRACE(kind);
        vek::platform::RemoveTree(Path("c"));
        startAndExit(10);
        ASSERT_EQ(std::remove(Path("c/player.bak").c_str()), 0);
        if (kind == "a named pipe") {
            ASSERT_EQ(mkfifo(Path("c/player.bak").c_str(), 0600), 0);
        } else if (kind.compare(0, 6, "a link") == 0) {
            ASSERT_EQ(symlink(kind == "a link in a loop" ? "player.bak" : "/dev/null", Path("c/player.bak").c_str()), 0);
        } else {
            ASSERT_EQ(mkdir(Path("c/player.bak").c_str(), 0700), 0);
            ASSERT_TRUE(vektest::WriteFile(Path("c/player.bak/kept"), "x"));
        }
        const bool lost = kind == "a folder, player.dat missing";
        if (lost) {
            ASSERT_EQ(std::remove(Path("c/player.dat").c_str()), 0);
        }
        const int logged = Logged("player.bak is not a file");
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            const auto [loaded, notice] = startAndExit(20 + start);
            // Told only when nothing else held what the copy held.
            EXPECT_EQ(notice != cPlayer::e_noticeNone, lost && start == 0);
            EXPECT_EQ(loaded, !lost || start > 0);
            struct stat st{};
            ASSERT_EQ(lstat(Path("c/player.bak").c_str(), &st), 0);
            ASSERT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(Read("c/player.bak"), Read("c/player.dat"));
            EXPECT_FALSE(Exists("c/player.bak.next"));
        }
        EXPECT_EQ(Logged("player.bak is not a file"), logged + 1);
        struct stat kept{};
        EXPECT_EQ(lstat(Path(kind.compare(0, 8, "a folder") == 0 ? "c/player.bak.bad/kept" : "c/player.bak.bad").c_str(), &kept), 0);
        cPlayer q("c");
        ASSERT_TRUE(q.LoadPlayer());
        ASSERT_TRUE(q.Activate());
        EXPECT_EQ(q.m_iMoney, 21);
    }
}

// A part left as "<name>.next" by a save cut short after its commit, but
// damaged since (its checksum, or its mark gone): never put in place, kept
// as ".next.bad" and logged, and the part in place stays as it is.
TEST_F(ProfileTest, ADamagedPartOfACommittedSaveIsKeptAndNotPutInPlace)
{
    cPlayer a("n");
    a.m_iMoney = 35;
    ASSERT_TRUE(a.SaveGame(-1));
    const Bytes player = Read("n/player.dat");
    Bytes flipped = player;
    flipped[8] = static_cast<char>(flipped[8] ^ 4);
    const Bytes unmarked = player.substr(0, player.size() - save_set::kMarkBytes);
    for (const Bytes& next : {flipped, unmarked}) {
        ASSERT_TRUE(vektest::WriteFile(Path("n/player.dat.next"), next));
        const int warned = Logged("player.dat.next is damaged");
        cPlayer p("n");
        ASSERT_TRUE(p.LoadPlayer());
        EXPECT_EQ(Logged("player.dat.next is damaged"), warned + 1);
        EXPECT_FALSE(Exists("n/player.dat.next"));
        EXPECT_TRUE(vektest::KeptAsBad(Path("n/player.dat.next"), next));
        EXPECT_EQ(Read("n/player.dat"), player);
        ASSERT_TRUE(p.Activate());
        EXPECT_EQ(p.m_iMoney, 35);
    }
}

// A game in play whose part was found damaged is not continued: a profile
// that stops being current (or the program's exit) saves it away from its
// level, and the set written then must not offer that level, part of it
// started afresh, to continue.
TEST_F(ProfileTest, AGameInPlayFoundDamagedIsNotOfferedAfterItIsSavedAway)
{
    {
        cPlayer a("d");
        a.m_iProgress = 1;
        a.m_iContinueLevel = 1;
        a.m_iMoney = 35;
        a.m_Tasks.push_back(MakeLevelTask("egg", 3, 0.0f));
        ASSERT_TRUE(a.SaveGame(-1));
    }
    cPlayer p("d");
    ASSERT_TRUE(p.LoadPlayer());
    ASSERT_TRUE(p.Activate());
    ASSERT_TRUE(p.HasGameToContinue());
    // What the level field tells of its damaged file as it is read.
    p.NoteSetPartDamaged(-1);
    EXPECT_FALSE(p.HasGameToContinue());
    ASSERT_TRUE(p.Deactivate());
    ASSERT_TRUE(p.SavePlayer());
    cPlayer q("d");
    ASSERT_TRUE(q.LoadPlayer());
    ASSERT_TRUE(q.Activate());
    EXPECT_FALSE(q.HasGameToContinue());
    EXPECT_EQ(q.m_iContinueLevel, -1);
    EXPECT_EQ(q.m_iProgress, 1);
}

TEST_F(ProfileTest, AnUnwritableFileIsReportedAsAFailure)
{
    cPlayer p("w");
    ASSERT_FALSE(p.GetProfilePath(-1).empty());
    // A folder where the files should be: no write can replace it.
    ASSERT_EQ(mkdir(Path("w/player.dat").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("w/save.dat").c_str(), 0700), 0);
    EXPECT_FALSE(p.SavePlayer());
    EXPECT_FALSE(p.SaveGame(-1));
    EXPECT_TRUE(p.Deactivate());
}

// ---- profiles ----

TEST_F(ProfileTest, FreshFoldersFollowTheCounterAndSkipTakenNumbers)
{
    GetProfileHost().iPlayerCounter = 1000;
    cPlayer big("");
    EXPECT_EQ(big.m_strFolder, "plr1000");

    ASSERT_TRUE(vektest::WriteFile(Path("plr000/player.dat"), "x"));
    ASSERT_TRUE(vektest::WriteFile(Path("plr001/player.dat"), "x"));
    GetProfileHost().iPlayerCounter = 0;
    cPlayer fresh("");
    EXPECT_EQ(fresh.m_strFolder, "plr002");
    EXPECT_EQ(GetProfileHost().iPlayerCounter, 3);
}

TEST_F(ProfileTest, NumberedSlotsAndDeletion)
{
    cPlayer p("d");
    ASSERT_TRUE(p.SavePlayer());
    ASSERT_TRUE(p.SaveGame(4));
    EXPECT_TRUE(Exists("d/4/save.dat"));

    // A link inside the folder pointing elsewhere: removed, never followed.
    const std::string outside = m_strDir + "/outside";
    ASSERT_TRUE(vektest::WriteFile(outside + "/keep.txt", "keep"));
    ASSERT_EQ(symlink(outside.c_str(), Path("d/link").c_str()), 0);
    EXPECT_TRUE(p.DeleteFiles());
    EXPECT_FALSE(Exists("d"));
    EXPECT_EQ(vektest::ReadFile(outside + "/keep.txt"), "keep");
    EXPECT_TRUE(Exists(""));

    // A profile without a folder deletes nothing.
    cPlayer none("x");
    none.m_strFolder = "";
    EXPECT_TRUE(none.DeleteFiles());
    EXPECT_TRUE(none.GetProfilePath(-1).empty());
    EXPECT_TRUE(Exists(""));
}

TEST_F(ProfileTest, LevelTransitionSavesNothing)
{
    cPlayer p("f");
    GetProfileHost().iFlowState = 1;
    EXPECT_TRUE(p.Deactivate());
    EXPECT_FALSE(Exists("f/save.dat"));
    GetProfileHost().iFlowState = 0;
    EXPECT_TRUE(p.Deactivate());
    EXPECT_TRUE(Exists("f/save.dat"));
}

TEST_F(ProfileTest, SavingDuringALevelStoresTheLevelToContinue)
{
    cIsland island;
    island.iMode = cIsland::e_modeLevel;
    cPlayer p("c");
    p.m_iLevel = 9;
    ASSERT_TRUE(p.SaveGame(3));
    EXPECT_EQ(p.m_iContinueLevel, -1);
    ASSERT_TRUE(p.SaveGame(-1));
    EXPECT_EQ(p.m_iContinueLevel, 9);
}

// ---- upgrades ----

TEST(Upgrades, PricesMaximaAndIndicesOutOfRange)
{
    cUpgrades u;
    const int prices[6][4] = {{200, 600, 1000, 0}, {300, 500, 800, 0}, {100, 700, 0, 0},
                              {250, 400, 600, 0},  {150, 400, 600, 0}, {350, 500, 900, 0}};
    for (int i = 0; i < 6; ++i)
        for (int step = 0; step < 4; ++step) {
            EXPECT_EQ(u.GetPrice(i), prices[i][step]) << i << " " << step;
            EXPECT_EQ(u.CanUpgrade(i), prices[i][step] != 0);
            u.Upgrade(i);
        }
    EXPECT_EQ(u.GetLevel(2), 2);
    EXPECT_EQ(u.GetLevel(0), 3);
    for (int i : {-1, 6, 100}) {
        EXPECT_EQ(u.GetPrice(i), 0) << i;
        u.Upgrade(i);
    }
    EXPECT_FALSE(u.CanUpgrade(-1));
    EXPECT_TRUE(u.CanUpgrade(6));
    EXPECT_TRUE(u.CanUpgrade(100));
}

TEST(Upgrades, SpeedAndCanVolumeApplyToTheField)
{
    GetProfileHost() = cProfileHost();
    cLevel field;
    GetProfileHost().pLevel = &field;
    auto* gardener = new cGardener(&field);
    auto* can1 = new cToolWater(&field);
    auto* can2 = new cToolWater(&field);
    struct cOtherTool : cToolWater {
        using cToolWater::cToolWater;
        uint32_t GetType() const override { return OBJ_TOOL | 2u; }
    };
    auto* other = new cOtherTool(&field);

    cUpgrades u;
    u.Upgrade(0);
    EXPECT_FLOAT_EQ(gardener->GetSpeed(), 310.0f);
    u.Upgrade(1);
    u.Upgrade(1);
    EXPECT_EQ(can1->GetCapacity(), 5);
    EXPECT_EQ(can2->GetCapacity(), 5);
    EXPECT_EQ(other->GetCapacity(), 3);
    GetProfileHost() = cProfileHost();
}

// Deactivate while the island has the focus: needs the engine's focus.
class ProfileEngineTest : public shelltest::ShellFixture {};

TEST_F(ProfileEngineTest, DeactivateWithTheIslandFocusedSavesNothing)
{
    GetProfileHost() = cProfileHost();
    cIsland* island = new cIsland();
    vek::g_pGame->pFocusWidget = island;
    cPlayer p("i");
    EXPECT_EQ(p.m_strName, vek::g_pGame->strUserName.empty() ? "Player" : vek::g_pGame->strUserName);
    EXPECT_TRUE(p.Deactivate());
    EXPECT_FALSE(vektest::ReadFile(m_strDir + "/app/profile/i/save.dat").size() > 0);
    vek::g_pGame->pFocusWidget = nullptr;
    EXPECT_TRUE(p.Deactivate());
    EXPECT_FALSE(vektest::ReadFile(m_strDir + "/app/profile/i/save.dat").empty());
    delete island;
}

} // namespace
