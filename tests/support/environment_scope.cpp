// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/environment_scope.h"

#include <cstdlib>

// Saves the variable's old value before overwriting it; an empty m_old means it was unset, which
// the destructor tells apart from set but empty.
EnvironmentScope::EnvironmentScope(std::string name, const std::string &value) : m_name(std::move(name))
{
    if (const char *old = std::getenv(m_name.c_str()))
        m_old = old;
    ::setenv(m_name.c_str(), value.c_str(), 1);
}

EnvironmentScope::~EnvironmentScope()
{
    if (m_old)
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}
