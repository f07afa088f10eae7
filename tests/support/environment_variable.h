// An environment variable set for the life of the object and put back as it
// was when the object goes.
#ifndef TOVIK_TESTS_SUPPORT_ENVIRONMENT_VARIABLE_H
#define TOVIK_TESTS_SUPPORT_ENVIRONMENT_VARIABLE_H

#include <cstdlib>
#include <optional>
#include <string>

namespace tovik_test {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        Set(value);
    }
    ~EnvironmentVariable() { Set(saved_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    // Sets it, or unsets it when there is no value.
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace tovik_test

#endif
