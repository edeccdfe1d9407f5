#pragma once
// What a call on the development environment's objects gives back: a value, or the
// failure that the environment (or the way to it) reported. A failure means the object
// is gone, as far as the callers are concerned.
#include <QString>
#include <optional>
#include <utility>
#include <variant>

struct IdeError {
    int number = 0;
    QString description;
};

template <typename T> class IdeResult {
public:
    IdeResult(T value) : value_(std::move(value)) {}
    IdeResult(IdeError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const IdeError& error() const { return error_; }

private:
    std::optional<T> value_;
    IdeError error_;
};

// A call that returns nothing.
using IdeStatus = IdeResult<std::monostate>;

inline IdeStatus IdeOk()
{
    return IdeStatus(std::monostate{});
}

// The failures that the add-in's side makes up itself, with the numbers a Basic program
// would see for them.
namespace IdeErrors {
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidArgument = 5;
inline constexpr int NotSupported = 438;
inline constexpr int NoCodeModule = 40198;
inline constexpr int Disconnected = -2147417848;
inline constexpr int CallRejected = -2147418111;

IdeError objectNotSet();
IdeError disconnected();
IdeError callRejected();
} // namespace IdeErrors
