#pragma once

class frmMDI;

// The start-up sequence: the splash (unless switched off), the frame's load behind it,
// and the hand-over after two seconds.
class Startup
{
public:
    // Returns the loaded and shown frame; the caller owns it.
    static frmMDI *run();
};
