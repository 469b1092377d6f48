#pragma once

#include <string>

// What a failed system call means, in French, for an error box: "permission
// refusée", "disque plein". Unusual causes keep the system's own wording
// with their number.
std::string SystemErrorText(int error);
