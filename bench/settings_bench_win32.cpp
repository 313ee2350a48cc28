// Saving and loading the largest menu text through the real exports, against the bare private-profile calls.
// Prints "BENCH|name|figure|target|met". Argument: the number of measured runs of each kind (default 5).
#include "bench/timing_win32.h"
#include "lauvik_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t storedLength = 8000000;
constexpr size_t chunkLength = 40000;
constexpr DWORD readBuffer = 40100;
// Wine reads a profile file again on every call while its last write is less than about 2 s old.
constexpr DWORD pauseAfterWrite = 3000;
// Reads straight after another large read or write run slower.
constexpr DWORD pauseAfterRead = 500;

std::wstring widened(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string folderOfProgram() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

DWORD sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// Starts a write run on a file that is not there, in Wine's cache neither (all NULL drops the cached copy).
void startFresh(const std::string& path) {
    DeleteFileA(path.c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, widened(path).c_str());
}

// CPU time of this thread, user and kernel: what the calls cost, without the waits of a busy machine.
double cpuNow() {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

struct Timing {
    std::vector<double> save, load, total, cpu;
    void add(double s, double l, double c) {
        save.push_back(s);
        load.push_back(l);
        total.push_back(s + l);
        cpu.push_back(c);
    }
};

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = folderOfProgram();
    const std::string source = folder + "settings-bench-source.ini";
    const std::string viaExports = folder + "settings-bench-exports.ini";
    const std::string bare = folder + "settings-bench-bare.ini";

    LauvikApi api;
    if (!api.load((folder + "Lauvik.dll").c_str())) {
        std::printf("Lauvik.dll or one of its exports is missing\n");
        return 1;
    }
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    const int32_t id = api.dllstartup(host, 0);

    // 8,000,000 characters of stored form: menu lines joined by "%b", as 200 quoted chunks.
    const std::string line = "Tool with a long caption=C:\\Program Files\\Tools\\tool.exe%b";
    std::string stored;
    stored.reserve(storedLength);
    while (stored.size() + line.size() <= storedLength) stored += line;
    stored.append(storedLength - stored.size(), 'x');
    std::vector<std::string> keys, values;
    std::vector<std::wstring> wideKeys;
    for (size_t at = 0, n = 1; at < stored.size(); at += chunkLength, ++n) {
        keys.push_back("LauvikText" + std::to_string(n));
        wideKeys.push_back(widened(keys.back()));
        values.push_back("\"" + stored.substr(at, chunkLength) + "\"");
    }
    const std::wstring section = L"Meter";

    // The instance gets the text the way the host gives it: a load from a file written beforehand.
    startFresh(source);
    for (size_t n = 0; n < keys.size(); ++n)
        WritePrivateProfileStringW(section.c_str(), wideKeys[n].c_str(), widened(values[n]).c_str(),
                                   widened(source).c_str());
    Sleep(pauseAfterWrite);
    api.input_load_settings(id, source.c_str(), "Meter");

    std::vector<char> buffer(readBuffer);
    auto exportsRun = [&](Timing& timing) {
        startFresh(viaExports);
        double c0 = cpuNow();
        double t0 = now();
        api.input_save_settings(id, viaExports.c_str(), "Meter");
        double t1 = now();
        double c1 = cpuNow();
        Sleep(pauseAfterWrite);
        double c2 = cpuNow();
        double t2 = now();
        api.input_load_settings(id, viaExports.c_str(), "Meter");
        double t3 = now();
        double c3 = cpuNow();
        Sleep(pauseAfterRead);
        timing.add(t1 - t0, t3 - t2, (c1 - c0) + (c3 - c2));
        return sizeOf(viaExports);
    };
    const std::wstring wideBare = widened(bare);
    auto bareRun = [&](Timing& timing) {
        startFresh(bare);
        double c0 = cpuNow();
        double t0 = now();
        for (size_t n = 0; n < keys.size(); ++n)
            WritePrivateProfileStringW(section.c_str(), widened(keys[n]).c_str(), widened(values[n]).c_str(),
                                       wideBare.c_str());
        double t1 = now();
        double c1 = cpuNow();
        Sleep(pauseAfterWrite);
        double c2 = cpuNow();
        double t2 = now();
        for (size_t n = 0; n < keys.size(); ++n)
            GetPrivateProfileStringA("Meter", keys[n].c_str(), "", buffer.data(), readBuffer, bare.c_str());
        double t3 = now();
        double c3 = cpuNow();
        Sleep(pauseAfterRead);
        timing.add(t1 - t0, t3 - t2, (c1 - c0) + (c3 - c2));
        return sizeOf(bare);
    };

    Timing warmUp, ours, theirs;
    exportsRun(warmUp);
    bareRun(warmUp);
    for (int run = 0; run < runs; ++run) {
        // Alternating which goes first, so that neither always follows the other.
        DWORD a = run % 2 ? bareRun(theirs) : exportsRun(ours);
        DWORD b = run % 2 ? exportsRun(ours) : bareRun(theirs);
        if (a < storedLength || b < storedLength) {
            std::printf("a run wrote %lu and %lu bytes, not the whole text\n", a, b);
            return 1;
        }
    }

    // The text must have come back whole: the last save of the instance holds the last chunk.
    buffer[0] = '\0';
    GetPrivateProfileStringA("Meter", keys.back().c_str(), "", buffer.data(), readBuffer, viaExports.c_str());
    bool intact = values.back() == "\"" + std::string(buffer.data()) + "\"";

    double saveRatio = median(ours.save) / median(theirs.save);
    double loadRatio = median(ours.load) / median(theirs.load);
    double ratio = median(ours.total) / median(theirs.total);
    std::printf("median of %d runs: exports save %.3f s, load %.3f s; bare writes %.3f s, reads %.3f s\n", runs,
                median(ours.save), median(ours.load), median(theirs.save), median(theirs.load));
    std::printf("save %.3fx, load %.3fx; CPU time of the thread %.3f s against %.3f s (%.3fx)%s\n", saveRatio,
                loadRatio, median(ours.cpu), median(theirs.cpu), median(ours.cpu) / median(theirs.cpu),
                intact ? "" : "; THE TEXT DID NOT COME BACK");
    std::printf("BENCH|settings save + load of 8,000,000 stored characters vs 200 bare profile writes + reads|%.3fx|<= 1.1x|%s\n", ratio,
                ratio <= 1.1 && intact ? "yes" : "no");

    api.unload();
    DestroyWindow(host);
    for (const std::string& path : {source, viaExports, bare}) DeleteFileA(path.c_str());
    return 0;
}
