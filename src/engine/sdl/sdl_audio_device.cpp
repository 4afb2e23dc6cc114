/*
 * Plays the engine's mixer through SDL: open() starts a device whose callback asks the mixer for
 * each buffer, on SDL's audio thread. The mixer is held by bare pointer, so it must outlive the
 * open device.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio_mixer.h"

namespace quill {

SdlAudioDevice::~SdlAudioDevice() { close(); }

Status SdlAudioDevice::open(AudioMixer& mixer) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio output: ") + SDL_GetError());
    _subsystem = true;
    // Set before the device is unpaused, because the callback uses it without a check.
    _mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = mixer.rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Status failed = fail(std::string("cannot open the audio device: ") + SDL_GetError());
        close();
        return failed;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    _driver = name ? name : "";
    SDL_PauseAudioDevice(_device, 0);
    return {};
}

void SdlAudioDevice::close() {
    // SDL lets a running callback finish before this returns, so _mixer can be cleared afterwards.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystem = false;
    _mixer = nullptr;
    _driver.clear();
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int len) {
    auto* d = static_cast<SdlAudioDevice*>(self);
    // A stereo frame is two floats, so 8192 bytes make 1024 frames.
    const auto frames = static_cast<std::size_t>(len) / (2 * sizeof(float));
    d->_mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace quill
