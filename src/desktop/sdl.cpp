#include "desktop/sdl.h"

#include <dlfcn.h>

#include <type_traits>

namespace brisko::desktop {

namespace {

// ALSA writes its complaints about a machine without a sound card straight
// to standard error; the one line the sound prints says it all.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

Sdl Load() {
    Sdl s;
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        s.error = e ? e : "cannot load libSDL2-2.0.so.0";
        return s;
    }
    bool ok = true;
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn) ok = false;
    };
    get(s.InitSubSystem, "SDL_InitSubSystem");
    get(s.QuitSubSystem, "SDL_QuitSubSystem");
    get(s.GetError, "SDL_GetError");
    get(s.SetHint, "SDL_SetHint");
    if (!ok) {
        s.error = "libSDL2-2.0.so.0 lacks SDL_InitSubSystem";
        return s;  // the library stays loaded: cheaper than unloading a half-used one
    }
    get(s.OpenAudioDevice, "SDL_OpenAudioDevice");
    get(s.CloseAudioDevice, "SDL_CloseAudioDevice");
    get(s.PauseAudioDevice, "SDL_PauseAudioDevice");
    get(s.LockAudioDevice, "SDL_LockAudioDevice");
    get(s.UnlockAudioDevice, "SDL_UnlockAudioDevice");
    get(s.GetAudioDeviceStatus, "SDL_GetAudioDeviceStatus");
    s.audioOk = ok;
    ok = true;
    get(s.PumpEvents, "SDL_PumpEvents");
    get(s.PeepEvents, "SDL_PeepEvents");
    get(s.IsGameController, "SDL_IsGameController");
    get(s.GameControllerOpen, "SDL_GameControllerOpen");
    get(s.GameControllerClose, "SDL_GameControllerClose");
    get(s.GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
    get(s.GameControllerName, "SDL_GameControllerName");
    get(s.GameControllerPath, "SDL_GameControllerPath");  // since 2.24
    get(s.JoystickInstanceID, "SDL_JoystickInstanceID");
    get(s.JoystickIsVirtual, "SDL_JoystickIsVirtual");
    get(s.JoystickOpen, "SDL_JoystickOpen");
    get(s.JoystickClose, "SDL_JoystickClose");
    get(s.JoystickAttachVirtualEx, "SDL_JoystickAttachVirtualEx");
    get(s.JoystickDetachVirtual, "SDL_JoystickDetachVirtual");
    get(s.JoystickSetVirtualButton, "SDL_JoystickSetVirtualButton");
    get(s.JoystickSetVirtualAxis, "SDL_JoystickSetVirtualAxis");
    s.padOk = ok;

    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Quiet);
        dlclose(alsa);  // only drops the reference NOLOAD took
    }
    // SIGINT and SIGTERM end the program as they always have, not through
    // SDL's event queue.
    s.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s.loaded = true;
    return s;
}

}  // namespace

Sdl& Sdl::Get() {
    static Sdl sdl = Load();
    return sdl;
}

}  // namespace brisko::desktop
