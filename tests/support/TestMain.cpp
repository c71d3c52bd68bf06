/*
 * Runs several Qt Test classes from one executable. Each test file's static initializer calls
 * TestRegistry::add, which stores the class's runner and its wanted application kind under a name
 * taken from the file. main then chooses one unit from the first argument, or all of them, builds
 * a fresh application object per unit and sums the runners' results.
 */
#include "support/TestMain.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
struct TestClass
{
    TestRegistry::Application application;
    TestRegistry::Runner runner;
};

std::map<std::string, TestClass> &registry()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready whatever order those initializers run in.
    static std::map<std::string, TestClass> classes;
    return classes;
}

// The application object QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN would make.
std::unique_ptr<QCoreApplication> makeApplication(TestRegistry::Application kind, int &argc, char **argv)
{
    switch (kind) {
    case TestRegistry::Application::Widgets: {
        auto app = std::make_unique<QApplication>(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
        QTEST_DISABLE_KEYPAD_NAVIGATION
        return app;
    }
    case TestRegistry::Application::Core: {
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
        return app;
    }
    case TestRegistry::Application::None:
        break;
    }
    // For None the runner executes with no application object at all.
    return nullptr;
}
}

bool TestRegistry::add(const char *file, Application application, Runner runner)
{
    // tests/ui/care/tst_frmSoins.cpp -> tst_frmSoins
    std::string name = file;
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const bool fresh = registry().emplace(name, TestClass{application, std::move(runner)}).second;
    if (!fresh) {
        std::fprintf(stderr, "%s registers a second test class\n", file);
        // Two files with the same base name would hide one another, so registration stops the
        // executable before any test runs.
        std::abort();
    }
    return true;
}

// `exe tst_unit [Qt Test options]` runs one unit; `exe [options]` runs them all in turn;
// `exe --units` lists them.
int main(int argc, char *argv[])
{
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1 && std::strcmp(argv[1], "--units") == 0) {
        // std::map is ordered, so units are listed and run in name order.
        for (const auto &entry : registry())
            std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    std::vector<std::string> chosen;
    if (argc > 1 && argv[1][0] != '-') {
        if (!registry().count(argv[1])) {
            std::fprintf(stderr, "No test unit named %s in this executable\n", argv[1]);
            return 2;
        }
        chosen.push_back(argv[1]);
        // The unit name is removed so that Qt Test does not take it as the name of a test
        // function.
        args.erase(args.begin() + 1);
    } else {
        for (const auto &entry : registry())
            chosen.push_back(entry.first);
    }
    int failures = 0;
    for (const std::string &name : chosen) {
        const TestClass &test = registry().at(name);
        // Each unit gets its own copy, since an application object may strip the arguments it
        // recognises from argv.
        std::vector<char *> classArgs = args;
        int classArgc = int(classArgs.size());
        // Built before the runner and destroyed at the end of the iteration, so only one
        // application object exists at a time, as Qt requires.
        const auto app = makeApplication(test.application, classArgc, classArgs.data());
        failures += test.runner(classArgc, classArgs.data());
    }
    // qExec returns the number of failed tests, so the exit code is the total across the units
    // that ran.
    return failures;
}
