#include "app/SdlLibrary.h"

#include <dlfcn.h>
#include <link.h>

namespace {
// The name the runtime package installs (libsdl2-2.0-0); the development
// link libSDL2.so is not on a player's machine.
constexpr const char *LibraryName = "libSDL2-2.0.so.0";
// The oldest SDL that has every function below, as the package depends
// on it (the audio streams came in 2.0.7).
constexpr const char *OldestVersion = NAGIX_SDL_OLDEST;

// The path of the file dlopen loaded as `library`.
std::string loadedPath(void *library)
{
    link_map *map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return LibraryName;
    return map->l_name;
}

template <class Function>
bool find(void *library, Function &function, const char *name, const char *&lacking)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        lacking = name;
    return function != nullptr;
}

// The name of the first function the library lacks; nullptr when it has
// them all.
const char *findAll(void *library, SdlFunctions &f)
{
    const char *lacking = nullptr;
#define NAGIX_SDL(name) find(library, f.name, "SDL_" #name, lacking)
    [[maybe_unused]] const bool all =
        NAGIX_SDL(GetError) && NAGIX_SDL(SetHint) && NAGIX_SDL(InitSubSystem) && NAGIX_SDL(QuitSubSystem)
        && NAGIX_SDL(RWFromConstMem) && NAGIX_SDL(LoadWAV_RW) && NAGIX_SDL(FreeWAV) && NAGIX_SDL(BuildAudioCVT)
        && NAGIX_SDL(ConvertAudio) && NAGIX_SDL(OpenAudioDevice) && NAGIX_SDL(CloseAudioDevice)
        && NAGIX_SDL(PauseAudioDevice) && NAGIX_SDL(LockAudioDevice) && NAGIX_SDL(UnlockAudioDevice)
        && NAGIX_SDL(NewAudioStream) && NAGIX_SDL(AudioStreamPut) && NAGIX_SDL(AudioStreamFlush)
        && NAGIX_SDL(AudioStreamGet) && NAGIX_SDL(AudioStreamAvailable) && NAGIX_SDL(FreeAudioStream)
        && NAGIX_SDL(GameControllerEventState) && NAGIX_SDL(JoystickEventState)
        && NAGIX_SDL(GameControllerUpdate) && NAGIX_SDL(NumJoysticks) && NAGIX_SDL(JoystickGetDeviceInstanceID)
        && NAGIX_SDL(IsGameController) && NAGIX_SDL(GameControllerOpen) && NAGIX_SDL(GameControllerClose)
        && NAGIX_SDL(GameControllerGetAttached) && NAGIX_SDL(GameControllerGetButton)
        && NAGIX_SDL(GameControllerGetAxis);
#undef NAGIX_SDL
    return lacking;
}

std::string &missingReason()
{
    static std::string reason;
    return reason;
}
} // namespace

std::string LoadSdl(const char *fileName, SdlFunctions &functions)
{
    // Kept loaded for good: SDL's threads run its code until the end.
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *why = dlerror();
        return std::string("la bibliothèque SDL2 (") + fileName + ") n'a pas pu être chargée ("
               + (why ? why : "raison inconnue") + ")";
    }
    if (const char *lacking = findAll(library, functions))
        return "la bibliothèque SDL2 chargée (" + loadedPath(library) + ") n'a pas la fonction " + lacking
               + " : il faut SDL " + OldestVersion + " ou plus récent";
    return {};
}

const SdlFunctions *Sdl()
{
    // Plain pointers, never destroyed: the sound device still closes
    // through them when the program ends.
    static SdlFunctions functions{};
    static const bool found = (missingReason() = LoadSdl(LibraryName, functions)).empty();
    return found ? &functions : nullptr;
}

std::string SdlMissing()
{
    Sdl();
    return missingReason();
}
