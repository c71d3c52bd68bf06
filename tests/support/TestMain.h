#pragma once

// Several Qt Test classes share one executable per folder of tests. Each tst_<unit>.cpp
// registers its class under the file's name where a lone test would define main:
// NIDAREL_TEST_MAIN(Class) for QTEST_MAIN, NIDAREL_TEST_GUILESS_MAIN and
// NIDAREL_TEST_APPLESS_MAIN likewise. The shared main runs the unit named by its first
// argument (`tests_ui_care tst_frmSoins`, as CTest does), or every unit of the executable in
// turn when none is named, each under the application object it asked for.

#include <QtTest>

#include <functional>

namespace TestRegistry {
enum class Application { Widgets, Core, None };
using Runner = std::function<int(int argc, char **argv)>;
bool add(const char *file, Application application, Runner runner);
}

#define NIDAREL_TEST_REGISTER(TestObject, application)                                            \
    namespace {                                                                                  \
    const bool registered_##TestObject =                                                         \
        TestRegistry::add(__FILE__, application, [](int argc, char **argv) {                   \
            TestObject tc;                                                                       \
            QTEST_SET_MAIN_SOURCE_PATH                                                           \
            return QTest::qExec(&tc, argc, argv);                                                \
        });                                                                                      \
    }

#define NIDAREL_TEST_MAIN(TestObject) NIDAREL_TEST_REGISTER(TestObject, TestRegistry::Application::Widgets)
#define NIDAREL_TEST_GUILESS_MAIN(TestObject) NIDAREL_TEST_REGISTER(TestObject, TestRegistry::Application::Core)
#define NIDAREL_TEST_APPLESS_MAIN(TestObject) NIDAREL_TEST_REGISTER(TestObject, TestRegistry::Application::None)
