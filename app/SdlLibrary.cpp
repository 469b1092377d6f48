/*
 * Opens SDL2 at run time and fills one table with its functions, all or nothing, which callers
 * then reach through a single shared pointer.
 */
#include "app/SdlLibrary.h"

#include <dlfcn.h>

namespace {
// The name the runtime package installs (libsdl2-2.0-0); the development
// link libSDL2.so is not on a player's machine.
constexpr const char *LibraryName = "libSDL2-2.0.so.0";

template <class Function>
bool find(void *library, Function &function, const char *name)
{
    // The target type comes from the table's member, itself declared from SDL's header, so the
    // cast restores the right signature.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool findAll(void *library, SdlFunctions &f)
{
// For GetError this fills f.GetError from the symbol "SDL_GetError". A member added to
// SdlFunctions must be listed here too, or it stays null while the lookup still succeeds.
#define NAGIX_SDL(name) find(library, f.name, "SDL_" #name)
    return NAGIX_SDL(GetError) && NAGIX_SDL(SetHint) && NAGIX_SDL(InitSubSystem) && NAGIX_SDL(QuitSubSystem)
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
}

const SdlFunctions *load()
{
    // Kept loaded for good: SDL's threads run its code until the end.
    void *library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static SdlFunctions functions{};
    // The lookup stops at the first missing symbol, so a partly filled table is never handed out.
    if (!findAll(library, functions))
        return nullptr;
    return &functions;
}
} // namespace

const SdlFunctions *Sdl()
{
    // Initialised once even if several threads call together; a failed load is kept as nullptr and
    // not tried again.
    static const SdlFunctions *const functions = load();
    return functions;
}
