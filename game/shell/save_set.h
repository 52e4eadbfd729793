#pragma once
// The rules of a profile's save set, in one place. A set is the game in
// play ("player.dat", "save.dat", "level.dat", "island.dat" in the
// profile's folder) or a level's own save ("save.dat", "level.dat",
// "island.dat" in a numbered sub-folder).
//
// - The mark. Each file ends with "ZLS2", the layout version of the file
//   (float), the stamp the files of one save share (uint32) and the CRC-32
//   (zlib's) of every byte before it. The readers of older games never reach
//   the last bytes, so they still read these files.
// - The checksum. A file whose checksum does not match is damaged as a
//   whole: nothing of it is read, it is kept as "<name>.bad" before the next
//   save writes over it, and the player is told once. Files written before
//   the checksum ("ZLS1" and a 12-byte mark, or no mark at all) load as
//   before, through their readers' range checks.
// - The ".bad" copies: a refused or damaged file is kept where the player
//   can find it, never written over unseen: a later damage of the same file
//   goes to "<name>.bad1", "<name>.bad2" and so on, and bytes kept once are
//   not kept again (so a damage found again at the next start is known).
// - The copy of "player.dat": the game in play's set and every lone write
//   of "player.dat" also write "player.bak", the same bytes, so that the
//   profile's progress survives the loss of either file.
// - A checked profile: one whose folder holds "player.bak", or any of whose
//   files ("player.dat", the game in play's three, each numbered save's
//   three) carries today's mark with its checksum matching. There a file
//   without that mark (none, the one before the checksum, or one cut off)
//   is damaged, whatever layout it claims: the copy lost, or a profile of
//   the release before the copy, never lets an older layout be claimed.
// - The conversion of an older profile (no file with today's mark): its
//   first save of "player.dat" marks every file, numbered saves first, then
//   the game in play, "player.dat" and the copy last. Before any file of it
//   takes today's mark (by the conversion, or by a level's save written
//   before it) the profile holds "conversion.journal", written whole, which
//   names the files still without the mark; it is removed once every file
//   carries the mark, before the copy is put in place. While a file it names
//   still lacks the mark, the profile is read as an older one whatever part
//   of it took the mark already, and its next save goes on with the
//   conversion; a journal whose files all carry the mark is of a conversion
//   that ended, and is removed.
// - The second copy of the newest level's save: written in "newest/<n>/"
//   with it, never by a replay of an earlier level (which writes only the
//   game in play); a numbered save lost or damaged is put back from it when
//   it is the same save or the save's own stamp cannot be read. Other lost
//   saves take their island, funds and upgrades from the first later save
//   that reads whole (RestoreOrder).
// - What the player is to hear: one notice a game (DecideNotice), written
//   as "notice.untold" before a start changes any file for it and removed
//   once the player has been told, so that a program ended in between
//   still tells at the next start; what was told is recorded then
//   ("notice.told"), never inferred from the ".bad" copies.
// - The whole folder: ScanFolder looks at every file once, as plain data,
//   and DecideFolder applies the rules above to it in one decision: which
//   progress file is read, what each save is (whole, put back, damaged,
//   missing, of another moment, refused), which save restores each lost
//   one, what its "save.dat" says of its other files (JudgePart, the rule
//   their readers judge them by), the files kept, moved aside or written
//   again (done in order by ApplyFiles), and whether a waiting win is
//   given up. What only the readers of the values find joins it as facts
//   it takes (TakeFindings). Once the profile is loaded, its saves are
//   decided against the progress it holds. The notice is the profile's:
//   it goes by what the readers found and what was told before
//   (DecideNotice).
// - The ".next" settling: SaveGame writes the set's other files as
//   "<name>.next"; the rename of "save.dat" commits the set, and a start
//   after a save cut short puts the committed ones in place and removes the
//   others.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vek {
class cBitStream;
class filename;
} // namespace vek

namespace save_set {

// Today's mark: magic, version, stamp and checksum.
constexpr size_t kMarkBytes = 16;
// The mark before the checksum: magic, version and stamp.
constexpr size_t kUncheckedMarkBytes = 12;
// The suffix of a set's file while SaveGame writes it.
constexpr const char* kNext = ".next";
// The copy of "player.dat" in the profile's folder.
constexpr const char* kPlayerCopy = "player.bak";

// The layout version of today's files: "player.dat" names it first.
constexpr float kTodaysLayout = 0.9f;

// The journal of an older profile's conversion to today's marks.
constexpr const char* kConversionJournal = "conversion.journal";

// Before an older profile's files take today's mark: the journal, written
// whole when the folder holds a file without that mark (none is needed by a
// profile with no file yet). False, with a warning, when it cannot be
// written: nothing of the profile may be marked then.
bool BeginConversion(const vek::filename& folder);
// The conversion finished (every file marked, the copy written): the
// journal removed.
void EndConversion(const vek::filename& folder);
// The numbered sub-folders of the profile's folder (the levels' own saves),
// in the order of their numbers: only names the game writes (no leading
// zero, no sign).
std::vector<vek::filename> NumberedFolders(const vek::filename& folder);

// ---- the second place of the newest level's save ----

// The newest level's own save (the one the progress reached last) is kept
// a second time, in "newest/<n>/" of the profile's folder, by the save that
// writes it. A replay of an earlier level writes only the game in play, so
// what that save holds beyond its level (the funds, the upgrades, the
// island with the building just bought) outlives the loss of its numbered
// folder: no earlier save, nor a replay's game in play, holds it.
constexpr const char* kNewestCopy = "newest";
// What a save's three files are, as far as putting one back goes.
struct cSetLook {
    bool saveChecked = false;  // save.dat carries today's mark, its checksum matching
    uint32_t stamp = 0;        // save.dat's stamp (0 when not checked)
    bool whole = false;        // save.dat checked, and each other file there carrying its mark and stamp
    bool level = false;        // level.dat there
    bool island = false;       // island.dat there
};
cSetLook LookAtSet(const vek::filename& folder);
// Whether the slot's own set is to be put back from the copy: the copy is
// whole, and the slot's set is not (or lacks a part the copy of the same
// save has). A slot whose save.dat is whole with another stamp is a later
// save than the copy (cut short before the copy was written): left.
bool PutsBackFromCopy(const cSetLook& own, const cSetLook& copy);
// Whether the copy is to be written again from the slot's own set, as a
// start finds them: the set is whole and the copy is not the same save
// (missing, cut short, damaged, of an earlier save, or lacking a part the
// set has), and the copy is not to be put back over it. A profile saved
// before the copy was kept gets one this way, never from a damaged or
// missing save.
bool RenewsCopy(const cSetLook& own, const cSetLook& copy);
// At a start: the newest level's copy written again when RenewsCopy says
// so (a copy reached through a link is none); once it is whole, the copies
// of earlier levels (a program ended inside KeepNewestCopy leaves the one
// it replaces) go. False when one was due and could not be written.
bool RenewNewestCopy(const vek::filename& profile, int slot, const char* sender);
// After the newest level's save was written whole: its files copied into
// "newest/<slot>/", "save.dat" last, and a copy of an earlier level given
// up. False, with a warning, when it could not be written.
bool KeepNewestCopy(const vek::filename& profile, int slot, const char* sender);
// The slot's set put back from its copy, the files it replaces kept as
// ".bad": true when it was. Something at the slot folder's name that is no
// folder (a file, a link) is set aside as ".bad" first.
bool PutBackNewestCopy(const vek::filename& profile, int slot, const char* sender);

// ---- which missing save is a loss ----

// Whether the save of `slot` (-1: the game in play), not there, is a loss
// the player hears of, rather than a save never written: the game in play
// that "player.dat" names (its stamp `playStamp`), or whose level it names
// to continue, or of an older profile that won a level (its game is saved
// whenever it is left: its funds and what they bought go with it); a
// level's own save in a checked profile, for every level from 1 up to the
// progress (each wrote one as the progress reached it).
bool IsLostSave(int slot, uint32_t playStamp, int continueLevel, int progress, bool checkedProfile);

// ---- which save restores a lost one ----

// The saves whose island, funds and upgrades come back together when the
// save of `slot` (-1: the game in play) cannot be read, in the order they
// are tried (the first that reads whole wins). For a level's own save: the
// later levels' saves up to the progress, then the game in play when it is
// a later moment (read whole, and not a replay of an earlier level, which
// started from an earlier save); for the game in play, the newest level's
// save. Only then, handing out less than was held rather than more, the
// earlier levels' saves, the newest first. (The newest level's own save is
// put back from its second copy before any of these is tried.)
std::vector<int> RestoreOrder(int slot, int progress, int continueLevel, bool gameInPlayWhole, int levelCount);

// ---- what the player is still to hear ----

// A notice of the profile's files the player is still to hear: written
// whole before a start changes any file for what it found (keeps a copy,
// writes a file again, moves one aside), removed once the player has been
// told. A start after a program ended in between finds it and tells; what
// was told is never inferred from the copies kept.
constexpr const char* kUntoldNotice = "notice.untold";
// What the player was told of damaged or lost files: for each save (-1 the
// game in play), the keys (BytesKey) of the files that record its damages
// (LossRecord), added once the notice was told and dropped once the save
// is written again. A damage whose record holds the same bytes was told;
// nothing is inferred from the ".bad" copies kept, which are written
// before the player hears of them and outlive the save they were of.
constexpr const char* kToldRecord = "notice.told";
// The key of a plain file's bytes; 0 when there is none to read.
uint32_t FileKey(const vek::filename& file);
// Whether the save's damage of that key was told (a record not whole is
// logged, kept as ".bad", and holds none).
bool WasTold(const vek::filename& folder, int slot, uint32_t key, const char* sender);
// The keys added to the told record of the save, written whole.
void NoteTold(const vek::filename& folder, int slot, const std::vector<uint32_t>& keys, const char* sender);
// The save written again: what was told of its damages is dropped.
void ForgetTold(const vek::filename& folder, int slot, const char* sender);
// The kinds of notice, as the profile's load notices number them.
enum eNoticeKind : int {
    e_noticeNone = 0,
    e_noticeRefused = 1,   // its files could not be read and stay as they are
    e_noticeDamaged = 2,   // a damaged part starts afresh, and is kept
    e_noticeRestored = 3,  // a part came back from its copy, nothing lost
    e_noticeMissing = 4,   // a lost part starts afresh (nothing to keep)
};
constexpr int kMostNoticeKind = e_noticeMissing;
// What a start found of one game, and the notice a program ended before
// it showed left on disk.
struct cNoticeFacts {
    bool refused = false;
    bool damagedKept = false;
    bool lost = false;
    bool restored = false;
    int untold = e_noticeNone;
};
// The one notice the player hears of it: the one that says most, a
// refusal before a damage kept, before a loss, before a part restored.
int DecideNotice(const cNoticeFacts& facts);
// What "notice.untold" holds: the game in play's notice, and each level's
// own (a level's save put back from its second copy), told as that level
// starts.
struct cUntold {
    int game = e_noticeNone;
    std::map<int, int> levels;
    bool IsEmpty() const { return game == e_noticeNone && levels.empty(); }
    // The notice held for the slot (-1: the game in play).
    int Of(int slot) const;
    // Raised with what a start found for the slot, to the one that says
    // most; false when it already said as much.
    bool Raise(int slot, int kind);
    // The slot's notice dropped once one that says as much was seen (one
    // raised since it was given stays); false when nothing changed.
    bool Drop(int slot, int told);
};
// A record that is not whole is logged and moved aside as ".bad", and
// holds none.
cUntold ReadUntold(const vek::filename& folder, const char* sender);
// Written whole; removed when it holds none. False, with a warning, when
// it could not be written.
bool WriteUntold(const vek::filename& folder, const cUntold& untold, const char* sender);
// Of two notices, the one that says most.
int RaiseNotice(int held, int found);

// ---- "player.dat" and its copy ----

// What reading one of the two progress files found.
enum class eFileState {
    e_missing,   // nothing at its name
    e_whole,     // read whole: its checksum matching, its values in range
    e_damaged,   // there, but damaged (nothing of it is used)
    e_notAFile,  // something that cannot be read as a file: a FIFO, a folder, a link to a device or in a loop
    // A file of a layout this game cannot read (a later game's): the
    // profile is refused, its files stay as they are, copies kept beside
    // them.
    e_otherLayout,
};
// What one of them holds, as far as choosing between them goes.
struct cProgressFile {
    eFileState state = eFileState::e_missing;
    uint32_t stamp = 0;  // the save of the game in play it was written with
    int32_t progress = 0;
    size_t medals = 0;
    size_t times = 0;
    bool IsWhole() const { return state == eFileState::e_whole; }
};
enum class eProgressPick { e_none, e_file, e_copy };
// Which of the two the profile is read from: the whole one that pairs with
// the committed save (its stamp is `savedStamp`, the stamp of "save.dat";
// 0 when that cannot tell); else the whole one that holds more of what was
// earned, since an honest profile never loses any of it (stamps are not
// ordered in time). "player.dat" on a tie.
eProgressPick PickProgressFile(const cProgressFile& file, const cProgressFile& copy, uint32_t savedStamp);
// Whether `a` holds something `b` does not: more progress, medals or times.
bool HoldsMore(const cProgressFile& a, const cProgressFile& b);

// What becomes of the other file, the one the profile is not read from.
enum class eLoserFate {
    e_leave,      // left as it is (the same moment, or nothing there)
    e_keep,       // its bytes kept as ".bad"
    e_moveAside,  // moved aside as ".bad" (nothing is read or written through it)
};
// What is said of it: nothing, a log line, the log line and the player's
// "restored from its copy", or the log line and the damage notice (it held
// more than the file read, and that more is dropped).
enum class eProgressTell { e_none, e_log, e_restored, e_dropped };
struct cProgressDecision {
    eProgressPick read = eProgressPick::e_none;
    eLoserFate loser = eLoserFate::e_leave;
    // The other written again with the bytes read (once kept or moved
    // aside), so that both hold the moment the profile is read as before
    // anything else is written.
    bool rewrite = false;
    // Said once: a loser whose bytes an earlier start kept was told then.
    eProgressTell tell = eProgressTell::e_none;
};
// The whole decision on the pair; with `read` e_none the profile is read
// as without either (its defaults, or refused).
cProgressDecision DecideProgressFiles(const cProgressFile& file, const cProgressFile& copy, uint32_t savedStamp);

// ---- what a lost part of a save costs ----

// The parts of the game in play's set, as its reading found them.
struct cSetParts {
    bool winWaits = false;    // a won level waiting for its finish or result sequence, read whole from save.dat
    bool damaged = false;     // a part damaged or missing
    bool refused = false;     // a part refused (something that cannot be read)
    bool islandLost = false;  // the island damaged or missing
};
// A waiting win is whole or gone: one whose set lost a part is given up
// together with everything it counted (medal, time, prize, sorts, beds),
// never kept beside an island or funds of another moment.
bool GivesUpWin(const cSetParts& parts);
// The file whose kept ".bad" copy records that the damage or loss of
// `part` was told: the part itself when it is there; for a missing one,
// which leaves no bytes to keep, its set's "save.dat", or "player.dat"
// when the game in play's "save.dat" is the one missing.
vek::filename LossRecord(const vek::filename& part, bool gameInPlay);

enum class eMark {
    e_none,       // no mark: a file of the layouts before the mark
    e_unchecked,  // a mark without a checksum (before the checksum)
    e_checked,    // today's mark, its checksum matching the file's bytes
    e_damaged,    // today's mark, its checksum not matching: damaged whole
};
// A file with a mark of either kind (its stamp and version were read).
inline bool IsMarked(eMark mark) { return mark == eMark::e_unchecked || mark == eMark::e_checked; }
// Every file of a checked profile carries today's mark: one read without
// it (none, the one before the checksum, or one cut off) is damaged,
// whatever layout it claims. (A damaged mark is damaged of its own.)
inline bool LacksTodaysMark(eMark mark, bool checkedProfile)
{
    return checkedProfile && mark != eMark::e_checked && mark != eMark::e_damaged;
}
// Whether the game in play's set (its save.dat's stamp `setStamp`) belongs
// with the progress read, which names `playStamp` (0: none): "player.dat"
// is written with the set, so they share the stamp; a progress naming none
// pairs only with a set not written whole by today's game (an older one).
inline bool PairsWithProgress(uint32_t playStamp, uint32_t setStamp, bool setWrittenWhole)
{
    return playStamp != 0 ? playStamp == setStamp : !setWrittenWhole;
}

// ---- the whole folder, looked at once ----

// What is at one name of the profile's folder.
enum class eEntry {
    e_missing,   // nothing (not even a link)
    e_file,      // a plain file (or a link to one)
    e_notAFile,  // a folder, a FIFO, a device, a link to nothing or in a loop
};
// One file as the look found it. Only a file is read: its mark, and
// whether its reader took its values whole.
struct cFileLook {
    eEntry entry = eEntry::e_missing;
    eMark mark = eMark::e_none;
    uint32_t stamp = 0;    // the mark's (0 without one)
    float version = 0.0f;  // the mark's layout (0 without one)
    bool whole = false;    // its reader took every value, in range (never for a damaged mark)
    uint32_t bytes = 0;    // a key of its bytes (their CRC-32; 0 when none were read)
    bool IsThere() const { return entry != eEntry::e_missing; }
};
// "player.dat" or its copy, and what the rules need of what it holds.
struct cProgressLook {
    cFileLook file;
    bool otherLayout = false;  // its reader found a layout this game cannot read
    int32_t progress = 0;
    int32_t continueLevel = -1;
    size_t medals = 0;
    size_t times = 0;
};
// One save's three files, and what its "save.dat" holds.
struct cSaveLook {
    cFileLook save, level, island;
    int32_t funds = 0;    // the island funds
    int32_t winStep = 0;  // the game in play's won level's next step (0 none)
    bool IsThere() const { return save.IsThere() || level.IsThere() || island.IsThere(); }
};
// The progress a loaded profile holds: once "player.dat" (or its copy) was
// read, its saves are decided against what the profile holds, which stays
// ahead of its files until the next save (a game in play given up names no
// save; a "player.dat" found damaged still names the save it was written
// with).
struct cProgressInHand {
    uint32_t playStamp = 0;
    int32_t progress = 0;
    int32_t continueLevel = -1;
    size_t medals = 0;
};
// What every file of the profile's folder is, as plain data: nothing in
// it is read again by the decision, and nothing is changed by the look.
struct cFolderLook {
    int levelCount = 0;
    cProgressLook player, copy;  // "player.dat", "player.bak"
    bool copyPending = false;    // "player.bak.next" of a save cut short
    cSaveLook gameInPlay;
    std::map<int, cSaveLook> saves;  // the numbered ones, by level
    // The second copies, "newest/<n>/" by level: each stands only for its
    // own level, and only once the progress has reached it.
    std::map<int, cSaveLook> copies;
    bool journal = false;             // "conversion.journal" there
    bool conversionUnderWay = false;  // one of the files it names still lacks today's mark
    bool loaded = false;              // the profile is loaded: its saves go with `inHand`
    cProgressInHand inHand;
};
// The readers of the values: the look hands each file that is there to
// its reader, with whether the profile is a checked one, and the reader
// fills in what it holds and whether it read whole. A save is read
// against the progress file the pair's decision reads (what the levels
// won grant bounds its values). Without a reader, a file with today's
// mark and its checksum matching reads as whole.
struct cValueReaders {
    std::function<void(const vek::filename& file, bool checkedProfile, cProgressLook* into)> progress;
    std::function<void(const vek::filename& file, int slot, bool checkedProfile, const cProgressLook& progress,
                       cSaveLook* into)>
        save;
};
// With `inHand`, the saves are read and decided against that progress.
cFolderLook ScanFolder(const vek::filename& folder, int levelCount, const cValueReaders& readers = cValueReaders(),
                       const cProgressInHand* inHand = nullptr);
// Whether the folder looked at is a checked profile's: it holds the copy of
// "player.dat" (or a save cut short was writing one), or, without a
// conversion under way, any file of it carries today's mark with its
// checksum matching. (A journal beside the copy, or one whose files all
// carry the mark, is of a conversion that finished: the decision removes it.)
bool IsCheckedLook(const cFolderLook& look);

// What becomes of one save's set.
enum class eSetState {
    e_none,      // no save there, and none was written (nothing to tell)
    e_whole,     // read as it is
    e_putBack,   // put back from the newest level's second copy, then read
    e_damaged,   // a file of it damaged (kept as ".bad"): it starts afresh
    e_missing,   // lost: it was written, and is gone
    e_foreign,   // the game in play of another moment than the progress: moved aside, unread
    e_refused,   // its "save.dat" is no file that can be read: left as it is, never written over
};
// What the readers of a set's other files ("level.dat", "island.dat") go
// by: what its "save.dat" says of the set.
struct cSetFacts {
    uint32_t stamp = 0;          // the stamp every file of the set carries (0: none to match)
    bool markedWhole = false;    // each of its files carries a mark (today's game wrote them together)
    bool checked = false;        // each of its files carries today's mark, with its checksum
    bool expectsField = false;   // the game in play of a level: its "level.dat" was written with it
    bool expectsIsland = false;  // its "island.dat" was written with it
};
// Why a set's file is not that set's part (e_ofTheSet: it is, as far as
// its mark goes). A mark whose checksum does not match is damaged of its
// own, before any of these.
enum class ePartFault {
    e_ofTheSet,
    e_otherSave,  // its mark is another save's
    e_noMark,     // it lacks the mark its "save.dat" has
    e_noChecksum, // it lacks the checksum its "save.dat" has
};
ePartFault JudgePart(const cSetFacts& set, eMark mark, uint32_t stamp);

// What is done with one file before anything is read.
enum class eFileFate { e_keep, e_moveAside, e_writeAgain };
struct cFileAction {
    std::string name;  // in the profile's folder: "player.bak", "3/save.dat"
    eFileFate fate = eFileFate::e_keep;
    std::string from;  // written again: the file whose bytes it takes
};
// Why a save's "save.dat" that is there cannot give its record, as the
// look found it.
enum class eRecordFault {
    e_none,          // it reads whole (or nothing is there to read)
    e_checksum,      // today's mark, its checksum not matching: damaged whole
    e_noTodaysMark,  // a checked profile's file without today's mark (none, the older one, cut off)
    e_values,        // its reader did not take its values whole
};
struct cSetDecision {
    eSetState state = eSetState::e_none;
    // What its record is, as the look found the bytes that are read (the
    // copy's, for a put-back): the load goes by it and never judges those
    // bytes again.
    eRecordFault record = eRecordFault::e_none;
    cSetFacts facts;          // what its "save.dat" says of its other files
    bool islandLost = false;  // its island damaged or gone beside a save.dat read whole
    // Its record cannot be used (lost, damaged, refused, of another moment,
    // or never written below the progress): its island, funds and upgrades
    // come from `restoreFrom`, as they do when its island alone is lost.
    bool restores = false;
    // The save they come from: the first of RestoreOrder that reads whole
    // (-1 the game in play, -2 none: a fresh island and the awards alone).
    int restoreFrom = -2;
    // Done with its files, in order, as it loads: a game in play of
    // another moment set aside, the files a put-back replaces or a damaged
    // record's set kept before it is read (a damaged part's set once its
    // reader finds it: TakeFindings).
    std::vector<cFileAction> files;
};
// What is done with the two progress files, as the pair's decision has
// it, before the profile is read: the other file kept or moved aside, and
// written again from the one read. Neither read: a copy that is no file
// goes aside (the next save writes it again), a damaged "player.dat" is
// kept; nothing is changed of a profile whose "player.dat" is no file that
// can be read, and one of another layout is kept with the game in play's
// "save.dat" and left as it is.
std::vector<cFileAction> ProgressFiles(const cProgressDecision& decision, eFileState file, eFileState copy);
// A game in play of another moment than the progress goes aside unread:
// "player.dat" kept, its set moved aside, "save.dat" last (a program
// ended part-way still finds it beside the progress it does not belong
// with, and drops the rest next time).
std::vector<cFileAction> SetAsideGameInPlay();
// A damaged set's files kept before anything writes over them (`slot` -1:
// the game in play).
std::vector<cFileAction> KeepSet(int slot);
// The actions done in order in the profile's folder, up to the first that
// could not be done (those after it rely on it: nothing is written again
// at a name that could not be moved aside, and "save.dat" is moved last).
// How many were done (keeping a file that is not there is done).
size_t ApplyFiles(const vek::filename& folder, const std::vector<cFileAction>& actions, const char* sender);
struct cFolderDecision {
    bool checkedProfile = false;
    // A journal of a conversion that ended (or beside the copy, which is
    // written after it) is removed: kept, it would turn the checks off.
    bool endsJournal = false;
    cProgressDecision progress;  // which progress file is read, what becomes of the other
    cSetDecision gameInPlay;
    std::map<int, cSetDecision> saves;  // each numbered save there or lost
    // The game in play, read whole, holds a won level waiting for its
    // finish or its result sequence.
    bool winWaits = false;
    bool winGivenUp = false;
    std::vector<cFileAction> files;  // the two progress files', done in order as the profile loads
};
// The one decision for the whole folder, from the rules above. No I/O.
cFolderDecision DecideFolder(const cFolderLook& look);
// What the readers of a set's values found that the look at its files
// cannot: a value out of range under a whole mark, damaged task records, a
// level or island file the look took as whole that its reader found
// damaged (or one gone since).
struct cSetFindings {
    bool recordLost = false;   // its "save.dat" not read whole, or refused
    bool partDamaged = false;  // a file of it damaged or missing
    bool partRefused = false;  // a file of it refused
    bool islandLost = false;   // its island damaged or missing
};
// The decision taken again with what the readers found of the save of
// `slot` (-1 the game in play): a loss they found is one the decision
// restores, a damaged set's files are kept, and a waiting win (as the
// decision found it) that lost a part is given up. The file actions it
// adds, to be done now.
std::vector<cFileAction> TakeFindings(cFolderDecision* d, int slot, const cSetFindings& found);

// Today's mark, with the checksum of the stream's bytes and of the mark
// before it. The stamp 0 says no save is in hand (a file written on its
// own, as "player.dat" of a profile without a game in play).
void AppendMark(vek::cBitStream& out, uint32_t stamp, float version);
// Takes the mark off the stream's end and tells what it was. A checked or
// unchecked mark gives its stamp and version and leaves the bytes before
// it; a damaged one leaves the stream as it is, the stamp and version 0.
eMark TakeMark(vek::cBitStream& in, uint32_t* stamp, float* version);
// The bytes of a file whose mark was taken off (or that had none), with
// today's mark of that stamp and version at their end.
vek::cBitStream Remarked(const vek::cBitStream& body, uint32_t stamp, float version);

// A key of the stream's bytes (their CRC-32): the same file read again
// gives the same key.
uint32_t BytesKey(const vek::cBitStream& stream);

// The stamp of the save in the folder, which commits the pending parts of
// its set: its "save.dat"'s mark, one the profile takes (a checked profile
// only today's; `checkedProfile` false: either mark); 0 otherwise. Read
// without a log line: its reader tells what is wrong.
uint32_t CommittedStamp(const vek::filename& folder, bool checkedProfile);

// Whether something is at the file's name: a file, a folder, a link
// (to nothing, or in a loop, too).
bool IsThere(const vek::filename& file);
// Whether the name itself (a native path) is a plain file (a link to one is
// not: a link moved aside as ".bad" may lead back to the very file it was
// beside, and would seem to hold whatever that file holds later).
bool IsPlainFile(const std::string& native);

// The first ".bad" name of the file (a native path) nothing holds yet:
// "<name>.bad", then "<name>.bad1" up to "<name>.bad99"; "" when all are
// taken.
std::string FreeBadName(const std::string& nativePath);
// Room for one more ".bad" copy when every name is taken: the oldest copy
// ("<name>.bad") is removed and the others move down one name, so that the
// next copy takes the last name and the numbers stay in the order the
// copies were made. The path removed; "" when a name was free or the
// oldest copy cannot be removed.
std::string DropOldestBad(const std::string& nativePath);
// A copy of the file as "<name>.bad" (or the first free "<name>.badN"): a
// refused or damaged file the player may want back, kept before anything is
// written over it. Nothing when a copy of the same bytes is kept already.
void KeepAsBad(const vek::filename& file);
// Whether a ".bad" copy of the file holds its bytes as they are now: its
// damage was found before. Only a plain file at a ".bad" name is a copy: a
// link there (a link moved aside) holds no bytes of its own.
bool WasKeptAsBad(const vek::filename& file);
// The file moved aside as "<name>.bad" (or the first free "<name>.badN";
// true when there was no file); false, and a warning, when it cannot be
// moved.
bool MoveAsideAsBad(const vek::filename& file, const char* sender);

// A leftover "<name>.next" of a save cut short: put in place when the save
// it belongs to (the stamp) was committed, removed otherwise. A damaged one
// (its checksum not matching, or no mark) is moved aside as
// "<name>.next.bad", with a warning, and so is something that cannot be
// removed (a folder); false when it stays in the way.
bool SettlePending(const vek::filename& target, uint32_t committedStamp, const char* sender);

// A file of the set the save in progress did not write (no field to save,
// the island shown for another profile) joins the new set as it is: its
// bytes with the new stamp, as "<name>.next". Nothing when there is no such
// file, or it was written; a damaged file is never given a mark that would
// vouch for it (it keeps its own, of another save). False when it could not
// be read or written.
bool CarryOver(const vek::filename& target, uint32_t stamp);
// The set's files written as "<name>.next" put in place once "save.dat"
// committed the set, or removed when it was not committed.
void PutInPlace(const std::vector<vek::filename>& targets, bool committed);

} // namespace save_set
