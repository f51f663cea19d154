#pragma once

#include <chrono>

namespace platform {

// Adds up the processor-clock time of the pieces of work it is given, for benchmarks and profiles.
class Stopwatch {
  public:
    template <class Work>
    decltype(auto) Time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        struct Stop {
            Stopwatch& watch;
            std::chrono::steady_clock::time_point start;
            ~Stop() {
                watch.seconds_ +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        } stop{*this, start};
        return work();
    }
    double seconds() const { return seconds_; }

  private:
    double seconds_ = 0;
};

}  // namespace platform
