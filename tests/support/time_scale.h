#pragma once
// Time bounds for tests that hold on a quiet machine and grow with the
// machine's load: a test running beside a second build, or beside the other
// tests (ctest -j), is slowed down, not failed. A bound that proves something
// is quick stays as tight as written on a quiet machine. Where the claim is
// about work done rather than waiting, measure CPU time instead, which load
// changes far less; a bound on a whole process's CPU time still gets room
// (ProcessorBound).
namespace vektest {

// VEK_TEST_TIME_SCALE when it holds a positive number; otherwise the
// load average of the last minute per processor, at least 1.
double TimeScale();

// `seconds` stretched by TimeScale().
double Scaled(double seconds);

// A bound on the CPU time a whole program (the game started by a test, its
// renderer's threads included) spends on some work: `seconds` as on a quiet
// machine in the optimised build, with room for the sanitizers' bookkeeping
// and stretched by TimeScale(), as a busy machine makes the same work cost
// more CPU time too (shared caches, threads spinning while they wait).
double ProcessorBound(double seconds);

// CPU time used by this process so far (all threads, user and system), in seconds.
double ProcessCpuSeconds();

} // namespace vektest
