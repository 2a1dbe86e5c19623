// libFuzzer target for the simulated card's state-file reader: whatever a
// state file holds, reading it must not crash, hang or change it, and a write
// must either refuse it as it is or leave an intact image in its place, with
// a damaged one of ours kept whole beside it.
//
// ctest runs it for 20 seconds (test state_fuzz). To fuzz without a time
// limit, give run_fuzz.sh 0 seconds; it compiles the target with clang++ into
// <build>/fuzz/ if needed and keeps the corpus there between runs:
//
//     sh tests/sim/run_fuzz.sh . build 0

#include "SimState.h"
#include "StateFile.h"
#include "StateLocation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using orvsim::SimState;
using orvsim::StateFile;

std::string g_folder;
std::string g_path;

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = size == 0 || ::write(fd, data, size) == ssize_t(size);
    return ::close(fd) == 0 && written;
}

std::string readFile(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(missing)";
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(got));
    ::close(fd);
    return bytes;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Every register of every card and every recorded write, as the tool and the
// library would read them.
void readEverything(const SimState& state) {
    check(state.cardCount() <= orvsim::kMaxCards);
    unsigned sum = 0;
    for (std::uint32_t card = 0; card <= orvsim::kMaxCards; ++card)
        for (std::uint32_t offset = 0; offset <= orvsim::kRegisterSpace; ++offset)
            sum += state.readWord(card, offset);
    std::size_t writes = 0;
    state.forEachWrite([&writes](const orvsim::WriteRecord&) { ++writes; });
    check(writes == state.writeCount() && writes <= orvsim::kWriteRingSize);
    (void)sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/state_fuzz-XXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    g_folder = folder;
    g_path = g_folder + "/card.state";
    std::atexit([] { ::rmdir(g_folder.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string kept = g_path + ".corrupt";
    ::unlink(kept.c_str());
    check(writeFile(g_path, data, size));
    const orvsim::StateLocation location(g_path);
    const SimState::ImageKind kind = SimState::classify(data, size);
    const bool ours =
        size == 0 || kind == SimState::ImageKind::Intact || kind == SimState::ImageKind::Damaged;

    {
        StateFile reader(location, StateFile::Access::Read, std::chrono::milliseconds(0));
        check(reader.isReady() == ours);
        check(reader.notice().empty() == (kind != SimState::ImageKind::Damaged || size == 0));
        if (reader.isReady())
            readEverything(reader.state());
    }
    check(readFile(g_path) == input);

    {
        StateFile writer(location, StateFile::Access::Write, std::chrono::milliseconds(0));
        check(writer.isReady() == ours);
        if (writer.isReady()) {
            readEverything(writer.state());
            writer.state().writeByte(0, orvsim::kLvttlDataOffset, 0x5A);
            check(writer.save());
        }
    }
    const std::string after = readFile(g_path);
    if (!ours) {
        check(after == input);
    } else {
        check(SimState::classify(after.data(), after.size()) == SimState::ImageKind::Intact);
        check(readFile(kept) ==
              (kind == SimState::ImageKind::Damaged && size > 0 ? input : "(missing)"));
    }
    ::unlink(kept.c_str());
    ::unlink(g_path.c_str());
    return 0;
}
