#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio_ring.h"
#include "engine/resampler.h"
#include "engine/stream_decoder.h"

namespace quill {

// One rotation of music tracks: decodes the current track ahead into a
// ring of stereo frames at the mixer's rate and, at its end, goes on with
// the next one (wrapping; a single track repeats) without a gap. fill runs
// on the mixer's feeding thread, read in the audio callback. A track that
// fails to open or gives no sound is passed over; when every track in a row
// has failed the rotation is over, so bad data cannot spin the feeder.
class MusicPlayer {
public:
    struct Track {
        std::string name;
        StreamDecoder::Bytes bytes;
    };

    static constexpr double BUFFER_SECONDS = 1.0;
    static constexpr std::size_t CHUNK_FRAMES = 2048;

    MusicPlayer(std::vector<Track> tracks, int first, int rate);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Decodes until the ring is full or the rotation is over.
    void fill();
    // Stereo frames; the frames not yet decoded are left as they were.
    std::size_t read(float* stereo, std::size_t frames);

    // The track being decoded (up to BUFFER_SECONDS ahead of what is heard).
    int track() const { return _index.load(std::memory_order_relaxed); }
    int track_count() const { return static_cast<int>(_tracks.size()); }
    bool over() const { return _over.load(std::memory_order_relaxed); }
    // Tracks finished so far (a repeat counts again).
    int tracks_ended() const { return _ended.load(std::memory_order_relaxed); }

private:
    void next_track(bool gave_sound);

    std::vector<Track> _tracks;
    int _rate;
    AudioRing _ring;
    std::mutex _fill_mutex;
    std::unique_ptr<StreamDecoder> _decoder;
    std::unique_ptr<Resampler> _resampler;
    std::vector<float> _decoded;
    std::vector<float> _converted;
    std::vector<float> _pending;  // stereo, waiting for room in the ring
    std::size_t _pending_at = 0;
    std::size_t _track_frames = 0;
    int _failures = 0;
    std::atomic<int> _index{0};
    std::atomic<int> _ended{0};
    std::atomic<bool> _over{false};
};

}  // namespace quill
