// A pad for the end-to-end runs, preloaded into the real program
// (LD_PRELOAD): a standard controller plugged in through SDL's virtual
// joystick driver inside the game's own process, read by the game's own
// pad code through SDL's controller layer as any pad is. The game loads
// SDL and opens that layer itself, once it sees a pad device on the
// system; the controller is plugged in as soon as it has. This library
// links nothing of SDL: it uses the copy the game loaded.
//
// NAGIX_TEST_PAD_FIFO names a FIFO: each line written to it presses Y
// once. Y goes down at the game's next reading of its pads and up at the
// one after, however long the game goes without reading them (a
// countdown's sleep), so that every press is seen exactly once. A file of
// that name with ".seen" added is made when the game first reads the pad.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
constexpr const char *LibraryName = "libSDL2-2.0.so.0"; // the name the game loads
constexpr auto LookPause = std::chrono::milliseconds(20);

struct Functions {
    decltype(&SDL_WasInit) WasInit;
    decltype(&SDL_JoystickAttachVirtualEx) AttachVirtualEx;
    decltype(&SDL_JoystickGetDeviceInstanceID) GetDeviceInstanceID;
    decltype(&SDL_JoystickFromInstanceID) FromInstanceID;
    decltype(&SDL_JoystickSetVirtualButton) SetVirtualButton;
};

Functions sdl{};

// The FIFO's name, kept from the environment.
std::string &fifoName()
{
    static std::string name;
    return name;
}

std::atomic<int> pressesWanted{0};
std::atomic<SDL_JoystickID> pad{-1};
bool yDown = false; // touched only in update(), on the game's thread
bool seen = false;

template <class Function>
void find(void *library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

// Whether the game has loaded SDL and opened its controller layer; fills
// `sdl` once it has.
bool layerOpen()
{
    void *library = dlopen(LibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    find(library, sdl.WasInit, "SDL_WasInit");
    find(library, sdl.AttachVirtualEx, "SDL_JoystickAttachVirtualEx");
    find(library, sdl.GetDeviceInstanceID, "SDL_JoystickGetDeviceInstanceID");
    find(library, sdl.FromInstanceID, "SDL_JoystickFromInstanceID");
    find(library, sdl.SetVirtualButton, "SDL_JoystickSetVirtualButton");
    return sdl.WasInit && sdl.AttachVirtualEx && sdl.GetDeviceInstanceID && sdl.FromInstanceID
           && sdl.SetVirtualButton && sdl.WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

// Called by SDL on the game's thread at each reading of the pad, before
// the pad's state is taken: a press wanted goes down now, and up again at
// the next reading.
void SDLCALL update(void *)
{
    if (!seen) {
        seen = true;
        const std::string seenFile = fifoName() + ".seen";
        close(open(seenFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    SDL_Joystick *joystick = sdl.FromInstanceID(pad);
    if (!joystick)
        return; // read before its id is known: no press is wanted yet
    if (yDown) {
        yDown = false;
        sdl.SetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 0);
    } else if (pressesWanted > 0) {
        --pressesWanted;
        yDown = true;
        sdl.SetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 1);
    }
}

void plugIn()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Manette de test";
    desc.Update = update;
    const int device = sdl.AttachVirtualEx(&desc);
    pad = sdl.GetDeviceInstanceID(device);
}

// The test's presses, line by line, until it closes the FIFO.
void readPresses()
{
    while (!layerOpen())
        std::this_thread::sleep_for(LookPause);
    plugIn();
    const int presses = open(fifoName().c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    while (presses >= 0 && read(presses, &byte, 1) == 1) {
        if (byte == '\n')
            ++pressesWanted;
    }
}

__attribute__((constructor)) void start()
{
    const char *fifo = std::getenv("NAGIX_TEST_PAD_FIFO");
    if (!fifo)
        return;
    fifoName() = fifo;
    // Programs the game starts (the sanitizer's symbolizer) get no pad.
    unsetenv("NAGIX_TEST_PAD_FIFO");
    unsetenv("LD_PRELOAD");
    std::thread(readPresses).detach();
}
} // namespace
