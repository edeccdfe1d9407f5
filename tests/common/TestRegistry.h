#pragma once
// Lets every test file of a folder add its classes to the folder's one executable.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// The meta object names the class and its test functions without making an instance, so that
// listing and choosing classes builds no fixture.
struct RegisteredTest {
    const QMetaObject* meta;
    TestFactory create;
};

inline std::vector<RegisteredTest>& registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

struct TestRegistration {
    TestRegistration(const QMetaObject* meta, TestFactory factory)
    {
        registeredTests().push_back({meta, std::move(factory)});
    }
};

} // namespace testing_support

#define QUILLORY_TEST(Class)                                                                                 \
    static const testing_support::TestRegistration registration_##Class(                                     \
        &Class::staticMetaObject, [] { return std::unique_ptr<QObject>(new Class); })
