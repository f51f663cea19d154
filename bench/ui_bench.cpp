// Laying out an interface of 200 elements, 40 of them texts, and building its draw list, as one
// frame of the game does. Goal: below 1 ms a frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/frame/runtime.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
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

// The frame without an interface, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
    platform::Runtime runtime;
    for (auto _ : state) {
        runtime.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
