// The settings codec against an in-memory INI section: save and load grow linearly with the text.
#include "records/settings.h"
#include "tests/common/memory_profile_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <string>

using namespace lauvik;

namespace {

// A menu text whose stored form is `stored` characters long, lines joined by CR LF.
std::string menuTextOfStoredLength(size_t stored) {
    const std::string line = "Tool with a long caption=C:\\Program Files\\Tools\\tool.exe";
    std::string text;
    text.reserve(stored);
    while (text.size() + line.size() + 2 <= stored) text += line + "\r\n";
    text.append(stored - text.size(), 'x');
    return text;
}

void saveAndLoad(benchmark::State& state) {
    InstanceRecord record;
    storeOpenFolderText(record, "Open Folder");
    record.menuText = menuTextOfStoredLength(static_cast<size_t>(state.range(0)));
    InstanceRecord loaded;
    for (auto _ : state) {
        MemoryProfileStore store;
        saveInstanceSettings(record, store);
        loadInstanceSettings(loaded, store);
        benchmark::DoNotOptimize(loaded.menuText.data());
    }
    if (loaded.menuText != record.menuText) state.SkipWithError("the text did not come back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(saveAndLoad)->Arg(2000000)->Arg(8000000)->Unit(benchmark::kMillisecond)->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// Keeps the least CPU time of each size as the console reporter prints the runs: the machine is shared,
// the codec runs on one thread, and the least disturbed run is the one that shows the code.
class LeastTimeRecorder : public benchmark::ConsoleReporter {
public:
    LeastTimeRecorder() : ConsoleReporter(OO_None) {} // no colour codes in front of the BENCH line
    std::map<long, double> leastTime; // by stored length, in the benchmark's time unit
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                leastTime[std::stol(run.run_name.args)] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc serves blocks of several megabytes with fresh mmap pages (a page fault per 4 KB) but reuses
    // smaller ones from the heap, so the larger text alone would pay the kernel: keep both on the heap.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    benchmark::Initialize(&argc, argv);
    LeastTimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    if (recorder.leastTime.count(2000000) && recorder.leastTime.count(8000000)) {
        double ratio = recorder.leastTime[8000000] / recorder.leastTime[2000000];
        std::printf("BENCH|settings save + load, 4x the text (2M -> 8M characters)|%.2fx|<= 4.5x|%s\n", ratio, ratio <= 4.5 ? "yes" : "no");
    }
    return 0;
}
