#pragma once
#include <string>

#include "engine/result.h"

namespace quill {

class AudioMixer;

// The sound output the backend provides: it pulls the mixer's frames on
// its own thread while open.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual Status open(AudioMixer& mixer) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // The output in use, for the log ("pulseaudio", "disk", ...).
    virtual std::string driver() const = 0;
};

}  // namespace quill
