/*
 * Turns a sound file name into a finished WAV held in memory. The name is split into letters,
 * which choose a recipe, and a take number, which shifts pitch in many recipes and helps seed the
 * noise. The small helpers only fill in Tone and Noise settings; a recipe mixes them into one
 * PcmBuffer, which is then normalised, converted to 16-bit samples and given a header. The noise
 * seed comes from the name alone, so no clock or global state enters the result.
 */
#include "make_sample_copy/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/ascii.h"
#include "make_sample_copy/pcm_buffer.h"

namespace quill {

namespace {

using Tone = PcmBuffer::Tone;
using Noise = PcmBuffer::Noise;

// Little-endian fields into a header being filled in place.
void put_le(uint8_t* at, uint32_t v, int bytes) {
    // The lowest byte goes first: 22050 is 0x5622, so four bytes come out as 22 56 00 00 in
    // hexadecimal.
    for (int k = 0; k < bytes; ++k) at[k] = uint8_t(v >> (8 * k));
}

// A voice: a buzzing fundamental with vowel-like partials, falling or rising.
Tone voice(double start, double length, double from, double to, double gain, double vibrato) {
    Tone t;
    t.start = start;
    t.length = length;
    t.from_hz = from;
    t.to_hz = to;
    t.gain = gain;
    t.attack = 0.02;
    t.release = length * 0.3;
    t.vibrato_hz = 5.5;
    t.vibrato_depth = vibrato;
    // Strengths of the partials, lowest first. Callers that want a purer sound replace this list
    // after the call, as the arrow and the wolff recipes do.
    t.partials = {1.0, 0.7, 0.9, 0.4, 0.3, 0.15, 0.1};
    return t;
}

// Struck metal, wood or stone: inharmonic partials dying fast.
Tone strike(double start, double hz, double decay, std::vector<double> ratios, double gain) {
    Tone t;
    t.start = start;
    // The length follows from the decay, so faster-dying strikes are shorter: a decay of 14 gives
    // about 0.45 s, and 36 about 0.19 s.
    t.length = 6.0 / decay + 0.02;
    t.from_hz = t.to_hz = hz;
    t.gain = gain;
    t.attack = 0.001;
    t.decay = decay;
    t.release = 0.01;
    t.partials.assign(ratios.size(), 0.0);
    // Strengths fall as 1, 1/2, 1/3 and so on, one for each ratio. The ratios are moved into the
    // tone only afterwards, because this loop still needs their count.
    for (std::size_t k = 0; k < ratios.size(); ++k) t.partials[k] = 1.0 / double(k + 1);
    t.ratios = std::move(ratios);
    return t;
}

Noise burst(double start, double length, double gain, double decay, double lowpass, double highpass = 0.0) {
    Noise n;
    n.start = start;
    n.length = length;
    n.gain = gain;
    n.decay = decay;
    n.lowpass = lowpass;
    n.highpass = highpass;
    return n;
}

Tone note(double start, double length, double hz, double gain, std::vector<double> partials, double decay = 0) {
    Tone t;
    t.start = start;
    t.length = length;
    t.from_hz = t.to_hz = hz;
    t.gain = gain;
    t.attack = 0.01;
    t.decay = decay;
    t.release = length * 0.25;
    t.partials = std::move(partials);
    return t;
}

}  // namespace

// Expects samples that are already 16-bit mono; the header states that format whatever the bytes
// hold.
std::vector<uint8_t> SoundSynth::wav_bytes(const std::vector<uint8_t>& pcm16, int rate) {
    std::vector<uint8_t> out(44 + pcm16.size());
    uint8_t* h = out.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 57,330 bytes of samples
    // give 57,366.
    put_le(h + 4, uint32_t(36 + pcm16.size()), 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put_le(h + 16, 16, 4);
    put_le(h + 20, 1, 2);  // PCM
    put_le(h + 22, 1, 2);  // mono
    put_le(h + 24, uint32_t(rate), 4);
    // Bytes per second: 22050 samples of 2 bytes make 44,100. The two fields after it are the
    // bytes per sample frame and the bits per sample.
    put_le(h + 28, uint32_t(rate * 2), 4);
    put_le(h + 32, 2, 2);
    put_le(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    put_le(h + 40, uint32_t(pcm16.size()), 4);
    std::copy(pcm16.begin(), pcm16.end(), out.begin() + 44);
    return out;
}

// "Sword3.wav" becomes stem "sword" and number 3; a name without digits is take 0. The pitch
// factor k repeats every seven takes: 0 gives 0.88, 2 gives 1.0, 6 gives 1.24, and 7 is back at
// 0.88.
std::vector<uint8_t> SoundSynth::wav(const std::string& file_name) {
    std::string stem;
    int number = 0;
    for (char c : file_name) {
        if (c == '.') break;
        if (std::isdigit(static_cast<unsigned char>(c))) number = number * 10 + (c - '0');
        else stem += Ascii::lower(c);
    }
    // Each numbered take of a sound differs a little in pitch and grain.
    const double k = 1.0 + 0.06 * (number % 7) - 0.12;
    // Names with equal take number, stem length and first letter share a seed. An empty stem is
    // still valid here, since stem[0] then reads the string's terminating zero.
    Rng rng(0x5157u + uint64_t(number) * 7919u + uint64_t(stem.size()) * 104729u + uint64_t(stem[0]));
    // The buffer length has to cover the latest end in the recipe: the second horn note ends at
    // 0.55 + 0.7 = 1.25 s, within 1.3. A new stem gets 0.35 s unless it is listed here.
    const double length =
        stem == "wolff" || stem == "exp" || stem == "fall" || stem == "convert" || stem == "mdone" || stem == "convhorn"
            ? 1.3
            : (stem == "death" || stem == "fdie" || stem == "readym" || stem == "ready" || stem == "puprelic" ? 0.8
                                                                                                              : 0.35);
    PcmBuffer b(RATE, length);
    if (stem == "sword") {
        b.tone(strike(0.0, 820 * k, 14, {1.0, 2.76, 5.40, 8.93}, 0.5));
        b.noise(burst(0.0, 0.05, 0.4, 60, 0.9, 0.6), rng);
    } else if (stem == "arrow") {
        b.noise(burst(0.0, 0.25, 0.5, 8, 0.25 * k), rng);
        Tone t = voice(0.0, 0.12, 1400 * k, 500 * k, 0.2, 0);
        t.partials = {1.0};
        b.tone(t);
    } else if (stem == "dagger") {
        b.noise(burst(0.0, 0.08, 0.6, 40, 0.7, 0.3), rng);
        b.tone(strike(0.0, 310 * k, 30, {1.0, 2.1}, 0.4));
    } else if (stem == "grunt") {
        b.tone(voice(0.0, 0.25, 150 * k, 110 * k, 0.5, 0.02));
    } else if (stem == "death") {
        b.tone(voice(0.0, 0.75, 210 * k, 105 * k, 0.5, 0.04));
        b.noise(burst(0.0, 0.3, 0.08, 6, 0.3), rng);
    } else if (stem == "fdie") {
        b.tone(voice(0.0, 0.7, 420 * k, 260 * k, 0.5, 0.05));
    } else if (stem == "wolff") {
        Tone t = voice(0.05, 1.2, 380 * k, 620 * k, 0.5, 0.015);
        t.partials = {1.0, 0.25, 0.1};
        b.tone(t);
    } else if (stem == "hitwall") {
        b.noise(burst(0.0, 0.25, 0.8, 18, 0.08), rng);
        b.tone(strike(0.0, 85, 16, {1.0, 1.6}, 0.5));
    } else if (stem == "exp") {
        b.noise(burst(0.0, 1.3, 1.0, 3.5 * k, 0.04), rng);
        b.tone(strike(0.0, 48 * k, 4, {1.0, 1.5}, 0.5));
        b.noise(burst(0.02, 0.2, 0.3, 12, 0.6), rng);
    } else if (stem == "chops") {
        b.tone(strike(0.0, 520 * k, 32, {1.0, 2.3, 3.9}, 0.6));
        b.noise(burst(0.0, 0.03, 0.3, 80, 0.5), rng);
    } else if (stem == "ore") {
        b.tone(strike(0.0, 2100 * k, 24, {1.0, 1.47, 2.09}, 0.5));
        b.noise(burst(0.0, 0.04, 0.4, 70, 0.8, 0.5), rng);
    } else if (stem == "gather") {
        // Three short rustles; k stretches the gaps between them instead of changing pitch.
        for (int n = 0; n < 3; ++n) b.noise(burst(0.06 * n * k, 0.06, 0.5, 30, 0.35, 0.4), rng);
    } else if (stem == "farm") {
        b.noise(burst(0.0, 0.3, 0.6, 9, 0.2 * k, 0.2), rng);
        b.tone(strike(0.0, 140 * k, 25, {1.0}, 0.3));
    } else if (stem == "hammer") {
        b.tone(strike(0.0, 690 * k, 36, {1.0, 2.2, 4.1}, 0.6));
        b.noise(burst(0.0, 0.02, 0.5, 100, 0.9), rng);
    } else if (stem == "fall") {
        // Three stages: a sharp crack, a creak gliding down from 160 to 70 Hz, then a low thud at
        // 0.75 s made of noise and a strike.
        b.noise(burst(0.0, 0.15, 0.6, 20, 0.7, 0.4), rng);
        Tone creak = voice(0.1, 0.6, 160, 70, 0.2, 0.08);
        creak.partials = {0.5, 1.0, 0.6, 0.8};
        b.tone(creak);
        b.noise(burst(0.75, 0.5, 0.9, 8, 0.05), rng);
        b.tone(strike(0.75, 60, 9, {1.0, 1.4}, 0.5));
    } else if (stem == "ready") {
        b.tone(note(0.0, 0.8, 659.3 * k, 0.4, {1.0, 0.5, 0.25, 0.12}, 5));
        b.tone(note(0.18, 0.6, 987.8 * k, 0.35, {1.0, 0.5, 0.25}, 5));
    } else if (stem == "readym") {
        // Neither k nor the noise generator is used, so the take number makes no difference. The
        // last note is held longer and ends at 0.8 s, exactly the buffer's length.
        const double NOTES[] = {392.0, 523.3, 659.3};
        for (int n = 0; n < 3; ++n)
            b.tone(note(0.2 * n, n == 2 ? 0.4 : 0.22, NOTES[n], 0.35, {1.0, 0.8, 0.6, 0.4, 0.3, 0.2}));
    } else if (stem == "mdone") {
        Tone t = note(0.0, 1.2, 110, 0.5, {1.0, 0.9, 0.7, 0.5, 0.4, 0.3, 0.2, 0.1});
        t.attack = 0.25;
        t.vibrato_hz = 4;
        t.vibrato_depth = 0.006;
        b.tone(t);
    } else if (stem == "convert") {
        // Only the number 2 changes the root. The ratios stack a fifth and an octave on it, so
        // take 2 sounds 196, 294 and 392 Hz together.
        const double root = number == 2 ? 196.0 : 174.6;
        for (double ratio : {1.0, 1.5, 2.0}) b.tone(voice(0.0, 1.25, root * ratio, root * ratio, 0.25, 0.01));
    } else if (stem == "puprelic") {
        const double NOTES[] = {1046.5, 1318.5, 1568.0, 2093.0};
        for (int n = 0; n < 4; ++n) b.tone(note(0.08 * n, 0.45, NOTES[n], 0.3, {1.0, 0.3}, 7));
    } else if (stem == "convhorn") {
        Tone a = note(0.0, 0.6, 293.7, 0.45, {1.0, 0.8, 0.5, 0.3, 0.2});
        a.attack = 0.08;
        b.tone(a);
        // Starts 0.05 s before the first note ends, so the two overlap without a gap.
        Tone c = note(0.55, 0.7, 220.0, 0.45, {1.0, 0.8, 0.5, 0.3, 0.2});
        c.attack = 0.05;
        b.tone(c);
    } else {
        // An unknown name still yields a plain strike, so a new entry in the sound table doesn't
        // stop the run.
        b.tone(strike(0.0, 440 * k, 10, {1.0, 2.0}, 0.5));
    }
    // Done after all mixing, so the gains above matter only in relation to one another within a
    // recipe.
    b.normalise(0.85);
    return wav_bytes(b.pcm16(), RATE);
}

}  // namespace quill
