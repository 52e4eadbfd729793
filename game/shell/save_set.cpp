#include "game/shell/save_set.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/bitstream.h"
#include "engine/core/datamanager.h"
#include "engine/core/file.h"
#include "engine/core/filename.h"
#include "engine/core/log.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace save_set {

namespace {

constexpr char kMagic[4] = {'Z', 'L', 'S', '2'};
constexpr char kUncheckedMagic[4] = {'Z', 'L', 'S', '1'};

bool HasMagic(const uint8_t* at, const char (&magic)[4])
{
    return std::equal(magic, magic + 4, at, [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// The CRC-32 of the bytes, or of earlier bytes followed by these when
// `crc` is theirs.
uint32_t Checksum(const uint8_t* bytes, size_t count, uLong crc = crc32(0L, Z_NULL, 0))
{
    // zlib takes at most a uInt at a time.
    while (count > 0) {
        const uInt part = static_cast<uInt>(std::min<size_t>(count, 1u << 30));
        crc = crc32(crc, bytes, part);
        bytes += part;
        count -= part;
    }
    return static_cast<uint32_t>(crc);
}

// The stream's written bytes.
std::vector<uint8_t> BytesOf(const vek::cBitStream& stream)
{
    const std::vector<uint8_t>& data = stream.GetData();
    return std::vector<uint8_t>(data.begin(),
                                data.begin() + static_cast<std::ptrdiff_t>(std::min(stream.GetByteCount(), data.size())));
}

// The mark's version and stamp, read from their eight bytes.
void ReadVersionAndStamp(const uint8_t* at, uint32_t* stamp, float* version)
{
    vek::cBitStream tail;
    tail.SetData(at, 8);
    *version = tail.ReadFloat();
    *stamp = static_cast<uint32_t>(tail.ReadInt());
}

// Today's mark for a file whose bytes before it are `body`.
std::vector<uint8_t> MarkFor(const std::vector<uint8_t>& body, uint32_t stamp, float version)
{
    vek::cBitStream fields;
    fields.WriteFloat(version);
    fields.WriteInt(static_cast<int32_t>(stamp));
    std::vector<uint8_t> mark(kMagic, kMagic + 4);
    const std::vector<uint8_t> values = BytesOf(fields);
    mark.insert(mark.end(), values.begin(), values.end());
    const uint32_t crc = Checksum(mark.data(), mark.size(), Checksum(body.data(), body.size()));
    for (int i = 0; i < 4; ++i) mark.push_back(static_cast<uint8_t>((crc >> (8 * i)) & 0xff));
    return mark;
}

// The file's bytes, as a reader of the game's files gets them; false when
// there is no plain file to read.
bool ReadBytes(const std::string& native, std::vector<uint8_t>* bytes, size_t most = vek::cDataManager::kMaxWholeFile)
{
    // Only a plain file: opening a named pipe would wait for a writer. One
    // larger than any the game writes is not read at all.
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error)) return false;
    std::FILE* f = std::fopen(native.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    uint8_t chunk[4096];
    bool ok = true;
    for (size_t n; ok && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
        bytes->insert(bytes->end(), chunk, chunk + n);
        ok = bytes->size() <= most;
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes->clear();
    return ok;
}

// The names a ".bad" copy of the file may take, the first one first.
constexpr int kBadNames = 100;
std::string BadName(const std::string& native, int n)
{
    return native + ".bad" + (n == 0 ? std::string() : std::to_string(n));
}

} // namespace

std::string FreeBadName(const std::string& native)
{
    namespace fs = vek::platform;
    for (int n = 0; n < kBadNames; ++n)
        if (!fs::PathExists(BadName(native, n)) && !fs::IsSymlink(BadName(native, n))) return BadName(native, n);
    return std::string();
}

std::string DropOldestBad(const std::string& native)
{
    namespace fs = vek::platform;
    if (!FreeBadName(native).empty()) return std::string();
    const std::string oldest = BadName(native, 0);
    if (!(fs::IsFolder(oldest) ? fs::RemoveTree(oldest) : fs::RemoveFile(oldest))) return std::string();
    for (int n = 1; n < kBadNames; ++n) std::rename(BadName(native, n).c_str(), BadName(native, n - 1).c_str());
    return oldest;
}

bool IsThere(const vek::filename& file)
{
    const std::string native = vek::platform::ToNativePath(file.path);
    return vek::platform::PathExists(native) || vek::platform::IsSymlink(native);
}

bool IsPlainFile(const std::string& native)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(native, error));
}

namespace {

// The name the next ".bad" copy takes. When every name is taken, the newest
// damage still matters most: the oldest copy gives way to it, and that is
// logged. "" only when no copy can be moved.
std::string TakeBadName(const std::string& native)
{
    const std::string free = FreeBadName(native);
    if (!free.empty()) return free;
    if (DropOldestBad(native).empty()) return std::string();
    vek::LogWarning("Profile", "%s: every name for a kept copy was taken; the oldest copy was dropped\n", native);
    return FreeBadName(native);
}

} // namespace

eProgressPick PickProgressFile(const cProgressFile& file, const cProgressFile& copy, uint32_t savedStamp)
{
    if (!file.IsWhole() || !copy.IsWhole())
        return file.IsWhole() ? eProgressPick::e_file : copy.IsWhole() ? eProgressPick::e_copy : eProgressPick::e_none;
    if (savedStamp != 0 && file.stamp != copy.stamp) {
        if (file.stamp == savedStamp) return eProgressPick::e_file;
        if (copy.stamp == savedStamp) return eProgressPick::e_copy;
    }
    const auto earned = [](const cProgressFile& f) { return std::make_tuple(f.progress, f.medals, f.times); };
    return earned(copy) > earned(file) ? eProgressPick::e_copy : eProgressPick::e_file;
}

bool HoldsMore(const cProgressFile& a, const cProgressFile& b)
{
    return a.progress > b.progress || a.medals > b.medals || a.times > b.times;
}

cProgressDecision DecideProgressFiles(const cProgressFile& file, const cProgressFile& copy, uint32_t savedStamp)
{
    cProgressDecision d;
    // A later game's profile is read by neither file.
    if (file.state == eFileState::e_otherLayout) return d;
    d.read = PickProgressFile(file, copy, savedStamp);
    if (d.read == eProgressPick::e_file) {
        // A damaged copy, or one of another moment, is kept and written
        // again: nothing of the profile is lost, unless the copy held more.
        // One that is no file goes aside, or every save would fail to put
        // the copy in place and the profile would run on without one.
        const bool otherMoment = copy.IsWhole() && copy.stamp != file.stamp;
        const bool noFile = copy.state == eFileState::e_notAFile || copy.state == eFileState::e_otherLayout;
        if (copy.state == eFileState::e_damaged || noFile || otherMoment) {
            d.loser = noFile ? eLoserFate::e_moveAside : eLoserFate::e_keep;
            d.rewrite = true;
            d.tell = otherMoment && HoldsMore(copy, file) ? eProgressTell::e_dropped : eProgressTell::e_log;
        }
    } else if (d.read == eProgressPick::e_copy) {
        // "player.dat" is written again from its copy whatever it was; the
        // player hears it was restored, or that what it held beyond its
        // copy is dropped.
        d.loser = file.state == eFileState::e_notAFile ? eLoserFate::e_moveAside
                  : file.state == eFileState::e_missing ? eLoserFate::e_leave
                                                         : eLoserFate::e_keep;
        d.rewrite = true;
        d.tell = file.IsWhole() && HoldsMore(file, copy) ? eProgressTell::e_dropped : eProgressTell::e_restored;
    }
    return d;
}

bool GivesUpWin(const cSetParts& parts)
{
    return parts.winWaits && (parts.damaged || parts.refused || parts.islandLost);
}

vek::filename LossRecord(const vek::filename& part, bool gameInPlay)
{
    if (part.empty() || IsThere(part)) return part;
    const vek::filename folder(part.GetDir());
    const vek::filename save = vek::AppendPath(folder, "save.dat");
    return gameInPlay && !IsThere(save) ? vek::AppendPath(folder, "player.dat") : save;
}

std::vector<vek::filename> NumberedFolders(const vek::filename& folder)
{
    std::vector<vek::filename> folders;
    vek::cFileSystem fs;
    for (vek::filename entry = fs.GetFirst(folder); !entry.empty(); entry = fs.GetNext()) {
        // Only the number as the game writes it names a level: "010" or
        // "05" is some other folder, left as it is.
        const vek::string name = entry.GetFile();
        if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != vek::string::npos ||
            (name.size() > 1 && name[0] == '0') || !fs.IsFolder(entry))
            continue;
        folders.push_back(entry);
    }
    // By their numbers, not as text (where "10" comes before "9"): the last
    // one listed is the highest level.
    const auto number = [](const vek::filename& entry) {
        const std::string name = entry.GetFile();
        const size_t digit = name.find_first_not_of('0');
        const std::string value = digit == std::string::npos ? std::string() : name.substr(digit);
        return std::make_tuple(value.size(), value, name);
    };
    std::stable_sort(folders.begin(), folders.end(),
                     [&](const vek::filename& a, const vek::filename& b) { return number(a) < number(b); });
    return folders;
}

namespace {

// Whether the file is there and carries today's mark, its checksum matching.
// Asked of every file of a profile as it is listed: a file that cannot be
// read (a named pipe, one without permission) carries none, and is left
// to its reader to tell of.
// The mark a plain file carries and its stamp; e_none when it is no plain
// file or cannot be read.
eMark MarkOfFile(const vek::filename& file, uint32_t* stamp)
{
    *stamp = 0;
    vek::platform::cNativeFile f;
    const std::string native = vek::platform::ToNativePath(file.path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error) || !f.Open(native, "rb")) return eMark::e_none;
    const int64_t length = f.GetLength();
    if (length < static_cast<int64_t>(kMarkBytes) || static_cast<uint64_t>(length) > vek::cDataManager::kMaxWholeFile)
        return eMark::e_none;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (f.Read(bytes.data(), 1, bytes.size()) != bytes.size()) return eMark::e_none;
    vek::cBitStream stream;
    stream.SetData(std::move(bytes));
    float version = 0.0f;
    return TakeMark(stream, stamp, &version);
}

bool CarriesCheckedMark(const vek::filename& file)
{
    uint32_t stamp = 0;
    return MarkOfFile(file, &stamp) == eMark::e_checked;
}

// The profile's files, each with its name in the folder ("player.dat",
// "2/save.dat"): "player.dat" first (today's game writes it at every
// exit), then the game in play's set, then each numbered save's.
std::vector<std::pair<std::string, vek::filename>> ProfileFiles(const vek::filename& folder)
{
    std::vector<std::pair<std::string, vek::filename>> files;
    for (const char* name : {"player.dat", "save.dat", "level.dat", "island.dat"})
        files.emplace_back(name, vek::AppendPath(folder, name));
    for (const vek::filename& entry : NumberedFolders(folder))
        for (const char* name : {"save.dat", "level.dat", "island.dat"})
            files.emplace_back(entry.GetFile() + "/" + name, vek::AppendPath(entry, name));
    return files;
}

// A file of an older layout: there, without today's mark.
bool IsOlderFile(const vek::filename& file) { return IsThere(file) && !CarriesCheckedMark(file); }

// The journal's first line; the names of the files still of an older
// layout when the conversion began follow, one a line.
constexpr const char* kJournalList = "files of an older layout as the conversion began:\n";

// Whether an older profile's conversion is under way: its journal is there
// and a file it has yet to mark still lacks today's mark. A journal whose
// files all carry it was left by a conversion that ended (before the copy
// took over its part, the copy lost since): files without the mark are
// then damaged like those of any checked profile.
bool IsConversionUnderWay(const vek::filename& folder)
{
    const vek::filename journal = vek::AppendPath(folder, kConversionJournal);
    std::vector<uint8_t> bytes;
    if (!CarriesCheckedMark(journal) || !ReadBytes(vek::platform::ToNativePath(journal.path), &bytes) ||
        bytes.size() < kMarkBytes)
        return false;
    const std::string body(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(kMarkBytes));
    const std::vector<std::pair<std::string, vek::filename>> files = ProfileFiles(folder);
    if (body.compare(0, std::string(kJournalList).size(), kJournalList) == 0) {
        // Only the profile's own files are looked at, never a name the
        // journal holds beyond them.
        for (const auto& [name, file] : files)
            if (body.find("\n" + name + "\n") != std::string::npos && IsOlderFile(file)) return true;
        return false;
    }
    // A journal of an earlier game names no file. Its conversion marks the
    // levels' own saves first and "player.dat" next to last: it is under way
    // while one of those lacks the mark. An unmarked "player.dat" of today's
    // layout beside a game in play carrying today's mark is no moment of it
    // (such a game is marked after that "player.dat"): it was damaged since.
    for (size_t i = 4; i < files.size(); ++i)
        if (IsOlderFile(files[i].second)) return true;
    if (!IsOlderFile(files[0].second)) return false;
    // Its layout, the first four bytes (a named pipe is never opened).
    float layout = 0.0f;
    const std::string player = vek::platform::ToNativePath(files[0].second.path);
    std::error_code error;
    if (std::FILE* f = std::filesystem::is_regular_file(player, error) ? std::fopen(player.c_str(), "rb") : nullptr) {
        uint8_t first[4];
        if (std::fread(first, 1, sizeof first, f) == sizeof first) {
            vek::cBitStream head;
            head.SetData(first, sizeof first);
            layout = head.ReadFloat();
        }
        std::fclose(f);
    }
    return std::fabs(layout - kTodaysLayout) > 1e-4f || !CarriesCheckedMark(files[1].second);
}

} // namespace

uint32_t CommittedStamp(const vek::filename& folder, bool checkedProfile)
{
    uint32_t stamp = 0;
    const eMark mark = MarkOfFile(vek::AppendPath(folder, "save.dat"), &stamp);
    return IsMarked(mark) && !LacksTodaysMark(mark, checkedProfile) ? stamp : 0;
}

bool BeginConversion(const vek::filename& folder)
{
    namespace fs = vek::platform;
    if (IsConversionUnderWay(folder)) return true;
    // A profile with no file yet, or all of whose files carry today's mark,
    // has nothing another start could misread. The journal names the files
    // of an older layout: those alone are read so while it is there.
    std::string list = kJournalList;
    for (const auto& [name, file] : ProfileFiles(folder))
        if (IsOlderFile(file)) list += name + "\n";
    if (list == kJournalList) return true;
    const vek::filename journal = vek::AppendPath(folder, kConversionJournal);
    vek::cBitStream body;
    for (char c : list) body.WriteByte(static_cast<uint8_t>(c));
    const vek::cBitStream marked = Remarked(body, 0, 0.0f);
    if (vek::cDataManager::WriteBinary(&marked, journal) == vek::cDataManager::Ok) return true;
    // Something in its way (a folder, say) goes aside once.
    if (fs::PathExists(fs::ToNativePath(journal.path)) && MoveAsideAsBad(journal, "save_set") &&
        vek::cDataManager::WriteBinary(&marked, journal) == vek::cDataManager::Ok)
        return true;
    vek::LogWarning("save_set", "%s cannot be written; the older profile's files are not marked\n", journal.path);
    return false;
}

void EndConversion(const vek::filename& folder)
{
    namespace fs = vek::platform;
    const std::string journal = fs::ToNativePath(vek::AppendPath(folder, kConversionJournal).path);
    if (fs::PathExists(journal) && !fs::IsFolder(journal)) fs::RemoveFile(journal);
}

namespace {

constexpr const char* kSetNames[] = {"level.dat", "island.dat", "save.dat"};

} // namespace

bool PutsBackFromCopy(const cSetLook& own, const cSetLook& copy)
{
    if (!copy.whole) return false;
    if (own.saveChecked && own.stamp != copy.stamp) return false;
    return !own.whole || (copy.level && !own.level) || (copy.island && !own.island);
}

bool RenewsCopy(const cSetLook& own, const cSetLook& copy)
{
    const bool same = copy.whole && copy.stamp == own.stamp && copy.level == own.level && copy.island == own.island;
    return own.whole && !same && !PutsBackFromCopy(own, copy);
}

namespace {

vek::filename NewestCopyFolder(const vek::filename& profile)
{
    return vek::filename(vek::AppendPath(profile, kNewestCopy).path + "/");
}

vek::filename SlotFolder(const vek::filename& base, int slot)
{
    return vek::filename(vek::AppendPath(base, std::to_string(slot)).path + "/");
}

// The file's bytes written over `to` (removed when `from` is not there).
bool CopySetFile(const vek::filename& from, const vek::filename& to)
{
    namespace fs = vek::platform;
    if (!IsThere(from)) return !IsThere(to) || fs::RemoveFile(fs::ToNativePath(to.path));
    vek::cBitStream bytes;
    return vek::cDataManager::ReadBinary(&bytes, from) == vek::cDataManager::Ok &&
           vek::cDataManager::WriteBinary(&bytes, to) == vek::cDataManager::Ok;
}

} // namespace

namespace {

// The copy's folders, without their last "/" (a link is seen as a link).
vek::filename CopyFolderEntry(const vek::filename& profile, int slot)
{
    const vek::filename copies = vek::AppendPath(profile, kNewestCopy);
    return slot < 0 ? copies : vek::AppendPath(copies, std::to_string(slot));
}

bool IsLinked(const vek::filename& entry) { return vek::platform::IsSymlink(vek::platform::ToNativePath(entry.path)); }

// Something in the way of a folder of the copy goes aside: a link would
// lead the copy into another place's files, and a file would fail every
// save's copy.
bool ClearForFolder(const vek::filename& entry, const char* sender)
{
    namespace fs = vek::platform;
    const std::string native = fs::ToNativePath(entry.path);
    const bool inTheWay = fs::IsSymlink(native) || (fs::PathExists(native) && !fs::IsFolder(native));
    return !inTheWay || MoveAsideAsBad(entry, sender);
}

// Something that is no file (a folder, say) at the name of one of the
// copy's files would fail every save's copy, and the newest level would be
// kept in one place only: it goes aside, where the player can still find it.
bool ClearForFile(const vek::filename& file, const char* sender)
{
    if (!IsThere(file) || IsPlainFile(vek::platform::ToNativePath(file.path))) return true;
    if (!MoveAsideAsBad(file, sender)) return false;
    vek::LogWarning(sender, "%s is not a file; it is kept as .bad and the copy is written again\n", file.path);
    return true;
}

// The copies of levels below `slot` (a program ended inside KeepNewestCopy
// leaves the one it was to replace): they are no newest level's.
void DropEarlierCopies(const vek::filename& profile, int slot)
{
    namespace fs = vek::platform;
    for (const vek::filename& entry : NumberedFolders(NewestCopyFolder(profile))) {
        const std::string name = entry.GetFile();
        if (name.size() > 6 || std::stoi(name) >= slot || IsLinked(entry)) continue;
        fs::RemoveTree(fs::ToNativePath(entry.path));
    }
}

} // namespace

bool KeepNewestCopy(const vek::filename& profile, int slot, const char* sender)
{
    namespace fs = vek::platform;
    const vek::filename copies = NewestCopyFolder(profile);
    const vek::filename to = SlotFolder(copies, slot);
    const vek::filename from = SlotFolder(profile, slot);
    vek::cFileSystem files;
    bool ok = ClearForFolder(CopyFolderEntry(profile, -1), sender) && ClearForFolder(CopyFolderEntry(profile, slot), sender) &&
              (files.IsFolder(to) || files.CreateFolder(to));
    // "save.dat" last: a copy cut short holds files of two saves, which
    // their stamps tell, and is never put back.
    for (const char* name : kSetNames)
        if (ok)
            ok = ClearForFile(vek::AppendPath(to, name), sender) &&
                 CopySetFile(vek::AppendPath(from, name), vek::AppendPath(to, name));
    if (!ok) {
        vek::LogWarning(sender, "The second copy of %s could not be written\n", from.path);
        return false;
    }
    // The copy of the level before stays: the progress on disk may not
    // name this level yet (a win writes the next level's save before
    // player.dat), and until it does, that copy is its newest level's.
    for (const vek::filename& entry : NumberedFolders(copies)) {
        const std::string name = entry.GetFile();
        if (name != std::to_string(slot) && name != std::to_string(slot - 1)) fs::RemoveTree(fs::ToNativePath(entry.path));
    }
    return true;
}

bool RenewNewestCopy(const vek::filename& profile, int slot, const char* sender)
{
    const bool linked = IsLinked(CopyFolderEntry(profile, -1)) || IsLinked(CopyFolderEntry(profile, slot));
    const cSetLook copy = linked ? cSetLook() : LookAtSet(SlotFolder(NewestCopyFolder(profile), slot));
    if (RenewsCopy(LookAtSet(SlotFolder(profile, slot)), copy)) return KeepNewestCopy(profile, slot, sender);
    if (copy.whole) DropEarlierCopies(profile, slot);
    return true;
}

bool PutBackNewestCopy(const vek::filename& profile, int slot, const char* sender)
{
    namespace fs = vek::platform;
    const vek::filename copy = SlotFolder(NewestCopyFolder(profile), slot);
    // (A copy reached through a link is not this profile's.)
    if (IsLinked(CopyFolderEntry(profile, -1)) || IsLinked(CopyFolderEntry(profile, slot)) ||
        !fs::IsFolder(fs::ToNativePath(copy.path)))
        return false;
    const vek::filename own = SlotFolder(profile, slot);
    if (!PutsBackFromCopy(LookAtSet(own), LookAtSet(copy))) return false;
    // A file (or a link) where the level's folder goes would stop every
    // put-back, and the level would start with less than it holds: it goes
    // aside, where the player can still find it.
    const vek::filename entry = vek::AppendPath(profile, std::to_string(slot));
    if (IsThere(entry) && !fs::IsFolder(fs::ToNativePath(entry.path))) {
        if (!MoveAsideAsBad(entry, sender)) return false;
        vek::LogWarning(sender, "%s is not a folder; it is kept as .bad and the level's save is put back\n", entry.path);
    }
    vek::cFileSystem files;
    if (!files.IsFolder(own) && !files.CreateFolder(own)) return false;
    for (const char* name : kSetNames) {
        const vek::filename target = vek::AppendPath(own, name);
        const vek::filename from = vek::AppendPath(copy, name);
        // What is there is the player's: kept before it is replaced (a
        // file the same as its copy needs neither).
        std::vector<uint8_t> there, copied;
        const std::string native = fs::ToNativePath(target.path);
        if (ReadBytes(native, &there) && ReadBytes(fs::ToNativePath(from.path), &copied) && there == copied) continue;
        std::error_code error;
        if (std::filesystem::is_regular_file(native, error))
            KeepAsBad(target);
        else if (IsThere(target) && !MoveAsideAsBad(target, sender))
            return false;
        if (!CopySetFile(from, target)) {
            vek::LogWarning(sender, "%s could not be put back from its second copy\n", target.path);
            return false;
        }
    }
    vek::LogWarning(sender, "The save in %s was damaged or lost; it is put back from its second copy\n", own.path);
    return true;
}

bool IsLostSave(int slot, uint32_t playStamp, int continueLevel, int progress, bool checkedProfile)
{
    if (slot == -1) return playStamp != 0 || continueLevel >= 0 || (!checkedProfile && progress > 0);
    return slot >= 1 && slot <= progress && checkedProfile;
}

std::vector<int> RestoreOrder(int slot, int progress, int continueLevel, bool gameInPlayWhole, int levelCount)
{
    std::vector<int> order;
    const int won = std::clamp(slot >= 0 ? std::min(slot, progress) : progress, 0, levelCount);
    if (slot >= 0) {
        for (int k = slot + 1; k <= std::min(progress, levelCount - 1); ++k) order.push_back(k);
        const bool replay = continueLevel >= 0 && continueLevel < slot;
        if (!replay && gameInPlayWhole) order.push_back(-1);
    }
    for (int k = std::min(slot >= 0 ? slot - 1 : won, levelCount - 1); k >= 0; --k)
        if (k != slot) order.push_back(k);
    return order;
}

namespace {
int NoticeRank(int kind)
{
    switch (kind) {
    case e_noticeRefused: return 4;
    case e_noticeDamaged: return 3;
    case e_noticeMissing: return 2;
    case e_noticeRestored: return 1;
    default: return 0;
    }
}
} // namespace

int DecideNotice(const cNoticeFacts& facts)
{
    const int found = facts.refused       ? e_noticeRefused
                      : facts.damagedKept ? e_noticeDamaged
                      : facts.lost        ? e_noticeMissing
                      : facts.restored    ? e_noticeRestored
                                          : e_noticeNone;
    return NoticeRank(facts.untold) > NoticeRank(found) ? facts.untold : found;
}

int RaiseNotice(int held, int found)
{
    return NoticeRank(held) >= NoticeRank(found) ? held : found;
}

int cUntold::Of(int slot) const
{
    if (slot < 0) return game;
    const auto found = levels.find(slot);
    return found == levels.end() ? e_noticeNone : found->second;
}

bool cUntold::Raise(int slot, int kind)
{
    const int held = Of(slot);
    const int raised = RaiseNotice(held, kind);
    if (raised == held) return false;
    (slot < 0 ? game : levels[slot]) = raised;
    return true;
}

bool cUntold::Drop(int slot, int told)
{
    const int held = Of(slot);
    if (held == e_noticeNone || NoticeRank(told) < NoticeRank(held)) return false;
    if (slot < 0)
        game = e_noticeNone;
    else
        levels.erase(slot);
    return true;
}

namespace {

// The most levels' notices a record holds.
constexpr size_t kMostUntoldLevels = 256;

// The record's body: the game in play's kind, then each level and its
// kind. False when it is not one the game writes.
bool ParseUntold(vek::cBitStream& record, cUntold* untold)
{
    const size_t left = record.BytesLeft();
    if (left < 4 || (left - 4) % 8 != 0 || (left - 4) / 8 > kMostUntoldLevels) return false;
    const int32_t game = record.ReadInt();
    if (game < 0 || game > kMostNoticeKind) return false;
    untold->game = game;
    while (record.BytesLeft() >= 8) {
        const int32_t slot = record.ReadInt();
        const int32_t kind = record.ReadInt();
        if (slot < 0 || kind <= e_noticeNone || kind > kMostNoticeKind) return false;
        untold->levels[slot] = kind;
    }
    return true;
}

} // namespace

cUntold ReadUntold(const vek::filename& folder, const char* sender)
{
    const vek::filename file = vek::AppendPath(folder, kUntoldNotice);
    if (!IsThere(file)) return cUntold();
    vek::cBitStream record;
    uint32_t stamp = 0;
    float version = 0.0f;
    cUntold untold;
    if (vek::cDataManager::ReadBinary(&record, file) == vek::cDataManager::Ok &&
        TakeMark(record, &stamp, &version) == eMark::e_checked && ParseUntold(record, &untold))
        return untold;
    vek::LogWarning(sender, "%s is damaged; it is kept as .bad and holds no notice\n", file.path);
    MoveAsideAsBad(file, sender);
    return cUntold();
}

namespace {

// Enough for every damage of a profile told since its saves were last
// written; an older entry gives way to a newer one.
constexpr size_t kMostTold = 256;

struct cTold {
    int32_t slot;
    uint32_t key;
};

std::vector<cTold> ReadTold(const vek::filename& folder, const char* sender)
{
    std::vector<cTold> told;
    const vek::filename file = vek::AppendPath(folder, kToldRecord);
    if (!IsThere(file)) return told;
    vek::cBitStream record;
    uint32_t stamp = 0;
    float version = 0.0f;
    if (vek::cDataManager::ReadBinary(&record, file) == vek::cDataManager::Ok &&
        TakeMark(record, &stamp, &version) == eMark::e_checked && record.BytesLeft() % 8 == 0 &&
        record.BytesLeft() / 8 <= kMostTold) {
        while (record.BytesLeft() >= 8) {
            const int32_t slot = record.ReadInt();
            told.push_back(cTold{slot, static_cast<uint32_t>(record.ReadInt())});
        }
        return told;
    }
    vek::LogWarning(sender, "%s is damaged; it is kept as .bad and holds nothing told\n", file.path);
    MoveAsideAsBad(file, sender);
    return told;
}

void WriteTold(const vek::filename& folder, std::vector<cTold> told, const char* sender)
{
    const vek::filename file = vek::AppendPath(folder, kToldRecord);
    if (told.empty()) {
        const std::string native = vek::platform::ToNativePath(file.path);
        if (IsPlainFile(native)) vek::platform::RemoveFile(native);
        return;
    }
    if (told.size() > kMostTold) told.erase(told.begin(), told.end() - static_cast<std::ptrdiff_t>(kMostTold));
    vek::cBitStream body;
    for (const cTold& entry : told) {
        body.WriteInt(entry.slot);
        body.WriteInt(static_cast<int32_t>(entry.key));
    }
    const vek::cBitStream record = Remarked(body, 0, 0.0f);
    if (vek::cDataManager::WriteBinary(&record, file) != vek::cDataManager::Ok)
        vek::LogWarning(sender, "%s cannot be written; what was told may be told again\n", file.path);
}

} // namespace

uint32_t FileKey(const vek::filename& file)
{
    std::vector<uint8_t> bytes;
    const std::string native = vek::platform::ToNativePath(file.path);
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(native, error);
    if (error || length > vek::cDataManager::kMaxWholeFile || !IsPlainFile(native) || !ReadBytes(native, &bytes)) return 0;
    const uint32_t key = Checksum(bytes.data(), bytes.size());
    return key == 0 ? 1 : key;
}

bool WasTold(const vek::filename& folder, int slot, uint32_t key, const char* sender)
{
    if (key == 0) return false;
    const std::vector<cTold> told = ReadTold(folder, sender);
    return std::any_of(told.begin(), told.end(), [&](const cTold& t) { return t.slot == slot && t.key == key; });
}

void NoteTold(const vek::filename& folder, int slot, const std::vector<uint32_t>& keys, const char* sender)
{
    std::vector<cTold> told = ReadTold(folder, sender);
    const size_t before = told.size();
    for (uint32_t key : keys)
        if (key != 0 && !std::any_of(told.begin(), told.end(), [&](const cTold& t) { return t.slot == slot && t.key == key; }))
            told.push_back(cTold{slot, key});
    if (told.size() != before) WriteTold(folder, std::move(told), sender);
}

void ForgetTold(const vek::filename& folder, int slot, const char* sender)
{
    if (!IsThere(vek::AppendPath(folder, kToldRecord))) return;
    std::vector<cTold> told = ReadTold(folder, sender);
    const size_t before = told.size();
    told.erase(std::remove_if(told.begin(), told.end(), [slot](const cTold& t) { return t.slot == slot; }), told.end());
    if (told.size() != before) WriteTold(folder, std::move(told), sender);
}

bool WriteUntold(const vek::filename& folder, const cUntold& untold, const char* sender)
{
    const vek::filename file = vek::AppendPath(folder, kUntoldNotice);
    if (untold.IsEmpty()) {
        const std::string native = vek::platform::ToNativePath(file.path);
        if (IsPlainFile(native)) vek::platform::RemoveFile(native);
        return true;
    }
    vek::cBitStream body;
    body.WriteInt(untold.game);
    for (const auto& [slot, kind] : untold.levels) {
        body.WriteInt(slot);
        body.WriteInt(kind);
    }
    const vek::cBitStream record = Remarked(body, 0, 0.0f);
    if (vek::cDataManager::WriteBinary(&record, file) == vek::cDataManager::Ok) return true;
    vek::LogWarning(sender, "%s cannot be written; a program ended before the notice shows leaves it untold\n",
                    file.path);
    return false;
}

void AppendMark(vek::cBitStream& out, uint32_t stamp, float version)
{
    for (uint8_t byte : MarkFor(BytesOf(out), stamp, version)) out.WriteByte(byte);
}

eMark TakeMark(vek::cBitStream& in, uint32_t* stamp, float* version)
{
    *stamp = 0;
    *version = 0.0f;
    const std::vector<uint8_t>& bytes = in.GetData();
    const size_t size = std::min(in.GetByteCount(), bytes.size());
    if (in.GetReadPos() != 0) return eMark::e_none;
    size_t markBytes = 0;
    eMark kind = eMark::e_none;
    if (size >= kMarkBytes && HasMagic(bytes.data() + size - kMarkBytes, kMagic)) {
        const uint8_t* mark = bytes.data() + size - kMarkBytes;
        vek::cBitStream sum;
        sum.SetData(mark + 12, 4);
        const uint32_t saved = static_cast<uint32_t>(sum.ReadInt());
        if (saved != Checksum(bytes.data(), size - 4)) return eMark::e_damaged;
        markBytes = kMarkBytes;
        kind = eMark::e_checked;
    } else if (size >= kUncheckedMarkBytes && HasMagic(bytes.data() + size - kUncheckedMarkBytes, kUncheckedMagic)) {
        markBytes = kUncheckedMarkBytes;
        kind = eMark::e_unchecked;
    } else {
        return eMark::e_none;
    }
    ReadVersionAndStamp(bytes.data() + size - markBytes + 4, stamp, version);
    std::vector<uint8_t> rest(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size - markBytes));
    in.SetData(std::move(rest));
    return kind;
}

vek::cBitStream Remarked(const vek::cBitStream& body, uint32_t stamp, float version)
{
    std::vector<uint8_t> bytes = BytesOf(body);
    const std::vector<uint8_t> mark = MarkFor(bytes, stamp, version);
    bytes.insert(bytes.end(), mark.begin(), mark.end());
    vek::cBitStream out;
    out.SetData(std::move(bytes));
    return out;
}

uint32_t BytesKey(const vek::cBitStream& stream)
{
    const std::vector<uint8_t> bytes = BytesOf(stream);
    return Checksum(bytes.data(), bytes.size());
}

bool WasKeptAsBad(const vek::filename& file)
{
    const std::string native = vek::platform::ToNativePath(file.path);
    std::vector<uint8_t> bytes, kept;
    if (!ReadBytes(native, &bytes)) return false;
    for (int n = 0; n < kBadNames; ++n)
        if (IsPlainFile(BadName(native, n)) && ReadBytes(BadName(native, n), &kept) && kept == bytes) return true;
    return false;
}

void KeepAsBad(const vek::filename& file)
{
    vek::cBitStream old;
    const int read = vek::cDataManager::ReadBinary(&old, file);
    // An empty file is kept as the empty file it is.
    bool empty = false;
    if (read == vek::cDataManager::InternalError) {
        vek::cFile f;
        empty = f.Open(file, "rb") == vek::cFile::e_openOk && f.GetSize() == 0;
    }
    if (read != vek::cDataManager::Ok && !empty) return;
    if (WasKeptAsBad(file)) return;
    const std::string native = vek::platform::ToNativePath(file.path);
    const std::string bad = TakeBadName(native);
    if (bad.empty()) return;
    vek::cDataManager::WriteBinary(&old, vek::filename(file.path + bad.substr(native.size())));
}

bool MoveAsideAsBad(const vek::filename& file, const char* sender)
{
    namespace fs = vek::platform;
    const std::string native = fs::ToNativePath(file.path);
    // (A link to nothing, or in a loop, is there too: it goes aside.)
    if (!IsThere(file)) return true;
    // Bytes kept already need no second copy.
    if (WasKeptAsBad(file) && fs::RemoveFile(native)) return true;
    const std::string bad = TakeBadName(native);
    if (!bad.empty() && std::rename(native.c_str(), bad.c_str()) == 0) return true;
    vek::LogWarning(sender, "%s cannot be moved aside as %s.bad; it is kept as it is\n", file.path, file.path);
    return false;
}

bool SettlePending(const vek::filename& target, uint32_t committedStamp, const char* sender)
{
    namespace fs = vek::platform;
    const vek::filename next(target.path + kNext);
    const std::string native = fs::ToNativePath(next.path);
    if (!fs::PathExists(native)) return true;
    const bool folder = fs::IsFolder(native);
    bool damaged = false;
    if (!folder) {
        vek::cBitStream pending;
        uint32_t stamp = 0;
        float version = 0.0f;
        const int read = vek::cDataManager::ReadBinary(&pending, next);
        const eMark mark = read == vek::cDataManager::Ok ? TakeMark(pending, &stamp, &version) : eMark::e_none;
        // The game writes each part whole, with its checksum: anything
        // else there was damaged after it was written, and is kept.
        damaged = read != vek::cDataManager::Unreadable && mark != eMark::e_checked;
        // Only a whole file of the committed save is put in place.
        if (mark == eMark::e_checked && committedStamp != 0 && stamp == committedStamp &&
            std::rename(native.c_str(), fs::ToNativePath(target.path).c_str()) == 0) {
            vek::LogText(sender, "%s: the save interrupted before it was complete is completed\n", target.path);
            return true;
        }
    }
    if (damaged) {
        const bool kept = WasKeptAsBad(next);
        if (MoveAsideAsBad(next, sender)) {
            if (!kept) vek::LogWarning(sender, "%s is damaged; it is not put in place and is kept as .bad\n", next.path);
            return true;
        }
    }
    if (folder ? fs::RemoveDir(native) : fs::RemoveFile(native)) return true;
    // A folder with something in it would make every later save of this
    // file fail: it goes aside, where the player can still find it.
    const std::string aside = TakeBadName(native);
    if (!aside.empty() && std::rename(native.c_str(), aside.c_str()) == 0) {
        vek::LogWarning(sender, "%s is in the way of the save; moved aside as %s\n", next.path,
                        next.path + aside.substr(native.size()));
        return true;
    }
    vek::LogWarning(sender, "%s is in the way of the save and cannot be moved; the game cannot be saved\n",
                    next.path);
    return false;
}

bool CarryOver(const vek::filename& target, uint32_t stamp)
{
    const vek::filename next(target.path + kNext);
    vek::cFileSystem fs;
    if (fs.Exist(next) || !fs.Exist(target)) return true;
    vek::cBitStream part;
    if (vek::cDataManager::ReadBinary(&part, target) != vek::cDataManager::Ok) return false;
    uint32_t oldStamp = 0;
    float oldVersion = 0.0f;
    if (TakeMark(part, &oldStamp, &oldVersion) == eMark::e_damaged) return true;
    const vek::cBitStream restamped = Remarked(part, stamp, oldVersion);
    return vek::cDataManager::WriteBinary(&restamped, next) == vek::cDataManager::Ok;
}

void PutInPlace(const std::vector<vek::filename>& targets, bool committed)
{
    namespace fs = vek::platform;
    for (const vek::filename& target : targets) {
        const std::string next = fs::ToNativePath(target.path + kNext);
        if (committed)
            std::rename(next.c_str(), fs::ToNativePath(target.path).c_str());
        else
            std::remove(next.c_str());
    }
}

} // namespace save_set

// ---- the whole folder, looked at once ----

namespace save_set {

namespace {

// The file at the name, its mark read from its last bytes. A file larger
// than any the game writes is looked at as one without a mark: its reader
// refuses it.
cFileLook LookAtFile(const vek::filename& file, bool linkToNothingIsMissing = false)
{
    cFileLook look;
    const std::string native = vek::platform::ToNativePath(file.path);
    std::error_code error;
    const std::filesystem::file_status own = std::filesystem::symlink_status(native, error);
    if (error || !std::filesystem::exists(own)) return look;
    const std::filesystem::file_status target = std::filesystem::status(native, error);
    if (linkToNothingIsMissing && !error && target.type() == std::filesystem::file_type::not_found) return look;
    if (error || !std::filesystem::is_regular_file(target)) {
        look.entry = eEntry::e_notAFile;
        return look;
    }
    look.entry = eEntry::e_file;
    const uintmax_t length = std::filesystem::file_size(native, error);
    std::vector<uint8_t> bytes;
    if (error || length < kMarkBytes || length > vek::cDataManager::kMaxWholeFile || !ReadBytes(native, &bytes))
        return look;
    look.bytes = Checksum(bytes.data(), bytes.size());
    vek::cBitStream stream;
    stream.SetData(std::move(bytes));
    look.mark = TakeMark(stream, &look.stamp, &look.version);
    look.whole = look.mark == eMark::e_checked;
    return look;
}

cSaveLook LookAtSave(const vek::filename& folder)
{
    cSaveLook look;
    look.save = LookAtFile(vek::AppendPath(folder, "save.dat"));
    look.level = LookAtFile(vek::AppendPath(folder, "level.dat"));
    look.island = LookAtFile(vek::AppendPath(folder, "island.dat"));
    return look;
}

// The level a numbered folder's name gives; -1 for one no level has.
int SlotOf(const vek::filename& entry, int levelCount)
{
    const std::string name = entry.GetFile();
    if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int slot = std::stoi(name);
    return slot < levelCount ? slot : -1;
}

cProgressFile ProgressFileOf(const cProgressLook& p)
{
    cProgressFile f;
    f.state = p.otherLayout                          ? eFileState::e_otherLayout
              : p.file.entry == eEntry::e_missing    ? eFileState::e_missing
              : p.file.entry == eEntry::e_notAFile ? eFileState::e_notAFile
              : p.file.whole                       ? eFileState::e_whole
                                                   : eFileState::e_damaged;
    if (f.IsWhole()) {
        f.stamp = p.file.stamp;
        f.progress = p.progress;
        f.medals = p.medals;
        f.times = p.times;
    }
    return f;
}

// The stamp of the committed save, when the two whole progress files
// disagree (0 when it cannot tell).
uint32_t PairingStamp(const cFolderLook& look)
{
    const cProgressFile file = ProgressFileOf(look.player);
    const cProgressFile copy = ProgressFileOf(look.copy);
    const cFileLook& save = look.gameInPlay.save;
    return file.IsWhole() && copy.IsWhole() && file.stamp != copy.stamp && save.entry == eEntry::e_file &&
                   IsMarked(save.mark)
               ? save.stamp
               : 0;
}

} // namespace

cFolderLook ScanFolder(const vek::filename& folder, int levelCount, const cValueReaders& readers,
                       const cProgressInHand* inHand)
{
    namespace fs = vek::platform;
    cFolderLook look;
    look.levelCount = levelCount;
    // A progress file that is a link to nothing reads as missing.
    look.player.file = LookAtFile(vek::AppendPath(folder, "player.dat"), true);
    look.copy.file = LookAtFile(vek::AppendPath(folder, kPlayerCopy), true);
    look.copyPending = IsThere(vek::filename(vek::AppendPath(folder, kPlayerCopy).path + kNext));
    look.gameInPlay = LookAtSave(folder);
    for (const vek::filename& entry : NumberedFolders(folder)) {
        const int slot = SlotOf(entry, levelCount);
        if (slot >= 0) look.saves[slot] = LookAtSave(vek::filename(entry.path + "/"));
    }
    const vek::filename copies = CopyFolderEntry(folder, -1);
    if (!IsLinked(copies) && fs::IsFolder(fs::ToNativePath(copies.path))) {
        for (const vek::filename& entry : NumberedFolders(vek::filename(copies.path + "/"))) {
            const int slot = SlotOf(entry, levelCount);
            if (slot < 0 || IsLinked(entry)) continue;
            look.copies[slot] = LookAtSave(vek::filename(entry.path + "/"));
        }
    }
    look.journal = IsThere(vek::AppendPath(folder, kConversionJournal));
    look.conversionUnderWay = look.journal && IsConversionUnderWay(folder);
    if (inHand) {
        look.loaded = true;
        look.inHand = *inHand;
    }

    const bool checked = IsCheckedLook(look);
    if (readers.progress) {
        if (look.player.file.entry == eEntry::e_file)
            readers.progress(vek::AppendPath(folder, "player.dat"), checked, &look.player);
        if (look.copy.file.entry == eEntry::e_file)
            readers.progress(vek::AppendPath(folder, kPlayerCopy), checked, &look.copy);
    }
    if (readers.save) {
        const cProgressDecision pair = DecideProgressFiles(ProgressFileOf(look.player), ProgressFileOf(look.copy),
                                                           PairingStamp(look));
        cProgressLook progress = pair.read == eProgressPick::e_file   ? look.player
                                 : pair.read == eProgressPick::e_copy ? look.copy
                                                                      : cProgressLook();
        if (look.loaded) {
            progress.progress = look.inHand.progress;
            progress.continueLevel = look.inHand.continueLevel;
            progress.medals = look.inHand.medals;
        }
        if (look.gameInPlay.save.entry == eEntry::e_file)
            readers.save(vek::AppendPath(folder, "save.dat"), -1, checked, progress, &look.gameInPlay);
        for (auto& [slot, save] : look.saves)
            if (save.save.entry == eEntry::e_file)
                readers.save(vek::AppendPath(SlotFolder(folder, slot), "save.dat"), slot, checked, progress, &save);
        for (auto& [slot, copy] : look.copies)
            if (copy.save.entry == eEntry::e_file)
                readers.save(vek::AppendPath(SlotFolder(NewestCopyFolder(folder), slot), "save.dat"), slot, checked,
                             progress, &copy);
    }
    return look;
}

bool IsCheckedLook(const cFolderLook& look)
{
    if (look.copy.file.IsThere()) return true;
    if (look.conversionUnderWay) return false;
    if (look.copyPending) return true;
    const auto checkedSet = [](const cSaveLook& s) {
        return s.save.mark == eMark::e_checked || s.level.mark == eMark::e_checked || s.island.mark == eMark::e_checked;
    };
    if (look.player.file.mark == eMark::e_checked || checkedSet(look.gameInPlay)) return true;
    for (const auto& entry : look.saves)
        if (checkedSet(entry.second)) return true;
    return false;
}

namespace {

cSetLook SetLookOf(const cSaveLook& s)
{
    cSetLook look;
    look.saveChecked = s.save.entry == eEntry::e_file && s.save.mark == eMark::e_checked;
    look.stamp = look.saveChecked ? s.save.stamp : 0;
    look.whole = look.saveChecked;
    look.level = s.level.IsThere();
    look.island = s.island.IsThere();
    for (const cFileLook* part : {&s.level, &s.island})
        if (part->IsThere() && (part->mark != eMark::e_checked || part->stamp != look.stamp)) look.whole = false;
    return look;
}

} // namespace

cSetLook LookAtSet(const vek::filename& folder) { return SetLookOf(LookAtSave(folder)); }

namespace {

// What keeps the save's "save.dat", when it is a file, from giving its
// record: its mark damaged or (in a checked profile) missing, or its
// values not taken whole.
eRecordFault RecordFaultOf(const cSaveLook& s, bool checked)
{
    if (s.save.entry != eEntry::e_file) return eRecordFault::e_none;
    if (s.save.mark == eMark::e_damaged) return eRecordFault::e_checksum;
    if (LacksTodaysMark(s.save.mark, checked)) return eRecordFault::e_noTodaysMark;
    return s.save.whole ? eRecordFault::e_none : eRecordFault::e_values;
}

// Whether the save's "save.dat" reads whole.
bool SaveReadsWhole(const cSaveLook& s, bool checked)
{
    return s.save.entry == eEntry::e_file && RecordFaultOf(s, checked) == eRecordFault::e_none;
}

// What the reading of a set finds, before what it costs is decided.
struct cSetFound {
    eSetState state = eSetState::e_none;
    bool saveWhole = false;    // its "save.dat" read whole (and pairs)
    bool partRefused = false;  // level.dat or island.dat no file that can be read
    bool partDamaged = false;  // level.dat or island.dat damaged, of another save, or lost
    bool islandLost = false;
};

// Whether the layout a mark names is today's: a layout no game wrote is
// read as today's (its files were written together).
bool IsTodaysLayout(float version)
{
    const bool known = version >= 0.6f - 1e-4f && version <= kTodaysLayout + 1e-4f;
    return !known || version >= kTodaysLayout - 1e-4f;
}

// What the save's "save.dat" says of its other files.
cSetFacts FactsOf(const cSaveLook& s, int slot, bool checked, int continueLevel)
{
    cSetFacts facts;
    const bool marked = s.save.entry == eEntry::e_file && IsMarked(s.save.mark) && !LacksTodaysMark(s.save.mark, checked);
    const bool writtenWhole = marked && IsTodaysLayout(s.save.version);
    facts.stamp = marked ? s.save.stamp : 0;
    facts.markedWhole = writtenWhole || checked;
    facts.checked = (writtenWhole && s.save.mark == eMark::e_checked) || checked;
    facts.expectsIsland = checked && facts.stamp != 0;
    facts.expectsField = slot == -1 && facts.expectsIsland && continueLevel >= 0;
    return facts;
}

cSetFound FindSet(const cSaveLook& s, int slot, bool checked, uint32_t playStamp, int continueLevel, int progress)
{
    cSetFound found;
    if (!s.save.IsThere()) {
        found.state = IsLostSave(slot, playStamp, continueLevel, progress, checked) ? eSetState::e_missing
                                                                                    : eSetState::e_none;
        return found;
    }
    if (s.save.entry == eEntry::e_notAFile) {
        found.state = eSetState::e_refused;
        return found;
    }
    const bool marked = IsMarked(s.save.mark) && !LacksTodaysMark(s.save.mark, checked);
    const bool writtenWhole = marked && IsTodaysLayout(s.save.version);
    if (slot == -1 && marked && !PairsWithProgress(playStamp, s.save.stamp, writtenWhole)) {
        found.state = eSetState::e_foreign;
        return found;
    }
    if (!SaveReadsWhole(s, checked)) {
        found.state = eSetState::e_damaged;
        return found;
    }
    found.saveWhole = true;
    const cSetFacts facts = FactsOf(s, slot, checked, continueLevel);
    for (const cFileLook* part : {&s.level, &s.island}) {
        if (part->entry == eEntry::e_notAFile) found.partRefused = true;
        if (part->entry != eEntry::e_file) continue;
        if (part->mark == eMark::e_damaged || JudgePart(facts, part->mark, part->stamp) != ePartFault::e_ofTheSet) {
            found.partDamaged = true;
            if (part == &s.island) found.islandLost = true;
        }
    }
    // The parts of a save of a checked profile read whole: gone, they are lost.
    if (facts.expectsIsland && !s.island.IsThere()) found.partDamaged = found.islandLost = true;
    if (facts.expectsField && !s.level.IsThere()) found.partDamaged = true;
    found.state = found.partRefused ? eSetState::e_refused : found.partDamaged ? eSetState::e_damaged : eSetState::e_whole;
    return found;
}

} // namespace

std::vector<cFileAction> ProgressFiles(const cProgressDecision& decision, eFileState file, eFileState copy)
{
    std::vector<cFileAction> actions;
    if (decision.read == eProgressPick::e_none) {
        if (file == eFileState::e_otherLayout) return {{"player.dat", eFileFate::e_keep, ""}, {"save.dat", eFileFate::e_keep, ""}};
        if (copy == eFileState::e_notAFile && file != eFileState::e_notAFile)
            actions.push_back({kPlayerCopy, eFileFate::e_moveAside, ""});
        if (file == eFileState::e_damaged) actions.push_back({"player.dat", eFileFate::e_keep, ""});
        return actions;
    }
    const bool fromFile = decision.read == eProgressPick::e_file;
    const char* loser = fromFile ? kPlayerCopy : "player.dat";
    if (decision.loser == eLoserFate::e_keep) actions.push_back({loser, eFileFate::e_keep, ""});
    if (decision.loser == eLoserFate::e_moveAside) actions.push_back({loser, eFileFate::e_moveAside, ""});
    if (decision.rewrite) actions.push_back({loser, eFileFate::e_writeAgain, fromFile ? "player.dat" : kPlayerCopy});
    return actions;
}

std::vector<cFileAction> SetAsideGameInPlay()
{
    std::vector<cFileAction> actions{{"player.dat", eFileFate::e_keep, ""}};
    for (const char* name : {"island.dat", "level.dat", "save.dat"}) actions.push_back({name, eFileFate::e_moveAside, ""});
    return actions;
}

std::vector<cFileAction> KeepSet(int slot)
{
    const std::string in = slot >= 0 ? std::to_string(slot) + "/" : std::string();
    std::vector<cFileAction> actions;
    for (const char* name : {"save.dat", "level.dat", "island.dat"}) actions.push_back({in + name, eFileFate::e_keep, ""});
    return actions;
}

size_t ApplyFiles(const vek::filename& folder, const std::vector<cFileAction>& actions, const char* sender)
{
    size_t done = 0;
    for (const cFileAction& action : actions) {
        const vek::filename file = vek::AppendPath(folder, action.name);
        if (action.fate == eFileFate::e_keep) {
            KeepAsBad(file);
        } else if (action.fate == eFileFate::e_moveAside) {
            if (!MoveAsideAsBad(file, sender)) break;
        } else {
            vek::cBitStream bytes;
            if (vek::cDataManager::ReadBinary(&bytes, vek::AppendPath(folder, action.from)) != vek::cDataManager::Ok) break;
            if (vek::cDataManager::WriteBinary(&bytes, file) != vek::cDataManager::Ok) {
                vek::LogWarning(sender, "%s could not be written again from %s\n", file.path, action.from);
                break;
            }
        }
        ++done;
    }
    return done;
}

ePartFault JudgePart(const cSetFacts& set, eMark mark, uint32_t stamp)
{
    if (IsMarked(mark) && set.stamp != 0 && stamp != 0 && stamp != set.stamp) return ePartFault::e_otherSave;
    if (!IsMarked(mark) && mark != eMark::e_damaged && set.markedWhole) return ePartFault::e_noMark;
    if (mark != eMark::e_checked && mark != eMark::e_damaged && set.checked) return ePartFault::e_noChecksum;
    return ePartFault::e_ofTheSet;
}

std::vector<cFileAction> TakeFindings(cFolderDecision* d, int slot, const cSetFindings& found)
{
    cSetDecision& set = slot == -1 ? d->gameInPlay : d->saves[slot];
    set.restores = set.restores || found.recordLost;
    set.islandLost = set.islandLost || found.islandLost;
    // A set found damaged is kept whole before anything writes over it
    // (one of another moment was set aside whole already).
    std::vector<cFileAction> due;
    if (found.partDamaged && set.state != eSetState::e_foreign && set.files.empty()) set.files = due = KeepSet(slot);
    if (slot != -1) return due;
    cSetParts parts;
    parts.winWaits = d->winWaits && !set.restores;
    parts.damaged = found.partDamaged;
    parts.refused = found.partRefused;
    parts.islandLost = set.islandLost;
    d->winGivenUp = d->winGivenUp || GivesUpWin(parts);
    return due;
}

cFolderDecision DecideFolder(const cFolderLook& look)
{
    cFolderDecision d;
    d.checkedProfile = IsCheckedLook(look);
    d.endsJournal = look.journal && (look.copy.file.IsThere() || !look.conversionUnderWay);
    const bool checked = d.checkedProfile;

    // The progress: "player.dat" or its copy.
    const cProgressFile file = ProgressFileOf(look.player);
    const cProgressFile copy = ProgressFileOf(look.copy);
    d.progress = DecideProgressFiles(file, copy, PairingStamp(look));
    const bool fromFile = d.progress.read == eProgressPick::e_file;
    d.files = ProgressFiles(d.progress, file.state, copy.state);
    // What the progress read holds (the profile's defaults when neither is
    // read), or what a loaded profile holds in hand.
    uint32_t playStamp = 0;
    int32_t progressLevel = 0;
    int32_t continueLevel = -1;
    size_t medals = 0;
    if (d.progress.read != eProgressPick::e_none) {
        const cProgressLook& won = fromFile ? look.player : look.copy;
        playStamp = won.file.stamp;
        progressLevel = won.progress;
        continueLevel = won.continueLevel;
        medals = won.medals;
    }

    if (look.loaded) {
        playStamp = look.inHand.playStamp;
        progressLevel = look.inHand.progress;
        continueLevel = look.inHand.continueLevel;
        medals = look.inHand.medals;
    }

    // The game in play.
    cSetFound play = FindSet(look.gameInPlay, -1, checked, playStamp, continueLevel, progressLevel);
    // A game in play whose progress is gone, and its copy with it: nothing
    // of it may be handed out to the profile that starts afresh.
    if (!look.loaded && d.progress.read == eProgressPick::e_none && file.state == eFileState::e_missing &&
        look.gameInPlay.save.IsThere()) {
        play = cSetFound();
        play.state = eSetState::e_foreign;
    }
    d.gameInPlay.state = play.state;
    d.gameInPlay.record = RecordFaultOf(look.gameInPlay, checked);
    // A game in play of another moment is moved aside: nothing of it is read.
    if (play.state != eSetState::e_foreign)
        d.gameInPlay.facts = FactsOf(look.gameInPlay, -1, checked, continueLevel);
    else
        d.gameInPlay.facts.markedWhole = d.gameInPlay.facts.checked = checked;
    d.gameInPlay.islandLost = play.islandLost;
    if (play.state == eSetState::e_foreign) d.gameInPlay.files = SetAsideGameInPlay();
    // A damaged record's set is kept as it loads; a damaged part's, once
    // its reader finds it (TakeFindings).
    if (play.state == eSetState::e_damaged && !play.saveWhole) d.gameInPlay.files = KeepSet(-1);
    // A waiting win is whole or gone.
    cSetParts parts;
    parts.winWaits = play.saveWhole && continueLevel >= 0 &&
                     (look.gameInPlay.winStep != 0 ||
                      (continueLevel == progressLevel && progressLevel >= 0 &&
                       medals > static_cast<size_t>(progressLevel)));
    parts.damaged = play.partDamaged;
    parts.refused = play.partRefused;
    parts.islandLost = play.islandLost;
    d.winWaits = parts.winWaits;
    d.winGivenUp = GivesUpWin(parts);
    // A game in play not read whole is not continued.
    if (play.state != eSetState::e_whole && play.state != eSetState::e_none) continueLevel = -1;

    // The numbered saves: those there, and those the progress wrote.
    std::map<int, cSetFound> found;
    const int top = std::min(progressLevel, look.levelCount - 1);
    for (int slot = 0; slot <= top; ++slot) found[slot];
    for (const auto& entry : look.saves) found[entry.first];
    for (auto& [slot, f] : found) {
        const auto own = look.saves.find(slot);
        const cSaveLook none;
        const cSaveLook& s = own == look.saves.end() ? none : own->second;
        cSetDecision& set = d.saves[slot];
        // Only the level's own copy stands for it, and only a copy of a
        // level the progress reached: one above it is of a win whose
        // progress was never written.
        const auto copy = slot <= progressLevel ? look.copies.find(slot) : look.copies.end();
        if (copy != look.copies.end() && PutsBackFromCopy(SetLookOf(s), SetLookOf(copy->second))) {
            f.state = eSetState::e_putBack;
            f.saveWhole = SaveReadsWhole(copy->second, checked);
            set.state = f.state;
            set.record = RecordFaultOf(copy->second, checked);
            set.facts = FactsOf(copy->second, slot, checked, continueLevel);
            // The files it replaces are kept; one that holds the copy's
            // very bytes loses nothing, and is left as it is.
            for (const cFileAction& keep : KeepSet(slot)) {
                const std::string name = keep.name.substr(keep.name.find('/') + 1);
                const auto fileOf = [&name](const cSaveLook& save) -> const cFileLook& {
                    return name == "save.dat" ? save.save : name == "level.dat" ? save.level : save.island;
                };
                const cFileLook& own = fileOf(s);
                const cFileLook& kept = fileOf(copy->second);
                const bool same = own.entry == eEntry::e_file && kept.entry == eEntry::e_file && own.bytes != 0 &&
                                  own.bytes == kept.bytes;
                if (own.IsThere() && !same) set.files.push_back(keep);
            }
            continue;
        }
        f = FindSet(s, slot, checked, playStamp, continueLevel, progressLevel);
        set.state = f.state;
        set.record = RecordFaultOf(s, checked);
        set.facts = FactsOf(s, slot, checked, continueLevel);
        set.islandLost = f.islandLost;
        if (f.state == eSetState::e_damaged && !f.saveWhole) set.files = KeepSet(slot);
    }

    // Which save restores each lost one: the first of the order that reads whole.
    const bool playWhole = play.state == eSetState::e_whole || play.state == eSetState::e_none;
    const auto readsWhole = [&](int k) {
        if (k == -1) return play.saveWhole;
        const auto f = found.find(k);
        return f != found.end() && f->second.saveWhole;
    };
    const auto restoreFrom = [&](int slot) {
        for (int k : RestoreOrder(slot, progressLevel, continueLevel, playWhole, look.levelCount))
            if (readsWhole(k)) return k;
        return -2;
    };
    // A save whose record cannot be used (lost, damaged, refused, of
    // another moment, or never written below the progress) takes what it
    // holds from another save, as does one whose island alone is lost.
    const auto recordLost = [&](int slot, const cSetFound& f) {
        switch (f.state) {
        case eSetState::e_none:
        case eSetState::e_missing: return slot == -1 ? progressLevel > 0 : slot > 0;
        case eSetState::e_whole:
        case eSetState::e_putBack: return false;
        case eSetState::e_foreign: return true;
        default: return !f.saveWhole;
        }
    };
    d.gameInPlay.restores = recordLost(-1, play);
    d.gameInPlay.restoreFrom = restoreFrom(-1);
    for (auto& [slot, set] : d.saves) {
        set.restores = recordLost(slot, found[slot]);
        set.restoreFrom = restoreFrom(slot);
    }

    return d;
}

} // namespace save_set
