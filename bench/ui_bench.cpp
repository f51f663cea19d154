// Laying out an interface of 200 elements, 40 of them texts, and building its draw list, as one
// frame of the game does. Goal: below 1 ms a frame. And the damaged-data screen with a message
// about a table cell of 3 MB, as quoted whole or by its excerpt.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "platform/frame/runtime.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/storage/text_excerpt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using platform::Vec2;

struct Interface {
    platform::Runtime runtime;
    std::vector<platform::ui::Text*> texts;

    // 20 panels of 9 elements each (an image with 7 children, two of them texts) and 20 more
    // texts on the canvas: 200 elements, 40 texts.
    Interface() {
        platform::Screen::SetSize(1920, 1080);
        platform::SceneObject* canvas = runtime.scene().CreateObject("Canvas");
        canvas->AddComponent<platform::ui::Canvas>();
        for (int p = 0; p < 20; ++p) {
            platform::SceneObject* panel = Element(canvas, {60.0f + 60 * p, 300}, {50, 200});
            panel->AddComponent<platform::ui::Image>()->color = {0.1f, 0.1f, 0.1f, 0.8f};
            for (int c = 0; c < 6; ++c) {
                Element(panel, {25, 20.0f + 30 * c}, {40, 20})->AddComponent<platform::ui::Image>();
            }
            texts.push_back(AddText(Element(panel, {25, 180}, {50, 20}), fmt::format("MISSION - {}", p + 1)));
            texts.push_back(AddText(Element(panel, {25, 190}, {50, 20}), fmt::format("${}", 5000 + p)));
            texts.push_back(
                AddText(Element(canvas, {64.0f * p, 700}, {60, 30}), fmt::format("{}/{}", p, 20)));
        }
        runtime.Frame(1.0f / 60.0f);
    }
    static platform::SceneObject* Element(platform::SceneObject* parent, Vec2 position, Vec2 size) {
        platform::SceneObject* o = platform::CreateObject("e", parent);
        auto* rect = o->AddComponent<platform::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = Vec2(0);
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return o;
    }
    static platform::ui::Text* AddText(platform::SceneObject* o, std::string text) {
        auto* t = o->AddComponent<platform::ui::Text>();
        t->text = std::move(text);
        t->fontSize = 16;
        return t;
    }
};

void BM_InterfaceFrame200Elements40Texts(benchmark::State& state) {
    Interface ui;
    for (auto _ : state) {
        ui.runtime.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(platform::render::InterfaceDrawList().quads.data());
    }
    state.counters["quads"] = static_cast<double>(platform::render::InterfaceDrawList().quads.size());
}
BENCHMARK(BM_InterfaceFrame200Elements40Texts)->Unit(benchmark::kMicrosecond);

// The same with one text that changes every frame, as the stage timer does.
void BM_InterfaceFrameWithATimerText(benchmark::State& state) {
    Interface ui;
    int hundredths = 0;
    for (auto _ : state) {
        ++hundredths;
        ui.texts.front()->SetText(
            fmt::format("{}:{:02}:{:02}", hundredths / 6000, hundredths / 100 % 60, hundredths % 100));
        ui.runtime.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(platform::render::InterfaceDrawList().quads.data());
    }
}
BENCHMARK(BM_InterfaceFrameWithATimerText)->Unit(benchmark::kMicrosecond);

// The loading screen stopped on damaged data: a backdrop and the message in its panel, wrapped.
// Argument 0 quotes the damaged cell of 3 MB whole, 1 by its excerpt (as the game does). The first
// frames, which lay the text out, are reported apart (firstFrame_ms).
void BM_DamagedDataScreen(benchmark::State& state) {
    platform::Runtime runtime;
    platform::Screen::SetSize(1280, 720);
    platform::SceneObject* canvas = runtime.scene().CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
    canvas->AddComponent<platform::ui::Image>()->color = {0.04f, 0.06f, 0.08f, 1};
    platform::SceneObject* panel = Interface::Element(canvas, {640, 355}, {1000, 240});
    panel->AddComponent<platform::ui::Image>()->color = {0.08f, 0.1f, 0.13f, 1};
    platform::SceneObject* message = Interface::Element(panel, {500, 120}, {936, 176});
    // Each run has a line of its own, so that it lays out afresh rather than finding the shaped
    // text that the process keeps.
    static int run = 0;
    const std::string cell(3 << 20, '9');
    const std::string quoted = state.range(0) == 0 ? cell : platform::storage::Excerpt(cell);
    Interface::AddText(message, fmt::format("Game data is damaged: Table/Table_Stage.csv, line {}, column "
                                            "\"Time\": \"{}\" is not a number",
                                            ++run, quoted))
        ->fontSize = 26;
    // Frames until the message is drawn lay it out.
    const auto start = std::chrono::steady_clock::now();
    while (platform::render::InterfaceDrawList().quads.size() < 3) {
        runtime.Frame(1.0f / 60.0f);
    }
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
    for (auto _ : state) {
        runtime.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(platform::render::InterfaceDrawList().quads.data());
    }
    state.counters["firstFrame_ms"] = first.count();
    state.counters["quads"] = static_cast<double>(platform::render::InterfaceDrawList().quads.size());
}
BENCHMARK(BM_DamagedDataScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frame without an interface, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    platform::Runtime runtime;
    for (auto _ : state) {
        runtime.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
