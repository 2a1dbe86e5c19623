// The binding state is once per process and never reset, so every scenario
// runs in a child process of this test with its own library search path.
// The child counts the binding's platform calls by wrapping dlopen and dlsym
// at link time (-Wl,--wrap), without any hook in the binding itself; the
// wrapped dlsym can also hide one name, as a library that lacks it would.

#include "LLORVANE.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs each scenario in a new process of this same program and compares the one line it prints.
// With --child, main calls LoadORVANE twice and prints the binding's state after each call.
// Without it, the Qt tests run, and they start the program again with a chosen library folder,
// working directory and hidden name. The wrapped dlopen and dlsym raise these two counters, which
// are never reset, so the second half of a line shows totals since the child began.
int g_dlopenCalls = 0;
int g_dlsymCalls = 0;

} // namespace

extern "C" {
// With --wrap the linker sends calls of dlopen and dlsym to the __wrap_ functions and binds the
// __real_ names to the platform's own. A call made through a __real_ name is therefore not
// counted.
void* __real_dlopen(const char* file, int mode);
void* __real_dlsym(void* handle, const char* name);
void* __wrap_dlopen(const char* file, int mode) {
    ++g_dlopenCalls;
    return __real_dlopen(file, mode);
}
void* __wrap_dlsym(void* handle, const char* name) {
    // Counted before the name can be hidden, so a hidden entry point is still part of the expected
    // dlsym=33.
    ++g_dlsymCalls;
    if (const char* hidden = std::getenv("TST_LLORVANE_HIDE"); hidden && !std::strcmp(hidden, name))
        return nullptr;
    return __real_dlsym(handle, name);
}
}

namespace {

// Name and reference come from one token, so a row cannot pair a name with another entry's
// address. The cast brings the different function pointer types to one type.
#define REFERENCE(name)                                                                            \
    { #name, reinterpret_cast < const void*>(LLORVANE::name) }

// Every reference of the binding with its entry point's name, in table order.
std::vector<std::pair<const char*, const void*>> references() {
    // The pointers are read at the time of the call, so a list made before LoadORVANE does not
    // show what it set.
    return {
        REFERENCE(GetNumCards),
        REFERENCE(QueryCardInfo),
        REFERENCE(QueryBARBase),
        REFERENCE(WaitForIRQ),
        REFERENCE(COSWaitForIRQ),
        REFERENCE(WDGHandleIRQ),
        REFERENCE(AbortRequest),
        REFERENCE(CloseCard),
        REFERENCE(WDGInit),
        REFERENCE(WDGSetTimeout),
        REFERENCE(WDGSetResetDuration),
        REFERENCE(WDGPet),
        REFERENCE(WDGReadTemp),
        REFERENCE(WDGReadStatus),
        REFERENCE(WDGStart),
        REFERENCE(WDGStop),
        REFERENCE(EmergencyReboot),
        REFERENCE(InPortB),
        REFERENCE(OutPortB),
        REFERENCE(InPort),
        REFERENCE(OutPort),
        REFERENCE(InPortL),
        REFERENCE(OutPortL),
        REFERENCE(InPortDWord),
        REFERENCE(OutPortDWord),
        REFERENCE(RelInPortB),
        REFERENCE(RelOutPortB),
        REFERENCE(RelInPort),
        REFERENCE(RelOutPort),
        REFERENCE(RelInPortL),
        REFERENCE(RelOutPortL),
        REFERENCE(RelInPortDWord),
        REFERENCE(RelOutPortDWord),
    };
}

// The counts are always written, the other parts only when they apply. The tests compare the whole
// line, so an unexpected part fails them just as a missing one does.
std::string bindingState() {
    // Each reference must hold the entry point of its own name.
    void* const library = __real_dlopen("libORVANE.so", RTLD_NOW | RTLD_NOLOAD);
    int set = 0;
    std::string empty;
    std::string crossed;
    for (const auto& [name, address] : references()) {
        if (!address) {
            empty += std::string(" ") + name;
            continue;
        }
        ++set;
        // RTLD_NOLOAD gives a handle only for a library that is already loaded, so this check
        // cannot load one itself. Without a handle the comparison is skipped. The __real_ calls
        // leave the counters as the binding left them.
        if (library && address != __real_dlsym(library, name))
            crossed += std::string(" ") + name;
    }
    std::string state = "loaded=" + std::to_string(LLORVANE::ORVANELoaded) +
                        " set=" + std::to_string(set) + " dlopen=" + std::to_string(g_dlopenCalls) +
                        " dlsym=" + std::to_string(g_dlsymCalls);
    // With none or all set, the list would name everything or nothing. The 33 is the number of
    // rows in references() and has to change with it.
    if (set > 0 && set < 33)
        state += " empty:" + empty;
    if (!crossed.empty())
        state += " crossed:" + crossed;
    // Calling through the reference shows which library answered: the fake one returns 7, the
    // simulated card's library 1.
    if (LLORVANE::GetNumCards)
        state += " cards=" + std::to_string(LLORVANE::GetNumCards());
    if (const std::string problem = LLORVANE::bindingProblem(); !problem.empty())
        state += " (" + problem + ")";
    return state;
}

// Two calls of LoadORVANE, the state after each.
int runChild() {
    LLORVANE::LoadORVANE();
    // Kept as text before the second call, which can raise the totals.
    const std::string first = bindingState();
    LLORVANE::LoadORVANE();
    std::printf("%s | %s\n", first.c_str(), bindingState().c_str());
    return 0;
}

} // namespace

class TestLLORVANE : public QObject {
    Q_OBJECT
private slots:
    void binding_data();
    void binding();
    void eachMissingEntryPointLeavesItIncomplete_data();
    void eachMissingEntryPointLeavesItIncomplete();

private:
    // The parent's half: it starts the process in which the free function of the same name runs.
    static QString runChild(const QString& libraryDir, const QString& workingDir,
                            const QString& hidden = QString());
};

void TestLLORVANE::binding_data() {
    QTest::addColumn<QString>("libraryDir");
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("expected");

    // The second call tries dlopen again, hence 2, while dlsym stays at 0 because there is no
    // handle to search. The reason is the system loader's own message, so the row depends on its
    // wording.
    const QString absentEverywhere = QStringLiteral(
        "loaded=0 set=0 dlopen=1 dlsym=0 (libORVANE.so: cannot open shared object file: No such "
        "file or directory) | loaded=0 set=0 dlopen=2 dlsym=0 (libORVANE.so: cannot open shared "
        "object file: No such file or directory)");
    QTest::newRow("library absent: nothing set, tried again")
        << QString() << QString() << absentEverywhere;
    // This folder holds a complete library, but it is only the working directory, and dlopen does
    // not look there for a name without a slash.
    QTest::newRow("library only in the current directory is not found")
        << QString() << QStringLiteral(FAKE_FULL_DIR) << absentEverywhere;
    // The retry looks up all 33 names again, including the 32 already set, so the total goes from
    // 33 to 66.
    QTest::newRow("EmergencyReboot missing: 32 set, incomplete, retried in full")
        << QStringLiteral(FAKE_PARTIAL_DIR) << QString()
        << QStringLiteral("loaded=0 set=32 dlopen=1 dlsym=33 empty: EmergencyReboot cards=7 "
                          "(EmergencyReboot is missing) | loaded=0 set=32 dlopen=2 dlsym=66 "
                          "empty: EmergencyReboot cards=7 (EmergencyReboot is missing)");
    // A name exported as data is no entry point: calling it would crash.
    QTest::newRow("EmergencyReboot a data symbol: 32 set, incomplete, named")
        << QStringLiteral(FAKE_DATA_DIR) << QString()
        << QStringLiteral("loaded=0 set=32 dlopen=1 dlsym=33 empty: EmergencyReboot cards=7 "
                          "(EmergencyReboot is not a function) | loaded=0 set=32 dlopen=2 "
                          "dlsym=66 empty: EmergencyReboot cards=7 (EmergencyReboot is not a "
                          "function)");
    QTest::newRow("complete: second call loads and resolves nothing")
        << QStringLiteral(FAKE_FULL_DIR) << QString()
        << QStringLiteral("loaded=1 set=33 dlopen=1 dlsym=33 cards=7 | "
                          "loaded=1 set=33 dlopen=1 dlsym=33 cards=7");
    QTest::newRow("the simulated card's library is complete")
        << QStringLiteral(REAL_DIR) << QString()
        << QStringLiteral("loaded=1 set=33 dlopen=1 dlsym=33 cards=1 | "
                          "loaded=1 set=33 dlopen=1 dlsym=33 cards=1");
}

// Failures come back as text that matches no expected line, so they show up in the caller's
// comparison.
QString TestLLORVANE::runChild(const QString& libraryDir, const QString& workingDir,
                               const QString& hidden) {
    // Declared before the process, so it is destroyed after it: a child still running after the
    // time limit is killed by QProcess's destructor before its folder is deleted.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("no scratch folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any value inherited from the parent, so a library found through the caller's own
    // path cannot change the result.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"),
               libraryDir.isEmpty() ? scratch.path() : libraryDir);
    env.insert(QStringLiteral("ORVANE_SIM_STATE"), scratch.filePath(QStringLiteral("state")));
    if (!hidden.isEmpty())
        env.insert(QStringLiteral("TST_LLORVANE_HIDE"), hidden);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(workingDir.isEmpty() ? scratch.path() : workingDir);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    if (!child.waitForFinished(10000) || child.exitCode() != 0)
        return QStringLiteral("the child failed");
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
}

void TestLLORVANE::binding() {
    QFETCH(QString, libraryDir);
    QFETCH(QString, workingDir);
    QFETCH(QString, expected);
    QCOMPARE(runChild(libraryDir, workingDir), expected);
}

void TestLLORVANE::eachMissingEntryPointLeavesItIncomplete_data() {
    QTest::addColumn<QString>("name");
    for (const auto& reference : references())
        QTest::newRow(reference.first) << QString::fromLatin1(reference.first);
}

void TestLLORVANE::eachMissingEntryPointLeavesItIncomplete() {
    QFETCH(QString, name);
    // With GetNumCards hidden its reference stays null, so bindingState has nothing to call and
    // writes no cards part.
    const QString cards = name == "GetNumCards" ? QString() : QStringLiteral(" cards=7");
    QCOMPARE(runChild(QStringLiteral(FAKE_FULL_DIR), QString(), name),
             QStringLiteral("loaded=0 set=32 dlopen=1 dlsym=33 empty: %1%2 (%1 is missing) | "
                            "loaded=0 set=32 dlopen=2 dlsym=66 empty: %1%2 (%1 is missing)")
                 .arg(name, cards));
}

int main(int argc, char* argv[]) {
    // The child leaves before any Qt object is made. Other arguments, such as Qt Test's own
    // options, go on to qExec.
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0)
        return runChild();
    QCoreApplication app(argc, argv);
    TestLLORVANE test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_llorvane.moc"
