#pragma once
// Lets every test file of a folder add its classes to the folder's one executable.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory>& registeredTests()
{
    static std::vector<TestFactory> tests;
    return tests;
}

struct TestRegistration {
    explicit TestRegistration(TestFactory factory) { registeredTests().push_back(std::move(factory)); }
};

} // namespace testing_support

#define QUILLORY_TEST(Class)                                                                                 \
    static const testing_support::TestRegistration registration_##Class(                                     \
        [] { return std::unique_ptr<QObject>(new Class); })
