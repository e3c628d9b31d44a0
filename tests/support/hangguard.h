#pragma once

// How long a test waits for something that must happen: only a guard against a hang, never
// a measure of speed, so a loaded machine does not fail it.
inline constexpr int kHangGuardMs = 60000;
