/*
 * These tests cover the Lua script host. They check that only one global host exists at a time,
 * which libraries a state opens, and how print reaches a Lua handler, the console and the log.
 * They also check how LoadFile, DoString and CallFunction report failures, that backslash paths
 * work in io and os, and the memory and quit-signal bounds on LoadValuesFile. Most tests use
 * ScriptFixture for the state L and helpers such as Run, Global, WriteData, Console and
 * LogContents. The ScriptHostLife tests instead use CreateScript/DestroyScript or a bare cScript.
 * Many checks compare lua_gettop before and after a call to show the host leaves the stack as it
 * found it.
 */
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/console.h"
#include "engine/core/script.h"
#include "platform/window.h"
#include "script_fixture.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace {

using namespace std::string_literals;
using vektest::ReadFile;
using vektest::ScriptFixture;
using vektest::WriteFile;

// Counts matches that may overlap, since each search restarts one byte past the last hit. For
// example, "aaa" holds "aa" twice. An empty piece matches at every position, so it gives
// text.size() + 1.
size_t CountOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// ---- the host's life ----

TEST(ScriptHostLife, SecondCreateKeepsTheFirstHostAndDestroyNeedsOne)
{
    // With no host yet, DestroyScript reports failure rather than doing nothing silently.
    EXPECT_FALSE(vek::DestroyScript());
    ASSERT_TRUE(vek::CreateScript());
    vek::cScript* first = vek::GetScript();
    lua_State* state = first->GetState();
    // A second CreateScript fails, and the next two checks show the first host and its lua_State
    // stay in place.
    EXPECT_FALSE(vek::CreateScript());
    EXPECT_EQ(vek::GetScript(), first);
    EXPECT_EQ(vek::GetScript()->GetState(), state);
    EXPECT_TRUE(vek::DestroyScript());
    EXPECT_EQ(vek::GetScript(), nullptr);
    // After a successful destroy, a second destroy fails again, so each destroy needs a live host.
    EXPECT_FALSE(vek::DestroyScript());
}

TEST(ScriptHostLife, OperationsWithoutAStateDoNothing)
{
    // A host whose Init failed keeps a null state; the engine goes on.
    vek::cScript host;
    // Constructing the host alone leaves the state null, so every call below takes the null-state
    // path and must return false or do nothing.
    ASSERT_EQ(host.GetState(), nullptr);
    EXPECT_FALSE(host.LoadFile(vek::filename("{StaticPath}/conf/system.lua")));
    EXPECT_FALSE(host.DoString("x = 1"));
    EXPECT_FALSE(host.CallFunction("LoadSettings"));
    EXPECT_FALSE(host.CallFunction("WriteSettings", vek::string("path")));
    int object = 0;
    host.RegisterVar("theObject", &object);
    EXPECT_FALSE(host.CallFunction("FillWindow", &object));
    // The test passes if these two calls return without crashing on a null state.
    vek::push_pointer(nullptr, &object);
    vek::undelete_class_rep<int>(nullptr);
}

// ---- libraries ----

class ScriptHost : public ScriptFixture {};

TEST_F(ScriptHost, OpensTheExpectedLibrariesOnly)
{
    // The whole check runs in Lua as one boolean, so a single string comparison covers every
    // library. debug, package and require must be absent, and the three host hooks must be
    // present.
    ASSERT_TRUE(Run("ok = type(coroutine.create) == 'function' and type(math.floor) == 'function'"
                    " and type(io.open) == 'function' and type(os.time) == 'function'"
                    " and type(string.format) == 'function' and type(table.insert) == 'function'"
                    " and debug == nil and package == nil and require == nil"
                    " and type(_ALERT) == 'function' and type(_ERROR) == 'function'"
                    " and type(_VEK_PRINT) == 'function'"));
    // Global returns values as text, so a Lua true reads back as "true".
    EXPECT_EQ(Global("ok"), "true");
}

// ---- print ----

TEST_F(ScriptHost, PrintJoinsItsArgumentsWithTabsAndNoLineEnd)
{
    // Replacing _VEK_PRINT with a Lua function captures each print's joined text. print() with no
    // arguments still calls it, with an empty string.
    ASSERT_TRUE(Run("got = {} _VEK_PRINT = function(t) got[#got + 1] = t end"
                    " print() print(1, nil, true) print('a', 'b')"
                    " first, second, third, count = got[1], got[2], got[3], #got"));
    EXPECT_EQ(Global("count"), "3");
    EXPECT_EQ(Global("first"), "");
    EXPECT_EQ(Global("second"), "1\tnil\ttrue");
    EXPECT_EQ(Global("third"), "a\tb");
}

TEST_F(ScriptHost, PrintWithoutAHandlerIsSilentAndBadTostringIsAnError)
{
    // A nil or non-function handler makes print a no-op rather than an error.
    EXPECT_TRUE(Run("_VEK_PRINT = nil print('nowhere') _VEK_PRINT = 5 print('nowhere')"));
    // Once tostring is replaced so it returns a table, print must raise, and pcall keeps the
    // message for the check below.
    EXPECT_TRUE(Run("tostring = function() return {} end"
                    " ok, message = pcall(print, 'x')"));
    EXPECT_EQ(Global("message"), "`tostring' must return a string to `print'");
}

TEST_F(ScriptHost, PrintCutsLongTextAndSurvivesNestedPrints)
{
    // The 5000 x's, a tab and 10 y's are cut to 2047 characters. A print made inside __tostring
    // reaches the handler before the outer print finishes, so it lands in got[2] and the outer
    // line in got[3].
    ASSERT_TRUE(Run("got = {} _VEK_PRINT = function(t) got[#got + 1] = t end"
                    " print(string.rep('x', 5000), string.rep('y', 10))"
                    " long = #got[1]"
                    " inner = setmetatable({}, {__tostring = function() print('inner') return 'outer' end})"
                    " print('a', inner, 'b')"
                    " nested1, nested2 = got[2], got[3]"));
    EXPECT_EQ(Global("long"), "2047");
    EXPECT_EQ(Global("nested1"), "inner");
    EXPECT_EQ(Global("nested2"), "a\touter\tb");
}

TEST_F(ScriptHost, PrintReachesConsoleAndLogAsAFormatWithEmptyArguments)
{
    // With the default handler the text is used as a format with no arguments: %d becomes empty,
    // %% becomes %, and the trailing newline is not kept in the console line.
    ASSERT_TRUE(Run("print('score %d of 100%% done\\n')"));
    const auto& lines = Console().vecLines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "score  of 100% done");
    EXPECT_NE(LogContents().find("of 100% done"), std::string::npos);
}

TEST_F(ScriptHost, PrintHandlerTakesAnyValue)
{
    // The native print handler is reachable from scripts with any argument.
    EXPECT_TRUE(Run("_VEK_PRINT({}) _VEK_PRINT() _VEK_PRINT(nil) _VEK_PRINT(false) _VEK_PRINT(12)"));
    const auto& lines = Console().vecLines;
    ASSERT_FALSE(lines.empty());
    // rfind at position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(lines.back().rfind("table: ", 0), 0u);
    EXPECT_NE(LogContents().find("nilfalse12"), std::string::npos);
}

// ---- running files and chunks ----

TEST_F(ScriptHost, LoadFileRunsAFileAndIsSilentForMissingOrEmptyOnes)
{
    WriteData("conf/ok.lua", "loaded = 'yes'\n");
    WriteData("conf/empty.lua", "");
    EXPECT_TRUE(Host().LoadFile(vek::filename("{StaticPath}/conf/ok.lua")));
    EXPECT_EQ(Global("loaded"), "yes");

    EXPECT_FALSE(Host().LoadFile(vek::filename("{StaticPath}/conf/missing.lua")));
    // An empty file counts as a failed load, just like a missing one.
    EXPECT_FALSE(Host().LoadFile(vek::filename("{StaticPath}/conf/empty.lua")));
    // The file layer may report the missing file; the host adds nothing.
    EXPECT_EQ(LogContents().find("cScript: </span><span class='warning'>"), std::string::npos);
}

TEST_F(ScriptHost, ScriptErrorsReachTheLogWithLineAndFile)
{
    WriteData("conf/syntax.lua", "x = 1\ny = (\n");
    WriteData("conf/runtime.lua", "a = 1\nb = 2\nc = nil + 1\n");
    // The top is recorded so the checks can show that failed loads pop their error messages.
    const int top = lua_gettop(L);

    EXPECT_FALSE(Host().LoadFile(vek::filename("{StaticPath}/conf/syntax.lua")));
    EXPECT_FALSE(Host().LoadFile(vek::filename("{StaticPath}/conf/runtime.lua")));
    EXPECT_EQ(lua_gettop(L), top);

    const std::string log = LogContents();
    EXPECT_NE(log.find(":3: unexpected symbol near"), std::string::npos) << log;
    EXPECT_NE(log.find(":3: attempt to perform arithmetic on a nil value"), std::string::npos) << log;
    EXPECT_NE(log.find("LoadFile: error in file"), std::string::npos);
    EXPECT_NE(log.find("syntax.lua"), std::string::npos);
    EXPECT_NE(log.find("runtime.lua"), std::string::npos);
    // Lua's message and the file line, for each of the two files.
    EXPECT_EQ(CountOf(log, "class='warning'"), 4u) << log;
    // The statements before the failing one ran.
    EXPECT_EQ(Global("b"), "2");
}

TEST_F(ScriptHost, ErrorsGoThroughTheScriptsAlertHandler)
{
    ASSERT_TRUE(Run("alerts = {} _ALERT = function(m) alerts[#alerts + 1] = m end"));
    // error({}) reaches _ALERT as Lua's fixed text for a non-string error object.
    EXPECT_FALSE(Run("error('first')"));
    EXPECT_FALSE(Run("error({})"));
    EXPECT_TRUE(Run("count, last = #alerts, alerts[2]"));
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(Global("last"), "(error object is a table value)");

    // Without a handler the message is still logged.
    EXPECT_TRUE(Run("_ALERT = nil"));
    // With _ALERT cleared, the message still has to reach the log.
    EXPECT_FALSE(Run("error('unhandled one')"));
    EXPECT_NE(LogContents().find("unhandled one"), std::string::npos);
}

TEST_F(ScriptHost, ChunksStopAtAZeroByteAndPrecompiledCodeIsRefused)
{
    // The s suffix keeps the embedded zero byte; a plain literal would end at it. The loader stops
    // at the zero, so "after" is never set and reads back as "".
    WriteData("conf/zero.lua", "before = 1\0after = 1\n"s);
    EXPECT_TRUE(Host().LoadFile(vek::filename("{StaticPath}/conf/zero.lua")));
    EXPECT_EQ(Global("before"), "1");
    EXPECT_EQ(Global("after"), "");

    // string.dump produces a precompiled chunk, used here only for its leading signature.
    ASSERT_TRUE(Run("dumped = string.dump(function() return 1 end)"));
    const std::string dumped = Global("dumped");
    ASSERT_FALSE(dumped.empty());
    // Precompiled chunks hold zero bytes, so they reach the loader through a
    // file that starts with the signature only; even that must not load.
    WriteData("conf/binary.lua", dumped.substr(0, dumped.find('\0')));
    EXPECT_FALSE(Host().LoadFile(vek::filename("{StaticPath}/conf/binary.lua")));
    EXPECT_NE(LogContents().find("attempt to load a binary chunk"), std::string::npos);
}

// ---- functions called by name ----

TEST_F(ScriptHost, CallingAMissingFunctionIsSilentAndLeavesTheStack)
{
    // The sentinel 42 sits below everything. The 100 repeated calls would expose a single slot
    // leaked per call.
    lua_pushinteger(L, 42);
    const int top = lua_gettop(L);
    const std::string before = LogContents();
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(Host().CallFunction("LoadSettings"));
    EXPECT_FALSE(Host().CallFunction("WriteSettings", "path"));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    // A call to a missing function writes nothing at all to the log.
    EXPECT_EQ(LogContents(), before);
    // Pops the sentinel so the fixture's stack is left as it was.
    lua_pop(L, 1);
}

TEST_F(ScriptHost, CalledFunctionsGetTheirArgumentAndLeaveNoResults)
{
    // The function returns three values. The stack check after 1000 calls shows each call drops
    // its results.
    ASSERT_TRUE(Run("calls = 0 function WriteSettings(path) calls = calls + 1 written = path"
                    " return 1, 2, 3 end"));
    const int top = lua_gettop(L);
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(Host().CallFunction("WriteSettings", vek::string("/home/u/settings.lua")));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Global("calls"), "1000");
    EXPECT_EQ(Global("written"), "/home/u/settings.lua");
}

TEST_F(ScriptHost, AnErrorInACalledFunctionIsSilent)
{
    // FillWindow is a number, not a function, so calling it fails too, and neither failure logs
    // anything.
    ASSERT_TRUE(Run("function LoadSettings() error('settings are broken') end FillWindow = 5"));
    const int top = lua_gettop(L);
    const std::string before = LogContents();
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(Host().CallFunction("LoadSettings"));
    EXPECT_FALSE(Host().CallFunction("FillWindow"));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(LogContents(), before);
}

// ---- paths handed to Lua's io and os ----

TEST_F(ScriptHost, IoAndOsPathsWithBackslashesWork)
{
    std::filesystem::create_directories(m_strDir + "/work/sub");
    // root ends in a backslash path. In the script below, each doubled backslash pair becomes one
    // backslash in Lua's string.
    lua_pushstring(L, (m_strDir + "\\work").c_str());
    lua_setglobal(L, "root");
    ASSERT_TRUE(Run("local f = assert(io.open(root .. '\\\\sub\\\\a.txt', 'w'))"
                    " f:write('one\\ntwo\\n') f:close()"
                    " lines = {} for l in io.lines(root .. '\\\\sub\\\\a.txt') do lines[#lines + 1] = l end"
                    " count = #lines"
                    " assert(os.rename(root .. '\\\\sub\\\\a.txt', root .. '\\\\sub\\\\b.txt'))"
                    " io.output(root .. '\\\\sub\\\\out.lua') io.write('done = true\\n') io.close()"
                    " io.output(io.stdout)"
                    " io.input(root .. '\\\\sub\\\\b.txt') first = io.read('*l') io.input():close()"
                    " io.input(io.stdin)"
                    " dofile(root .. '\\\\sub\\\\out.lua')"
                    " fn = assert(loadfile(root .. '\\\\sub\\\\out.lua'))"
                    " assert(os.remove(root .. '\\\\sub\\\\out.lua'))"
                    " missing = io.open(root .. '\\\\sub\\\\none.txt') == nil"))
        << LogContents();
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(Global("first"), "one");
    // Checking with forward slashes confirms the backslash paths reached real directories.
    EXPECT_TRUE(std::filesystem::exists(m_strDir + "/work/sub/b.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/work/sub/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/work/sub/out.lua"));
    ASSERT_TRUE(Run("ok = done == true and type(fn) == 'function' and missing"));
    EXPECT_EQ(Global("ok"), "true");
}

// ---- values files ----

TEST_F(ScriptHost, AValuesFileIsBoundInMemoryAndEndsOnAQuitRequest)
{
    // Doubling a string claims memory in few steps: refused at a few MiB,
    // long before the 32 MiB this one asks for (the work done, as CPU time,
    // which a loaded machine does not stretch). The bound holds for the
    // file only.
    WriteData("conf/grow.lua", "local s = 'A' for i = 1, 25 do s = s .. s end settings = { player = s }\n");
    const double cpuStart = vektest::ProcessCpuSeconds();
    // A refused allocation gives e_valuesDamaged, and the log keeps Lua's "not enough memory"
    // message.
    EXPECT_EQ(Host().LoadValuesFile(vek::filename("{StaticPath}/conf/grow.lua"), "settings"),
              vek::cScript::e_valuesDamaged);
    EXPECT_LT(vektest::ProcessCpuSeconds() - cpuStart, 1.0);
    EXPECT_NE(LogContents().find("not enough memory"), std::string::npos);
    // 23 doublings give 2^23 = 8388608 bytes through a plain chunk, which shows the values-file
    // bound does not apply here.
    ASSERT_TRUE(Run("local s = 'A' for i = 1, 23 do s = s .. s end big = #s"));
    EXPECT_EQ(Global("big"), "8388608");

    // A file that runs a while, within its steps, stops when a quit signal
    // comes (checked in a child, which owns the signal); a file as the game
    // writes it is read whole all the same.
    WriteData("conf/slow.lua", "local n = 0 for i = 1, 20000 do n = n + 1 end settings = { count = n }\n");
    const vek::filename slow("{StaticPath}/conf/slow.lua");
    // Without a quit request, the 20000-step loop runs to its end.
    EXPECT_EQ(Host().LoadValuesFile(slow, "settings"), vek::cScript::e_valuesOk);
    WriteData("conf/written.lua", "-- Written by the game at exit; plain values only.\nsettings = {\n"
                                  "  windowed = true,\n  width = 1024,\n  height = 768,\n  gamma = 1,\n"
                                  "  sound = 0.5,\n  music = 0.5,\n  mouse_speed = 0.30000001192092896,\n"
                                  "  render_info = 0,\n  cheat_mode = 0,\n  player = \"Somebody\",\n"
                                  "  player_counter = 3,\n}\n");
    // EXPECT_EXIT runs the block in a child whose exit code carries the result. 100 marks a failed
    // load of the written file; otherwise the code is whatever the slow load returns after
    // SIGTERM.
    EXPECT_EXIT(
        {
            vek::platform::CatchQuitSignals();
            std::raise(SIGTERM);
            if (Host().LoadValuesFile(vek::filename("{StaticPath}/conf/written.lua"), "settings") !=
                vek::cScript::e_valuesOk)
                std::exit(100);
            std::exit(Host().LoadValuesFile(slow, "settings"));
        },
        ::testing::ExitedWithCode(vek::cScript::e_valuesDamaged), "");
}

TEST_F(ScriptHost, AValuesFileOfManyRunawayLinesIsBoundAsAWhole)
{
    // Each line on its own stays within the memory a file may claim only
    // because it is refused: the file as a whole ends within its budget,
    // not after every line has claimed and given back its few MiB.
    std::string text;
    // Every line asks for 2^40 bytes, which is refused. Only a budget shared across the file keeps
    // 100000 refusals from taking long.
    for (int i = 0; i < 100000; ++i)
        text += "x = (function() local s=\"A\" for i=1,40 do s=s..s end return s end)()\n";
    WriteData("conf/long.lua", text);
    const vek::filename file("{StaticPath}/conf/long.lua");
    const double started = vektest::ProcessCpuSeconds();
    EXPECT_EQ(Host().LoadValuesFile(file, "settings"), vek::cScript::e_valuesDamaged);
    EXPECT_LT(vektest::ProcessCpuSeconds() - started, vektest::Scaled(2.0));
    // The run never reaches an assignment to settings, so it stays nil.
    EXPECT_EQ(Global("settings"), "");

    // A quit request that comes while it runs ends it at once.
    EXPECT_EXIT(
        {
            vek::platform::CatchQuitSignals();
            std::thread([] {
                // The detached thread raises SIGTERM 100 ms in, while LoadValuesFile is running.
                // The child exits with the load's result only if it ended within Scaled(0.5) CPU
                // seconds, and with 100 otherwise.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                std::raise(SIGTERM);
            }).detach();
            const double begun = vektest::ProcessCpuSeconds();
            const int result = Host().LoadValuesFile(file, "settings");
            std::exit(vektest::ProcessCpuSeconds() - begun < vektest::Scaled(0.5) ? result : 100);
        },
        ::testing::ExitedWithCode(vek::cScript::e_valuesDamaged), "");
}

// ---- a long, noisy session ----

TEST_F(ScriptHost, ANoisyScriptRunsToItsEndWithBoundedMemory)
{
    // The file prints 10000 lines of 5000 characters, then catches 1000 errors and 200
    // missing-function calls, and defines Boom for the loop below.
    WriteData("conf/noisy.lua",
              "local line = string.rep('0123456789', 500)\n"
              "for i = 1, 10000 do print(line) end\n"
              "for i = 1, 1000 do pcall(error, 'caught') end\n"
              "for i = 1, 200 do pcall(function() no_such_function() end) end\n"
              "function Boom() error('boom in a loop') end\n"
              "finished = 'yes'\n");
    EXPECT_TRUE(Host().LoadFile(vek::filename("{StaticPath}/conf/noisy.lua")));
    EXPECT_EQ(Global("finished"), "yes");
    for (int i = 0; i < 100; ++i) {
        Host().CallFunction("Boom");
        Host().CallFunction("NoSuchFunction");
        Host().DoString("error('raised at the top')");
    }
    // The console keeps no more than kMaxLines however much is printed.
    EXPECT_LE(Console().vecLines.size(), vek::cConsole::kMaxLines);
    EXPECT_EQ(lua_gettop(L), 0);
    const std::string log = LogContents();
    // Errors in functions run by CallFunction are never logged, while each DoString error is: all
    // 100 show with the chunk's line-1 prefix.
    EXPECT_EQ(CountOf(log, "boom in a loop"), 0u);
    EXPECT_EQ(CountOf(log, "]:1: raised at the top"), 100u);
}

} // namespace
