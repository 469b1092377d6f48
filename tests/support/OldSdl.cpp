// A libSDL2-2.0.so.0 from before SDL's audio streams (2.0.7): it has the
// functions the game looks up first, but not SDL_NewAudioStream. A program
// started with this library's folder first on LD_LIBRARY_PATH loads it in
// place of the installed SDL, as it would load a stray old copy. Nothing
// calls these: the game looks them up and refuses the library as a whole.
extern "C" {
const char *SDL_GetError() { return "old SDL"; }
int SDL_SetHint() { return 0; }
int SDL_InitSubSystem() { return -1; }
void SDL_QuitSubSystem() {}
void *SDL_RWFromConstMem() { return nullptr; }
void *SDL_LoadWAV_RW() { return nullptr; }
void SDL_FreeWAV() {}
int SDL_BuildAudioCVT() { return -1; }
int SDL_ConvertAudio() { return -1; }
unsigned SDL_OpenAudioDevice() { return 0; }
void SDL_CloseAudioDevice() {}
void SDL_PauseAudioDevice() {}
void SDL_LockAudioDevice() {}
void SDL_UnlockAudioDevice() {}
}
