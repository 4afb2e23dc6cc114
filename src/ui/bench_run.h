#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace quill {

class Main;
class SceneRegistry;
class SettingsFile;

// The benchmark scene: plays a fixed match of the match scene below itself,
// warms it up, measures real frames for a while, writes one result line and
// quits the app. Boot opens it when `bench.cfg` lies in private storage;
// the file is deleted at once, so the next start is an ordinary one.
class BenchRun : public Node {
public:
    static constexpr std::string_view SCENE = "bench";
    static constexpr std::string_view CONFIG = "bench.cfg";
    static constexpr double STEP = 0.1;  // game seconds a warm-up step
    static constexpr double SETTLE = 2.0;
    static constexpr double TIME_SLACK = 1e-6;
    static constexpr int ROW = 18;
    static constexpr int FREE_R = 3;
    static constexpr const char* SOLDIER = "74";
    static constexpr int SEED = 4;
    // Bounds on what the file may ask for.
    static constexpr double MAX_SECONDS = 3600.0;
    static constexpr double MAX_WARM = 3600.0;
    static constexpr int MAX_STRESS = 500;
    static constexpr size_t MAX_LABEL = 64;
    static constexpr int EXIT_NO_STORE = 3;

    struct Config {
        std::string label = "run";
        double seconds = 40.0;
        double warm = 120.0;
        std::string fog = "cheap";
        int stress = 0;
    };
    // What the run measured, for its line.
    struct Figures {
        std::vector<double> frame_ms;
        double seconds = 0.0;
        double draw_calls = 0.0;  // summed over the frames
        double process_ms = 0.0;  // summed over the frames
        int units = 0;
        int foes = 0;
        int thread_model = 1;
    };

    static void register_scene(SceneRegistry& registry);
    static std::filesystem::path config_path();
    // Whether boot should open this scene.
    static bool requested();
    // The file's values, clamped; a missing or bad key takes its default and
    // the label keeps only letters, digits, "_" and "-".
    static Config read(const SettingsFile& file);
    static std::string clean_label(std::string_view label);
    static std::string result_line(const Config& c, const Figures& f);
    // Where the cell of soldier i is looked for, from the start cell.
    static Vec2i stress_cell(Vec2i start, int i);

    BenchRun();
    ~BenchRun() override;

    const Config& config() const { return _config; }

    void enter_tree() override;
    void process(double real_dt) override;

private:
    void warm_up();
    void report();

    Config _config;
    Figures _figures;
    Main* _match = nullptr;
    bool _started = false;
    bool _warmed = false;
    bool _done = false;
    double _settle = SETTLE;
};

}  // namespace quill
