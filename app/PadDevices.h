#pragma once

#include <ctime>
#include <optional>
#include <string>

// Whether a game pad may be connected, told from the system's own device
// folders without loading SDL: its game-controller layer brings a device
// library, its controller table and a thread, which a game played on the
// keyboard never needs. The answer leans towards yes: where the system does
// not say, SDL is left to look, as it always did.
//
// - A joystick interface (/dev/input/jsN) means a pad.
// - Where udev keeps its database, an input device node marked as a
//   joystick there means a pad; nothing marked, no pad.
// - With no udev database (a container, a sandbox), any input event node
//   the game may open could be one, and SDL is left to judge; with none
//   it could open, SDL would find no pad either.
// - A node is a character device; anything else under its name (a FIFO,
//   which blocks whoever opens it) is no pad and is never opened.
//
// Each look costs two stat calls; the folders are read again only when one
// of them has changed, or changed too recently for its time to tell.
class PadDevices {
public:
    explicit PadDevices(std::string inputFolder = "/dev/input", std::string udevFolder = "/run/udev/data");

    bool MayHavePad();

private:
    struct Stamp {
        std::optional<timespec> input;
        std::optional<timespec> udev;
        bool operator==(const Stamp &other) const;
    };
    Stamp stamp() const;
    bool read() const;
    bool joystickInterface() const;
    bool markedAsJoystick() const;
    bool openableEventNode() const;

    std::string inputFolder_;
    std::string udevFolder_;
    std::optional<Stamp> seen_; // of the last reading, when its answer can be kept
    bool answer_ = false;
};
