// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// Sets an environment variable for as long as the object lives, then puts
// back what was there (or unsets it), so that one test's choice of server,
// display or folder never leaks into the next.
class EnvironmentScope {
public:
    EnvironmentScope(std::string name, const std::string &value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
