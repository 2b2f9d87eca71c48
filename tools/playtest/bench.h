#pragma once

// The benchmark: the real game on the real clock, drawing through the software GL driver, timed in
// a busy fight. It prints one "name value" line for each figure.

namespace playtest {

/// Answers 0 when every figure was measured.
int runBench();
/// The frame time of the same fight alone, for a run whose GL driver discards the draws.
int runLogicBench();
/// The frame rate and the rest between frames of the game's own loop in a real window, for a run
/// on a (virtual) X display.
int runWindowBench();

}  // namespace playtest
