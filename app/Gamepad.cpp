#include "app/Gamepad.h"

#include "platform/Keyboard.h"

#include "app/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {
constexpr std::array<std::pair<SDL_GameControllerButton, PadPress>, 9> ButtonPresses = {{
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadPress::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadPress::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadPress::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadPress::Down},
    {SDL_CONTROLLER_BUTTON_START, PadPress::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadPress::Back},
    {SDL_CONTROLLER_BUTTON_A, PadPress::A},
    {SDL_CONTROLLER_BUTTON_B, PadPress::B},
    {SDL_CONTROLLER_BUTTON_Y, PadPress::Y},
}};

// How far the stick at (x, y) leans toward `side`; negative: away from it.
int lean(PadPress side, int x, int y)
{
    switch (side) {
    case PadPress::Left: return -x;
    case PadPress::Right: return x;
    case PadPress::Up: return -y;
    case PadPress::Down: return y;
    default: return 0;
    }
}

// Reached only once Start found SDL.
const SdlFunctions &sdl()
{
    return *Sdl();
}

std::function<bool()> &padDevicesForTests()
{
    static std::function<bool()> answer;
    return answer;
}

struct ControllerCloser {
    void operator()(SDL_GameController *controller) const { sdl().GameControllerClose(controller); }
};
} // namespace

std::optional<PadPress> StickDirection::Move(int x, int y)
{
    if (held_ && lean(*held_, x, y) < DeadZone)
        held_.reset();
    const PadPress side = std::abs(x) >= std::abs(y) ? (x < 0 ? PadPress::Left : PadPress::Right)
                                                     : (y < 0 ? PadPress::Up : PadPress::Down);
    const int strength = lean(side, x, y);
    if (strength < PushThreshold || side == held_)
        return std::nullopt;
    if (held_ && strength < lean(*held_, x, y) + SwitchMargin)
        return std::nullopt;
    held_ = side;
    return side;
}

struct Gamepads::Pad {
    std::unique_ptr<SDL_GameController, ControllerCloser> controller;
    SDL_JoystickID id = -1;
    std::array<bool, ButtonPresses.size()> held{};
    StickDirection stick;

    bool Down(SDL_GameControllerButton button) const
    {
        return sdl().GameControllerGetButton(controller.get(), button) != 0;
    }
    int Axis(SDL_GameControllerAxis axis) const { return sdl().GameControllerGetAxis(controller.get(), axis); }
};

Gamepads::Gamepads(Handler handler) : clock(MonotonicMilliseconds), handler_(std::move(handler))
{
    mayHavePad_ = padDevicesForTests() ? padDevicesForTests() : [this] { return devices_.MayHavePad(); };
    poll_.setInterval(PollInterval);
    hotPlug_.setInterval(HotPlugInterval);
    hotPlug_.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    QObject::connect(&hotPlug_, &QTimer::timeout, [this] { Poll(); });
}

Gamepads::~Gamepads()
{
    pads_.clear();
    if (available_)
        sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Start()
{
    started_ = true;
    Poll();
    return !givenUp_;
}

void Gamepads::Poll()
{
    if (!started_ || givenUp_)
        return;
    if (!available_ && mayHavePad_() && !openLayer()) {
        givenUp_ = true; // the keyboard alone, silently
        hotPlug_.stop();
        return;
    }
    if (available_) {
        sdl().GameControllerUpdate(); // reads the pads and notices pads plugged in or out
        dropUnplugged();
        openNewPads();
        for (const auto &pad : pads_)
            readPresses(*pad);
    }
    scheduleReadings();
}

bool Gamepads::openLayer()
{
    if (!Sdl())
        return false; // SDL is not installed
    // The game keeps its own signal handling (Ctrl+C ends it as usual).
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL sees none of Qt's windows, so it cannot tell whether the game is
    // in front; the window decides that for each press.
    sdl().SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false; // no joystick support
    available_ = true;
    // The pads' states are read, not their events, so none piles up in
    // SDL's queue, which nothing else empties.
    sdl().GameControllerEventState(SDL_IGNORE);
    sdl().JoystickEventState(SDL_IGNORE);
    return true;
}

void Gamepads::dropUnplugged()
{
    std::erase_if(pads_, [](const auto &pad) { return !sdl().GameControllerGetAttached(pad->controller.get()); });
}

// What a new pad holds as it arrives (a button pressed while plugging it
// in) is taken as held already and presses nothing.
void Gamepads::openNewPads()
{
    for (int device = 0; device < sdl().NumJoysticks(); ++device) {
        const SDL_JoystickID id = sdl().JoystickGetDeviceInstanceID(device);
        const bool known = std::any_of(pads_.begin(), pads_.end(), [id](const auto &pad) { return pad->id == id; });
        if (known || !sdl().IsGameController(device))
            continue;
        auto pad = std::make_unique<Pad>();
        pad->controller.reset(sdl().GameControllerOpen(device));
        if (!pad->controller)
            continue;
        pad->id = id;
        for (std::size_t b = 0; b < ButtonPresses.size(); ++b)
            pad->held[b] = pad->Down(ButtonPresses[b].first);
        pad->stick.Move(pad->Axis(SDL_CONTROLLER_AXIS_LEFTX), pad->Axis(SDL_CONTROLLER_AXIS_LEFTY));
        pads_.push_back(std::move(pad));
    }
}

void Gamepads::readPresses(Pad &pad)
{
    for (std::size_t b = 0; b < ButtonPresses.size(); ++b) {
        const bool down = pad.Down(ButtonPresses[b].first);
        if (down && !pad.held[b])
            hand(ButtonPresses[b].second);
        pad.held[b] = down;
    }
    if (const auto pushed = pad.stick.Move(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX), pad.Axis(SDL_CONTROLLER_AXIS_LEFTY)))
        hand(*pushed);
}

void Gamepads::hand(PadPress press)
{
    const uint32_t stamp = clock();
    // The timer is the context: a press still queued when the pads go is
    // dropped with them.
    QMetaObject::invokeMethod(
        &poll_, [this, press, stamp] { handler_(press, stamp); }, Qt::QueuedConnection);
}

// Read often while a pad is connected; with none, only look for one now
// and then.
void Gamepads::scheduleReadings()
{
    if (pads_.empty()) {
        poll_.stop();
        if (!hotPlug_.isActive())
            hotPlug_.start();
    } else {
        hotPlug_.stop();
        if (!poll_.isActive())
            poll_.start();
    }
}

void SetPadDevicesForTests(std::function<bool()> mayHavePad)
{
    padDevicesForTests() = std::move(mayHavePad);
}
