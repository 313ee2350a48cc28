// Under Wine: folder-to-menu generation (the Win32 lister and the walk) over a tree of about 20,000 files
// in 2,000 folders, against a bare recursive FindFirstFileA/FindNextFileA listing of the same tree in the
// same run (target at most 1.3x); generation over twice that tree against once (at most 2.2x); and generation
// with the Generate button's progress hook against without it (at most 1.05x).
#include "bench/timing_win32.h"
#include "folder_tree_win32.h"
#include "menu/generator.h"
#include "menu/generator_lister_win32.h"
#include "options/progress_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using folder_tree::Tree;

// Three levels below the root: `width` folders, each with 10 folders, each of those with 9; ten files in
// every one of them. Width 20 gives 2,020 folders and 20,200 files.
Tree makeTree(const std::string& root, int width) {
    return folder_tree::makeTree(root, {width, 10, 9}, 10, {"Group ", "Set", "Item"});
}

// The least a program must do to see the tree: list every folder, tell folders by the listed attributes.
size_t bareListing(const std::string& folder) {
    size_t entries = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
        ++entries;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) entries += bareListing(folder + "\\" + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return entries;
}

// The generator as it was before attributes came from the listing: one GetFileAttributesA per entry.
class AskingLister : public lauvik::Win32Lister {
public:
    lauvik::PathAttributes attributes(const std::string& path) override { return platformAttributes(path); }
};

// Timed runs over a tree; complete turns false once a run has not seen the whole tree.
struct Runner {
    bool complete = true;

    double generate(const Tree& tree, lauvik::Win32Lister& lister, lauvik::WalkProgress* progress = nullptr) {
        const double t0 = now();
        const std::vector<std::string> lines = lauvik::generateFolderMenu(tree.root, "", lister, progress);
        const double t = now() - t0;
        complete = complete && lines.size() == 2 + 2 * tree.folders + tree.files;
        return t;
    }
    double generate(const Tree& tree) {
        lauvik::Win32Lister lister;
        return generate(tree, lister);
    }
    // With the progress hook of the Generate button, its window owned by `owner` and shown after showAfterMs.
    double generateWithProgress(const Tree& tree, HWND owner, DWORD showAfterMs) {
        lauvik::Win32Lister lister;
        lauvik::GenerateProgress progress(owner, GetModuleHandleA(nullptr), showAfterMs);
        return generate(tree, lister, &progress);
    }
    double bare(const Tree& tree) {
        const double t0 = now();
        const size_t entries = bareListing(tree.root);
        const double t = now() - t0;
        complete = complete && entries == tree.folders + tree.files;
        return t;
    }
};

std::string describe(const Tree& tree) {
    return std::to_string(tree.files) + " files in " + std::to_string(tree.folders) + " folders";
}

} // namespace

int main() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "lauvik-generator-bench-" + std::to_string(GetCurrentProcessId());
    folder_tree::removeTree(base);
    CreateDirectoryA(base.c_str(), nullptr);
    // Stands in for the options dialog that owns the progress window.
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);

    const double made0 = now();
    const Tree once = makeTree(base + "\\once", 20);
    const Tree twice = makeTree(base + "\\twice", 40);
    std::fprintf(stderr, "trees made in %.1f s\n", now() - made0);

    Runner runner;
    AskingLister asking;
    runner.generate(once); // warm-up
    runner.bare(once);
    runner.generate(twice);
    runner.bare(twice);
    runner.generate(once, asking);
    runner.generateWithProgress(once, owner, 500);
    Sleep(300);

    // Others share this machine: each figure is the median of ratios between neighbouring runs, which share
    // the machine's load, and the run order turns round every time.
    std::vector<double> overBare, scaling, askingOverBare, hookOverNone, windowOverNone;
    std::vector<double> generation1, bare1, generation2, bare2;
    const int rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        double g1, b1, g2, b2;
        if (round % 2 == 0) {
            b1 = runner.bare(once);
            g1 = runner.generate(once);
            g2 = runner.generate(twice);
            b2 = runner.bare(twice);
        } else {
            b2 = runner.bare(twice);
            g2 = runner.generate(twice);
            g1 = runner.generate(once);
            b1 = runner.bare(once);
        }
        const double a1 = runner.generate(once, asking);
        // The walk of this tree is shorter than the half second after which the window appears: the hook's
        // cost as every short walk pays it. Then with the window up from the start, redrawn and its messages
        // looked at as a long walk does.
        const double plain = runner.generate(once);
        const double hooked = runner.generateWithProgress(once, owner, 500);
        const double plainAgain = runner.generate(once);
        hookOverNone.push_back(2 * hooked / (plain + plainAgain));
        const double shown = runner.generateWithProgress(once, owner, 0);
        windowOverNone.push_back(2 * shown / (plainAgain + runner.generate(once)));
        overBare.push_back(g1 / b1);
        scaling.push_back(g2 / g1);
        askingOverBare.push_back(a1 / runner.bare(once));
        generation1.push_back(g1);
        bare1.push_back(b1);
        generation2.push_back(g2);
        bare2.push_back(b2);
    }
    const bool complete = runner.complete;

    const double ratio = median(overBare);
    std::printf("BENCH|generation vs bare FindFirstFileA listing, %s|%.2fx (%.0f ms vs %.0f ms)|<= 1.3x|%s\n",
                describe(once).c_str(), ratio, median(generation1) * 1000, median(bare1) * 1000,
                ratio <= 1.3 && complete ? "yes" : "no");
    const double twiceOverOnce = median(scaling);
    std::printf("BENCH|generation, twice the tree (%s) vs once|%.2fx (%.0f ms vs %.0f ms)|<= 2.2x|%s\n",
                describe(twice).c_str(), twiceOverOnce, median(generation2) * 1000, median(generation1) * 1000,
                twiceOverOnce <= 2.2 && complete ? "yes" : "no");
    std::printf("BENCH|generation vs bare listing, twice the tree|%.2fx (%.0f ms vs %.0f ms)|info|-\n",
                median(generation2) / median(bare2), median(generation2) * 1000, median(bare2) * 1000);
    std::printf("BENCH|generation with one GetFileAttributesA per entry vs bare listing, %s|%.2fx|info|-\n",
                describe(once).c_str(), median(askingOverBare));
    const double hook = median(hookOverNone);
    std::printf("BENCH|generation with the progress hook vs without, %s|%.3fx|<= 1.05x|%s\n", describe(once).c_str(),
                hook, hook <= 1.05 && complete ? "yes" : "no");
    std::printf("BENCH|generation with the progress window shown throughout vs without, %s|%.3fx|info|-\n",
                describe(once).c_str(), median(windowOverNone));
    if (!complete) std::printf("BENCH|generation and listing saw the whole tree|no|yes|no\n");

    DestroyWindow(owner);
    const double removed0 = now();
    folder_tree::removeTree(base);
    std::fprintf(stderr, "trees removed in %.1f s\n", now() - removed0);
    return complete ? 0 : 1;
}
