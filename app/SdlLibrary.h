#pragma once

#include <SDL.h>

#include <string>

// SDL2 is loaded when a sound or a pad first needs it, never at start-up: the library and the thirty it brings
// along (sound servers, codecs, display libraries) would cost the start
// the time and memory of loading them. The program links nothing of SDL;
// the functions the game calls are looked up here, once.
struct SdlFunctions {
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;

    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT;
    decltype(&SDL_ConvertAudio) ConvertAudio;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_LockAudioDevice) LockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
    decltype(&SDL_NewAudioStream) NewAudioStream;
    decltype(&SDL_AudioStreamPut) AudioStreamPut;
    decltype(&SDL_AudioStreamFlush) AudioStreamFlush;
    decltype(&SDL_AudioStreamGet) AudioStreamGet;
    decltype(&SDL_AudioStreamAvailable) AudioStreamAvailable;
    decltype(&SDL_FreeAudioStream) FreeAudioStream;

    decltype(&SDL_GameControllerEventState) GameControllerEventState;
    decltype(&SDL_JoystickEventState) JoystickEventState;
    decltype(&SDL_GameControllerUpdate) GameControllerUpdate;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    decltype(&SDL_GameControllerGetAttached) GameControllerGetAttached;
    decltype(&SDL_GameControllerGetButton) GameControllerGetButton;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis;
};

// SDL's functions, from the library loaded at the first call; nullptr
// when it is not installed or lacks one of them (then the game has neither
// sound nor pads, as on a machine without them).
const SdlFunctions *Sdl();

// Why Sdl() gives nullptr, in French, to be said to the player: the
// library could not be loaded (with the loader's reason), or the one
// loaded (its path) lacks a function the game calls, being older than the
// version the game needs. Empty when SDL is there.
std::string SdlMissing();

// Fills `functions` from the library `fileName`, found as dlopen finds it,
// and says why it could not, as SdlMissing() does; "" when every function
// was found. The library stays loaded for good.
std::string LoadSdl(const char *fileName, SdlFunctions &functions);
