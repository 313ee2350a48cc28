// Under Wine: folder-to-menu generation (the Win32 lister and the walk) over a tree of about 20,000 files
// in 2,000 folders, against a bare recursive FindFirstFileA/FindNextFileA listing of the same tree in the
// same run (target at most 1.3x); and generation over twice that tree against once (at most 2.2x).
#include "bench/timing_win32.h"
#include "menu/generator.h"
#include "menu/generator_lister_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Tree {
    std::string root;
    size_t folders = 0; // below the root
    size_t files = 0;
};

constexpr int filesPerFolder = 10;

void makeFiles(const std::string& folder, Tree& tree) {
    static const char* const kinds[] = {".exe", ".txt", ".jpg", ".lnk", ".ini"};
    for (int i = 0; i < filesPerFolder; ++i) {
        const std::string path = folder + "\\file" + std::to_string(i) + kinds[i % 5];
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        CloseHandle(f);
        ++tree.files;
    }
}

bool makeFolder(const std::string& folder, Tree& tree) {
    if (!CreateDirectoryA(folder.c_str(), nullptr)) return false;
    ++tree.folders;
    makeFiles(folder, tree);
    return true;
}

// Three levels below the root: `width` folders, each with 10 folders, each of those with 9; ten files in
// every one of them. Width 20 gives 2,020 folders and 20,200 files.
Tree makeTree(const std::string& root, int width) {
    Tree tree;
    tree.root = root;
    CreateDirectoryA(root.c_str(), nullptr);
    for (int a = 0; a < width; ++a) {
        const std::string first = root + "\\Group " + std::to_string(a);
        if (!makeFolder(first, tree)) continue;
        for (int b = 0; b < 10; ++b) {
            const std::string second = first + "\\Set" + std::to_string(b);
            if (!makeFolder(second, tree)) continue;
            for (int c = 0; c < 9; ++c) makeFolder(second + "\\Item" + std::to_string(c), tree);
        }
    }
    return tree;
}

void removeTree(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path + "\\" + name);
            else
                DeleteFileA((path + "\\" + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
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

    double generate(const Tree& tree, lauvik::Win32Lister& lister) {
        const double t0 = now();
        const std::vector<std::string> lines = lauvik::generateFolderMenu(tree.root, "", lister);
        const double t = now() - t0;
        complete = complete && lines.size() == 2 + 2 * tree.folders + tree.files;
        return t;
    }
    double generate(const Tree& tree) {
        lauvik::Win32Lister lister;
        return generate(tree, lister);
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
    removeTree(base);
    CreateDirectoryA(base.c_str(), nullptr);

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
    Sleep(300);

    // Others share this machine: each figure is the median of ratios between neighbouring runs, which share
    // the machine's load, and the run order turns round every time.
    std::vector<double> overBare, scaling, askingOverBare;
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
    if (!complete) std::printf("BENCH|generation and listing saw the whole tree|no|yes|no\n");

    const double removed0 = now();
    removeTree(base);
    std::fprintf(stderr, "trees removed in %.1f s\n", now() - removed0);
    return complete ? 0 : 1;
}
