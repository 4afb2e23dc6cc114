/*
 * Keeps a ring of stereo samples filled from a rotation of MP3 tracks. Data goes from the decoder
 * to _decoded, through the resampler when rates differ into _converted, then as stereo into
 * _pending and on to the ring. fill does this under _fill_mutex, while read touches only the ring
 * and takes no lock here.
 */
#include "engine/music_player.h"

#include <algorithm>
#include <cmath>

namespace quill {

// The ring counts floats, two per frame: at 48000 Hz one second needs 96000.
MusicPlayer::MusicPlayer(std::vector<Track> tracks, int first, int rate)
    : _tracks(std::move(tracks)), _rate(rate), _ring(static_cast<std::size_t>(std::lround(BUFFER_SECONDS * rate)) * 2) {
    const int n = static_cast<int>(_tracks.size());
    _index = n > 0 ? std::clamp(first, 0, n - 1) : 0;
    if (n == 0) _over = true;
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::next_track(bool gave_sound) {
    _decoder.reset();
    _resampler.reset();
    _failures = gave_sound ? 0 : _failures + 1;
    if (gave_sound) _ended.fetch_add(1, std::memory_order_relaxed);
    // With three tracks, the third failure in a row ends the rotation; a track that gave sound
    // resets the count.
    if (_failures >= static_cast<int>(_tracks.size())) {
        _over = true;
        return;
    }
    _index = (_index + 1) % static_cast<int>(_tracks.size());
}

void MusicPlayer::fill() {
    std::lock_guard lock(_fill_mutex);
    while (!_over) {
        if (_pending_at < _pending.size()) {
            // The ring may take only part; _pending_at remembers where the next fill call resumes.
            _pending_at += _ring.write(_pending.data() + _pending_at, _pending.size() - _pending_at);
            if (_pending_at < _pending.size()) return;  // the ring is full
        }
        _pending.clear();
        _pending_at = 0;
        // Waits for room for a full stereo chunk, 4096 floats, before decoding more. Resampling
        // can yield more than that, and the excess stays in _pending.
        if (_ring.writable() < CHUNK_FRAMES * 2) return;

        if (!_decoder) {
            Result<std::unique_ptr<StreamDecoder>> opened = StreamDecoder::open_mp3(_tracks[_index].bytes);
            if (!opened || !*opened || (*opened)->channels() < 1 || (*opened)->channels() > 2 ||
                (*opened)->rate() <= 0) {
                next_track(false);
                continue;
            }
            _decoder = std::move(*opened);
            _resampler = std::make_unique<Resampler>(_decoder->channels(), _decoder->rate(), _rate);
            _track_frames = 0;
        }
        const std::size_t c = static_cast<std::size_t>(_decoder->channels());
        _decoded.resize(CHUNK_FRAMES * c);
        const std::size_t got = _decoder->read(_decoded.data(), CHUNK_FRAMES);
        _converted.clear();
        if (got > 0) {
            _track_frames += got;
            if (_decoder->rate() == _rate) {
                _converted.assign(_decoded.begin(), _decoded.begin() + static_cast<std::ptrdiff_t>(got * c));
            } else {
                _resampler->push(_decoded.data(), got, _converted);
            }
        } else {
            // The resampler's tail must be drained first, because next_track destroys it.
            if (_decoder->rate() != _rate) _resampler->finish(_converted);
            next_track(_track_frames > 0);
        }
        // c was taken before next_track could reset the decoder, so the tail is still laid out
        // correctly here.
        if (c == 1) {
            _pending.resize(_converted.size() * 2);
            for (std::size_t i = 0; i < _converted.size(); ++i) _pending[2 * i] = _pending[2 * i + 1] = _converted[i];
        } else {
            _pending.swap(_converted);
        }
    }
}

std::size_t MusicPlayer::read(float* stereo, std::size_t frames) { return _ring.read(stereo, frames * 2) / 2; }

}  // namespace quill
