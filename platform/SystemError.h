#pragma once

#include <string>

// What a failed system call means, in French, for an error box: "permission
// refusée", "disque plein". A cause without a wording of its own gives its
// number, never the system's English text.
std::string SystemErrorText(int error);
