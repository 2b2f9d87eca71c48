/*
 * Renders a score to an Ogg Vorbis loop by way of abc2midi, fluidsynth and ffmpeg. renderTune
 * first looks for a stored result under a key made of the recipe and the score's text, and calls
 * make when there is none. In make the length of the loop comes from the MIDI file and not from
 * the synthesized sound: midiLength finds the end of the last note, foldTail lays what rings on
 * after it over the start, and loudness is set on the folded loop. The programs share one log that
 * each run empties, so it must be read before the next one starts.
 */
#include "tunes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "sounds.h"

namespace pack {
namespace {
namespace fs = std::filesystem;

// Raise this whenever the levelling, the looping or the encoding changes.
constexpr int kRenderVersion = 3;

// This and the next two builders serve both the real runs and tuneRecipe, so that a changed option
// changes the render key by itself.
std::vector<std::string> midiArguments(const TuneTools& tools, const std::string& score,
                                       const std::string& midi) {
    return {tools.abc2midi, score, "-o", midi};
}

// Raw output has no header, so the format asked for here (signed 16-bit, little-endian) must match
// what readRaw decodes. The options -n and -i keep fluidsynth from opening a MIDI input or waiting
// at its prompt.
std::vector<std::string> synthArguments(const TuneTools& tools, const std::string& midi,
                                        const std::string& raw) {
    return {tools.fluidsynth,
            "-n",
            "-i",
            "-q",
            "-r",
            std::to_string(kTuneRate),
            "-g",
            "0.5",
            "-T",
            "raw",
            "-O",
            "s16",
            "-E",
            "little",
            "-F",
            raw,
            tools.soundFont.string(),
            midi};
}

std::vector<std::string> encoderArguments(const TuneTools& tools, const std::string& wave,
                                          const std::string& ogg) {
    // Bit-exact flags keep the stream's serial number and headers the same on every run.
    return {tools.ffmpeg, "-nostdin",  "-y",        "-v", "error",         "-i", wave,
            "-c:a",       "libvorbis", "-q:a",      "5",  "-map_metadata", "-1", "-fflags",
            "+bitexact",  "-flags:a",  "+bitexact", "-f", "ogg",           ogg};
}

bool writeBytes(const fs::path& file, ByteView bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

/// Runs a program with the argument vector (no shell), its output going to `log`. Empty when it
/// succeeded, else why not.
std::string run(const std::vector<std::string>& arguments, const fs::path& log) {
    // Built before the fork: the child of a threaded process may not allocate.
    std::vector<char*> argv;
    // The pointers borrow from `arguments`, which must stay unchanged until the child has called
    // execvp.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Close-on-exec keeps these descriptors out of the started program, while the copies that dup2
    // makes stay open there.
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        if (nullFd >= 0) dup2(nullFd, STDIN_FILENO);
        if (logFd >= 0) {
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. The parent reads 127, the shell's code for a command not
        // found, as "not installed". _exit leaves out the exit handlers and the stdio buffers
        // copied from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    if (logFd >= 0) close(logFd);
    if (nullFd >= 0) close(nullFd);
    if (child < 0) return "cannot start " + arguments[0];
    int status = 0;
    // A signal may interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return arguments[0] + " is not installed";
    // Also reached when a signal ended the program. The last line of the log that is not empty
    // serves as the reason.
    std::string last;
    std::istringstream said(readText(log).value_or(""));
    for (std::string line; std::getline(said, line);)
        if (!line.empty()) last = line;
    return arguments[0] + " failed" + (last.empty() ? std::string() : ": " + last);
}

/// abc2midi reports faults of the score as "Error in line-char 12-5 : reason" and may still exit
/// with success. Its warnings of a bar or a voice of the wrong length count as faults too: they
/// would put the voices out of step and the loop out of time.
std::optional<Problem> scoreFault(const fs::path& score, const fs::path& log) {
    // The groups are the kind, the line of the score and the reason; the column is matched but
    // dropped. Warnings other than those of length are passed over.
    static const std::regex fault(R"((Error|Warning) in line-char (\d+)-\d+ : (.*))");
    std::istringstream said(readText(log).value_or(""));
    for (std::string line; std::getline(said, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, fault)) continue;
        const std::string reason = match[3];
        const bool wrongLength = reason.find("time units") != std::string::npos ||
                                 reason.find("quarter notes long") != std::string::npos;
        if (match[1] == "Error" || wrongLength) return Problem{score, std::stoi(match[2]), reason};
    }
    return std::nullopt;
}

/// A gentle limiter, so that a plucked or struck tune reaches the same loudness as a sustained one
/// without clipping: the gain that would bring the whole to `levelDb` is applied, and wherever that
/// would lift a peak above `ceilingDb` the gain dips, ramping down ahead of the peak and recovering
/// over a tenth of a second.
std::vector<double> limited(const std::vector<double>& samples, int channels, double levelDb,
                            double ceilingDb) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    double sum = 0;
    for (double x : samples) sum += x * x;
    // An empty or silent tune has no level to scale from, and the gain below would divide by zero.
    if (frames == 0 || sum <= 0) return samples;
    // Decibels become amplitude: -20 dB is 0.1, so samples with a root mean square of 0.05 would
    // get a gain of 2.
    const double gain = std::pow(10.0, levelDb / 20) / std::sqrt(sum / samples.size());
    const double ceiling = std::pow(10.0, ceilingDb / 20);
    std::vector<double> dip(frames, 1.0);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // The channels of a frame share one dip, set by the loudest, so the stereo balance
            // does not shift. A boosted peak of 1.6 under a ceiling of 0.8 needs a dip of 0.5.
            const double loud = std::abs(samples[f * channels + c]) * gain;
            if (loud > ceiling) dip[f] = std::min(dip[f], ceiling / loud);
        }
    // Change per frame, scaled so that a full swing from 1 to 0 takes 5 ms and the way back 100
    // ms. A dip to 0.5 thus ramps down over 2.5 ms and recovers over 50 ms.
    const double attack = 1.0 / (0.005 * kTuneRate), release = 1.0 / (0.1 * kTuneRate);
    // Twice round the loop, so that a dip near one end carries over the wrap into the other.
    for (size_t step = 2 * frames - 1; step-- > 0;) {
        const size_t f = step % frames;
        // Going backwards, each frame is capped by the one after it, which builds the ramp ahead
        // of a peak; the forward pass builds the recovery. Both only lower values, so a peak keeps
        // at least the dip it needs.
        dip[f] = std::min(dip[f], dip[(f + 1) % frames] + attack);
    }
    for (size_t step = 1; step < 2 * frames; ++step) {
        const size_t f = step % frames;
        dip[f] = std::min(dip[f], dip[(f + frames - 1) % frames] + release);
    }
    std::vector<double> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = samples[i] * gain * dip[i / channels];
    return out;
}

std::vector<double> readRaw(const std::string& bytes) {
    std::vector<double> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        // The cast to uint8_t keeps a negative char from spreading its sign over the high byte.
        // Bytes 0x00 0x40 make 16384 and so 0.5; 0x00 0x80 make -32768 and so -1.
        const auto low = static_cast<uint8_t>(bytes[2 * i]), high = static_cast<uint8_t>(bytes[2 * i + 1]);
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8)) / 32768.0;
    }
    return out;
}

/// The score through the three programs, in a work folder of its own.
std::optional<Bytes> make(const fs::path& score, const TuneTools& tools, Problems& problems) {
    // mkdtemp replaces the X's in place, so `work` then holds the real name, and renders running
    // side by side get separate folders.
    std::string work = (fs::temp_directory_path() / "velmor-tune-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        problems.add(score, 0, "cannot make a work folder");
        return std::nullopt;
    }
    const fs::path folder(work), midi = folder / "tune.mid", raw = folder / "tune.raw",
                                 wave = folder / "tune.wav", ogg = folder / "tune.ogg", log = folder / "log";
    // Failures after this point return through here, so that the work folder is removed. The error
    // code keeps a failed removal from throwing.
    auto fail = [&](int line, const std::string& reason) -> std::optional<Bytes> {
        problems.add(score, line, reason);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return std::nullopt;
    };

    std::string failure = run(midiArguments(tools, score.string(), midi.string()), log);
    // Checked before the exit status, because a fault from the log also gives the line of the
    // score.
    if (const std::optional<Problem> fault = scoreFault(score, log)) return fail(fault->line, fault->reason);
    if (!failure.empty()) return fail(0, failure);
    const std::optional<std::string> midiBytes = readText(midi);
    if (!midiBytes) return fail(0, "abc2midi wrote no MIDI file");
    const std::optional<double> seconds = midiLength(asBytes(*midiBytes));
    if (!seconds || *seconds <= 0) return fail(0, "the score has no notes");

    if (failure = run(synthArguments(tools, midi.string(), raw.string()), log); !failure.empty())
        return fail(0, failure);
    const std::vector<double> played = readRaw(readText(raw).value_or(""));
    // Frames, not samples: 2.5 s at a rate of 44100 would be 110250 frames, whatever the number of
    // channels.
    const auto loopFrames = static_cast<size_t>(std::lround(*seconds * kTuneRate));
    // With too little sound foldTail would return a shorter loop, out of time with the score.
    if (played.size() / kTuneChannels < loopFrames) return fail(0, "fluidsynth played less than the score");
    // The limiter leaves half a decibel of room for the levelling, which stops at -1 dB.
    const std::vector<double> loop =
        limited(foldTail(played, loopFrames, kTuneChannels), kTuneChannels, kTuneLevelDb, -1.5);
    const std::vector<int16_t> samples = levelled(loop, kTuneRate, kTuneChannels, kTuneLevelDb, true);
    if (!writeBytes(wave, waveFile(samples, kTuneRate, kTuneChannels)))
        return fail(0, "cannot write the samples");

    if (failure = run(encoderArguments(tools, wave.string(), ogg.string()), log); !failure.empty())
        return fail(0, failure);
    const std::optional<std::string> encoded = readText(ogg);
    if (!encoded || encoded->empty()) return fail(0, "ffmpeg wrote no Ogg file");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return Bytes(encoded->begin(), encoded->end());
}

// Reads a MIDI variable-length number: seven bits a byte, highest first, the top bit set while
// more follow. 0x81 0x48 gives 1 * 128 + 72 = 200. The format allows at most four bytes, which
// also bounds the loop on bad data.
uint32_t variableLength(ByteReader& reader) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = reader.byte();
        value = value << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) break;
    }
    return value;
}

}  // namespace

std::string tuneRecipe(const TuneTools& tools) {
    std::ostringstream recipe;
    recipe << "render " << kRenderVersion << "\nlevel " << kTuneLevelDb << "\n";
    std::error_code error;
    recipe << "font " << tools.soundFont.string() << ' ' << fs::file_size(tools.soundFont, error) << "\n";
    // Fixed words take the place of the work files, whose folder has a new name on each run and
    // would make every key a new one.
    for (const auto& arguments : {midiArguments(tools, "SCORE", "MIDI"), synthArguments(tools, "MIDI", "RAW"),
                                  encoderArguments(tools, "WAVE", "OGG")}) {
        for (const std::string& argument : arguments) recipe << argument << ' ';
        recipe << "\n";
    }
    return recipe.str();
}

std::optional<Bytes> renderTune(const fs::path& score, Problems& problems, const TuneTools& tools) {
    const std::optional<std::string> text = readText(score);
    if (!text) {
        problems.add(score, 0, "cannot read the score");
        return std::nullopt;
    }
    RenderKey key("tune", kRenderVersion);
    key.add("recipe", tuneRecipe(tools)).add("score", *text);
    // An empty stored result counts as none and is made again.
    if (std::optional<Bytes> kept = loadRender(key); kept && !kept->empty()) return kept;

    std::optional<Bytes> made = make(score, tools, problems);
    if (!made) return std::nullopt;
    storeRender(key, *made);
    return made;
}

// Gathers tempo changes and the last note end from all tracks first and converts ticks to seconds
// afterwards, because a tempo set in one track also holds for tracks read before it. A malformed
// file gives nothing; one without notes gives 0, which make refuses.
std::optional<double> midiLength(ByteView midi) {
    ByteReader reader(midi);
    if (reader.text(4) != "MThd" || reader.bigEndian(4) != 6) return std::nullopt;
    reader.skip(2);  // the format: every track is read alike
    const uint32_t tracks = reader.bigEndian(2), division = reader.bigEndian(2);
    if (!reader.ok() || division == 0 || (division & 0x8000)) return std::nullopt;  // no frame-based timing

    // MIDI's default of 120 quarters a minute holds until a tempo event; one at tick 0 replaces
    // this entry.
    std::map<uint64_t, uint32_t> tempos{{0, 500000}};  // tick -> microseconds a quarter
    uint64_t lastNoteEnd = 0;
    for (uint32_t track = 0; track < tracks; ++track) {
        if (reader.text(4) != "MTrk") return std::nullopt;
        const uint32_t size = reader.bigEndian(4);
        const size_t end = reader.position() + size;
        if (!reader.ok() || end > midi.size()) return std::nullopt;
        uint64_t tick = 0;
        int status = 0;
        while (reader.position() < end && reader.ok()) {
            tick += variableLength(reader);
            int byte = reader.byte();
            if (byte < 0x80) {  // running status: the byte was the first data byte
                if (status == 0) return std::nullopt;
                // Steps back so that the byte is read again as data. In 90 3C 40 00 3E 40 the
                // second note has no status byte and takes over 0x90.
                reader.seek(reader.position() - 1);
                byte = status;
            }
            if (byte == 0xff) {
                const int type = reader.byte();
                const uint32_t length = variableLength(reader);
                if (type == 0x51 && length == 3)
                    tempos[tick] = reader.bigEndian(3);
                else
                    reader.skip(length);
            } else if (byte == 0xf0 || byte == 0xf7) {
                reader.skip(variableLength(reader));
            } else {
                status = byte;
                const int kind = byte & 0xf0;
                const int data = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
                const int note = reader.byte();
                const int velocity = data == 2 ? reader.byte() : 0;
                (void)note;
                // By MIDI convention a note-on with velocity 0 is a note-off.
                if (kind == 0x80 || (kind == 0x90 && velocity == 0))
                    lastNoteEnd = std::max(lastNoteEnd, tick);
            }
        }
        if (!reader.ok()) return std::nullopt;
        reader.seek(end);
    }
    double seconds = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;
    for (const auto& [tick, next] : tempos) {
        // Later tempo changes touch no note, and going past the last note end would make the
        // unsigned `lastNoteEnd - at` wrap around.
        if (tick >= lastNoteEnd) break;
        // With 480 ticks a quarter, 960 ticks at 500000 give 1 s; if the tempo then becomes
        // 250000, another 960 ticks add 0.5 s.
        seconds += static_cast<double>(tick - at) * tempo / division / 1e6;
        at = tick;
        tempo = next;
    }
    return seconds + static_cast<double>(lastNoteEnd - at) * tempo / division / 1e6;
}

std::vector<double> foldTail(const std::vector<double>& samples, size_t loopFrames, int channels) {
    const size_t length = std::min(samples.size(), loopFrames * static_cast<size_t>(channels));
    std::vector<double> out(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(length));
    if (length == 0) return out;
    // A tail longer than the loop wraps round more than once. The length is a multiple of the
    // channel count when the samples cover the loop, so channels stay apart: with 2 channels and 3
    // frames, sample 6 (left) is added to sample 0 (left). Sums may pass 1.0, so the limiter has
    // to come after this.
    for (size_t i = length; i < samples.size(); ++i) out[(i - length) % length] += samples[i];
    return out;
}

}  // namespace pack
