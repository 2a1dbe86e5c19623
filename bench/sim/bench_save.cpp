// What one write to the simulated card costs, where its state file lives:
// a write through the library (open, lock, read, save with its flushes)
// against the bare save it contains, written and renamed with and without
// the flushes that make it survive a power cut.
// Run: build/bin/bench_save [FOLDER...] (default: /dev/shm and /var/tmp,
// a tmpfs and a disk on most machines).

#include "ORVANE.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kImageSize = 3168;

void removeAll(const std::string& folder) {
    for (const char* name : {"/state", "/bare", "/bare.new"})
        ::unlink((folder + name).c_str());
}

void libraryWrite(benchmark::State& state, const std::string& folder) {
    removeAll(folder);
    ::setenv("ORVANE_SIM_STATE", (folder + "/state").c_str(), 1);
    GetNumCards();
    std::uint8_t value = 0;
    for (auto _ : state)
        RelOutPortB(0, 16, value++);
    removeAll(folder);
}

void bareSave(benchmark::State& state, const std::string& folder, bool flush) {
    removeAll(folder);
    const std::string path = folder + "/bare";
    const std::string temporary = path + ".new";
    const std::array<unsigned char, kImageSize> image{};
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, image.data(), image.size()) != ssize_t(image.size()) ||
            (flush && ::fdatasync(fd) != 0)) {
            state.SkipWithError("cannot write the image");
            break;
        }
        ::close(fd);
        ::rename(temporary.c_str(), path.c_str());
        if (flush) {
            const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::fsync(dir);
            ::close(dir);
        }
    }
    removeAll(folder);
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> folders(argv + 1, argv + argc);
    if (folders.empty())
        folders = {"/dev/shm", "/var/tmp"};
    for (const std::string& folder : folders) {
        benchmark::RegisterBenchmark(("library write/" + folder).c_str(), libraryWrite, folder)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bare save, no flush/" + folder).c_str(), bareSave, folder,
                                     false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bare save, flushed/" + folder).c_str(), bareSave, folder,
                                     true)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
