// libSDL2, loaded with dlopen on first use, for the two parts of the window
// that speak to it: the sound (desktop/audio.h) and the gamepad
// (desktop/gamepad.h). A game that never sounds and sees no pad never loads
// it, so start-up stays as light as it was without either.
//
// One loader, one table of the functions each part calls. Each part checks
// its own half of the table: an old library that lacks the pad's functions
// still sounds.
#pragma once

#include <SDL.h>

#include <string>

namespace brisko::desktop {

struct Sdl {
    bool loaded = false;   // the library is there (each part checks its own functions)
    std::string error;     // why not, when not
    bool audioOk = false;  // every function the sound calls is there
    bool padOk = false;    // every function the gamepad calls is there

    // Both parts.
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;

    // The sound.
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) LockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;

    // The gamepad.
    decltype(&SDL_PumpEvents) PumpEvents = nullptr;
    decltype(&SDL_PeepEvents) PeepEvents = nullptr;
    decltype(&SDL_IsGameController) IsGameController = nullptr;
    decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
    decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
    decltype(&SDL_GameControllerName) GameControllerName = nullptr;
    decltype(&SDL_GameControllerPath) GameControllerPath = nullptr;
    decltype(&SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
    decltype(&SDL_JoystickIsVirtual) JoystickIsVirtual = nullptr;
    // A virtual pad, for the tests.
    decltype(&SDL_JoystickOpen) JoystickOpen = nullptr;
    decltype(&SDL_JoystickClose) JoystickClose = nullptr;
    decltype(&SDL_JoystickAttachVirtualEx) JoystickAttachVirtualEx = nullptr;
    decltype(&SDL_JoystickDetachVirtual) JoystickDetachVirtual = nullptr;
    decltype(&SDL_JoystickSetVirtualButton) JoystickSetVirtualButton = nullptr;
    decltype(&SDL_JoystickSetVirtualAxis) JoystickSetVirtualAxis = nullptr;

    // The library, loaded on the first call.
    static Sdl& Get();
};

}  // namespace brisko::desktop
