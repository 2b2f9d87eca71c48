#pragma once

// The one call the pad makes upwards: the platform's key entry, which the application fills at
// start-up. Until then keys are dropped (tests set the link to record them).

struct TouchLinks {
    /// The platform's key entry: type 2 press, 3 release, with a handset key code.
    int (*keyEntry)(int type, int code, int unused);
};

extern TouchLinks g_touchLinks;
/// Puts back the link that drops every key.
void TouchLinks_Reset();
