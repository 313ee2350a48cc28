// Menu text to tree: split + classify + build, against the floor of merely splitting the text at CR LF.
// Prints BENCH lines: build/split per size (target at most 3x) and the growth from 1,000 to 10,000 lines
// (target at most 11x the time for 10x the lines).
#include "bench/menu_text.h"
#include "menu/menu_tree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<int> sizes = {1000, 10000, 59000};

void splitOnly(benchmark::State& state) {
    std::string text = bench::menuTextOfLines(int(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> lines = lauvik::splitMenuText(text);
        benchmark::DoNotOptimize(lines.data());
    }
}

void splitAndBuild(benchmark::State& state) {
    std::string text = bench::menuTextOfLines(int(state.range(0)));
    for (auto _ : state) {
        lauvik::MenuTree tree = lauvik::buildMenuTree(text, "Open Folder");
        benchmark::DoNotOptimize(tree.menus.data());
    }
}

// Keeps the median CPU time per iteration of every benchmark, by name (CPU time: the machine is shared).
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void line(const std::string& name, double figure, const char* target, bool met) {
    std::printf("BENCH|%s|%.2fx|%s|%s\n", name.c_str(), figure, target, met ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv) {
    for (int n : sizes) {
        benchmark::RegisterBenchmark("split", splitOnly)->Arg(n)->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly();
        benchmark::RegisterBenchmark("build", splitAndBuild)->Arg(n)->MinTime(0.2)->Repetitions(7)->ReportAggregatesOnly();
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (int n : sizes) {
        double split = collector.seconds["split/" + std::to_string(n)];
        double build = collector.seconds["build/" + std::to_string(n)];
        if (split > 0) line("menu text to tree, " + std::to_string(n) + " lines (vs split)", build / split, "<= 3x",
                            build / split <= 3.0);
    }
    double small = collector.seconds["build/1000"];
    double large = collector.seconds["build/10000"];
    if (small > 0) line("menu text to tree, 10x the lines (1,000 -> 10,000)", large / small, "<= 11x",
                        large / small <= 11.0);
    return 0;
}
