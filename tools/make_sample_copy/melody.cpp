/*
 * Composes two short tunes when constructed and renders them phrase by phrase as PCM. phrase()
 * mixes drone, lute, drum and tune into one buffer, cuts it at the phrase length and keeps the
 * overhang in _carry for the next call, so phrases have to be taken in order from one object.
 * pitch() turns scale degrees into frequencies for all the pitched voices but the drum. mp3()
 * drives the whole chain and feeds each phrase to the encoder as it comes.
 */
#include "make_sample_copy/melody.h"

#include <algorithm>
#include <cmath>

#include "make_sample_copy/mp3_encoder.h"
#include "make_sample_copy/pcm_buffer.h"

namespace quill {

namespace {

// Equal-tempered semitone ratios, written out so no pow() decides a pitch.
constexpr double SEMITONE[12] = {1.0,       1.0594631, 1.1224620, 1.1892071, 1.2599210, 1.3348399,
                                 1.4142136, 1.4983071, 1.5874011, 1.6817928, 1.7817974, 1.8877486};

// steps holds semitones above the root, each below 12 because it indexes SEMITONE. chords needs
// one entry per bar, so its size goes with BARS.
struct Mode {
    int steps[7];
    double root_hz;
    double beat;    // seconds
    int chords[8];  // scale degree of each bar's chord
};

const Mode MODES[2] = {
    {{0, 2, 3, 5, 7, 9, 10}, 146.83, 0.6, {0, 6, 0, 4, 3, 6, 4, 0}},  // D dorian, a dance
    {{0, 2, 3, 5, 7, 8, 10}, 110.0, 0.72, {0, 3, 6, 0, 5, 3, 4, 0}},  // A aeolian, a slow air
};

constexpr int BARS = 8;
constexpr int BEATS = 4;
// Room for sound that outlasts the phrase: the last lute note starts at beat 31.5 and is asked to
// last 1.5 beats, one beat past the end.
constexpr double TAIL = 2.0;

// Degrees count from 0 at the root, seven to the octave, and may be negative. Degree -3 becomes 4
// one octave down: in the first mode that is 146.83 * 1.4983 / 2, about 110 Hz.
double pitch(const Mode& m, int degree) {
    int octave = 0;
    while (degree < 0) degree += 7, --octave;
    octave += degree / 7;
    const int semis = m.steps[degree % 7];
    double hz = m.root_hz * SEMITONE[semis];
    for (; octave > 0; --octave) hz *= 2.0;
    for (; octave < 0; ++octave) hz *= 0.5;
    return hz;
}

}  // namespace

Melody::Melody(int track) : _track(std::clamp(track, 0, 1)), _rng(0x6d656c6fu + uint64_t(_track) * 7777u) {
    // Two tunes per track, the second rising higher: played A A B A.
    for (int part = 0; part < 2; ++part) {
        // Each tune has its own generator, apart from _rng, so changes to the playing do not alter
        // the notes.
        Rng tune(0x74756e65u + uint64_t(_track) * 131u + uint64_t(part));
        std::vector<Note>& notes = _tunes[part];
        double at = 0;
        int degree = 7 + 2 * part;
        const double total = BARS * BEATS;
        while (at < total - 2) {
            const uint32_t r = tune.next_u32() % 8;
            double length = r < 4 ? 1.0 : (r < 7 ? 0.5 : 2.0);
            // Cuts the last note so the walk ends exactly two beats early, leaving room for the
            // closing note: at beat 29 a length of 2 becomes 1.
            if (at + length > total - 2) length = total - 2 - at;
            notes.push_back({at, length, degree});
            at += length;
            const int STEPS[] = {-2, -1, -1, 0, 1, 1, 2, 3};
            degree = std::clamp(degree + STEPS[tune.next_u32() % 8], 4, 13 + part);
        }
        notes.push_back({at, 2.0, 7});  // home at the end of the phrase
    }
}

std::vector<int16_t> Melody::phrase() {
    const Mode& m = MODES[_track];
    const double length = BARS * BEATS * m.beat;
    PcmBuffer b(RATE, length + TAIL);
    std::vector<double>& s = b.samples();
    // Adds the overhang of the phrase before; this has to happen before _carry is overwritten at
    // the end.
    for (std::size_t i = 0; i < _carry.size() && i < s.size(); ++i) s[i] += _carry[i];

    const int part = (_phrase % 4 == 2) ? 1 : 0;
    // Drone on the root and the fifth.
    for (int degree : {0, 4}) {
        PcmBuffer::Tone d;
        d.length = length;
        d.from_hz = d.to_hz = pitch(m, degree - 7);
        d.gain = 0.06;
        d.attack = 0.4;
        d.release = 0.4;
        d.partials = {1.0, 0.5, 0.3, 0.15};
        b.tone(d);
    }
    // Lute: the bar's chord picked in eighths.
    for (int bar = 0; bar < BARS; ++bar) {
        const int chord = m.chords[bar];
        // Scale steps above the chord's degree: root, third, fifth and octave. Sums past 6 are
        // folded into the next octave by pitch().
        const int PATTERN[] = {0, 2, 4, 2, 7, 4, 2, 4};
        for (int e = 0; e < BEATS * 2; ++e) {
            const double start = (bar * BEATS + e * 0.5) * m.beat;
            // Picks on the beat are louder than those between. _rng runs on from phrase to phrase,
            // so a repeated tune gets a slightly different accompaniment.
            const double gain = (e % 2 ? 0.16 : 0.22) * (0.85 + 0.3 * _rng.randf());
            b.pluck(start, m.beat * 1.5, pitch(m, chord + PATTERN[e]), gain, _rng);
        }
        // A frame drum on the first and third beats.
        for (int beat : {0, 2}) {
            const double start = (bar * BEATS + beat) * m.beat;
            PcmBuffer::Tone t;
            t.start = start;
            t.length = 0.4;
            t.from_hz = 90;
            t.to_hz = 60;
            t.gain = 0.3;
            t.attack = 0.002;
            t.decay = 12;
            b.tone(t);
            PcmBuffer::Noise n;
            n.start = start;
            n.length = 0.08;
            n.gain = 0.08;
            n.decay = 40;
            n.lowpass = 0.3;
            b.noise(n, _rng);
        }
    }
    // The tune on a recorder.
    for (const Note& n : _tunes[part]) {
        PcmBuffer::Tone t;
        t.start = n.beat * m.beat;
        // The missing twentieth leaves a gap, so that two notes of the same degree are heard
        // apart.
        t.length = n.beats * m.beat * 0.95;
        t.from_hz = t.to_hz = pitch(m, n.degree);
        t.gain = 0.22;
        t.attack = 0.03;
        t.release = std::min(0.08, t.length * 0.3);
        t.vibrato_hz = 5.0;
        t.vibrato_depth = n.beats >= 1.0 ? 0.004 : 0.0;
        t.partials = {1.0, 0.35, 0.12, 0.05};
        b.tone(t);
    }
    ++_phrase;

    const std::size_t keep = std::size_t(length * RATE);
    // Everything past the cut, including what is left of an older overhang, moves on to the next
    // phrase, so all voices must be mixed by now.
    _carry.assign(s.begin() + std::ptrdiff_t(std::min(keep, s.size())), s.end());
    std::vector<int16_t> out(std::min(keep, s.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A soft limiter instead of normalising: phrases are encoded as they come.
        const double x = std::clamp(s[i], -1.0, 1.0);
        // The curve flattens out at full level, where it meets the clamp: 0.5 becomes 0.6875 and
        // is stored as 20625, and 1 becomes 30000.
        out[i] = int16_t(std::lround((x * (1.5 - 0.5 * x * x)) * 30000.0));
    }
    return out;
}

std::vector<uint8_t> Melody::mp3(int track, double seconds, int kbps) {
    Melody tune(track);
    Mp3Encoder enc(RATE, kbps);
    if (!enc.ok()) return {};
    double done = 0;
    // Only whole phrases are played, so the result usually runs over: 30 seconds of track 0 take
    // two phrases of 19.2.
    while (done < seconds) {
        const std::vector<int16_t> pcm = tune.phrase();
        if (pcm.empty() || !enc.feed(pcm)) return {};
        done += double(pcm.size()) / RATE;
    }
    return enc.finish();
}

}  // namespace quill
