#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/game_app.h"
#include "build_settings.h"
#include "platform/log/log.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    longshot::AppOptions options;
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
    cli.add_option("--data-dir", options.dataDir, "The game's data folder (tables)");
    cli.add_option("--resources-dir", options.resourcesDir, "The folder of templates and other resources");
    CLI11_PARSE(cli, argc, argv);

    if (!options.headless && !HasDisplay()) {
        std::cerr << "longshot: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless, or under a virtual display such as xvfb-run\n";
        return 2;
    }
    if (!options.headless) {
        std::cerr << "longshot: this build has no window yet; run with --headless\n";
        return 2;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    longshot::GameApp app(options);
    if (!app.Boot()) {
        return 1;
    }
    const int code = app.RunHeadless([] { return stopRequested != 0; });
    app.Shutdown();
    return code;
}
