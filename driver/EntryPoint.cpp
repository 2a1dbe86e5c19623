/*
 * Tells code from data by asking the dynamic linker for the symbol at an address and, when none
 * starts exactly there, by searching the loaded objects' segments; the lookup by name passes its
 * dlsym result through this test.
 */
#include "EntryPoint.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>

namespace orvane {

namespace {

struct Search {
    std::uintptr_t address;
    bool executable;
};

int findExecutableSegment(dl_phdr_info* object, std::size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        const std::uintptr_t start = object->dlpi_addr + segment.p_vaddr;
        // The end is exclusive: a segment at 0x1000 of size 0x200 holds 0x11FF but not 0x1200.
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) && search->address >= start &&
            search->address < start + segment.p_memsz) {
            search->executable = true;
            // A nonzero result ends dl_iterate_phdr's walk early.
            return 1;
        }
    }
    return 0;
}

} // namespace

bool isFunctionAddress(const void* address) {
    if (!address)
        return false;
    Dl_info info{};
    void* entry = nullptr;
    if (::dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0)
        return false; // in no loaded object at all
    // dladdr1 may report a symbol that starts below the address, whose type would say nothing
    // about the address itself.
    if (const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
        symbol && info.dli_saddr == address) {
        const unsigned type = ELF64_ST_TYPE(symbol->st_info);
        return type == STT_FUNC || type == STT_GNU_IFUNC;
    }
    Search search{reinterpret_cast<std::uintptr_t>(address), false};
    ::dl_iterate_phdr(findExecutableSegment, &search);
    return search.executable;
}

void* functionEntryPoint(void* library, const char* name) {
    void* const address = ::dlsym(library, name);
    return isFunctionAddress(address) ? address : nullptr;
}

} // namespace orvane
