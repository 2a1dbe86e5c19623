// libFuzzer target for formats::RtfReader: any input must read without a crash,
// a sanitizer report, a hang or a document larger than its input.
//
// ctest runs it for 20 seconds (test rtf_fuzz). To fuzz without a time limit,
// give run_fuzz.sh 0 seconds; it compiles the target with clang++ into
// <build>/fuzz/ if needed and keeps the corpus there between runs:
//
//     sh tests/formats/rtf/run_fuzz.sh . build-b 0
//
// Extra arguments go to libFuzzer, e.g. -jobs=2 or a file to replay a crash:
//
//     sh tests/formats/rtf/run_fuzz.sh . build-b 0 build-b/fuzz/crash-<hash>

#include "RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the rest becomes text: UTF-8 for RTF as it is
    // written, raw UTF-16 to reach lone surrogates and every code point.
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const QString rtf =
        (data[0] & 1) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), length / 2)
                      : QString::fromUtf8(bytes, length);

    QTextDocument document;
    formats::RtfReader::read(rtf, document);
    // Every character shown costs at least one input character.
    if (document.characterCount() > rtf.size() + 1)
        std::abort();
    // Lay the text out too: huge sizes and odd characters must not hurt it.
    document.setTextWidth(305);
    (void)document.size();
    return 0;
}
