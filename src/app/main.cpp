/*
 * Turns the command line into AppOptions and carries out either one run of the game or one check
 * of its data. Parsing comes first, then the asset folders that were not named are filled in, and
 * only then does control branch to validation or to a game that boots, runs and shuts down. A stop
 * signal only sets a flag that the run loop polls, so an interrupted run still reaches Shutdown().
 * Missing assets, data problems and a failed boot exit with 1, a missing display with 2, and a
 * completed run with the loop's own code.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/asset_folder.h"
#include "app/game_app.h"
#include "app/validate.h"
#include "build_settings.h"
#include "platform/log/log.h"

namespace {

// The process's, and a plain flag: a signal handler may touch nothing else.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

// An empty value counts as unset, so starting with `DISPLAY=` is the same as having no DISPLAY at
// all.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// A display to open the window on; a chosen SDL video driver (such as "offscreen") counts as one.
bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
}

// Reads "WxH" (for example "1280x720") into a width and a height.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first lower-case x; "1280X720" has none and is refused.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character that is no digit: "12a0x720" reads 12 with
        // `used` at 2 while the x is at 4, so the text is refused.
        if (used != x) {
            return false;
        }
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        // The height must use up the rest of the text: in "1280x720x2" stoi reads three of the
        // five characters of "720x2". By now both outputs have been written, even when the answer
        // is false.
        return used == rest.size() && width > 0 && height > 0 && width <= 16384 && height <= 16384;
    } catch (const std::exception&) {
        // stoi throws when there are no digits ("x720") and when the number does not fit an int;
        // both are simply a bad size.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    longshot::AppOptions options;
    std::string size = "1280x720";
    CLI::App cli{"Longshot: a 3D sniper game."};
    cli.set_version_flag("--version", LONGSHOT_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frames", options.frames, "Quit after this many frames");
    cli.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--fixed-dt", options.fixedDelta, "Frame time of headless runs, in seconds")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--user-dir", options.userDir, "Keep every per-user file under this folder");
    cli.add_option("--data-dir", options.dataDir,
                   "The game's data folder (tables; default: data/ of the assets)");
    cli.add_option("--resources-dir", options.resourcesDir,
                   "The folder of templates and other resources (default: resources/ of the assets)");
    cli.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame to this file (headless runs render it offscreen)");
    // needs() looks its option up by name at once, so --screenshot has to be added before this
    // one.
    cli.add_option("--screenshot-bullet-camera", options.screenshotBulletCamera,
                   "With --screenshot: end the run and take it once the bullet camera has followed its "
                   "bullet for this many seconds of real time")
        ->check(CLI::NonNegativeNumber)
        ->needs("--screenshot");
    cli.add_option("--size", size, "Window size, or the offscreen size of a headless run, as WxH")
        ->capture_default_str()
        ->check([](const std::string& text) {
            // The check parses into scratch variables because it only judges the text; for CLI11
            // an empty string means accepted and any other string is the error shown.
            int w = 0;
            int h = 0;
            return ParseSize(text, w, h) ? std::string() : std::string("expected WxH, for example 1280x720");
        });
    cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 or Alt+Enter switches)");
    cli.add_flag("--hide-interface", options.hideInterface,
                 "Draw the world without the interface (F1 switches)");
    cli.add_option("--scene", options.scene,
                   "Start from this template instead of the main scene (a resource path, for previews)")
        ->capture_default_str();
    cli.add_option("--banner-list-url", options.bannerListUrl,
                   "Download the cross-promotion banner list from this URL (default: the build setting)");
    std::string autoplay;
    longshot::AutoplayOptions autoplayOptions;
    cli.add_option("--autoplay", autoplay,
                   "Let the automated marksman play: clear (every stage), civilian (shoot a civilian), "
                   "idle (never fire)")
        ->check(CLI::IsMember({"clear", "civilian", "idle"}));
    cli.add_option("--autoplay-stages", autoplayOptions.stages,
                   "Quit after the marksman has played this many stages")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay-report", autoplayOptions.report,
                   "Write a JSON array with one record per stage the marksman played");
    cli.add_option("--record", options.record, "Write every frame's input, with the seed, to this file");
    // A recording brings its own seed and input, so a second source of either is refused. Both
    // excluded options must already have been added when excludes() names them.
    cli.add_option("--replay", options.replay, "Play a recording back: the same run again")
        ->check(CLI::ExistingFile)
        ->excludes("--autoplay")
        ->excludes("--seed");
    bool validate = false;
    cli.add_flag("--validate", validate,
                 "Check the tables and templates (of --data-dir and --resources-dir), print each problem "
                 "with its file and JSON pointer, and exit 1 if there is any");
    // The macro returns from main itself, for --help and --version as well as for errors, so the
    // code below sees only options that passed their checks.
    CLI11_PARSE(cli, argc, argv);
    // The result needs no test: the option's check has already accepted the text with the same
    // function, and the default parses too.
    ParseSize(size, options.width, options.height);
    if (!autoplay.empty()) {
        // IsMember admits the same three words that ParseAutoplayMode knows, so the optional holds
        // a value here. A new mode has to be added in both places.
        autoplayOptions.mode = *longshot::ParseAutoplayMode(autoplay);
        // The marksman gets a copy of the run's seed because each record of its report carries it.
        autoplayOptions.seed = options.seed;
        options.autoplay = autoplayOptions;
    }

    // Folders not named on the command line come from the asset folder beside the binary.
    if (options.dataDir.empty() || options.resourcesDir.empty()) {
        // The search runs only when at least one folder is still empty, so a run that names both
        // works without any asset folder. When one is named, it is kept and just the other is
        // filled in.
        std::string error;
        const auto assets = longshot::FindAssetFolder(longshot::AssetSearch::ForThisBuild(), error);
        if (!assets) {
            std::cerr << "longshot: " << error << "\n";
            return 1;
        }
        if (options.dataDir.empty()) {
            options.dataDir = *assets / "data";
        }
        if (options.resourcesDir.empty()) {
            options.resourcesDir = *assets / "resources";
        }
    }

    // Comes before the display check because validation forces a headless boot and so works on a
    // machine without a display.
    if (validate) {
        const int problems = longshot::ValidateGameData(options, std::cout);
        std::cout << (problems == 0 ? "No problems found\n" : std::to_string(problems) + " problems found\n");
        return problems == 0 ? 0 : 1;
    }
    if (!options.headless && !HasDisplay()) {
        std::cerr << "longshot: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless, or under a virtual display such as xvfb-run\n";
        return 2;
    }

    // Installed only once a game is about to start; until here the signals keep their default
    // effect. One that arrives during Boot() sets the flag, which the run loop then finds.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    longshot::GameApp app(options);
    if (!app.Boot()) {
        return 1;
    }
    const auto interrupted = [] { return stopRequested != 0; };
    const int code = options.headless ? app.RunHeadless(interrupted) : app.RunWindow(interrupted);
    app.Shutdown();
    return code;
}
