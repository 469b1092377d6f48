#pragma once

#include "app/PadDevices.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a press on a pad asks for; the window decides what it means there
// (a turn, the pause, Escape, a new game, an answer to a box, fullscreen).
enum class PadPress { Left, Up, Right, Down, Start, Back, A, B, Y };

// The left stick read as four buttons. Pushed past half way toward one
// side, it presses that direction once; the direction stays held until the
// stick comes back into the dead zone around the centre, so a stick held
// over never repeats. Rolled round to another side, that side is pressed
// once the stick leans clearly more its way: a stick wobbling on a diagonal
// does not turn back and forth.
class StickDirection {
public:
    // Axis values run from -32768 to 32767; y grows downward.
    static constexpr int PushThreshold = 16384; // half way out
    static constexpr int DeadZone = 8192;       // a quarter of the way: centred
    static constexpr int SwitchMargin = 8192;   // lean needed to change sides

    // The direction the stick at (x, y) newly presses, if any.
    std::optional<PadPress> Move(int x, int y);
    std::optional<PadPress> Held() const { return held_; }

private:
    std::optional<PadPress> held_;
};

// The pads of the game, read through SDL's game-controller layer, which
// knows the button layout of the common pads. Every pad connected drives
// the game; one plugged in is noticed at the next reading, one unplugged is
// dropped with what it held. The pads are read on the game's own thread
// from Qt's event loop: often while at least one is connected, and once a
// second otherwise, only to notice a pad plugged in. SDL's layer is opened
// at the first look that finds a pad device on the system, and stays open;
// until then the look is a glance at the device folders (PadDevices).
// Where SDL finds no joystick support, nothing is read and nothing is said.
//
// A press is handed to the handler through Qt's event queue, as a key
// press would come: the handler may start a countdown that pumps events,
// and the pads must still be read meanwhile.
class Gamepads {
public:
    // Presses come with the moment they were read (MonotonicMilliseconds).
    using Handler = std::function<void(PadPress press, uint32_t stamp)>;

    static constexpr int PollInterval = 10;      // milliseconds, while a pad is connected
    static constexpr int HotPlugInterval = 1000; // milliseconds, while none is

    explicit Gamepads(Handler handler);
    ~Gamepads();
    Gamepads(const Gamepads &) = delete;
    Gamepads &operator=(const Gamepads &) = delete;

    // Starts watching for pads, and reads those already connected: SDL is
    // loaded and its layer opened only if the system shows a pad device.
    // False once SDL turned out missing or without joystick support. The
    // window calls it after its first paint.
    bool Start();
    // Reads every pad: pads plugged in or out, then presses.
    void Poll();

    bool LayerOpen() const { return available_; }
    int Count() const { return static_cast<int>(pads_.size()); }
    bool ReadingOften() const { return poll_.isActive(); }
    bool WatchingForPads() const { return hotPlug_.isActive(); }

    // The clock that stamps each press; tests move it.
    std::function<uint32_t()> clock;

private:
    struct Pad;
    bool openLayer();
    void dropUnplugged();
    void openNewPads();
    void readPresses(Pad &pad);
    void hand(PadPress press);
    void scheduleReadings();

    Handler handler_;
    bool started_ = false;
    bool available_ = false; // SDL's layer is open
    bool givenUp_ = false;   // SDL is missing or has no joystick support
    std::vector<std::unique_ptr<Pad>> pads_;
    QTimer poll_;
    QTimer hotPlug_;
    PadDevices devices_;
    std::function<bool()> mayHavePad_; // the devices' answer, or the tests'
};

// Answers for the system's device folders in every Gamepads made from now
// on (whether a pad device is there); empty: the folders answer again.
void SetPadDevicesForTests(std::function<bool()> mayHavePad);
