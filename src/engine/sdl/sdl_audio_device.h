#pragma once
#include <cstdint>
#include <string>

#include "engine/audio_device.h"

namespace quill {

// The mixer on an SDL audio device: float stereo at the mixer's rate,
// converted by SDL when the hardware wants something else.
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int BUFFER_FRAMES = 1024;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Status open(AudioMixer& mixer) override;
    void close() override;
    bool is_open() const override { return _device != 0; }
    std::string driver() const override { return _driver; }

private:
    static void callback(void* self, uint8_t* stream, int len);

    AudioMixer* _mixer = nullptr;
    uint32_t _device = 0;
    bool _subsystem = false;
    std::string _driver;
};

}  // namespace quill
