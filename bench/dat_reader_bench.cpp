// DatReader on a full-size rules file (19 civilisations of about a thousand
// unit rows, hundreds of technologies, thousands of graphics; > 5 MB) written
// by DatWriter, against two references over the same number of bytes: a
// plain nlohmann JSON parse and a memcpy-and-sum scan. The counters give
// MB/s and the ratio of DatReader's rate to each reference, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log_sink.h"
#include "formats/dat_reader.h"
#include "formats/dat_writer.h"
#include "formats/inflate.h"

namespace {

using quill::JsonValue;

// Builds a made-up rules tree in memory, writes it to bytes once, and times reading those bytes
// back beside a JSON parse and a raw byte scan. make_unit fills one row, make_tree gathers rows,
// graphics and technologies into one tree, and Fixture turns that tree into the two inputs the
// benchmarks share. The first call to fixture() builds it, and the benchmarks that use it make
// that call before their timed loop. The sample-copy benchmark stands apart: it takes its bytes
// from a path in the environment and does not touch the fixture.
JsonValue make_unit(int id, int type) {
    JsonValue u = {{"unit_type", type},
                   {"id0", id},
                   {"language_dll_name", 5000 + id},
                   {"unit_class", id % 60},
                   {"idle_graphic0", id % 5000},
                   {"dying_graphic", -1},
                   {"hit_points", 30 + id % 200},
                   {"line_of_sight", 4.0 + (id % 7)},
                   {"radius_x", 0.2},
                   {"radius_y", 0.2},
                   {"dead_unit_id", -1},
                   {"enabled", id % 2},
                   {"name", "UNIT" + std::to_string(id)},
                   {"terrain_restriction", 7},
                   {"resource_storage", JsonValue::parse(R"([{"type": 4, "amount": 1.0, "flag": 2},
                                                               {"type": 11, "amount": 1.0, "flag": 2},
                                                               {"type": -1}])")}};
    // The thresholds add up: a type 25 row gets a speed and nothing more, a type 50 row also gets
    // move graphics, the work fields and attacks, and a type 80 row gets every block.
    if (type >= 20) u["speed"] = 0.9 + (id % 5) * 0.1;
    if (type >= 30) u["move_graphics"] = (id + 1) % 5000;
    if (type >= 40) {
        u["search_radius"] = 4.0;
        u["work_rate"] = 1.0;
        u["drop_sites"] = JsonValue::parse("[109, 68]");
    }
    if (type >= 50) {
        u["attacks"] = JsonValue::parse(R"([{"type_id": 4, "amount": 4}, {"type_id": 3, "amount": 0},
                                            {"type_id": 21, "amount": 1}])");
        u["armors"] = JsonValue::parse(R"([{"type_id": 4, "amount": 1}, {"type_id": 3, "amount": 2}])");
        u["weapon_range_max"] = 4.0;
        u["attack_speed"] = 2.0;
        u["projectile_id0"] = -1;
    }
    if (type >= 70) {
        u["resource_cost"] = JsonValue::parse(R"([{"type_id": 0, "amount": 60, "enabled": 1},
                                                  {"type_id": 3, "amount": 20, "enabled": 1}])");
        u["creation_time"] = 21;
        u["train_location_id"] = 12;
        u["damage_graphics"] = JsonValue::parse(R"([{"graphic_id": 10, "damage_percent": 25},
                                                    {"graphic_id": 11, "damage_percent": 50}])");
    }
    if (type == 80) {
        u["construction_graphic_id"] = 236;
        u["building_annex"] = JsonValue::parse(R"([{"unit_id": -1}, {"unit_id": -1}])");
    }
    return u;
}

JsonValue make_tree() {
    // Indexed by u % 12, so each run of twelve ids draws three rows of type 70 and two of type 80,
    // the ones that carry the most fields.
    static const int TYPES[] = {10, 20, 25, 30, 40, 50, 60, 70, 70, 70, 80, 80};
    JsonValue t = JsonValue::object();
    t["versionstr"] = "VER 5.7";
    JsonValue graphics = JsonValue::array();
    for (int g = 0; g < 5000; ++g) {
        JsonValue gr = {{"name", "GFX" + std::to_string(g)},
                        {"filename", "g" + std::to_string(g)},
                        {"slp_id", g},
                        {"frame_count", 10},
                        {"angle_count", 8},
                        {"frame_rate", 0.1},
                        {"graphic_id", g}};
        if (g % 3 == 0) gr["graphic_deltas"] = JsonValue::parse(R"([{"graphic_id": 1, "offset_x": 2}])");
        // One graphic in seventeen (5, 22, 39 and so on) is a null entry. It still takes its place
        // in the array, so the others keep an index equal to their graphic_id.
        graphics.push_back(g % 17 == 5 ? JsonValue() : gr);
    }
    t["graphics"] = graphics;
    JsonValue headers = JsonValue::array();
    for (int u = 0; u < 1000; ++u) {
        // One header in four is filled (0, 4, 8 and so on), 250 of the 1000; the rest are null.
        headers.push_back(u % 4 ? JsonValue() : JsonValue::parse(R"({"unit_commands": [{"type": 5}, {"type": 7}]})"));
    }
    t["unit_headers"] = headers;
    JsonValue civs = JsonValue::array();
    for (int c = 0; c < 19; ++c) {
        JsonValue units = JsonValue::array();
        // Ids ending in 9 are null, which leaves 900 rows a civilisation and 17,100 over all 19.
        // The nulls hold their slots, so a row's position equals its id. Unit 21, for one, takes
        // TYPES[9] and is a type 70 row.
        for (int u = 0; u < 1000; ++u) units.push_back(u % 10 == 9 ? JsonValue() : make_unit(u, TYPES[u % 12]));
        civs.push_back({{"name", "Civ" + std::to_string(c)},
                        {"tech_tree_id", c},
                        {"units", units},
                        {"resources", JsonValue(std::vector<double>(200, 1.0))}});
    }
    t["civs"] = civs;
    JsonValue techs = JsonValue::array();
    for (int r = 0; r < 500; ++r) {
        // Each technology requires the one before it, so number 5 names 4. For number 0, r - 1
        // gives -1, the same value as the other five places.
        techs.push_back({{"required_techs", {r - 1, -1, -1, -1, -1, -1}},
                         {"research_location_id", 109},
                         {"research_time", 30},
                         {"tech_effect_id", r},
                         {"name", "Tech " + std::to_string(r)}});
    }
    t["researches"] = techs;
    return t;
}

struct Fixture {
    quill::DatReader reader;
    std::vector<uint8_t> file;
    std::string json_text;

    Fixture() {
        quill::LogSink::instance().set_echo(false);
        JsonValue tree = make_tree();
        // The writer takes its schema from the reader, so both work to one field layout. A failed
        // write leaves file empty, which BM_DatReader tests before it starts timing.
        auto bytes = quill::DatWriter(reader.schema()).write(tree);
        if (bytes) file = std::move(*bytes);
        // A JSON text of the same size, from the same kind of records.
        JsonValue civ = tree["civs"][0];
        std::string one = civ.dump();
        JsonValue arr = JsonValue::array();
        // Adds whole civilisations until their text reaches the file's size, so it can overshoot
        // by part of one: with a 2 MB record and a 5 MB file, n runs through 0, 1 and 2, and three
        // copies make 6 MB.
        for (std::size_t n = 0; n * one.size() < file.size(); ++n) arr.push_back(civ);
        json_text = arr.dump();
    }

    // Copies into a fresh buffer on each call, so the allocation and the buffer's zero fill count
    // in the time too. Returning the sum lets the caller keep it, which stops the compiler from
    // dropping the work.
    uint64_t scan() const {
        std::vector<uint8_t> copy(file.size());
        std::memcpy(copy.data(), file.data(), file.size());
        uint64_t sum = 0;
        for (uint8_t b : copy) sum += b;
        return sum;
    }

    // Runs f three times and keeps the shortest time, so one disturbed run does not lower the
    // rate. The caller must pass the number of bytes that f works through: 5,000,000 bytes in 0.02
    // s give 250 MB/s.
    template <class F>
    static double rate(F&& f, std::size_t bytes) {
        double best = 1e30;
        for (int k = 0; k < 3; ++k) {
            auto t0 = std::chrono::steady_clock::now();
            f();
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        return static_cast<double>(bytes) / 1e6 / best;
    }
};

// A local static, so the costly tree is built once and then shared, even when the library calls a
// benchmark function again to settle its iteration count.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_DatReader(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.file.empty()) {
        state.SkipWithError("the rules file could not be written");
        return;
    }
    bool ok = true;
    for (auto _ : state) {
        JsonValue out = f.reader.read(f.file);
        // Looks only for the top-level key, which costs little inside the timed loop. One failed
        // read keeps ok false for good, and the error is reported after the loop.
        ok = ok && out.contains("civs");
        benchmark::DoNotOptimize(out);
    }
    if (!ok) state.SkipWithError("the rules file did not read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.file.size()));
    // The ratios time all three the same way, one after the other.
    double mbps = Fixture::rate([&] { benchmark::DoNotOptimize(f.reader.read(f.file)); }, f.file.size());
    // Divided by the text's own length, not the file's, so the overshoot in json_text does not
    // skew the comparison.
    double json = Fixture::rate([&] { benchmark::DoNotOptimize(JsonValue::parse(f.json_text)); }, f.json_text.size());
    double scan = Fixture::rate([&] { benchmark::DoNotOptimize(f.scan()); }, f.file.size());
    state.counters["file_MB"] = static_cast<double>(f.file.size()) / 1e6;
    state.counters["MB_per_s"] = mbps;
    state.counters["json_MB_per_s"] = json;
    // Above 1 means DatReader gets through more bytes a second than the parse: 250 MB/s against
    // 100 MB/s gives 2.5.
    state.counters["ratio_vs_json"] = mbps / json;
    state.counters["ratio_vs_memcpy"] = mbps / scan;
}
BENCHMARK(BM_DatReader)->Unit(benchmark::kMillisecond);

void BM_JsonParseReference(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(JsonValue::parse(f.json_text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.json_text.size()));
}
BENCHMARK(BM_JsonParseReference)->Unit(benchmark::kMillisecond);

void BM_MemcpyScanReference(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.scan());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.file.size()));
}
BENCHMARK(BM_MemcpyScanReference)->Unit(benchmark::kMillisecond);

// The sample copy's own rules file (make_sample_copy OUT --scale full), when
// QUILL_BENCH_RULES_DAT names its Data/stonecrown2_x1_p1.dat.
void BM_DatReaderSampleCopy(benchmark::State& state) {
    const char* path = std::getenv("QUILL_BENCH_RULES_DAT");
    if (!path || !*path) {
        state.SkipWithError("set QUILL_BENCH_RULES_DAT to a sample copy's rules file");
        return;
    }
    const auto packed = quill::Files::read_bytes(path, 64u << 20);
    // Unpacked once, before the loop, so the timing covers reading alone. A file that could not be
    // opened becomes empty data, which the next test catches.
    const std::vector<uint8_t> data = packed ? quill::Inflate::raw(*packed) : std::vector<uint8_t>{};
    const quill::DatReader reader;
    // A trial read outside the timing. The empty test comes first, so the reader is not run on no
    // data.
    if (data.empty() || !reader.read(data).contains("civs")) {
        state.SkipWithError("the rules file did not read");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(reader.read(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    // The unpacked size, the same count the byte rate uses, not the size on disk.
    state.counters["file_MB"] = static_cast<double>(data.size()) / 1e6;
}
BENCHMARK(BM_DatReaderSampleCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
