#pragma once

// CPU time, user and system, in seconds: of this program, and of another
// process (the X server) read from /proc; 0 when unknown.
double CpuSeconds();
double CpuSecondsOf(int pid);
