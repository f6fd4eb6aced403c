// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file/FileError.h"

#include <utility>
#include <variant>

namespace sonavik {

// A value, or the FileError that kept it from being made. The caller checks it
// before taking the value; taking the value of a failure, or the error of a
// success, is a programming error (std::bad_variant_access).
template<typename T> class [[nodiscard]] FileResult {
public:
    FileResult(T value) : m_state(std::move(value)) {}
    FileResult(FileError error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const FileError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, FileError> m_state;
};

// Success with no value, or the FileError of the failure.
template<> class [[nodiscard]] FileResult<void> {
public:
    FileResult() = default;
    FileResult(FileError error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const FileError& error() const { return m_error; }

private:
    FileError m_error;
    bool m_failed = false;
};

} // namespace sonavik
