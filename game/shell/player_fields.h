#pragma once
// The readers of the profile's records: "player.dat" and a save's
// "save.dat", read value by value with the range each value is written in.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/bitstream.h"
#include "engine/core/format.h"
#include "engine/core/vekstring.h"

class cPlayer;

namespace player_fields {

// The layouts this game reads: 0.6 (no value lists, no tutorial switch),
// 0.7 and 0.8 (task times from above 0.7), 0.9. Any other value (0, NaN,
// a later version) says the file is not one this game can read.
bool IsKnownVersion(float version);

// Reads the values of a saved file and notices when the file holds fewer
// bytes than its own counts and fields need. A count that cannot fit the
// bytes left refuses the rest of the record: nothing more is read, and the
// loader gives the whole record its defaults.
class cReader {
public:
    explicit cReader(vek::cBitStream& stream) : m_Stream(stream) {}

    void Int(int32_t& value)
    {
        if (Need(4)) value = m_Stream.ReadInt();
    }
    void Float(float& value)
    {
        if (Need(4)) value = m_Stream.ReadFloat();
    }
    void String(vek::string& value)
    {
        if (!Need(2)) return;
        const size_t before = m_Stream.BytesLeft();
        vek::string text = m_Stream.ReadString();
        if (before - 2 < text.size()) {
            Stop();
            return;
        }
        value = std::move(text);
    }
    // A value the game only ever writes between lo and hi: one outside says
    // the record is damaged, and the whole record keeps its defaults (never
    // the nearest end of the range, which could hand out unearned progress).
    void IntIn(int32_t& value, int32_t lo, int32_t hi, const char* what)
    {
        if (!Need(4)) return;
        const int32_t read = m_Stream.ReadInt();
        if (read >= lo && read <= hi) {
            value = read;
            return;
        }
        OutOfRange(what, read);
    }
    void OutOfRange(const char* what, int32_t read)
    {
        m_strOutOfRange = vek::Formatted("%s %i is out of range", what, read);
        Stop();
    }
    void FloatOutOfRange(const char* what, float read)
    {
        m_strOutOfRange = vek::Formatted("%s %s is out of range", what, vek::Formatted("%g", static_cast<double>(read)));
        Stop();
    }
    // A count of items of four bytes. One that is negative or runs past the
    // end of the file refuses the rest (-1): the values after it would be
    // read from the wrong bytes.
    int32_t Count()
    {
        int32_t count = 0;
        if (!Need(4)) return -1;
        count = m_Stream.ReadInt();
        if (count == 0) return 0;
        if (count < 0 || static_cast<size_t>(count) > m_Stream.BytesLeft() / 4) {
            m_bCountRefused = true;
            Stop();
            return -1;
        }
        return count;
    }
    // A fixed-size list: values past its size are read and dropped, missing
    // ones keep their value.
    void FixedList(std::vector<int32_t>& list)
    {
        const int32_t count = Count();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t value = m_Stream.ReadInt();
            if (static_cast<size_t>(i) < list.size()) list[static_cast<size_t>(i)] = value;
        }
    }
    template <class T>
    void List(std::vector<T>& list)
    {
        const int32_t count = Count();
        if (count < 0) return;
        list.clear();
        list.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, float>)
                list.push_back(m_Stream.ReadFloat());
            else
                list.push_back(m_Stream.ReadInt());
        }
    }
    // The rest of the file is not read: it keeps its defaults.
    void Stop()
    {
        m_bShort = true;
        m_bStopped = true;
    }
    void MarkShort() { m_bShort = true; }
    void RefuseCount()
    {
        m_bCountRefused = true;
        Stop();
    }
    bool IsStopped() const { return m_bStopped; }
    bool IsShort() const { return m_bShort; }
    bool WasCountRefused() const { return m_bCountRefused; }
    const vek::string& OutOfRangeText() const { return m_strOutOfRange; }
    vek::cBitStream& Stream() { return m_Stream; }

private:
    bool Need(size_t bytes)
    {
        if (m_bStopped) return false;
        if (m_Stream.BytesLeft() >= bytes) return true;
        Stop();
        return false;
    }

    vek::cBitStream& m_Stream;
    bool m_bShort = false;
    bool m_bStopped = false;
    bool m_bCountRefused = false;
    vek::string m_strOutOfRange;
};

// What the damage warning says of the file: nothing of it is used.
vek::string DamageText(const cReader& in);
// The fields of "player.dat" after its version, read into the profile, the
// tutorial switch into `training`. A value the game never writes stops the
// reader.
void ReadPlayerFields(cPlayer& player, cReader& in, int32_t& training);
// The record of "save.dat" of the slot, read into the profile (the game in
// play's clock, car load, next task and tasks first) and the rule counter
// into `ruleCounter`. A value the game never writes stops the reader.
void ReadGameFields(cPlayer& player, cReader& in, int slot, float version, int32_t& ruleCounter);

} // namespace player_fields
